/*
 * Tests the arrival of peoples on a world in two ways. The first runs ResoudreImmigration on
 * TArrivees tables filled by hand; the second runs EmigrationEtDechargement on list-5 orders. In
 * both, each case gets a fresh Univers, its own set-up and a queue of pinned real draws. After the
 * call, the case checks the stored codes and the world's fields, and every pinned draw must have
 * been used. A case with no draws therefore proves that no draw was made. Monde and Etat set and
 * read the same five fields in the same order, so a case's start and its expected end can be read
 * side by side.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/emigration.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// ---- The settlement, from arrival tables filled by hand.
//
// Six players; 4 and 6 are Missionnaires, 4's Jihad aims at 5. World 1 belongs
// to player 3 unless a case changes it; treasure 1 lies on it, treasure 2 is
// aboard fleet 1 which stands there.
struct CasInstallation {
    // avant builds world 1 and the arrivals; tirages are the RandomReel results handed out in
    // order; effet checks the world and its turn record afterwards.
    const char* nom;
    std::function<void(TMonde&, TArrivees&)> avant;
    std::vector<long double> tirages;
    std::function<void(const TMonde&, const TMondeTour&)> effet;
};

void Monde(TMonde& m, int proprio, int pop, int conv, int proprioConv, int rob) {
    m.Proprio = proprio;
    m.Pop = pop;
    m.Conv = conv;
    m.ProprioConv = proprioConv;
    m.Rob = rob;
}

// The expected population deaths include the 7 that the loop already puts in PopMortes before the
// settlement.
void Morts(const TMondeTour& mt, int pop, int conv, int rob) {
    EXPECT_EQ(int(mt.PopMortes), pop);
    EXPECT_EQ(int(mt.ConvMorts), conv);
    EXPECT_EQ(int(mt.RobMorts), rob);
}

void Etat(const TMonde& m, int proprio, int pop, int conv, int proprioConv, int rob) {
    EXPECT_EQ(int(m.Proprio), proprio);
    EXPECT_EQ(int(m.Pop), pop);
    EXPECT_EQ(int(m.Conv), conv);
    EXPECT_EQ(int(m.ProprioConv), proprioConv);
    EXPECT_EQ(int(m.Rob), rob);
}

// Category k of player p, read as int32_t.
int Points(int p, int k) { return int32_t(Stats.Points[p][k]); }

TEST(Installation, LesArriveesSeBattentEtDesignentLeProprietaire) {
    const CasInstallation cas[] = {
        {"a egalite tout meurt",
         [](TMonde& m, TArrivees& a) {
             // 12 robots of player 5 against 40 inhabitants plus 8 of player 4. Each robot kills
             // four, as in the other cases, so 12 robots kill 48, exactly the whole population:
             // everybody dies.
             Monde(m, 3, 40, 10, 6, 0);
             a.Rob[5][1] = 12;
             a.Pop[4][1] = 8;
         },
         {},
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 0, 0, 0, 0, 0);
             Morts(mt, 48 + 7, 10, 12);
             EXPECT_EQ(int(mt.Statut) & 1, 0); // no capture
             EXPECT_EQ(int(Joueurs[5].PopTuees), 48);
             // Ten converts of player 6 died, worth 2 points each.
             EXPECT_EQ(Points(6, 12), 20); // 10 martyrs of a Missionnaire
             // With no owner left, the treasure lying on the world goes to nobody. The one aboard
             // the fleet keeps its owner 3.
             EXPECT_EQ(int(Tresors[1].Proprio), 0);
             EXPECT_EQ(int(Tresors[2].Proprio), 3);
         }},
        {"la population l'emporte de peu",
         [](TMonde& m, TArrivees& a) {
             Monde(m, 3, 40, 10, 6, 0);
             // One robot fewer kills 44 of the 48, so 4 survive and player 3 keeps the world. Six
             // of the 10 converts died, which gives 12 martyr points.
             a.Rob[5][1] = 11;
             a.Pop[4][1] = 8;
         },
         {0.99L}, // the converts' owner, 6 the only one
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 3, 4, 4, 6, 0);
             Morts(mt, 44 + 7, 6, 11);
             EXPECT_EQ(int(mt.PopLibres), 4);
             EXPECT_EQ(int(Joueurs[5].PopTuees), 44);
             EXPECT_EQ(Points(6, 12), 12);
             EXPECT_EQ(int(Tresors[1].Proprio), 3);
         }},
        {"robots sur un monde vide et sans proprietaire",
         [](TMonde& m, TArrivees& a) {
             // An empty world with no owner: the 6 robots take it. The capture bit is set, the
             // former owner is 0, and the 6 robots become the free workers.
             Monde(m, 0, 0, 0, 0, 0);
             a.Rob[5][1] = 6;
         },
         {0.5L},
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 5, 0, 0, 0, 6);
             EXPECT_EQ(int(mt.Statut) & 1, 1);
             EXPECT_EQ(int(mt.AncienProprio), 0);
             EXPECT_EQ(int(mt.PopLibres), 6);
             EXPECT_EQ(int(Tresors[1].Proprio), 5);
         }},
        {"les robots l'emportent et ajoutent leurs morts",
         [](TMonde& m, TArrivees& a) {
             // 8 inhabitants kill a quarter of their number in robots, 2 of 5. The 3 robots left
             // take the world and reset Duree from 4 to 0.
             Monde(m, 3, 8, 0, 0, 0);
             m.Duree = 4;
             a.Rob[5][1] = 5;
         },
         {0.5L},
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 5, 0, 0, 0, 3); // 5 robots less a quarter of 8
             Morts(mt, 8 + 7, 0, 2);
             EXPECT_EQ(int(mt.Statut) & 1, 1);
             EXPECT_EQ(int(mt.AncienProprio), 3);
             EXPECT_EQ(int(m.Duree), 0);
             EXPECT_EQ(int(mt.PopLibres), 3);
             EXPECT_EQ(int(Joueurs[5].PopTuees), 8);
             EXPECT_EQ(int(Tresors[1].Proprio), 5);
             EXPECT_EQ(int(Tresors[2].Proprio), 3); // aboard a fleet: never here
         }},
        {"des robots sans maitre: le dernier joueur qui en a",
         [](TMonde& m, TArrivees& a) {
             // The world's 10 robots with no master all die. Player 2's 3 robots remain and take
             // the world, even though his share of 3 in 13 is below the draw of 0.9.
             Monde(m, 0, 0, 0, 0, 10);
             a.Rob[2][1] = 3;
         },
         {0.9L}, // 3/13 stays below the draw
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 2, 0, 0, 0, 3);
             Morts(mt, 7, 0, 10);
         }},
        {"un monde sans maitre: seuls les arrivants votent",
         [](TMonde& m, TArrivees& a) {
             // The draw of 0.3 falls in player 1's 4 of the 10 arrivals. The world's 10
             // inhabitants then join the 10 newcomers under him, 20 in all.
             Monde(m, 0, 10, 0, 0, 0);
             a.Pop[1][1] = 4;
             a.Pop[2][1] = 6;
         },
         {0.3L}, // 4/10 for player 1 (4/20 if the world's own counted)
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 1, 20, 0, 0, 0);
             EXPECT_EQ(int(mt.Statut) & 1, 1);
             EXPECT_EQ(int(mt.PopLibres), 10 + 10);
         }},
        {"monde converti jusqu'au dernier: au maitre des convertis",
         [](TMonde& m, TArrivees& a) {
             // All 10 inhabitants are converts of player 6, so the world passes to him. It still
             // counts the 2 arrivals of player 1 in its population of 12, and the treasure on it
             // follows the new owner.
             Monde(m, 3, 10, 10, 6, 0);
             a.Pop[1][1] = 2;
         },
         {0.5L},
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 6, 12, 10, 6, 0);
             EXPECT_EQ(int(mt.AncienProprio), 3);
             EXPECT_EQ(int(Tresors[1].Proprio), 6);
         }},
        // The draw of the converts' owner finds nobody: the world keeps its owner.
        {"monde converti jusqu'au dernier, convertis sans maitre",
         [](TMonde& m, TArrivees& a) {
             // The converts have owner 0, so no draw is made. Player 3 keeps the world, Duree
             // stays at 9, and the 10 converts become ordinary population: 14.
             Monde(m, 3, 10, 10, 0, 0);
             m.Duree = 9;
             a.Pop[2][1] = 4;
         },
         {},
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 3, 14, 0, 0, 0);
             EXPECT_EQ(int(mt.Statut) & 1, 0);
             EXPECT_EQ(int(m.Duree), 9);
             EXPECT_EQ(int(Tresors[1].Proprio), 3);
         }},
        {"rien n'arrive sur un monde vide: il perd son proprietaire",
         [](TMonde& m, TArrivees&) { Monde(m, 3, 0, 0, 0, 0); },
         {},
         [](const TMonde& m, const TMondeTour& mt) {
             // An empty world with nothing arriving simply loses its owner. There is no capture,
             // and no deaths beyond the preset 7.
             Etat(m, 0, 0, 0, 0, 0);
             EXPECT_EQ(int(mt.Statut) & 1, 0);
             Morts(mt, 7, 0, 0);
         }},
        {"seuls les convertis tires survivent, le monde se vide",
         [](TMonde& m, TArrivees& a) {
             // Only converts arrive: 5 of player 4 and 5 of player 6, met by 2 robots of player 5.
             // The draw of 0.2 names player 4 as the converts' owner. Every convert and both
             // robots die, so the world ends with no owner, while ProprioConv keeps player 4.
             Monde(m, 3, 0, 0, 0, 0);
             a.Conv[4][1] = 5;
             a.Conv[6][1] = 5;
             a.Rob[5][1] = 2;
         },
         {0.2L}, // the converts' owner: player 4
         [](const TMonde& m, const TMondeTour& mt) {
             // 5 converts of 4 less the 8 that two robots kill.
             Etat(m, 0, 0, 0, 4, 0);
             Morts(mt, 10 + 7, 10, 2);
             EXPECT_EQ(int(mt.Statut) & 1, 1);
             EXPECT_EQ(int(Joueurs[5].PopTuees), 10);
             // Player 6's 5 martyrs give 10 points. Player 4 gets none, since player 5, his Jihad
             // target, caused the deaths.
             EXPECT_EQ(Points(6, 12), 10);
             EXPECT_EQ(Points(4, 12), 0); // his Jihad target took part
         }},
        {"des convertis sans maitre ne sont plus convertis",
         [](TMonde& m, TArrivees& a) {
             Monde(m, 3, 20, 4, 0, 0);
             a.Pop[3][1] = 1;
         },
         {},
         [](const TMonde& m, const TMondeTour& mt) {
             // They survive as converts of nobody, then become ordinary population.
             Etat(m, 3, 21, 0, 0, 0);
             Morts(mt, 7, 0, 0);
         }},
        {"population sur un monde a soi, sans convertis: pas de tirage",
         [](TMonde& m, TArrivees& a) {
             // 20 + 30000 + 30000 exceeds the field, so the population stops at 32767 and so do
             // the free workers. ProprioConv 6 with no converts brings no draw.
             Monde(m, 3, 20, 0, 6, 0); // a converts' owner without converts counts for nothing
             a.Pop[3][1] = 30000;
             a.Pop[1][1] = 30000;
         },
         {},
         [](const TMonde& m, const TMondeTour& mt) {
             Etat(m, 3, 32767, 0, 6, 0); // saturated
             EXPECT_EQ(int(mt.PopLibres), 32767);
         }},
    };
    for (const CasInstallation& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(6, 2, 1);
        Joueurs[4].Classe = Missionnaire;
        Joueurs[4].CibleJihad = 5;
        Joueurs[6].Classe = Missionnaire;
        Univers::Tresor(1, 3, 1, false);
        Univers::Tresor(2, 3, 1, true);
        Univers::Flotte(1, 3, 1, 1);
        TMondeTour& mt = MondesTour[1];
        mt.AncienProprio = 3;
        mt.PopMortes = 7; // the overpopulation of the turn's start
        // A fresh arrivals table for each case; every count a case does not set keeps its
        // value-initialised state.
        auto a = std::make_unique<TArrivees>();
        c.avant(Mondes[1], *a);
        // The free workers are taken from the world the case built: its robots if it has any,
        // otherwise its population.
        mt.PopLibres = Mondes[1].Rob > 0 ? int(Mondes[1].Rob) : int(Mondes[1].Pop);
        // The former owner comes from the case's own set-up, so the capture checks compare against
        // the world's owner before the settlement.
        mt.AncienProprio = int(Mondes[1].Proprio);
        // Only world 1 is marked as receiving arrivals. World 2's owner is checked at the end to
        // show an unmarked world is not settled.
        a->Recu[1] = true;
        u.tirages.reels.assign(c.tirages.begin(), c.tirages.end());
        ResoudreImmigration(*a);
        c.effet(Mondes[1], mt);
        // Every pinned draw must be used up, so a case with an empty list proves the settlement
        // made no draw.
        EXPECT_TRUE(u.tirages.reels.empty());
        EXPECT_EQ(int(Mondes[2].Proprio), 0); // not received: untouched
    }
}

// ---- The phase, from its orders.
//
// Players 1, 2, 3. World 1 of player 1: population 50 (10 converts of player 3),
// MP 100, 40 free industries, linked to 2, 4 and 5. World 2 of player 1:
// population 20, limit 30. World 3 not linked. World 4 a black hole. World 5
// empty and without owner. World 6 of player 1, empty.
// Fleets: 1 of player 1 at world 2 (population 30, converts 10, robots 6),
// 2 of player 2 at world 2 (population 5), 3 of player 2 at world 5 (robots 4),
// 4 of player 1 on no world, 5 of player 1 at world 6, empty.
void PreparerPhase() {
    // World 1 is the usual departure point. Its MP of 100 pays one per unit moved, and its 40 free
    // industries cap how many leave.
    TMonde& m1 = Mondes[1];
    m1.Proprio = 1;
    m1.Pop = 50;
    m1.Conv = 10;
    m1.ProprioConv = 3;
    m1.MP = 100;
    m1.MaxPop = 100;
    MondesTour[1].IndLibres = 40;
    MondesTour[1].PopLibres = 50;
    Mondes[2].Proprio = 1;
    Mondes[2].Pop = 20;
    Mondes[2].MaxPop = 30;
    MondesTour[2].PopLibres = 20;
    // World 4 swallows whatever is sent there.
    Mondes[4].SetTrouNoir(true);
    Mondes[6].Proprio = 1;
    // World 1 links to worlds 2, 4 and 5 only, so world 3 is unreachable from it.
    Univers::Lier(1, 2);
    Univers::Lier(1, 4);
    Univers::Lier(1, 5);
    TFlotte& f1 = Univers::Flotte(1, 1, 2, 10);
    f1.Pop = 30;
    f1.Conv = 10;
    f1.Rob = 6;
    Univers::Flotte(2, 2, 2, 10).Pop = 5;
    Univers::Flotte(3, 2, 5, 10).Rob = 4;
    // Fleet 4 is placed on world 0, which means no world at all.
    Univers::Flotte(4, 1, 0, 10).Pop = 5;
    Univers::Flotte(5, 1, 6, 10);
    // The former owners are recorded after the set-up, so a capture during the phase can be
    // compared against them.
    for (int w = 1; w <= NbMondes; ++w) MondesTour[w].AncienProprio = int(Mondes[w].Proprio);
}

// ordres go into list 5 in this order. erreurs holds the code expected for each order by position,
// and tirages the pinned real draws.
struct CasPhase {
    const char* nom;
    std::vector<TOrdre> ordres;
    std::function<void()> avant;
    std::vector<long double> tirages;
    std::vector<int> erreurs;
    std::function<void()> effet;
};

// Both builders put their order in list 5: emigration carries the source world, the quantity and
// the destination, unloading carries the fleet and the quantity.
TOrdre Emigrer(int auteur, int genre, int m, int q, int x) { return Ordre(5, genre, auteur, {m, q, x}); }
TOrdre Decharger(int auteur, int genre, int n, int q) { return Ordre(5, genre, auteur, {n, q}); }
// The values 1 to 8 passed as the order kind: the first four are used with Emigrer, the last four
// with Decharger.
enum { P = 1, C = 2, N = 3, R = 4, DN = 5, DC = 6, DR = 7, DP = 8 };

// Reads world 1's population, converts, MP, free industries and free workers.
void Depart(int pop, int conv, int mp, int indLibres, int popLibres) {
    EXPECT_EQ(int(Mondes[1].Pop), pop);
    EXPECT_EQ(int(Mondes[1].Conv), conv);
    EXPECT_EQ(int(Mondes[1].MP), mp);
    EXPECT_EQ(int(MondesTour[1].IndLibres), indLibres);
    EXPECT_EQ(int(MondesTour[1].PopLibres), popLibres);
}

// The values PreparerPhase gave world 1, so the order moved nothing.
void Inchange1() { Depart(50, 10, 100, 40, 50); }

TEST(Emigration, OrdresDEmigrationEtDeDechargement) {
    const CasPhase cas[] = {
        {"population non convertie vers un monde sans maitre", {Emigrer(1, N, 1, 8, 5)}, nullptr, {0.5L}, {0},
         [] {
             // 8 leave: population 50 to 42, MP 100 to 92, free industries 40 to 32, free workers
             // 50 to 42. World 5 now belongs to player 1 with 8 inhabitants.
             Depart(42, 10, 92, 32, 42);
             Etat(Mondes[5], 1, 8, 0, 0, 0);
             EXPECT_TRUE(EstPresent(5, 1));
         }},
        {"population de tout genre: les convertis en proportion", {Emigrer(1, P, 1, 20, 2)}, nullptr, {0.5L}, {0},
         [] {
             // 20 leave from 50 inhabitants of whom 10 are converts, so 20 × 10 / 50 = 4 converts
             // go with them. The converts keep their owner 3 on world 2.
             Depart(30, 6, 80, 20, 30);
             Etat(Mondes[2], 1, 40, 4, 3, 0);
         }},
        {"convertis", {Emigrer(1, C, 1, 5, 2)}, nullptr, {0.5L}, {0},
         [] {
             Depart(45, 5, 95, 35, 45);
             Etat(Mondes[2], 1, 25, 5, 3, 0);
         }},
        {"robots absents: coupe a zero", {Emigrer(1, R, 1, 5, 2)}, nullptr, {}, {13}, Inchange1},
        {"coupe a zero meme pour un autre", {Emigrer(2, R, 1, 5, 2)}, nullptr, {}, {13}, Inchange1},
        {"coupe a la population puis aux industries", {Emigrer(1, N, 1, 45, 5)},
         [] { MondesTour[1].IndLibres = 30; }, {0.5L}, {12},
         [] {
             // 45 are asked but only 30 free industries remain, so 30 leave, 30 MP are paid, and
             // code 12 is stored.
             Depart(20, 10, 70, 0, 20);
             Etat(Mondes[5], 1, 30, 0, 0, 0);
         }},
        {"monde d'un autre", {Emigrer(2, N, 1, 5, 5)}, nullptr, {}, {4},
         [] {
             Inchange1();
             EXPECT_FALSE(EstPresent(5, 2));
         }},
        {"mondes non connectes", {Emigrer(1, N, 1, 5, 3)}, nullptr, {}, {6}, Inchange1},
        {"vers un trou noir: paye et perdu", {Emigrer(1, N, 1, 5, 4)}, nullptr, {}, {0},
         [] {
             // The black hole takes the 5 and their 5 MP, and world 4 stays empty with no owner.
             Depart(45, 10, 95, 35, 45);
             Etat(Mondes[4], 0, 0, 0, 0, 0);
         }},
        {"deux departs se partagent la population et les industries",
         {Emigrer(1, N, 1, 25, 5), Emigrer(1, N, 1, 25, 5)}, [] { MondesTour[1].IndLibres = 30; }, {0.5L}, {0, 12},
         [] {
             // The first order takes 25 of the 30 free industries. The second is cut to the 5 left
             // and gets code 12: 30 arrive in all.
             Depart(20, 10, 70, 0, 20);
             EXPECT_EQ(int(Mondes[5].Pop), 30);
         }},
        {"le second depart coupe a ce que le premier laisse", {Emigrer(1, N, 1, 25, 5), Emigrer(1, N, 1, 25, 5)},
         nullptr, {0.5L}, {0, 13},
         [] {
             // The first order leaves 25 inhabitants and 15 free industries, so the second moves
             // only 15. World 5 ends with 40 and world 1 with 10.
             Depart(10, 10, 60, 0, 10);
             EXPECT_EQ(int(Mondes[5].Pop), 40);
         }},
        {"l'emigration ignore la limite du monde d'arrivee", {Emigrer(1, N, 1, 30, 2)}, nullptr, {}, {0},
         [] { Etat(Mondes[2], 1, 50, 0, 0, 0); }},
        // One MP per unit moved, never below 0.
        {"coupe aux MP du monde", {Emigrer(1, N, 1, 8, 5)}, [] { Mondes[1].MP = 3; }, {0.5L}, {18},
         [] {
             // Only 3 MP, so only 3 leave, and the world's MP falls to exactly 0.
             Depart(47, 10, 0, 37, 47);
             Etat(Mondes[5], 1, 3, 0, 0, 0);
         }},
        {"sans MP rien ne part", {Emigrer(1, P, 1, 8, 2)}, [] { Mondes[1].MP = 0; }, {}, {18},
         [] {
             Depart(50, 10, 0, 40, 50);
             EXPECT_EQ(int(Mondes[2].Pop), 20);
         }},
        // A world takes no more than its fields hold; the rest stays where it was.
        {"arrivee a la borne du champ", {Emigrer(1, N, 1, 8, 2)}, [] { Mondes[2].Pop = 32765; }, {}, {41},
         [] {
             // World 2 has room for 2 more before 32767, so only 2 of the 8 go, and world 1 pays 2
             // MP.
             Depart(48, 10, 98, 38, 48);
             EXPECT_EQ(int(Mondes[2].Pop), 32767);
         }},
        {"robots a la borne du champ", {Emigrer(1, R, 1, 5, 2)},
         [] { Mondes[1].Rob = 10; Mondes[2].Pop = 0; Mondes[2].Rob = 32765; }, {0.5L}, {41},
         [] {
             // Only 2 robots fit on world 2, so world 1 keeps 8 of its 10.
             EXPECT_EQ(int(Mondes[1].Rob), 8);
             Etat(Mondes[2], 1, 0, 0, 0, 32767);
         }},
        {"dechargement a la borne du champ", {Decharger(1, DN, 1, 5)},
         [] { Mondes[2].Pop = 32765; Mondes[2].MaxPop = 32767; }, {}, {41},
         [] {
             // The fleet unloads only the 2 that fit on world 2 and keeps 28.
             EXPECT_EQ(int(Flottes[1].Pop), 28);
             EXPECT_EQ(int(Mondes[2].Pop), 32767);
         }},
        {"robots decharges a la borne du champ", {Decharger(1, DR, 1, 6)},
         [] { Mondes[2].Pop = 0; Mondes[2].Rob = 32765; }, {0.5L}, {41},
         [] {
             EXPECT_EQ(int(Flottes[1].Rob), 4);
             EXPECT_EQ(int(Mondes[2].Rob), 32767);
         }},
        // Only the winner's robots stay: those of another count for nothing.
        {"les robots d'un autre ne comptent pas", {Emigrer(1, R, 1, 5, 5)},
         [] { Mondes[1].Rob = 10; Mondes[5].Rob = 32767; }, {0.5L}, {0}, [] { Etat(Mondes[5], 1, 0, 0, 0, 5); }},
        {"les travailleurs libres ne passent pas sous zero", {Emigrer(1, N, 1, 8, 2)},
         [] { MondesTour[1].PopLibres = 3; }, {}, {0}, [] { EXPECT_EQ(int(MondesTour[1].PopLibres), 0); }},
        {"dechargement sans quantite, coupe a la limite plus 10", {Decharger(1, DN, 1, 0)}, nullptr, {}, {41},
         [] {
             // Quantity 0 means everything aboard, cut at limit 30 + 10 = 40. World 2 has 20, so
             // 20 are unloaded and the fleet keeps 10.
             EXPECT_EQ(int(Flottes[1].Pop), 10);
             Etat(Mondes[2], 1, 40, 0, 0, 0);
         }},
        {"plus que la flotte n'a, puis la limite", {Decharger(1, DN, 1, 35)}, nullptr, {}, {41},
         [] { EXPECT_EQ(int(Flottes[1].Pop), 10); }},
        {"plus que la flotte n'a", {Decharger(1, DN, 1, 35)}, [] { Mondes[2].MaxPop = 100; }, {}, {26},
         [] {
             // With limit 100, all 30 aboard are unloaded and code 26 reports the cut.
             EXPECT_EQ(int(Flottes[1].Pop), 0);
             EXPECT_EQ(int(Mondes[2].Pop), 50);
         }},
        {"convertis", {Decharger(1, DC, 1, 5)}, nullptr, {0.5L}, {0},
         [] {
             // The unloaded converts belong to the fleet's owner, player 1, on world 2.
             EXPECT_EQ(int(Flottes[1].Conv), 5);
             Etat(Mondes[2], 1, 25, 5, 1, 0);
         }},
        {"convertis en trop", {Decharger(1, DC, 1, 12)}, [] { Mondes[2].MaxPop = 100; }, {0.5L}, {31},
         [] { EXPECT_EQ(int(Flottes[1].Conv), 0); }},
        {"robots: pas de limite", {Decharger(1, DR, 1, 8)}, [] { Mondes[2].Pop = 0; }, {0.5L}, {32},
         [] {
             // 8 are asked but 6 are aboard; all 6 land, since robots have no limit.
             EXPECT_EQ(int(Flottes[1].Rob), 0);
             Etat(Mondes[2], 1, 0, 0, 0, 6);
         }},
        {"population des deux genres", {Decharger(1, DP, 1, 20)}, nullptr, {0.5L}, {0},
         [] {
             // 20 are unloaded in all, 5 of them converts. The fleet keeps 15 population and 5
             // converts, and world 2 ends at 40.
             EXPECT_EQ(int(Flottes[1].Pop), 15);
             EXPECT_EQ(int(Flottes[1].Conv), 5);
             Etat(Mondes[2], 1, 40, 5, 1, 0);
         }},
        {"la limite compte ce qui est deja arrive", {Emigrer(1, N, 1, 15, 2), Decharger(1, DN, 1, 10)}, nullptr, {},
         {0, 41},
         [] {
             // The 15 emigrants bring world 2 to 35, so only 5 of the 10 unloaded fit under 40.
             EXPECT_EQ(int(Flottes[1].Pop), 25);
             EXPECT_EQ(int(Mondes[2].Pop), 40);
         }},
        {"monde deja au-dela de sa limite", {Decharger(1, DN, 1, 5)}, [] { Mondes[2].Pop = 45; }, {}, {41},
         [] {
             // At 45, world 2 is already past 40, so nothing is unloaded.
             EXPECT_EQ(int(Flottes[1].Pop), 30);
             EXPECT_EQ(int(Mondes[2].Pop), 45);
         }},
        {"partie RUZIZI: la limite elle-meme", {Decharger(1, DN, 1, 0)}, [] { NomPartie = "RuZiZi"; }, {}, {41},
         [] { EXPECT_EQ(int(Flottes[1].Pop), 20); }},
        // Converts of nobody on world 2 show whether it was settled: they would
        // become ordinary population.
        {"sur le monde peuple d'un autre", {Decharger(2, DN, 2, 5)},
         [] { Mondes[2].Conv = 2; }, {}, {4},
         [] {
             // Player 2's unloading on player 1's populated world is refused with code 4. Its
             // population stays aboard, and the 2 converts of nobody show that no settlement ran.
             EXPECT_EQ(int(Flottes[2].Pop), 5);
             EXPECT_EQ(int(Mondes[2].Conv), 2);
         }},
        {"flotte d'un autre", {Decharger(1, DN, 2, 5)}, [] { Mondes[2].Conv = 2; }, {}, {5},
         [] { EXPECT_EQ(int(Mondes[2].Conv), 2); }},
        {"flotte sur aucun monde", {Decharger(1, DN, 4, 5)}, nullptr, {}, {11},
         [] { EXPECT_EQ(int(Flottes[4].Pop), 5); }},
        {"robots sur un monde vide d'un autre", {Decharger(2, DR, 3, 0)}, nullptr, {0.5L}, {0},
         [] {
             // Quantity 0 unloads all 4 robots onto world 5, which was empty with no owner: player
             // 2 captures it.
             Etat(Mondes[5], 2, 0, 0, 0, 4);
             EXPECT_EQ(int(MondesTour[5].Statut) & 1, 1);
         }},
        {"rien de decharge sur un monde vide a soi", {Decharger(1, DN, 5, 0)}, nullptr, {}, {0},
         [] { EXPECT_EQ(int(Mondes[6].Proprio), 0); }},
    };
    for (const CasPhase& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 6, 5);
        // Reset for every case, since one case renames the game.
        NomPartie = "TEST";
        PreparerPhase();
        if (c.avant) c.avant();
        for (const TOrdre& o : c.ordres) AjouterOrdre(o);
        u.tirages.reels.assign(c.tirages.begin(), c.tirages.end());
        EmigrationEtDechargement();
        // There must be as many stored codes as orders, checked before indexing the list.
        ASSERT_EQ(ListeOrdres[5].size(), c.erreurs.size());
        for (size_t i = 0; i < c.erreurs.size(); ++i) EXPECT_EQ(int(ListeOrdres[5][i].Erreur), c.erreurs[i]) << i;
        c.effet();
        EXPECT_TRUE(u.tirages.reels.empty());
        EXPECT_TRUE(u.tirages.entiers.empty());
    }
    // Clears the name so that tests run later do not see it.
    NomPartie.clear();
}

} // namespace
} // namespace qorvel
