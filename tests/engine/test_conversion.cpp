/*
 * Table-driven tests of the Conversion and Capture phases. Each Cas names itself, sets up world 1
 * and the fleets in a closure, queues integer and real draws, and ends with a predicate on the
 * resulting state. Jouer builds a fresh four-player universe for every case, so no state carries
 * over between entries. It also runs Preparer before the case's own set-up, so a case can override
 * the shared defaults. Jouer requires every queued draw to be consumed, so each draw list also
 * fixes how many random numbers the phase asks for in that situation.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

// Four players: 1 Empereur, 2 Missionnaire, 3 Empereur, 4 Robotron. One world
// under test (world 1, population 10 unless a case says otherwise), four fleets
// set by each case.
struct Cas {
    // Passed to SCOPED_TRACE, so a failed expectation names the case it came from.
    const char* nom;
    // Runs after Preparer and inside the new universe, so anything it sets wins over the defaults.
    std::function<void()> avant;
    // Integer draws handed to the phase in order; Jouer expects all of them to be used.
    std::vector<int> entiers;
    // Real draws, with the same rule: all must be used.
    std::vector<long double> reels;
    // Returns true when the state after the phase matches what the case expects.
    std::function<bool()> effet;
};

// Players 1 and 3 keep their default class. Duree starts at 7 so that a reset to 0 is visible in
// cases where the world changes hands.
void Preparer() {
    Joueurs[2].Classe = Missionnaire;
    Joueurs[4].Classe = Robotron;
    Mondes[1].Pop = 10;
    Mondes[1].Duree = 7;
}

// Bit 0 of the world's turn status. The cases expect it set exactly when the world changes owner
// in the phase.
bool Pris(int w) { return MondesTour[w].Statut & 1; }

// The order is fixed: a new universe, then the defaults, then the case set-up, then the draws,
// then the phase. Draws queued before the universe is rebuilt would not reach the phase.
void Jouer(const Cas& c, void (*phase)()) {
    SCOPED_TRACE(c.nom);
    Univers u(4, 2, 4);
    Preparer();
    c.avant();
    u.tirages.entiers.assign(c.entiers.begin(), c.entiers.end());
    u.tirages.reels.assign(c.reels.begin(), c.reels.end());
    phase();
    EXPECT_TRUE(c.effet());
    // An empty queue afterwards shows the phase used exactly the draws the case planned. One draw
    // too few would leave an entry behind.
    EXPECT_TRUE(u.tirages.entiers.empty());
    EXPECT_TRUE(u.tirages.reels.empty());
}

// The world pointer is filled in by M() inside each set-up closure, after Jouer has built the
// universe, and every effet predicate reads world 1 through it.
TEST(Conversion, VotesDesConvertisEtDesMissionnaires) {
    TMonde* m = nullptr;
    auto M = [&] { m = &Mondes[1]; };
    // The two vote cases share all setup and integer draws and differ only in the real draw. With
    // 0.7 the missionary fleet's owner 2 wins and Conv drops from 4 to 3. With 0.5 the converts'
    // owner 1 keeps them and Conv rises to 5.
    const Cas cas[] = {
        {"robots: rien ne change, rien n'est tire",
         [&] { M(); m->Rob = 1; m->Conv = 5; m->ProprioConv = 1; Univers::Flotte(1, 2, 1, 6); }, {}, {},
         [&] { return m->Conv == 5 && m->ProprioConv == 1; }},
        {"sans convertis ni missionnaire", [&] { M(); m->Proprio = 1; m->ProprioConv = 3; }, {}, {},
         [&] { return m->Conv == 0 && m->ProprioConv == 3 && m->Proprio == 1 && !Pris(1); }},
        {"tout converti: le monde passe aux convertis",
         [&] { M(); m->Proprio = 1; m->Conv = 10; m->ProprioConv = 3; }, std::vector<int>(10, 1), {0.5L},
         [&] { return m->Proprio == 3 && m->Conv == 10 && Pris(1) && m->Duree == 0; }},
        {"tout converti sans proprietaire des convertis: le monde reste",
         [&] { M(); m->Proprio = 1; m->Conv = 10; }, std::vector<int>(10, 1), {},
         [&] { return m->Proprio == 1 && m->Conv == 10 && !Pris(1) && m->Duree == 7; }},
        {"convertis sans proprietaire pris par une flotte missionnaire",
         [&] { M(); m->Conv = 3; Univers::Flotte(1, 2, 1, 4); }, {1, 1, 1, 0, 1, 1, 1}, {0.9L},
         [&] { return m->ProprioConv == 2 && m->Conv == 1 && m->Proprio == 0; }},
        {"VP d'un proprietaire missionnaire", [&] { M(); m->Proprio = 2; m->VP = 2; }, {0, 0}, {0.0L},
         [&] { return m->ProprioConv == 2 && m->Conv == 2 && !Pris(1); }},
        {"VP d'un proprietaire d'une autre classe", [&] { M(); m->Proprio = 1; m->VP = 2; }, {}, {},
         [&] { return m->Conv == 0 && m->ProprioConv == 0; }},
        {"flotte missionnaire en paix, flotte d'une autre classe, flotte ailleurs",
         [&] {
             // Three fleets and none of them converts anyone. The missionary fleet is at peace,
             // the second belongs to an Empereur, and the third lies on world 2.
             M();
             // Even at peace, this fleet still consumes draws; all five queued draws must be used
             // although no Conv changes.
             Univers::Flotte(1, 2, 1, 5).SetEnPaix(true);
             Univers::Flotte(2, 3, 1, 5);
             Univers::Flotte(3, 2, 2, 5); // world 2 draws for it
         },
         {1, 1, 1, 1, 1}, {}, [&] { return m->Conv == 0 && Mondes[2].Conv == 0; }},
        {"vote: le premier dont la somme depasse le tirage (missionnaire)",
         [&] { M(); m->Proprio = 1; m->Conv = 4; m->ProprioConv = 1; Univers::Flotte(1, 2, 1, 8); },
         {0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1}, {0.7L},
         [&] { return m->ProprioConv == 2 && m->Conv == 3 && m->Proprio == 1; }},
        {"vote: le premier dont la somme depasse le tirage (convertis)",
         [&] { M(); m->Proprio = 1; m->Conv = 4; m->ProprioConv = 1; Univers::Flotte(1, 2, 1, 8); },
         {0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1}, {0.5L},
         [&] { return m->ProprioConv == 1 && m->Conv == 5 && m->Proprio == 1; }},
        {"convertis ramenes a la population, le monde passe",
         [&] { M(); m->Pop = 3; m->Conv = 2; m->ProprioConv = 2; Univers::Flotte(1, 2, 1, 4); },
         {1, 1, 0, 0, 1, 1}, {0.3L},
         [&] { return m->Conv == 3 && m->ProprioConv == 2 && m->Proprio == 2 && Pris(1); }},
        {"monde sans population", [&] { M(); m->Pop = 0; m->Proprio = 1; Univers::Flotte(1, 2, 1, 1); }, {0}, {0.1L},
         [&] { return m->Conv == 0 && m->ProprioConv == 2 && m->Proprio == 1 && !Pris(1); }},
    };
    // Each case is run through the same harness against the Conversion phase.
    for (const Cas& c : cas) Jouer(c, Conversion);
}

// The cases cover capture of world 1, and of empty fleets, when one player's force is the only one
// present. They also cover the conditions that block it: robots, defence, full conversion, no
// population, allies, and a second army.
TEST(Capture, LaForceEntiereDUnJoueurPrendLeMondeEtLesFlottesVides) {
    TMonde* m = nullptr;
    auto M = [&] { m = &Mondes[1]; };
    const Cas cas[] = {
        {"aucune force: les flottes vides perdent leur proprietaire",
         [&] { M(); Univers::Flotte(1, 1, 1, 0); Univers::Flotte(2, 2, 1, 5).SetEnPaix(true); }, {}, {},
         [] { return Flottes[1].Proprio == 0 && Flottes[2].Proprio == 2; }},
        {"defense d'un monde sans proprietaire: personne ne capture",
         [&] { M(); m->VI = 1; Univers::Flotte(1, 1, 1, 5); Univers::Flotte(2, 2, 1, 0); }, {}, {},
         [&] { return m->Proprio == 0 && !Pris(1) && Flottes[2].Proprio == 0; }},
        {"seul present: monde, tresors et flottes vides",
         [&] {
             // Fleet 1 is player 1's armed fleet, and fleet 2 is player 2's empty fleet at peace.
             // Treasure 3 lies on the world itself.
             M();
             Univers::Flotte(1, 1, 1, 5);
             Univers::Flotte(2, 2, 1, 0).SetEnPaix(true);
             Tresors[3].Localisation = 1;
             // Treasure 4, owned by 2, rides on the empty fleet 2. It is expected to follow that
             // fleet to player 1.
             Tresors[4].Localisation = 2; Tresors[4].SurFlotte = 1; Tresors[4].Proprio = 2;
             // Treasure 5, owned by 3, rides on fleet 1, which is already player 1's. Its owner is
             // expected to stay 3.
             Tresors[5].Localisation = 1; Tresors[5].SurFlotte = 1; Tresors[5].Proprio = 3;
         },
         {}, {},
         [&] {
             // The captured fleet 2 gets status bit 0 and loses its peace flag. Fleet 1 was
             // already player 1's, so it gets no such bit.
             return m->Proprio == 1 && Pris(1) && m->Duree == 0 && Tresors[3].Proprio == 1 &&
                    Flottes[2].Proprio == 1 && (FlottesTour[2].Statut & 1) && !Flottes[2].EnPaix() &&
                    Tresors[4].Proprio == 1 && Tresors[5].Proprio == 3 && !(FlottesTour[1].Statut & 1);
         }},
        {"chez lui: il prend les flottes vides des autres",
         [&] { M(); m->Proprio = 1; m->VI = 3; Univers::Flotte(1, 2, 1, 0).SetEnPaix(true); }, {}, {},
         [&] {
             // Player 1 already owns the world. The world is not marked as taken and Duree stays
             // 7, but the empty foreign fleet still passes to him at war.
             return m->Proprio == 1 && !Pris(1) && m->Duree == 7 && Flottes[1].Proprio == 1 &&
                    !Flottes[1].EnPaix();
         }},
        {"robots: un Robotron capture", [&] { M(); m->Rob = 2; Univers::Flotte(1, 4, 1, 1); }, {}, {},
         [&] { return m->Proprio == 4 && Pris(1); }},
        {"robots: un Empereur ne capture pas", [&] { M(); m->Rob = 2; Univers::Flotte(1, 1, 1, 1); }, {}, {},
         [&] { return m->Proprio == 0 && !Pris(1); }},
        {"monde d'un joueur que l'on dit allie",
         [&] { M(); m->Proprio = 2; Allies[1] = Bit(1); Univers::Flotte(1, 1, 1, 4); }, {}, {},
         [&] { return m->Proprio == 2 && !Pris(1); }},
        {"monde tout converti", [&] { M(); m->Conv = 10; m->ProprioConv = 3; Univers::Flotte(1, 1, 1, 4); }, {}, {},
         [&] { return m->Proprio == 0; }},
        {"monde sans population", [&] { M(); m->Pop = 0; Univers::Flotte(1, 1, 1, 4); }, {}, {},
         [&] { return m->Proprio == 0; }},
        {"deux armees chez un troisieme: le monde est perdu",
         [&] { M(); m->Proprio = 3; Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 0, 2); }, {}, {},
         [&] { return m->Proprio == 0 && !Pris(1); }},
        {"deux armees, monde tout converti: il reste",
         [&] {
             // A fully converted world stays with its owner even when two armies are present.
             // Without the converts, the same two armies make the owner lose it.
             M(); m->Proprio = 3; m->Conv = 10; m->ProprioConv = 3;
             Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 4);
         },
         {}, {}, [&] { return m->Proprio == 3; }},
        {"deux armees, robots: il reste",
         [&] { M(); m->Proprio = 3; m->Rob = 1; Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 4); }, {}, {},
         [&] { return m->Proprio == 3; }},
        {"deux armees, defense: il reste",
         [&] { M(); m->Proprio = 3; m->VP = 1; Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 4); }, {}, {},
         [&] { return m->Proprio == 3; }},
        {"deux armees alliees du proprietaire: il reste",
         [&] {
             // Bit(2) is player 3 here, so players 1 and 2 both call the owner an ally. The
             // owner's empty fleet 3 is still expected to lose its owner.
             M(); m->Proprio = 3; Allies[1] = Bit(2); Allies[2] = Bit(2);
             Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 4); Univers::Flotte(3, 3, 1, 0);
         },
         {}, {}, [&] { return m->Proprio == 3 && Flottes[3].Proprio == 0; }},
        {"allie en paix: la capture se fait",
         [&] {
             // Player 1 calls player 2 an ally, and player 2's fleet is at peace, so its three
             // ships do not count against the capture. The fleet is not empty, so it keeps owner
             // 2.
             M(); m->Proprio = 3; Allies[1] = Bit(1);
             Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 3).SetEnPaix(true);
         },
         {}, {}, [&] { return m->Proprio == 1 && Pris(1) && Flottes[2].Proprio == 2; }},
        {"allie en guerre: ses vaisseaux comptent, le monde est perdu",
         [&] { M(); m->Proprio = 3; Allies[1] = Bit(1); Univers::Flotte(1, 1, 1, 4); Univers::Flotte(2, 2, 1, 3); },
         {}, {}, [&] { return m->Proprio == 0 && !Pris(1); }},
        {"compteurs 32 bits: 65537 contre 65536, personne ne tient tout",
         [&] {
             // Each player's ships add up past 16 bits: player 1 has 32767 + 32767 + 3 = 65537,
             // and player 2 has 32767 + 32767 + 2 = 65536. Counters that wrapped would distort
             // this comparison. Since two forces are present, neither player holds the world
             // alone.
             M();
             Univers::Flotte(1, 1, 1, 32767, 32767); Univers::Flotte(2, 1, 1, 3);
             Univers::Flotte(3, 2, 1, 32767, 32767); Univers::Flotte(4, 2, 1, 2);
         },
         {}, {}, [&] { return m->Proprio == 0 && !Pris(1); }},
    };
    // Each case is run through the same harness against the Capture phase.
    for (const Cas& c : cas) Jouer(c, Capture);
}

} // namespace
} // namespace qorvel
