// What the economic phases have in common: without orders they change nothing, and
// an order whose numbers lead outside the game's data is refused, never a stop of
// the turn.
#include <gtest/gtest.h>

#include <cstring>

#include "test_economie.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// The nine economic phases, in the order both tests run them. Each takes no arguments and works
// only on the global state built by Univers and Remplir. Because the whole chain runs every time,
// an order put in any one list still meets its own phase, and the other phases run with no orders
// at all.
void (*const PhasesEconomie[])() = {Constructions,  AugmentationLimitePopulation, ConstructionsIndustries,
                                    TransformationVIEnIndustries, DechargementMp, DechargementPC,
                                    DechargementTresors, TransfertsVaisseaux, ChargementMPPopulations};

// Two players, three worlds with every stock, three fleets with cargo they have
// room for, two treasures aboard fleets.
void Remplir() {
    Joueurs[1].Classe = Marchand;
    Joueurs[2].Classe = Robotron;
    // Level 2 of CAR for both players, meant to give the fleets below room for the cargo Remplir
    // puts aboard them.
    for (int p = 1; p <= 2; ++p) Joueurs[p].NiveauxTech[CAR] = 2;
    for (int w = 1; w <= 3; ++w) {
        TMonde& m = Mondes[w];
        // w % 3 gives world 1 to player 1, world 2 to player 2 and world 3 to owner 0, so one
        // world belongs to nobody.
        m.Proprio = w % 3;
        m.MP = 10 * w;
        m.Pop = 20;
        m.Conv = 5;
        m.ProprioConv = 1;
        // Robots 0, 12 and 24, so world 1 has none.
        m.Rob = 12 * (w - 1);
        m.VI = 3;
        m.VP = 4;
        m.Industries = 6;
        m.MaxPop = 50;
        // Free industries and free population equal the world's whole stock, so an order is never
        // held back by them.
        MondesTour[w].IndLibres = 6;
        MondesTour[w].PopLibres = 20;
    }
    Univers::Flotte(1, 1, 1, 4, 2).MP = 8;
    Univers::Flotte(2, 2, 2, 1, 3).Pop = 7;
    Univers::Flotte(3, 0, 3, 2, 1).Rob = 3;
    Univers::Tresor(1, 1, 1, true);
    Univers::Tresor(2, 2, 2, true);
}

// Compares the raw bytes of two objects of the same type, so any field a phase touched shows up
// without the types needing operator==.
template <class T>
bool Pareil(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

TEST(Economie, SansOrdresRienNeChange) {
    Univers u(2, 3, 3);
    Remplir();
    const auto mondes = std::make_unique<TMondes>(*u.mondes);
    const auto flottes = std::make_unique<TFlottes>(*u.flottes);
    const auto tresors = std::make_unique<TTresors>(*u.tresors);
    const auto mondesTour = std::make_unique<TMondesTour>(*u.mondesTour);
    const auto flottesTour = std::make_unique<TFlottesTour>(*u.flottesTour);
    const auto joueurs = std::make_unique<TJoueurs>(Joueurs);
    const auto stats = std::make_unique<TStats>(Stats);
    for (auto phase : PhasesEconomie) phase();
    EXPECT_TRUE(Pareil(*mondes, *u.mondes));
    EXPECT_TRUE(Pareil(*flottes, *u.flottes));
    EXPECT_TRUE(Pareil(*tresors, *u.tresors));
    EXPECT_TRUE(Pareil(*mondesTour, *u.mondesTour));
    EXPECT_TRUE(Pareil(*flottesTour, *u.flottesTour));
    EXPECT_TRUE(Pareil(*joueurs, Joueurs));
    EXPECT_TRUE(Pareil(*stats, Stats));
    // Player 1's investment counters must stay at zero for every category when no order was given.
    for (int k = 1; k <= NbCategoriesStat; ++k) EXPECT_EQ(InvestissementsStat[1][k], 0);
}

// Orders put in the lists by hand, past the grammar's checks: an author outside the
// game, a world or a fleet beyond the game's, a fleet on no world, a treasure out of
// play. Each gets the nearest code and changes nothing.
TEST(Economie, NumerosHorsDesDonneesRefuses) {
    // An order is described by hand: list, kind, author and numbers are given directly. avant
    // changes the universe after Remplir, and erreur is the code the order must hold afterwards.
    struct Cas {
        const char* nom;
        int liste, genre, auteur;
        std::initializer_list<int> args;
        std::function<void()> avant;
        int erreur;
    };
    // Faults of the same sort expect the same code; for example, each case without an author or
    // with author 40 expects 45.
    const Cas cas[] = {
        {"construction sans auteur", 3, 2, 0, {1, 5}, nullptr, 45},
        {"construction par un joueur hors partie", 3, 2, 40, {1, 5}, nullptr, 45},
        {"construction sur un monde au-dela", 3, 2, 1, {2000, 5}, nullptr, 4},
        {"VC pour la flotte 0", 3, 1, 1, {1, 5, 0}, nullptr, 11},
        {"VC pour une flotte au-dela", 3, 1, 1, {1, 5, 3000}, nullptr, 11},
        {"technologie sur le monde 0", 3, 8, 1, {0, 5}, nullptr, 4},
        {"limite de population sans auteur", 4, 0, 0, {1, 5}, nullptr, 45},
        {"industries sur un monde au-dela", 6, 0, 1, {1025, 5}, nullptr, 4},
        {"robots en industries sans auteur", 6, 1, 0, {1, 12}, nullptr, 45},
        {"VI en industries sur le monde 0", 7, 0, 1, {0, 1}, nullptr, 4},
        {"MP de la flotte 0", 8, 0, 1, {0, 5}, nullptr, 5},
        {"MP d'une flotte sur aucun monde", 8, 0, 1, {1, 5}, [] { Flottes[1].Localisation = 0; }, 11},
        {"MP d'une flotte hors des mondes", 8, 0, 1, {1, 5}, [] { Flottes[1].Localisation = 2000; }, 11},
        {"PC sans auteur", 9, 0, 0, {3, 1}, nullptr, 45},
        {"PC d'une flotte sur aucun monde", 9, 0, 1, {1, 1}, [] { Flottes[1].Localisation = 0; }, 11},
        {"tresor 0", 10, 0, 1, {0}, nullptr, 15},
        {"tresor au-dela de 200", 10, 0, 1, {300}, nullptr, 15},
        {"tresor sur la flotte 0", 10, 0, 1, {1}, [] { Tresors[1].Localisation = 0; }, 16},
        {"tresor sur une flotte sur aucun monde", 10, 0, 1, {1}, [] { Flottes[1].Localisation = 0; }, 11},
        {"transfert vers la flotte 0", 11, 7, 1, {1, 1, 0}, nullptr, 11},
        {"transfert d'une flotte sur aucun monde", 11, 5, 1, {1, 1}, [] { Flottes[1].Localisation = 0; }, 11},
        {"VT d'une flotte au-dela", 11, 8, 1, {5000, 1, 1}, nullptr, 5},
        {"chargement par une flotte sur aucun monde", 12, 0, 1, {1, 1}, [] { Flottes[1].Localisation = 0; }, 11},
        {"chargement sans auteur", 12, 3, 0, {3, 1}, nullptr, 45},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(2, 3, 3);
        Remplir();
        // The case's change runs after Remplir so it overrides the common set-up.
        if (c.avant) c.avant();
        // The snapshots are taken after avant, so the case's own change is not counted as a change
        // made by a phase.
        const auto mondes = std::make_unique<TMondes>(*u.mondes);
        const auto flottes = std::make_unique<TFlottes>(*u.flottes);
        const auto tresors = std::make_unique<TTresors>(*u.tresors);
        // The order goes straight into its list without passing through the grammar, so numbers
        // the grammar would reject reach the phase.
        AjouterOrdre(Ordre(c.liste, c.genre, c.auteur, c.args));
        // A phase that threw here would stop the turn; the order must be refused inside the phase
        // instead.
        for (auto phase : PhasesEconomie) ASSERT_NO_THROW(phase());
        // The order is the only one in its list, so it sits at index 0.
        EXPECT_EQ(int(ListeOrdres[c.liste][0].Erreur), c.erreur);
        EXPECT_TRUE(Pareil(*mondes, *u.mondes));
        EXPECT_TRUE(Pareil(*flottes, *u.flottes));
        EXPECT_TRUE(Pareil(*tresors, *u.tresors));
    }
}

} // namespace
} // namespace qorvel
