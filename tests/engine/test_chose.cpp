/*
 * Tests the action of la Chose, treasure 100, through ActionChose. The phase draws a first number
 * from 0 to 1, then for an action the action number minus one, then that action's own numbers. It
 * changes the state and writes one sentence, "La Chose " followed by the action's phrase, to the
 * evaluation logs. Journal runs the phase with its logs opened in a temporary folder and checks
 * that the second log is the OEM form of the first. A separate test follows MondeLibreAuHasard,
 * which draws world numbers until it gets one that is not a black hole.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/codepage.h"
#include "engine/chose.h"
#include "engine/evaluation.h"
#include "fixtures/partie.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

// Three players: 1 Empereur (home world 1, knows 3), 2 (home world 3, knows 1),
// 3 (home world 4). Worlds 1..5: world 2 of player 1, where la Chose lies; world 3
// of player 2; world 5 a black hole. Fleets: 1 of player 1 and 2 of player 3 at
// world 1, 3 of player 2 at world 4, 4 of player 2 at world 2 (7 VC, 3 VT).
void Preparer() {
    // Home worlds 1, 3 and 4 for players 1 to 3. Action 13 empties the owner's home world, and
    // action 5 shows the home worlds of the players the owner knows: player 1 knows player 3, so
    // world 4 is shown and world 3 is not.
    const int depart[] = {0, 1, 3, 4};
    for (int p = 1; p <= 3; ++p) Joueurs[p].MondeDepart = depart[p];
    Univers::Connait(1, 3);
    // Player 2 knows player 1, so action 8, which shows la Chose's world to the neighbours, marks
    // world 2 present for player 2 only.
    Univers::Connait(2, 1);
    Mondes[2].Proprio = 1;
    Mondes[3].Proprio = 2;
    // World 5 is a black hole, so a draw of 4 (world 5) is drawn again by the teleport and move
    // actions.
    Mondes[5].SetTrouNoir(true);
    Univers::Flotte(1, 1, 1, 2);
    Univers::Flotte(2, 3, 1, 1);
    Univers::Flotte(3, 2, 4, 1);
    // Fleet 4 of player 2, with 7 VC and 3 VT, is the fleet on la Chose's world that action 16
    // moves and damages.
    Univers::Flotte(4, 2, 2, 7, 3);
    // La Chose starts owned by player 1 on world 2; the owner's stats, techs and home world are
    // what the actions touch.
    Tresors[100].Proprio = 1;
    Tresors[100].Localisation = 2;
    // Caps CAR for Empereurs at 3. The case on CAR 2 asks for +2 and writes "2", but the level
    // stops at 3.
    TechMaxClasse[CAR][Empereur] = 3;
}

// The phase with logs open in a fresh folder; returns HELDOR.LOG and checks that
// HELDOR2.LOG is the same text in OEM.
std::string Journal() {
    // The logs are closed inside the inner scope so both files are complete before they are read.
    test::DossierTemp dossier;
    {
        JournauxEvaluation journaux(dossier.Chemin());
        ActionChose();
        journaux.Fermer();
    }
    const std::string ansi = LireFichier(dossier.Fichier("HELDOR.LOG"));
    // The second log must be the first log's text passed through AnsiVersOem, byte for byte.
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR2.LOG")), AnsiVersOem(ansi));
    return ansi;
}

// One scripted action: its draws, a setup run after Preparer, the expected UTF-8 phrase, and a
// predicate on the resulting state.
struct Cas {
    const char* nom;
    std::vector<int> tirages; // 0..1, then the action - 1, then the action's own
    std::function<void()> avant;
    const char* phrase; // UTF-8
    std::function<bool()> effet;
};

// Worked examples from the table: industries add the draw minus 10 (17 gives 7, 0 gives -10, and 4
// - 10 stops at 0). Population limit and population add the draw minus 20 and stop at 255. VI and
// VP add the draw minus 10, and score adds the draw minus 1000 (750 gives -250). A population drop
// also brings converts down to the new population. When population reaches 0, converts and their
// owner are cleared. A world with robots keeps its population on a rise.
TEST(Chose, ChaqueActionTireSesNombresAgitEtSEcrit) {
    const Cas cas[] = {
        {"rien", {0}, nullptr, "n'a rien fait", [] { return Tresors[100].Localisation == 2 && Mondes[2].Industries == 0; }},
        {"1 industries", {1, 0, 17}, [] { Mondes[2].Industries = 4; }, "a construit 7 industries",
         [] { return Mondes[2].Industries == 11; }},
        {"1 pas sous 0", {1, 0, 0}, [] { Mondes[2].Industries = 4; }, "a construit -10 industries",
         [] { return Mondes[2].Industries == 0; }},
        {"2 jusqu'a 255", {1, 1, 30}, [] { Mondes[2].MaxPop = 250; }, "a augmenté de 10 la limite de population",
         [] { return Mondes[2].MaxPop == 255; }},
        {"2 pas sous 0", {1, 1, 12}, [] { Mondes[2].MaxPop = 5; }, "a augmenté de -8 la limite de population",
         [] { return Mondes[2].MaxPop == 0; }},
        {"3 a 0 avec robots, convertis effaces", {1, 2, 0},
         [] { Mondes[2].Pop = 15; Mondes[2].Rob = 4; Mondes[2].Conv = 10; Mondes[2].ProprioConv = 2; },
         "a augmenté de -20 la population", [] { return Mondes[2].Pop == 0 && Mondes[2].Conv == 0 && Mondes[2].ProprioConv == 0; }},
        {"3 robots gardent la population", {1, 2, 30}, [] { Mondes[2].Pop = 20; Mondes[2].Rob = 1; },
         "a augmenté de 10 la population", [] { return Mondes[2].Pop == 20; }},
        {"3 jusqu'a 255", {1, 2, 30}, [] { Mondes[2].Pop = 250; }, "a augmenté de 10 la population",
         [] { return Mondes[2].Pop == 255; }},
        {"3 baisse, convertis ramenes", {1, 2, 15},
         [] { Mondes[2].Pop = 30; Mondes[2].Conv = 28; Mondes[2].ProprioConv = 2; }, "a augmenté de -5 la population",
         [] { return Mondes[2].Pop == 25 && Mondes[2].Conv == 25 && Mondes[2].ProprioConv == 2; }},
        {"4 capacite miniere", {1, 3, 0}, [] { Mondes[2].PlusMP = 3; }, "a augmenté de -5 la capacité minière",
         [] { return Mondes[2].PlusMP == 0; }},
        {"5 mondes de depart des voisins", {1, 4}, nullptr, "a montré les mondes de départ de ses voisins",
         [] { return EstPresent(4, 1) && !EstPresent(3, 1) && !EstPresent(1, 1); }},
        {"6 mondes au hasard", {1, 5, 1, 2, 4}, nullptr, "a montré quelques mondes au hasard dans la galaxie",
         [] { return EstPresent(3, 1) && EstPresent(5, 1) && !EstPresent(1, 1) && !EstPresent(2, 1); }},
        {"7 score", {1, 6, 750}, [] { Joueurs[1].Score = 100; }, "a augmenté le score de -250points",
         [] { return Joueurs[1].Score == -150 && int32_t(Stats.Points[1][16]) == -250; }},
        {"8 montre son monde", {1, 7}, nullptr, "a montré son Md a ses voisins",
         [] { return EstPresent(2, 2) && !EstPresent(2, 3) && !EstPresent(2, 1); }},
        {"9 teleportation hors trou noir", {1, 8, 4, 2}, nullptr, "s'est téléportée au M_3",
         [] { return Tresors[100].Localisation == 3 && Tresors[100].Proprio == 2; }},
        {"10 teleportation", {1, 9, 3}, nullptr, "s'est téléportée au M_4",
         [] { return Tresors[100].Localisation == 4 && Tresors[100].Proprio == 0; }},
        {"11 teleportation depuis une flotte", {1, 10, 0},
         [] { Tresors[100].Localisation = 4; Tresors[100].SurFlotte = 1; }, "s'est téléportée au M_1",
         [] { return Tresors[100].Localisation == 1 && Tresors[100].SurFlotte == 0 && Tresors[100].Proprio == 0; }},
        {"12 teleportation", {1, 11, 1}, nullptr, "s'est téléportée au M_2",
         [] { return Tresors[100].Localisation == 2 && Tresors[100].Proprio == 1; }},
        {"13 flottes du monde de depart", {1, 12, 4, 2, 3},
         [] { FlottesTour[1].Chemin[1] = 4; }, "a viré les flottes du monde de départ",
         [] {
             // Fleets 1 and 2 left home world 1 for worlds 3 and 4; the draw of 4, the black hole,
             // was redrawn. Each fleet wrote world 1 into its first free path slot; fleet 1 used
             // slot 2 because slot 1 already held 4. Fleet 3, elsewhere, kept an empty path, and
             // each owner became present at its new world.
             return Flottes[1].Localisation == 3 && Flottes[2].Localisation == 4 && Flottes[3].Localisation == 4 &&
                    FlottesTour[1].Chemin[2] == 1 && FlottesTour[2].Chemin[1] == 1 && FlottesTour[3].Chemin[1] == 0 &&
                    EstPresent(3, 1) && EstPresent(4, 3);
         }},
        {"13 chemin plein, aucune autre flotte", {1, 12, 1},
         [] {
             // All nine path slots are used and fleet 2 is moved off world 1, so fleet 1 alone is
             // moved, to world 2, and its path stays as it was.
             for (int k = 1; k <= 9; ++k) FlottesTour[1].Chemin[k] = 3;
             Flottes[2].Localisation = 3;
         },
         "a viré les flottes du monde de départ",
         [] {
             for (int k = 1; k <= 9; ++k)
                 if (FlottesTour[1].Chemin[k] != 3) return false;
             return Flottes[1].Localisation == 2 && Flottes[2].Localisation == 3 && FlottesTour[2].Chemin[1] == 0;
         }},
        {"14 VI", {1, 13, 15}, [] { Mondes[2].VI = 2; }, "a ajouté 5 VI", [] { return Mondes[2].VI == 7; }},
        {"14 VI pas sous 0", {1, 13, 0}, [] { Mondes[2].VI = 2; }, "a ajouté -10 VI", [] { return Mondes[2].VI == 0; }},
        {"15 VP", {1, 14, 9}, [] { Mondes[2].VP = 2; }, "a ajouté -1 VP", [] { return Mondes[2].VP == 1; }},
        {"16 trou noir", {1, 15, /*flotte 4*/ 0, 1, 10, /*tresor 7*/ 3, /*la Chose*/ 2},
         [] {
             // World 2 gets several state bits, population, converts and robots; after the hole
             // its Etat is 0x40 alone, its owners are cleared and its people and robots are kept.
             Mondes[2].Etat = 0x80 | 0x28 | 3;
             Mondes[2].Pop = 30; Mondes[2].Conv = 5; Mondes[2].ProprioConv = 2; Mondes[2].Rob = 2;
             // Treasure 7 lies on the world and is teleported; treasure 8 is aboard fleet 4 and
             // must stay aboard.
             Tresors[7].Localisation = 2; Tresors[7].Proprio = 1;
             Tresors[8].Localisation = 4; Tresors[8].SurFlotte = 1; Tresors[8].Proprio = 2;
         },
         "a transformé le monde en trou noir",
         [] {
             // Fleet 4 was sent to world 1 and cut to 1 VC with its 3 VT kept. World 2 was written
             // into its path and its owner marked present at world 1. Treasure 7 landed on
             // ownerless world 4 with owner 0. La Chose landed on world 3 and took its owner,
             // player 2.
             const TFlotte& f = Flottes[4];
             return Mondes[2].Etat == 0x40 && Mondes[2].Proprio == 0 && Mondes[2].ProprioConv == 0 && Mondes[2].Pop == 30 && Mondes[2].Conv == 5 &&
                    Mondes[2].Rob == 2 && f.Localisation == 1 && f.VC == 1 && f.VT == 3 && FlottesTour[4].Chemin[1] == 2 &&
                    EstPresent(1, 2) && Tresors[100].Localisation == 3 && Tresors[100].Proprio == 2 &&
                    Tresors[7].Localisation == 4 && Tresors[7].Proprio == 0 && Tresors[8].Localisation == 4 &&
                    Tresors[8].SurFlotte == 1;
         }},
        {"16 la Chose part avec sa flotte", {1, 15, 3, 0, 0},
         [] { Tresors[100].Localisation = 4; Tresors[100].SurFlotte = 1; }, "a transformé le monde en trou noir",
         [] {
             // Carried aboard fleet 4, la Chose stays on the fleet. The fleet is sent to world 4
             // and loses every ship, and la Chose keeps owner 1 because it was not teleported.
             return Flottes[4].Localisation == 4 && Flottes[4].VC == 0 && Flottes[4].VT == 0 &&
                    Tresors[100].Localisation == 4 && Tresors[100].SurFlotte == 1 && Tresors[100].Proprio == 1;
         }},
        {"17 technologie sans borne basse", {1, 16, 0, 0}, [] { Joueurs[1].NiveauxTech[DEP] = 1; },
         "a augmenté de -2 le DEP", [] { return Joueurs[1].NiveauxTech[DEP] == -1; }},
        {"18 technologie au maximum de la classe", {1, 17, 5, 3}, [] { Joueurs[1].NiveauxTech[CAR] = 2; },
         "a augmenté de 2 le CAR", [] { return Joueurs[1].NiveauxTech[CAR] == 3; }},
        {"18 sans maximum", {1, 17, 3, 2}, [] { Joueurs[1].NiveauxTech[RAD] = 40; }, "a augmenté de 1 le RAD",
         [] { return Joueurs[1].NiveauxTech[RAD] == 41; }},
        // An owner beyond the game's players (a slot without a class, or of no known
        // class) has no class maximum.
        {"18 d'un proprietaire sans classe: sans maximum", {1, 17, 5, 3},
         [] { Tresors[100].Proprio = 9; Joueurs[9].Classe = 0; Joueurs[9].NiveauxTech[CAR] = 2; },
         "a augmenté de 2 le CAR", [] { return Joueurs[9].NiveauxTech[CAR] == 4 && Joueurs[1].NiveauxTech[CAR] == 0; }},
        {"17 d'un proprietaire de classe inconnue", {1, 16, 5, 1},
         [] { Tresors[100].Proprio = 9; Joueurs[9].Classe = 12; Joueurs[9].NiveauxTech[CAR] = 3; },
         "a augmenté de -1 le CAR", [] { return Joueurs[9].NiveauxTech[CAR] == 2; }},
        {"19 statistiques", {1, 18}, [] { NiveauxStat[1][4] = 9; }, "a mis toutes les stat au niveau 2",
         [] {
             // Action 19 sets each stat category of the owner to 2 and leaves other players'
             // levels untouched.
             for (int k = 1; k <= NbCategoriesStat; ++k)
                 if (NiveauxStat[1][k] != 2) return false;
             return NiveauxStat[2][1] == 0;
         }},
        {"sans proprietaire elle se teleporte", {0, 3}, [] { Tresors[100].Proprio = 0; }, "s'est téléportée au M_4",
         [] { return Tresors[100].Localisation == 4; }},
        {"hors jeu elle se teleporte", {1, 2}, [] { Tresors[100].Localisation = 0; }, "s'est téléportée au M_3",
         [] { return Tresors[100].Localisation == 3 && Tresors[100].Proprio == 2; }},
        {"sur une flotte hors jeu", {0, 0},
         [] { Tresors[100].Localisation = 4; Tresors[100].SurFlotte = 1; Flottes[4].Localisation = 0; },
         "s'est téléportée au M_1", [] { return Tresors[100].Localisation == 1 && Tresors[100].SurFlotte == 0; }},
        {"aucun monde libre: elle reste", {0},
         [] {
             // With no owner la Chose would teleport, but every world is a black hole, so after
             // the first draw nothing is drawn and it stays.
             Tresors[100].Proprio = 0;
             for (int w = 1; w <= 5; ++w) Mondes[w].SetTrouNoir(true);
         },
         "n'a rien fait", [] { return Tresors[100].Localisation == 2 && Tresors[100].Proprio == 0; }},
        {"aucun monde: rien", {}, [] { NbMondes = 0; }, "n'a rien fait",
         [] { return Tresors[100].Localisation == 2; }},
    };
    // Each case starts from a fresh Univers of 3 players, 5 worlds and 4 fleets, so nothing one
    // case changes reaches the next.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 5, 4);
        Preparer();
        if (c.avant) c.avant();
        u.tirages.entiers.assign(c.tirages.begin(), c.tirages.end());
        // Compares the whole log: the phrase prefixed by "La Chose " and ended by two CRLF.
        EXPECT_EQ(Journal(), A("La Chose ") + A(c.phrase) + "\r\n\r\n");
        EXPECT_TRUE(c.effet());
        // An unused draw would mean the phase stopped earlier than the case expects.
        EXPECT_TRUE(u.tirages.entiers.empty());
    }
}

// Draw k gives world k + 1. Worlds 1 and 3 are holes, so the draws 0, 2 and 0 are rejected and 3
// gives world 4.
TEST(Chose, MondeLibreTireJusquAUnMondeQuiNEstPasUnTrouNoir) {
    Univers u(1, 4, 0);
    Mondes[1].SetTrouNoir(true);
    Mondes[3].SetTrouNoir(true);
    u.tirages.entiers = {0, 2, 0, 3};
    EXPECT_EQ(MondeLibreAuHasard(), 4);
    EXPECT_EQ(u.tirages.entiers.size(), 0u);
    Mondes[2].SetTrouNoir(true);
    Mondes[4].SetTrouNoir(true);
    // Once every world is a hole, the function returns 0 with no draw.
    EXPECT_EQ(MondeLibreAuHasard(), 0); // nothing drawn
}

} // namespace
} // namespace qorvel
