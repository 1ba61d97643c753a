/*
 * Tests the Declarations and Sondages phases and the two list-traversal helpers. Each table case
 * adds one order, given as list, kind, author and arguments, to a fresh universe with the shared
 * set-up. It then runs Declarations for list 1 or Sondages otherwise, and checks the order's error
 * code, the case's effect, and that the list cursor has moved past the order. The other tests
 * queue several orders to show they act in list order and that an error raised on one order
 * carries on to the orders after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/parcours.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// Players: 1 Empereur, 2 Missionnaire (knows 1 and 3), 3 Pirate. Player 1 knows 2.
// World 1 of player 1 (VI 1, VP 0) linked to 2; fleet 1 of player 1 at world 1
// with 1 VC, fleet 2 of player 1 with no VC, fleet 3 of player 3.
struct Cas {
    const char* nom;
    // liste picks the phase, genre the kind of order in that list, and auteur the issuing player.
    int liste, genre, auteur;
    std::initializer_list<int> args;
    std::function<void()> avant; // extra set-up
    // The table expects, among others, 1 for an unknown target, 2 for the wrong class, 5 for a
    // fleet of another player, 6 for an unlinked target, and 7, 8 and 10 for a missing VI, VP or
    // VC.
    int erreur;
    std::function<bool()> effet; // what holds after the phase
};

// Player 1 knows 2, and player 2 knows 1 and 3, so only 3 is unknown to player 1. Fleet 2 has no
// VC but 4 VT.
void Preparer() {
    Joueurs[2].Classe = Missionnaire;
    Joueurs[3].Classe = Pirate;
    Univers::Connait(1, 2);
    Univers::Connait(2, 1);
    Univers::Connait(2, 3);
    Mondes[1].Proprio = 1;
    Mondes[1].VI = 1;
    Univers::Lier(1, 2);
    Univers::Flotte(1, 1, 1, 1);
    Univers::Flotte(2, 1, 1, 0, 4);
    Univers::Flotte(3, 3, 2, 5);
}

// Membership test on a player bitmask. The tests build these masks with Bit(j - 1), so Bit(1)
// stands for player 2.
bool Contient(uint32_t e, int j) { return DansEnsemble(e, j); }

TEST(Declarations, ChaqueOrdreAgitOuRendSonCode) {
    const Cas cas[] = {
        {"allie connu", 1, 1, 1, {2}, nullptr, 0, [] { return Contient(Allies[1], 2); }},
        {"allie inconnu", 1, 1, 1, {3}, nullptr, 1, [] { return Allies[1] == 0u; }},
        {"fin d'alliance", 1, 2, 1, {2}, [] { Allies[1] = Bit(1) | Bit(2); }, 0,
         [] { return Allies[1] == Bit(2); }},
        {"fin d'alliance inconnu", 1, 2, 1, {3}, [] { Allies[1] = Bit(2); }, 1, [] { return Allies[1] == Bit(2); }},
        {"chargeur", 1, 3, 1, {2}, nullptr, 0, [] { return Chargeurs[1] == Bit(1) && Allies[1] == 0u; }},
        {"chargeur inconnu", 1, 3, 1, {3}, nullptr, 1, [] { return Chargeurs[1] == 0u; }},
        {"plus chargeur", 1, 4, 1, {2}, [] { Chargeurs[1] = Bit(1); }, 0, [] { return Chargeurs[1] == 0u; }},
        {"plus chargeur inconnu", 1, 4, 1, {3}, nullptr, 1, [] { return Chargeurs[1] == 0u; }},
        {"jihad", 1, 5, 2, {3}, [] { Joueurs[2].NbJihad = 1; Joueurs[2].CibleJihad = 1; }, 0,
         [] { return Joueurs[2].NbJihad == 2 && Joueurs[2].CibleJihad == 3; }},
        {"jihad hors classe", 1, 5, 1, {2}, nullptr, 2, [] { return Joueurs[1].NbJihad == 0; }},
        {"jihad hors classe contre soi", 1, 5, 1, {1}, nullptr, 2, [] { return Joueurs[1].NbJihad == 0; }},
        {"jihad contre soi", 1, 5, 2, {2}, nullptr, 9, [] { return Joueurs[2].NbJihad == 0; }},
        {"jihad inconnu", 1, 5, 2, {3}, [] { Contacts[2] = Bit(0); }, 1, [] { return Joueurs[2].CibleJihad == 0; }},
        {"troisieme jihad", 1, 5, 2, {3}, [] { Joueurs[2].NbJihad = 2; Joueurs[2].CibleJihad = 1; }, 3,
         [] { return Joueurs[2].NbJihad == 2 && Joueurs[2].CibleJihad == 1; }},
        {"Z partout", 1, 6, 1, {0}, [] { MarquesZ[3] = Bit(2); }, 0,
         [] {
             // Argument 0 marks every world from 1 to NbMondes for player 1. Earlier marks, such
             // as player 3's on world 3, are kept, and the slot past the last world stays clear.
             for (int w = 1; w <= NbMondes; ++w)
                 if (!Contient(MarquesZ[w], 1)) return false;
             return MarquesZ[3] == (Bit(0) | Bit(2)) && MarquesZ[NbMondes + 1] == 0u;
         }},
        {"Z un monde", 1, 6, 1, {3}, nullptr, 0, [] { return MarquesZ[3] == Bit(0) && MarquesZ[2] == 0u; }},
        {"flotte en paix", 1, 7, 1, {1}, nullptr, 0, [] { return Flottes[1].EnPaix(); }},
        {"paix flotte d'autrui", 1, 7, 1, {3}, nullptr, 5, [] { return !Flottes[3].EnPaix(); }},
        {"flotte en guerre", 1, 8, 1, {1}, [] { Flottes[1].Etat.v = 0x21; }, 0, [] { return Flottes[1].Etat.v == 0x20; }},
        {"guerre flotte d'autrui", 1, 8, 1, {3}, [] { Flottes[3].SetEnPaix(true); }, 5,
         [] { return Flottes[3].EnPaix(); }},
        {"genre sans effet", 1, 9, 1, {2}, nullptr, 0, [] { return Allies[1] == 0u && Chargeurs[1] == 0u; }},
        {"sonde VI", 2, 1, 1, {1, 2}, nullptr, 0, [] { return EstPresent(2, 1) && Mondes[1].VI == 0; }},
        {"sonde VI monde d'autrui", 2, 1, 3, {1, 2}, nullptr, 4, [] { return !EstPresent(2, 3) && Mondes[1].VI == 1; }},
        {"sonde VI non lie", 2, 1, 1, {1, 3}, nullptr, 6, [] { return !EstPresent(3, 1) && Mondes[1].VI == 1; }},
        {"sonde VI sans VI", 2, 1, 1, {1, 2}, [] { Mondes[1].VI = 0; }, 7, [] { return !EstPresent(2, 1); }},
        {"sonde VP", 2, 2, 1, {1, 2}, [] { Mondes[1].VP = 2; }, 0, [] { return EstPresent(2, 1) && Mondes[1].VP == 1; }},
        {"sonde VP sans VP", 2, 2, 1, {1, 2}, nullptr, 8, [] { return !EstPresent(2, 1) && Mondes[1].VI == 1; }},
        {"sonde flotte", 2, 3, 1, {1, 2}, nullptr, 0, [] { return EstPresent(2, 1) && Flottes[1].VC == 0; }},
        {"sonde flotte d'autrui", 2, 3, 1, {3, 1}, nullptr, 5, [] { return Flottes[3].VC == 5; }},
        {"sonde flotte non liee", 2, 3, 1, {1, 3}, nullptr, 6, [] { return Flottes[1].VC == 1; }},
        {"sonde flotte sans VC", 2, 3, 1, {2, 2}, nullptr, 10, [] { return !EstPresent(2, 1) && Flottes[2].VT == 4; }},
        // A fleet that lies on no world is linked to none.
        {"sonde flotte hors monde", 2, 3, 1, {1, 2}, [] { Flottes[1].Localisation = 0; }, 6,
         [] { return !EstPresent(2, 1) && Flottes[1].VC == 1; }},
        // An empty link slot is no link to world 0.
        {"sonde VI vers 0", 2, 1, 1, {1, 0}, nullptr, 6, [] { return Mondes[1].VI == 1; }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 5, 3);
        Preparer();
        if (c.avant) c.avant();
        AjouterOrdre(Ordre(c.liste, c.genre, c.auteur, c.args));
        // List 1 is run by Declarations and every other list by Sondages.
        if (c.liste == 1) Declarations(); else Sondages();
        // The order stays in its list after the phase, and its error code is read there.
        ASSERT_EQ(ListeOrdres[c.liste].size(), 1u);
        EXPECT_EQ(int(ListeOrdres[c.liste][0].Erreur), c.erreur);
        EXPECT_TRUE(c.effet());
        // The cursor counts the orders handled; with one order it ends at 1.
        EXPECT_EQ(CurseurListe[c.liste], 1u);
    }
}

// The alliance with player 2 is made, ended, and followed by a loader declaration. Only the final
// states matter: no ally, and player 2 as loader.
TEST(Declarations, LesOrdresAgissentDansLOrdreDeLaListe) {
    Univers u(3, 5, 3);
    Preparer();
    AjouterOrdre(Ordre(1, 1, 1, {2}));
    AjouterOrdre(Ordre(1, 2, 1, {2}));
    AjouterOrdre(Ordre(1, 3, 1, {2}));
    Declarations();
    EXPECT_EQ(Allies[1], 0u);
    EXPECT_EQ(Chargeurs[1], Bit(1));

    // Two probes from a world with one VI: the second finds none left.
    AjouterOrdre(Ordre(2, 1, 1, {1, 2}));
    AjouterOrdre(Ordre(2, 1, 1, {1, 2}));
    Sondages();
    EXPECT_EQ(int(ListeOrdres[2][0].Erreur), 0);
    EXPECT_EQ(int(ListeOrdres[2][1].Erreur), 7);
    // The first probe consumed world 1's only VI.
    EXPECT_EQ(int(Mondes[1].VI), 0);
}

// OrdreValide is set once before the traversal. The first order's error clears it, and the later
// orders still see false, so this helper does not reset the flag between orders.
TEST(ParcoursListe, SansValiderGardeLeDrapeauEtClotureApresLeDernier) {
    Univers u(1, 1, 0);
    for (int i = 0; i < 3; ++i) AjouterOrdre(Ordre(15, 1, 1, {i}));
    std::vector<bool> vus;
    OrdreValide = true;
    ParcourirListeSansValider(15, [&](int) {
        vus.push_back(OrdreValide);
        if (OrdreCourant.Args[0] == 0) OrdreEnErreur(22);
    });
    EXPECT_EQ(vus, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(int(ListeOrdres[15][0].Erreur), 22);
    // The cursor ends past all three orders, whatever their error state.
    EXPECT_EQ(CurseurListe[15], 3u);

    std::vector<int> trace;
    AjouterOrdre(Ordre(8, 1, 1, {5}));
    AjouterOrdre(Ordre(8, 1, 1, {6}));
    // The closing callback runs once, after the last order's callback, which gives 5, 6, -1.
    ParcourirListeEtCloturer(
        8, [&](int) { trace.push_back(OrdreCourant.Args[0]); }, [&] { trace.push_back(-1); });
    EXPECT_EQ(trace, (std::vector<int>{5, 6, -1}));
}

} // namespace
} // namespace qorvel
