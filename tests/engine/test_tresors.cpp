/*
 * Checks the treasure loading and exploration phase and the bomb construction phase. Each test
 * builds a universe from Preparer's players, worlds and fleets, then queues orders of kind 13 or
 * 15. It runs the phase and compares error codes, counts and flags. Kind 13 covers treasure
 * loading (genre 0), population exploration (genre 1) and mining-capacity exploration (genre 2).
 * The scripted integer and real draws must be used up exactly, so an extra or missing draw fails a
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// Players: 1 Explorateur, 2 Antiquaire, 3 Empereur, 4 Explorateur.
// Worlds 1 (population 100) and 2. Fleets: 1 of player 1 at world 1 (10 VC),
// 2 of player 2 at world 1, 3 of player 3 at world 1, 4 of player 3 at world 1,
// 5 without owner at world 1, 6 of player 3 at world 2, 7 of player 1 on no world,
// 8 of player 1 at world 2 (1 VC).
void Preparer() {
    // Players 1 and 4 share the Explorateur class, so two explorers can share one world's
    // explorations. Player 2 is the only Antiquaire.
    Joueurs[1].Classe = Explorateur;
    Joueurs[2].Classe = Antiquaire;
    Joueurs[4].Classe = Explorateur;
    Mondes[1].Pop = 100;
    Mondes[1].MaxPop = 100;
    Univers::Flotte(1, 1, 1, 10);
    Univers::Flotte(2, 2, 1, 5);
    Univers::Flotte(3, 3, 1, 5);
    Univers::Flotte(4, 3, 1, 5);
    Univers::Flotte(5, 0, 1, 5);
    Univers::Flotte(6, 3, 2, 5);
    Univers::Flotte(7, 1, 0, 5);
    Univers::Flotte(8, 1, 2, 1);
}

// A treasure is aboard only when SurFlotte is exactly 1 and its location equals the fleet's
// number.
bool Aboard(int t, int f) { return Tresors[t].SurFlotte == 1 && Tresors[t].Localisation == f; }

struct CasTresor {
    const char* nom;
    int auteur, tresor, flotte;
    std::function<void()> avant;
    int erreur;
    bool charge; // the treasure ends aboard the fleet
};

TEST(ChargementTresors, QuiPeutChargerQuelTresorDansQuelleFlotte) {
    // For a non-Antiquaire, loading from the world into his own fleet or into an Antiquaire's
    // fleet succeeds. From one of his fleets, loading succeeds only into an Antiquaire's. Any
    // other target fleet gives 25. An Antiquaire author loads into any fleet at the place, unowned
    // ones included. Code 11 means treasure and fleet are not at one world, and 15 means the
    // treasure belongs to another player.
    const CasTresor cas[] = {
        {"du monde dans sa flotte", 3, 1, 3, [] { Univers::Tresor(1, 3, 1, false); }, 0, true},
        {"d'une de ses flottes dans une autre", 3, 1, 4, [] { Univers::Tresor(1, 3, 3, true); }, 25, false},
        {"du monde a un Antiquaire", 3, 1, 2, [] { Univers::Tresor(1, 3, 1, false); }, 0, true},
        {"d'une flotte a un Antiquaire", 3, 1, 2, [] { Univers::Tresor(1, 3, 3, true); }, 0, true},
        {"dans la flotte d'un autre", 3, 1, 1, [] { Univers::Tresor(1, 3, 1, false); }, 25, false},
        {"dans une flotte sans proprietaire", 3, 1, 5, [] { Univers::Tresor(1, 3, 1, false); }, 25, false},
        {"Antiquaire vers une flotte sans proprietaire", 2, 1, 5, [] { Univers::Tresor(1, 2, 2, true); }, 0, true},
        {"Antiquaire vers la flotte d'un autre", 2, 1, 3, [] { Univers::Tresor(1, 2, 1, false); }, 0, true},
        {"flotte sur un autre monde", 3, 1, 6, [] { Univers::Tresor(1, 3, 1, false); }, 11, false},
        {"a bord d'une flotte d'un autre monde", 2, 1, 3, [] { Univers::Tresor(1, 2, 6, true); }, 11, false},
        {"tresor d'un autre", 1, 1, 1, [] { Univers::Tresor(1, 3, 1, false); }, 15, false},
        // Not in play, though marked aboard a fleet: no fleet 0 is looked at.
        {"hors jeu marque a bord", 1, 1, 7, [] { Univers::Tresor(1, 1, 0, true); }, 11, false},
        {"hors jeu, flotte sur aucun monde", 1, 1, 7, [] { Univers::Tresor(1, 1, 0, false); }, 11, false},
        {"flotte sur aucun monde", 1, 1, 7, [] { Univers::Tresor(1, 1, 1, false); }, 11, false},
    };
    for (const CasTresor& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(4, 2, 8);
        Preparer();
        c.avant();
        // The record is copied before the phase so that a refused order can be shown to leave
        // location and SurFlotte exactly as they were.
        const TTresor avant = Tresors[c.tresor];
        AjouterOrdre(Ordre(13, 0, c.auteur, {c.tresor, c.flotte}));
        ChargementTresorsExploration();
        EXPECT_EQ(int(ListeOrdres[13][0].Erreur), c.erreur);
        if (c.charge) {
            EXPECT_TRUE(Aboard(c.tresor, c.flotte));
        } else {
            EXPECT_EQ(int(Tresors[c.tresor].Localisation), int(avant.Localisation));
            EXPECT_EQ(int(Tresors[c.tresor].SurFlotte), int(avant.SurFlotte));
        }
        // The owner follows the place only at the next turn's start.
        EXPECT_EQ(int(Tresors[c.tresor].Proprio), int(avant.Proprio));
    }
}

struct CasExploration {
    const char* nom;
    int auteur, genre, flotte, q;
    int faites; // explorations already done on world 1
    std::vector<int> tirages;
    int erreur;
    int vcFlotte; // VC of the fleet afterwards
    bool drapeau; // the fleet explored in this turn
    int explorations, explorationsCM, pop;
};

TEST(Exploration, OrdresReduitsRefusesEtResolus) {
    // A world takes four explorations at most. With two already done, a 3-VC order is cut to two
    // (code 46), spends 2 VC and draws twice. Each success adds 5 to world 1's population of 100,
    // giving 110. Fleet 8 holds only 1 VC at world 2, so it spends that VC with code 37 and leaves
    // world 1's counts alone. Zero VC is no error, but it sets no flag and draws nothing.
    const CasExploration cas[] = {
        {"trois VC P, deux explorations restantes", 1, 1, 1, 3, 2, {0, 0}, 46, 8, true, 4, 0, 110},
        {"monde deja explore quatre fois", 1, 1, 1, 3, 4, {}, 46, 10, false, 4, 0, 100},
        {"plus de VC que la flotte (au monde 2)", 1, 2, 8, 3, 0, {0}, 37, 0, true, 0, 0, 100},
        {"autre classe", 3, 1, 3, 2, 0, {}, 2, 5, false, 0, 0, 100},
        {"autre classe, sans exploration restante", 3, 1, 3, 2, 4, {}, 2, 5, false, 4, 0, 100},
        {"flotte d'un autre", 4, 1, 1, 2, 0, {}, 5, 10, false, 0, 0, 100},
        {"flotte sur aucun monde", 1, 1, 7, 2, 0, {}, 11, 5, false, 0, 0, 100},
        {"capacite miniere", 1, 2, 1, 1, 0, {0}, 0, 9, true, 1, 1, 100},
        {"zero VC", 1, 1, 1, 0, 0, {}, 0, 10, false, 0, 0, 100},
    };
    for (const CasExploration& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(4, 2, 8);
        Preparer();
        // Only world 1's count of explorations is preset, and the cap of four is read against it.
        Mondes[1].NbExplorations = c.faites;
        // These are the scripted integer draws. The last check requires every one to be consumed,
        // so a case with a wrong number of draws fails.
        u.tirages.entiers.assign(c.tirages.begin(), c.tirages.end());
        AjouterOrdre(Ordre(13, c.genre, c.auteur, {c.flotte, c.q}));
        ChargementTresorsExploration();
        EXPECT_EQ(int(ListeOrdres[13][0].Erreur), c.erreur);
        const TFlotte& f = Flottes[c.flotte];
        EXPECT_EQ(int(f.VC), c.vcFlotte);
        EXPECT_EQ(f.Exploration(), c.drapeau);
        // The turn work shows it too, for the report.
        EXPECT_EQ((int(FlottesTour[c.flotte].Statut) & 0x20) != 0, c.drapeau);
        EXPECT_EQ(int(Mondes[1].NbExplorations), c.explorations);
        EXPECT_EQ(int(Mondes[1].NbExplorationsCM), c.explorationsCM);
        EXPECT_EQ(int(Mondes[1].Pop), c.pop);
        EXPECT_TRUE(u.tirages.entiers.empty());
    }
}

TEST(Exploration, DeuxExplorateursSePartagentLesDecouvertesEtLesPoints) {
    Univers u(4, 2, 8);
    Preparer();
    // Fleet 2 is handed to player 4, the second Explorateur, keeping its 5 VC at world 1.
    Univers::Flotte(2, 4, 1, 5);
    AjouterOrdre(Ordre(13, 1, 1, {1, 2}));
    AjouterOrdre(Ordre(13, 1, 4, {2, 1}));
    u.tirages.entiers = {2, 0, 0}; // Random(3), Random(2), Random(1)
    ChargementTresorsExploration();
    EXPECT_TRUE(u.tirages.entiers.empty());
    // Two orders for three ships on an unexplored world stay under the cap of four, so all three
    // succeed.
    EXPECT_EQ(int(Mondes[1].NbExplorations), 3);
    EXPECT_EQ(int(Mondes[1].Pop), 115); // three successes: 5 % each of 100
    // Ratios 2 x 2 / 3 and 1 x 1 / 3.
    EXPECT_EQ(int32_t(Stats.Points[1][26]), 20);
    EXPECT_EQ(int32_t(Stats.Points[4][26]), 5);
    // The score matches the 20 points player 1 gets in entry 26.
    EXPECT_EQ(int(Joueurs[1].Score), 20);
}

TEST(Exploration, ChaqueSuccesEstTireParmiLesVaisseauxRestants) {
    // Entries in the order of the draw: P of 1 (1 ship), CM of 1 (1), P of 4 (2).
    // Two explorations are left: x = 2 picks the CM entry, then with 3 ships left
    // x = 3 picks player 4's population entry.
    Univers u(4, 2, 8);
    Preparer();
    Univers::Flotte(2, 4, 1, 5);
    Mondes[1].NbExplorations = 2;
    Mondes[1].Duree = 5;
    AjouterOrdre(Ordre(13, 1, 1, {1, 1}));
    AjouterOrdre(Ordre(13, 2, 1, {1, 1}));
    AjouterOrdre(Ordre(13, 1, 4, {2, 2}));
    u.tirages.entiers = {1, 2};
    ChargementTresorsExploration();
    EXPECT_TRUE(u.tirages.entiers.empty());
    EXPECT_EQ(int(Mondes[1].NbExplorations), 4);
    EXPECT_EQ(int(Mondes[1].NbExplorationsCM), 1);
    EXPECT_EQ(int(Mondes[1].PlusMP), 1); // 5 + 2 x 1 = 7
    EXPECT_EQ(int(Mondes[1].Pop), 105);
    // All ships sent are used up: 2 of fleet 1, 2 of fleet 2.
    EXPECT_EQ(int(Flottes[1].VC), 8);
    EXPECT_EQ(int(Flottes[2].VC), 3);
}

TEST(Exploration, CapaciteMiniereEtCroissanceArrondieAuPair) {
    struct Cas {
        int duree, cmAvant, pop;
        int genre;
        int plusMP, popApres;
    };
    const Cas cas[] = {
        {5, 0, 100, 2, 1, 100}, // s = 7
        {0, 0, 100, 2, 0, 100}, // s = 2
        {4, 1, 100, 2, 1, 100}, // s = 8: 8 mod 7 = 1
        {3, 0, 100, 2, 0, 100}, // s = 5
        {0, 0, 10, 1, 0, 10},   // 10.5 goes to 10
        {0, 0, 30, 1, 0, 32},   // 31.5 goes to 32
        {0, 0, 33, 1, 0, 35},   // 34.65
        {0, 0, 0, 1, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "duree " << c.duree << " pop " << c.pop << " genre " << c.genre);
        Univers u(4, 2, 8);
        Preparer();
        Mondes[1].Duree = c.duree;
        Mondes[1].NbExplorationsCM = c.cmAvant;
        // NbExplorations is set equal to NbExplorationsCM, so the world has done as many
        // explorations in all as mining ones.
        Mondes[1].NbExplorations = c.cmAvant;
        Mondes[1].Pop = c.pop;
        AjouterOrdre(Ordre(13, c.genre, 1, {1, 1}));
        // Every case is a single 1-VC order, so exactly one integer draw is queued and must be
        // consumed.
        u.tirages.entiers = {0};
        ChargementTresorsExploration();
        EXPECT_EQ(int(Mondes[1].PlusMP), c.plusMP);
        EXPECT_EQ(int(Mondes[1].Pop), c.popApres);
        EXPECT_TRUE(u.tirages.entiers.empty());
    }
}

// Spending 3 VC cuts the room from 10 to 7 while 10 MP are aboard, so 3 MP are thrown away with
// one real draw each. MP is the only cargo, so every draw lands on it.
TEST(Exploration, LaFlotteJetteCeQuElleNePeutPlusPorter) {
    Univers u(4, 2, 8);
    Preparer();
    Flottes[1].MP = 10; // full with 10 VC
    AjouterOrdre(Ordre(13, 1, 1, {1, 3}));
    u.tirages.entiers = {0, 0, 0};
    u.tirages.reels = {0.1L, 0.5L, 0.9L}; // one draw per unit thrown away
    ChargementTresorsExploration();
    EXPECT_EQ(int(Flottes[1].VC), 7);
    EXPECT_EQ(int(Flottes[1].MP), 7);
    EXPECT_TRUE(u.tirages.reels.empty());
}

// mp is the cargo before the phase and mpApres the cargo after. ordres repeats the same order on
// one fleet, and erreurs holds one code per order in queue order.
struct CasBombe {
    const char* nom;
    int auteur, flotte, vc, mp;
    bool dejaBombe;
    int ordres;
    std::vector<int> erreurs;
    int vcApres, mpApres;
    bool bombe;
};

TEST(ConstructionBombe, VingtCinqVCDeviennentLaBombe) {
    // Each kind 15 order costs 25 VC. 24 VC give code 37 and cost nothing, and 30 VC leave 5.
    // Another player's order is refused with code 5, and the fleet keeps its 30 VC.
    const CasBombe cas[] = {
        {"24 VC", 1, 1, 24, 0, false, 1, {37}, 24, 0, false},
        {"30 VC", 1, 1, 30, 0, false, 1, {0}, 5, 0, true},
        {"flotte d'un autre", 2, 1, 30, 0, false, 1, {5}, 30, 0, false},
        // Every order pays its 25 VC; the fleet still carries one BOMBE.
        {"deuxieme BOMBE du tour", 1, 1, 60, 0, false, 2, {0, 0}, 10, 0, true},
        {"deuxieme BOMBE sans les VC", 1, 1, 40, 0, false, 2, {0, 37}, 15, 0, true},
        {"flotte qui porte deja la BOMBE", 1, 1, 30, 0, true, 1, {0}, 5, 0, true},
        {"cargaison au-dela de la capacite", 1, 1, 30, 10, false, 1, {0}, 5, 5, true},
    };
    for (const CasBombe& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(4, 2, 8);
        Preparer();
        TFlotte& f = Flottes[c.flotte];
        f.VC = c.vc;
        f.MP = c.mp;
        // The flag is preset for the case of a fleet already carrying the bomb, which still pays
        // its 25 VC.
        f.SetBombe(c.dejaBombe);
        for (int i = 0; i < c.ordres; ++i) AjouterOrdre(Ordre(15, 0, c.auteur, {c.flotte}));
        // One real draw is queued for each unit of cargo the case expects to be thrown. For
        // example, 30 VC less 25 leaves room for 5 of 10 MP, hence five draws.
        for (int i = 0; i < c.mp - c.mpApres; ++i) u.tirages.reels.push_back(0.5L);
        ConstructionBombe();
        ASSERT_EQ(ListeOrdres[15].size(), c.erreurs.size());
        for (size_t i = 0; i < c.erreurs.size(); ++i) EXPECT_EQ(int(ListeOrdres[15][i].Erreur), c.erreurs[i]) << i;
        EXPECT_EQ(int(f.VC), c.vcApres);
        EXPECT_EQ(int(f.MP), c.mpApres);
        EXPECT_EQ(f.Bombe(), c.bombe);
        EXPECT_TRUE(u.tirages.reels.empty());
    }
}

} // namespace
} // namespace qorvel
