/*
 * Tests the handling of list 18 orders by Pillages(): kind 0 pillages a world and kind 1 renames
 * it. Each table case builds a fresh Univers, applies Preparer and the case's own setup, queues a
 * single order, runs Pillages, and then checks the order's error code and its effect. The second
 * test runs the world-upkeep step between turns to show how long a pillaged world takes to
 * recover.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/miseaupoint.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// Player 1 Pirate, player 2 Marchand; world 1 of player 1, world 2 of player 2,
// world 3 unowned; name 9 on world 1.
void Preparer() {
    Joueurs[1].Classe = Pirate;
    Joueurs[2].Classe = Marchand;
    Mondes[1].Proprio = 1;
    Mondes[2].Proprio = 2;
    Mondes[1].NomIndex = 9;
}

// One table row: the order's kind, author and arguments, an optional setup run before the order,
// the expected error code, and a check that returns true when the state is as expected.
struct Cas {
    const char* nom;
    int genre, auteur;
    std::initializer_list<int> args;
    std::function<void()> avant;
    int erreur;
    std::function<bool()> effet;
};

bool Pille(int w) { return MondesTour[w].Statut & 2; }
int Points(int p) { return int32_t(Stats.Points[p][11]); }
// Checks that the world is untouched and that neither player gained pillage points.
bool Intact(int w) { return Mondes[w].Etat == 0 && !Pille(w) && Points(1) == 0 && Points(2) == 0; }

TEST(Pillages, PillageEtNommageDesMondes) {
    const Cas cas[] = {
        {"premier pillage d'un pirate", 0, 1, {1}, nullptr, 0,
         [] {
             const TMonde& m = Mondes[1];
             return Pille(1) && m.TourPille() == 5 && m.NbPille() == 1 && Joueurs[1].MdesPilles == 1 &&
                    Joueurs[1].DifMdesPilles == 1 && Points(1) == 80 && Joueurs[1].Score == 80;
         }},
        {"deuxieme pillage du monde", 0, 1, {1}, [] { Mondes[1].SetNbPille(1); Joueurs[1].DifMdesPilles = 1; }, 0,
         [] {
             return Mondes[1].NbPille() == 2 && Joueurs[1].MdesPilles == 1 && Joueurs[1].DifMdesPilles == 1 &&
                    Points(1) == 50;
         }},
        {"huitieme pillage: le compte reste a 7, les autres bits aussi", 0, 1, {1},
         [] { Mondes[1].Etat = 0x80 | 0x40 | 0x38 | 1; }, 0,
         [] { return Mondes[1].Etat == (0x80 | 0x40 | 0x38 | 5) && Points(1) == 20; }},
        {"un marchand pille son monde", 0, 2, {2}, nullptr, 0,
         [] { return Points(2) == -40 && Joueurs[2].Score == -40 && Mondes[2].NbPille() == 1; }},
        {"monde d'autrui", 0, 1, {2}, nullptr, 4, [] { return Intact(2) && Joueurs[1].MdesPilles == 0; }},
        {"monde sans proprietaire", 0, 1, {3}, nullptr, 4, [] { return Intact(3); }},
        {"deja pille a ce tour", 0, 1, {1}, [] { MondesTour[1].Statut = 2; }, 23,
         [] { return Mondes[1].Etat == 0 && Points(1) == 0; }},
        {"pas encore recupere", 0, 1, {1}, [] { Mondes[1].SetTourPille(2); }, 24,
         [] { return Mondes[1].TourPille() == 2 && !Pille(1) && Points(1) == 0; }},
        {"recupere a 1", 0, 1, {1}, [] { Mondes[1].SetTourPille(1); }, 0,
         [] { return Mondes[1].TourPille() == 5 && Pille(1); }},
        {"monde 0", 0, 1, {0}, nullptr, 42, [] { return Points(1) == 0; }},
        {"monde hors de la partie", 0, 1, {4}, nullptr, 42, [] { return Points(1) == 0; }},
        {"sans auteur", 0, 0, {3}, nullptr, 45, [] { return Intact(3); }},
        {"nommer son monde", 1, 1, {1, 500}, nullptr, 0, [] { return Mondes[1].NomIndex == 500 && Intact(1); }},
        {"nommer le monde d'autrui", 1, 2, {1, 4}, nullptr, 4, [] { return Mondes[1].NomIndex == 9; }},
        {"nommer le monde 0", 1, 1, {0, 4}, nullptr, 42, [] { return Mondes[1].NomIndex == 9; }},
        {"genre inconnu", 2, 1, {1}, nullptr, 0, [] { return Intact(1); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A new Univers clears all state, so no case sees counts, scores or orders left over from
        // an earlier one.
        Univers u(2, 3, 0);
        Preparer();
        if (c.avant) c.avant();
        AjouterOrdre(Ordre(18, c.genre, c.auteur, c.args));
        Pillages();
        EXPECT_EQ(int(ListeOrdres[18][0].Erreur), c.erreur);
        EXPECT_TRUE(c.effet());
        // The cursor reads 1 for every case, even a rejected one, so a failed order is still
        // consumed.
        EXPECT_EQ(CurseurListe[18], 1u);
    }
}

TEST(Pillages, DeuxFoisDansLeTourPuisQuatreToursDeRecuperation) {
    Univers u(2, 3, 0);
    Preparer();
    AjouterOrdre(Ordre(18, 0, 1, {1}));
    AjouterOrdre(Ordre(18, 0, 1, {1}));
    Pillages();
    EXPECT_EQ(int(ListeOrdres[18][0].Erreur), 0);
    EXPECT_EQ(int(ListeOrdres[18][1].Erreur), 23);
    EXPECT_EQ(Points(1), 80);

    // Each later turn: the upkeep lowers the recovery count, a new order is tried.
    const int attendus[] = {24, 24, 24, 0};
    // The first pillage sets the recovery count to 5, and each upkeep lowers it by one: 4, 3 and 2
    // are refused with 24, while 1 is accepted, as the "recupere a 1" case also shows.
    for (int erreur : attendus) {
        MiseAuPointMonde(1); // no population: nothing is drawn
        // The status is reset because its pillaged bit would otherwise trigger error 23 on the
        // next try.
        MondesTour[1].Statut = 0;
        // The lists are emptied so that the new order is again entry 0 of list 18.
        ViderListes();
        AjouterOrdre(Ordre(18, 0, 1, {1}));
        Pillages();
        EXPECT_EQ(int(ListeOrdres[18][0].Erreur), erreur);
    }
    EXPECT_EQ(Mondes[1].NbPille(), 2);
    EXPECT_EQ(Joueurs[1].MdesPilles, 2);
    EXPECT_EQ(Joueurs[1].DifMdesPilles, 1);
    // The second successful pillage of the same world earns 50, not 80, and leaves the count of
    // distinct worlds pillaged at 1.
    EXPECT_EQ(Points(1), 80 + 50);
}

} // namespace
} // namespace qorvel
