/*
 * Checks the upkeep phase piece by piece on small universes from essai::Univers: the production
 * capacity of a world under a hostile fleet, the work of one world (mining, duration, growth,
 * converts, pillage, capture), saturated counters, the meetings recorded from worlds and fleets,
 * the handover of treasures, and the sort of the order lists. Each world is set up field by field
 * before the call, and Univers::Flotte places a fleet by number, owner, world and VC.
 */
#include <gtest/gtest.h>

#include "engine/miseaupoint.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// One CapaciteProduction case for world 1: its stocks, the VC of player 1's fleet and of player
// 2's fleet there, whether the latter is at peace or allied, and the expected capacity.
struct CasCapacite {
    const char* nom;
    int industries, mp, pop, rob, vi, vp;
    int vcPropre, vcHostile;
    bool hostileEnPaix, hostileAllie;
    int attendu;
};

// With 40 industries, 30 MP and 20 population the base is 20. Defense is own VC plus VI plus VP,
// and capacity drops by whatever the hostile VC exceed it: hostile 20 against 10 VC and 5 VI
// removes 5, giving 15, and hostile 50 leaves 0. A hostile fleet at peace or allied removes
// nothing.
TEST(MiseAuPoint, CapaciteDeProduction) {
    const CasCapacite cas[] = {
        {"hostile plus fort", 40, 30, 20, 0, 5, 0, 10, 50, false, false, 0},
        {"hostile en paix", 40, 30, 20, 0, 5, 0, 10, 50, true, false, 20},
        {"hostile allie", 40, 30, 20, 0, 5, 0, 10, 50, false, true, 20},
        {"defense egale", 40, 30, 20, 0, 5, 0, 10, 15, false, false, 20},
        {"hostile un peu plus fort", 40, 30, 20, 0, 5, 0, 10, 20, false, false, 15},
        {"VP en defense", 40, 30, 20, 0, 0, 4, 0, 10, false, false, 14},
        {"robots", 40, 30, 10, 25, 0, 0, 0, 0, false, false, 25},
        {"peu d'industries", 3, 30, 20, 0, 0, 0, 0, 0, false, false, 3},
        {"pas de MP", 40, 0, 20, 0, 0, 0, 0, 0, false, false, 0},
        {"jamais negative", 40, -5, 20, 0, 0, 0, 0, 0, false, false, 0},
    };
    for (const CasCapacite& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 2, 3);
        TMonde& m = Mondes[1];
        m.Proprio = 1;
        m.Industries = c.industries; m.MP = c.mp; m.Pop = c.pop; m.Rob = c.rob; m.VI = c.vi; m.VP = c.vp;
        Univers::Flotte(1, 1, 1, c.vcPropre);
        Univers::Flotte(2, 2, 1, c.vcHostile).SetEnPaix(c.hostileEnPaix);
        if (c.hostileAllie) Allies[1] = Bit(1);
        Univers::Flotte(3, 3, 2, 100); // elsewhere
        EXPECT_EQ(CapaciteProduction(1), c.attendu);
    }
}

// One world of player 1 through the upkeep of worlds.
struct CasMonde {
    // The draws are fed to the random source in order, and each case must use all of them.
    const char* nom;
    // before
    int pop, maxPop, conv, rob, plusMP, duree, nbExpl, tourPille, statut, popLibres;
    std::initializer_list<int> tirages;
    // after
    int mp, popApres, convApres, dureeApres, plusMPApres, tourPilleApres, popLibresApres;
};

// Mining adds the smallest of PlusMP, free workers and population to the 100 MP, so 5, 3 and 18
// give 103; negative free workers mine nothing, and free workers are cut to the population. A
// duration of 0 stays 0, and reaching 5 raises PlusMP from 0 to 1, reaching 12 from 1 to 2. With
// 15 population and 3 converts, draw 4 adds 2 and draw 5 adds 1; growth stops at MaxPop.
TEST(MiseAuPoint, ExtractionCroissanceEtRecuperation) {
    const CasMonde cas[] = {
        // pop maxP conv rob +MP dur exp pil st libres  draws   MP  pop conv dur +MP pil libres
        {"extrait selon la main d'oeuvre", 18, 18, 0, 0, 5, 3, 0, 0, 0, 3, {}, 103, 18, 0, 4, 5, 0, 3},
        {"extrait selon la capacite", 18, 18, 0, 0, 2, 3, 0, 0, 0, 10, {}, 102, 18, 0, 4, 2, 0, 10},
        {"main d'oeuvre bornee a la pop", 6, 6, 0, 0, 9, 3, 0, 0, 0, 10, {}, 106, 6, 0, 4, 9, 0, 6},
        {"main d'oeuvre negative", 6, 6, 0, 0, 9, 3, 0, 0, 0, -5, {}, 100, 6, 0, 4, 9, 0, -5},
        {"robots", 10, 10, 0, 4, 9, 3, 0, 0, 0, 10, {}, 104, 10, 0, 4, 9, 0, 4},
        {"jamais explore", 10, 10, 0, 0, 0, 0, 0, 0, 0, 10, {}, 100, 10, 0, 0, 0, 0, 10},
        {"7e tour apres exploration", 10, 10, 0, 0, 0, 4, 1, 0, 0, 10, {}, 101, 10, 0, 5, 1, 0, 10},
        {"14e", 10, 10, 0, 0, 1, 11, 1, 0, 0, 10, {}, 102, 10, 0, 12, 2, 0, 10},
        {"entre deux", 10, 10, 0, 0, 2, 12, 1, 0, 0, 10, {}, 102, 10, 0, 13, 2, 0, 10},
        {"pille ce tour", 10, 100, 0, 0, 5, 3, 0, 5, 0, 10, {}, 100, 10, 0, 4, 5, 4, 10},
        {"fin de pillage", 10, 100, 0, 0, 5, 3, 0, 1, 0, 10, {0}, 105, 11, 0, 4, 5, 0, 10},
        {"capture", 10, 100, 0, 0, 5, 3, 0, 2, 1, 10, {}, 100, 10, 0, 3, 5, 1, 10},
        // A world given this turn does not count its duration but mines and grows.
        {"donne", 10, 100, 0, 0, 5, 6, 0, 0, 4, 10, {9}, 105, 11, 0, 6, 5, 0, 10},
        {"croissance arrondie haut", 15, 100, 3, 0, 0, 0, 0, 0, 0, 0, {4}, 100, 17, 3, 0, 0, 0, 0},
        {"croissance arrondie bas", 15, 100, 3, 0, 0, 0, 0, 0, 0, 0, {5}, 100, 16, 3, 0, 0, 0, 0},
        {"croissance plafonnee", 95, 100, 0, 0, 0, 0, 0, 0, 0, 0, {0}, 100, 100, 0, 0, 0, 0, 0},
        {"tout converti", 20, 100, 20, 0, 0, 0, 0, 0, 0, 0, {9}, 100, 22, 22, 0, 0, 0, 0},
        {"convertis bornes a la pop", 20, 20, 25, 0, 0, 0, 0, 0, 0, 0, {}, 100, 20, 20, 0, 0, 0, 0},
        {"sans population", 0, 20, 0, 0, 3, 3, 0, 0, 0, 0, {}, 100, 0, 0, 4, 3, 0, 0},
    };
    for (const CasMonde& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(2, 1, 0);
        TMonde& m = Mondes[1];
        TMondeTour& mt = MondesTour[1];
        m.Proprio = 1;
        m.MP = 100; m.Industries = 1000;
        m.Pop = c.pop; m.MaxPop = c.maxPop; m.Conv = c.conv; m.Rob = c.rob; m.PlusMP = c.plusMP;
        m.Duree = c.duree; m.NbExplorations = c.nbExpl; m.SetTourPille(c.tourPille);
        mt.Statut = c.statut; mt.PopLibres = c.popLibres;
        u.tirages.entiers.assign(c.tirages.begin(), c.tirages.end());
        MiseAuPointMonde(1);
        EXPECT_TRUE(u.tirages.entiers.empty());
        EXPECT_EQ(int(m.MP), c.mp);
        EXPECT_EQ(int(m.Pop), c.popApres);
        EXPECT_EQ(int(m.Conv), c.convApres);
        EXPECT_EQ(int(m.Duree), c.dureeApres);
        EXPECT_EQ(int(m.PlusMP), c.plusMPApres);
        EXPECT_EQ(m.TourPille(), c.tourPilleApres);
        EXPECT_EQ(int(mt.PopLibres), c.popLibresApres);
        // Free capacity is recomputed during the upkeep, so it must match CapaciteProduction on
        // the final state.
        EXPECT_EQ(int(mt.IndLibres), CapaciteProduction(1));
    }
}

// A world without owner mines nothing, does not grow and keeps its duration, yet its pillage
// counter still drops, and a treasure lying there passes to owner 0. On an owned world 32760 MP
// plus 255 saturate at 32767 and a duration of 255 stays 255, while the owner and its converts'
// owner record each other, Rencontres[p] holding Bit(q - 1) for each player q met.
TEST(MiseAuPoint, MondeSansProprietaireEtValeursSaturees) {
    Univers u(2, 2, 0);
    TMonde& libre = Mondes[1];
    libre.Pop = 10; libre.MaxPop = 100; libre.PlusMP = 5; libre.Duree = 3; libre.SetTourPille(2);
    MondesTour[1].PopLibres = 10;
    libre.ProprioConv = 2;
    Tresors[7].Localisation = 1; Tresors[7].Proprio = 2;
    MiseAuPointMonde(1);
    EXPECT_EQ(int(libre.MP), 0);
    EXPECT_EQ(int(libre.Pop), 10);
    EXPECT_EQ(int(libre.Duree), 3);
    EXPECT_EQ(libre.TourPille(), 1);
    EXPECT_EQ(int(Tresors[7].Proprio), 0); // the treasure goes to the world's owner: nobody
    EXPECT_EQ(Rencontres[2], 0u);

    TMonde& riche = Mondes[2];
    riche.Proprio = 1; riche.ProprioConv = 2; riche.MP = 32760; riche.PlusMP = 255; riche.Duree = 255;
    riche.NbExplorations = 1; riche.Pop = 100; riche.MaxPop = 100; riche.Conv = 1;
    MondesTour[2].PopLibres = 100;
    MiseAuPointMonde(2);
    EXPECT_EQ(int(riche.MP), 32767);
    EXPECT_EQ(int(riche.Duree), 255);
    EXPECT_EQ(Rencontres[1], Bit(1));
    EXPECT_EQ(Rencontres[2], Bit(0));
}

// A world without converts has no converts' owner, whatever ProprioConv holds.
TEST(MiseAuPoint, ProprietaireDesConvertisSansConvertisIgnore) {
    // Player 3's fleet on player 1's world makes them meet; ProprioConvertis reports player 2 only
    // once Conv is nonzero.
    Univers u(3, 1, 1);
    Mondes[1].Proprio = 1;
    Mondes[1].ProprioConv = 2;
    Mondes[1].Pop = 10;
    Mondes[1].MaxPop = 10;
    Univers::Flotte(1, 3, 1, 1);
    MiseAuPointMonde(1);
    MiseAuPointFlotte(1);
    EXPECT_EQ(Rencontres[2], 0u);
    EXPECT_EQ(Rencontres[1], Bit(2));
    EXPECT_EQ(Rencontres[3], Bit(0));
    EXPECT_EQ(ProprioConvertis(1), 0);
    Mondes[1].Conv = 1;
    EXPECT_EQ(ProprioConvertis(1), 2);
}

// Two fleets of player 1 on player 2's world, which holds player 3's converts, make player 1 meet
// both, while player 4's fleet on its own world meets nobody. A treasure aboard a fleet passes to
// the fleet's owner; one lying on the world keeps its owner.
TEST(MiseAuPoint, FlottesRencontresTresorsEtSurplus) {
    Univers u(4, 3, 4);
    Joueurs[1].Classe = Pirate;
    Mondes[1].Proprio = 2;
    Mondes[1].ProprioConv = 3;
    Mondes[1].Pop = 10;
    Mondes[1].Conv = 2;
    Mondes[2].ProprioConv = 3; // world 2 holds no converts: player 3 is not met there
    Univers::Flotte(1, 1, 1, 5);
    Univers::Flotte(2, 1, 1, 1);
    Univers::Flotte(3, 4, 2, 1);
    Univers::Flotte(4, 0, 2, 0); // nobody's fleet meets nobody
    Mondes[2].Proprio = 4;
    Tresors[3].Localisation = 2; Tresors[3].SurFlotte = 1; Tresors[3].Proprio = 4; // aboard fleet 2
    Tresors[4].Localisation = 2; Tresors[4].SurFlotte = 0; Tresors[4].Proprio = 1; // on world 2: left alone here
    Flottes[2].MP = 1;
    for (int f = 1; f <= 4; ++f) MiseAuPointFlotte(f);
    EXPECT_EQ(Rencontres[1], Bit(1) | Bit(2));
    EXPECT_EQ(Rencontres[2], Bit(0));
    EXPECT_EQ(Rencontres[3], Bit(0));
    EXPECT_EQ(Rencontres[4], 0u);
    EXPECT_EQ(int(Tresors[3].Proprio), 1);
    EXPECT_EQ(int(Tresors[4].Proprio), 1);
    EXPECT_EQ(int(Flottes[2].MP), 1); // within its capacity

    // Neither player 0 nor a player meeting himself adds any meeting.
    NoterRencontre(0, 3);
    NoterRencontre(3, 3);
    EXPECT_EQ(Rencontres[3], Bit(0));
}

// Each Ordre is built from list, kind, player and arguments. List 14 is sorted by kind, then by
// first argument, with ties kept in insertion order, so the two (3, 7) orders stay player 1 then
// 2. List 21 keeps the refused order first and ends with two blank orders equal to the one added,
// so the sort appends one of its own; every cursor is back at 0.
TEST(MiseAuPoint, TriStableDesListesEtOrdreBlanc) {
    Univers u(3, 10, 0);
    AjouterOrdre(Ordre(14, 3, 1, {7}));
    AjouterOrdre(Ordre(14, 1, 1, {9}));
    AjouterOrdre(Ordre(14, 3, 1, {2}));
    AjouterOrdre(Ordre(14, 3, 2, {7})); // same kind and subject as the first: stays after it
    AjouterOrdre(Ordre(14, 3, 3, {-1}));
    AjouterOrdre(Ordre(14, -2, 1, {32767})); // the bounds of both keys
    AjouterOrdre(Ordre(14, -2, 2, {-32768}));
    TOrdre refuse = Ordre(21, 0, 2, {});
    refuse.Erreur = 21;
    refuse.Mots[1] = "XYZ";
    TOrdre blanc = Ordre(21, 0, 0, {});
    AjouterOrdre(refuse);
    AjouterOrdre(blanc);
    CurseurListe[14] = 5;
    TrierOrdres();
    const auto& l = ListeOrdres[14];
    ASSERT_EQ(l.size(), 7u);
    const int attendus[][3] = {{-2, -32768, 2}, {-2, 32767, 1}, {1, 9, 1}, {3, -1, 3}, {3, 2, 1}, {3, 7, 1}, {3, 7, 2}};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(int(l[i].Genre), attendus[i][0]) << i;
        EXPECT_EQ(int(l[i].Args[0]), attendus[i][1]) << i;
        EXPECT_EQ(int(l[i].Joueur), attendus[i][2]) << i;
    }
    const auto& l21 = ListeOrdres[21];
    ASSERT_EQ(l21.size(), 3u);
    EXPECT_EQ(int(l21[0].Erreur), 21);
    EXPECT_EQ(std::memcmp(&l21[1], &blanc, sizeof blanc), 0);
    EXPECT_EQ(std::memcmp(&l21[2], &blanc, sizeof blanc), 0);
    for (int i = 1; i <= NbListes; ++i) EXPECT_EQ(CurseurListe[i], 0u);
}

} // namespace
} // namespace qorvel
