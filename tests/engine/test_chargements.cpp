/*
 * Tests the orders that load a fleet's hold from the world it orbits: MP, ordinary population (N),
 * converts (C), whole population in proportion (P) and robots (R). Each CasOrdres row gives a
 * name, the ordering player, the order texts, an optional setup run after Preparer, the expected
 * error code of each order, and a check. essai::JouerCas runs each table with the phase
 * ChargementMPPopulations. Cale and Monde compare the four stocks of a fleet and of a world, so
 * one line checks both sides of a load. Preparer builds the same start for every case.
 */
#include <gtest/gtest.h>

#include "test_economie.h"

namespace qorvel {
namespace {

using essai::CasOrdres;

// Players 1 and 2 Empereurs, 3 Missionnaire; CAR 1 for all.
// World 1 of player 1: MP 30, population 40 of which 10 converts of player 3, 6 robots.
// World 2 of player 2: MP 80, population 20 of which 5 converts of player 1.
// World 3 without owner: MP 50. World 4 of player 2: no convert left, its converts'
// owner still reads player 1.
// Fleets of player 1: 1 at world 1 (100 VC), 2 at world 2 (20 VC), 4 at world 3,
// 5 on no world, 6 at world 4 (10 VC each). Fleet 3 of player 2 at world 1.
void Preparer() {
    // Only player 3's class and everyone's CAR level are set here; the hold sizes the cases
    // expect, such as 100 VC taking all 30 MP of world 1, rest on CAR 1.
    Joueurs[3].Classe = Missionnaire;
    for (int p = 1; p <= 3; ++p) Joueurs[p].NiveauxTech[CAR] = 1;
    TMonde& m1 = Mondes[1];
    m1.Proprio = 1;
    m1.MP = 30;
    m1.Pop = 40;
    m1.Conv = 10;
    // World 1 holds converts of player 3, so player 1 loading C there gets code 27, while P on
    // world 1 takes converts along with the others.
    m1.ProprioConv = 3;
    m1.Rob = 6;
    TMonde& m2 = Mondes[2];
    m2.Proprio = 2;
    m2.MP = 80;
    m2.Pop = 20;
    m2.Conv = 5;
    // World 2 holds 5 converts of player 1: the only converts player 1 may lift from another's
    // world, and only when world 2 names it as a loader.
    m2.ProprioConv = 1;
    Mondes[3].MP = 50;
    Mondes[4].Proprio = 2;
    Mondes[4].Pop = 10;
    // World 4 has a converts' owner but no converts; this is the case that gives code 27 both with
    // and without a quantity.
    Mondes[4].ProprioConv = 1;
    essai::Univers::Flotte(1, 1, 1, 100);
    essai::Univers::Flotte(2, 1, 2, 20);
    essai::Univers::Flotte(3, 2, 1, 10);
    essai::Univers::Flotte(4, 1, 3, 10);
    // Fleet 5 is placed on world 0, on no world, which gives code 11.
    essai::Univers::Flotte(5, 1, 0, 10);
    essai::Univers::Flotte(6, 1, 4, 10);
}

// Gives world 2 a loaders mask; the cases read Bit(0) as player 1's bit. With it player 1 may take
// MP and its own converts from player 2's world, but N, P and R there still give code 4.
void Chargeur() { Chargeurs[2] = Bit(0); }

// A fleet's hold, in the order MP, population, converts, robots.
void Cale(int f, int mp, int pop, int conv, int rob) {
    // Checks fleet f's cargo; Monde below checks the same four fields on world w.
    EXPECT_EQ(int(Flottes[f].MP), mp);
    EXPECT_EQ(int(Flottes[f].Pop), pop);
    EXPECT_EQ(int(Flottes[f].Conv), conv);
    EXPECT_EQ(int(Flottes[f].Rob), rob);
}
void Monde(int w, int mp, int pop, int conv, int rob) {
    EXPECT_EQ(int(Mondes[w].MP), mp);
    EXPECT_EQ(int(Mondes[w].Pop), pop);
    EXPECT_EQ(int(Mondes[w].Conv), conv);
    EXPECT_EQ(int(Mondes[w].Rob), rob);
}

// With no quantity, or with 0, the fleet takes the whole stock or what its hold still takes: VC 20
// takes 20 of the 30 MP and leaves 10. A hold already over capacity takes nothing and gives no
// code. When stock and hold both fall short, the hold's code 10 is reported, not the stock's 18.
TEST(Chargements, MP) {
    const std::vector<CasOrdres> cas = {
        {"sans quantite: tout le stock", 1, {"F 1 C MP"}, nullptr, {0}, [] { Cale(1, 30, 0, 0, 0); Monde(1, 0, 40, 10, 6); }},
        {"quantite 0: tout le stock", 1, {"F 1 C 0 MP"}, nullptr, {0}, [] { Cale(1, 30, 0, 0, 0); }},
        {"sans quantite: ce que la cale prend", 1, {"F 1 C MP"}, [] { Flottes[1].VC = 20; }, {0},
         [] { Cale(1, 20, 0, 0, 0); Monde(1, 10, 40, 10, 6); }},
        {"cale deja trop pleine: rien", 1, {"F 1 C MP"}, [] { Flottes[1].VC = 2; Flottes[1].Rob = 5; }, {0},
         [] { Cale(1, 0, 0, 0, 5); Monde(1, 30, 40, 10, 6); }},
        {"stock insuffisant", 1, {"F 1 C 50 MP"}, nullptr, {18}, [] { Cale(1, 30, 0, 0, 0); }},
        {"stock et cale insuffisants: code de la cale", 1, {"F 1 C 50 MP"}, [] { Flottes[1].VC = 20; }, {10},
         [] { Cale(1, 20, 0, 0, 0); Monde(1, 10, 40, 10, 6); }},
        {"chargeur sur le monde d'autrui, cale insuffisante", 1, {"F 2 C 50 MP"}, Chargeur, {10},
         [] { Cale(2, 20, 0, 0, 0); Monde(2, 60, 20, 5, 0); }},
        {"pas chargeur", 1, {"F 2 C 5 MP"}, nullptr, {17}, [] { Cale(2, 0, 0, 0, 0); }},
        {"chargeur d'un autre", 1, {"F 2 C 5 MP"}, [] { Chargeurs[2] = Bit(2); Chargeurs[1] = Bit(1); }, {17}, nullptr},
        {"monde sans proprietaire", 1, {"F 4 C 5 MP"}, nullptr, {17}, [] { Monde(3, 50, 0, 0, 0); }},
        {"flotte d'autrui", 1, {"F 3 C 5 MP"}, nullptr, {5}, [] { Cale(3, 0, 0, 0, 0); }},
        {"flotte sur aucun monde", 1, {"F 5 C 5 MP"}, nullptr, {11}, nullptr},
    };
    // Every table runs on the same Preparer and the same phase, so each case starts from the world
    // and fleet layout described above Preparer.
    essai::JouerCas(cas, {3, 4, 6}, Preparer, 12, ChargementMPPopulations);
}

// Asking beyond the stock loads what there is and gives code 28 for ordinary population, 29 for
// converts and 30 for robots. P splits by the world's mix: 10 out of 40 people, 10 of them
// converts, gives 8 ordinary and 2 converts. With VC 20 and no quantity, P loads 15 ordinary and 5
// converts.
TEST(Chargements, PopulationsEtRobots) {
    const std::vector<CasOrdres> cas = {
        {"population ordinaire", 1, {"F 1 C 5 N"}, nullptr, {0}, [] { Cale(1, 0, 5, 0, 0); Monde(1, 30, 35, 10, 6); }},
        {"plus que la population ordinaire", 1, {"F 1 C 35 N"}, nullptr, {28},
         [] { Cale(1, 0, 30, 0, 0); Monde(1, 30, 10, 10, 6); }},
        {"population du monde d'autrui, meme chargeur", 1, {"F 2 C 5 N"}, Chargeur, {4}, [] { Cale(2, 0, 0, 0, 0); }},
        {"convertis a soi sur le monde d'autrui, chargeur", 1, {"F 2 C 3 C"}, Chargeur, {0},
         [] { Cale(2, 0, 0, 3, 0); Monde(2, 80, 17, 2, 0); }},
        {"convertis a soi sur le monde d'autrui, pas chargeur", 1, {"F 2 C 3 C"}, nullptr, {17},
         [] { Monde(2, 80, 20, 5, 0); }},
        {"plus de convertis qu'il n'y en a", 1, {"F 2 C 9 C"}, Chargeur, {29},
         [] { Cale(2, 0, 0, 5, 0); Monde(2, 80, 15, 0, 0); }},
        {"convertis d'autrui sur son monde", 1, {"F 1 C 5 C"}, nullptr, {27}, [] { Monde(1, 30, 40, 10, 6); }},
        {"monde sans convertis: pas de proprietaire des convertis", 1, {"F 6 C C", "F 6 C 1 C"},
         [] { Chargeurs[2] = Bit(0); }, {27, 27}, [] { Cale(6, 0, 0, 0, 0); }},
        {"toute population, en proportion", 1, {"F 1 C 10 P"}, nullptr, {0},
         [] { Cale(1, 0, 8, 2, 0); Monde(1, 30, 30, 8, 6); }},
        {"toute population, au-dela", 1, {"F 1 C 60 P"}, nullptr, {28},
         [] { Cale(1, 0, 30, 10, 0); Monde(1, 30, 0, 0, 6); }},
        {"toute population sans quantite", 1, {"F 1 C P"}, [] { Flottes[1].VC = 20; }, {0},
         [] { Cale(1, 0, 15, 5, 0); Monde(1, 30, 20, 5, 6); }},
        {"toute population du monde d'autrui", 1, {"F 2 C 5 P"}, Chargeur, {4}, nullptr},
        {"robots", 1, {"F 1 C 4 R"}, nullptr, {0}, [] { Cale(1, 0, 0, 0, 4); Monde(1, 30, 40, 10, 2); }},
        {"plus de robots qu'il n'y en a", 1, {"F 1 C 8 R"}, nullptr, {30}, [] { Cale(1, 0, 0, 0, 6); }},
        {"robots du monde d'autrui", 1, {"F 2 C 1 R"}, [] { Mondes[2].Rob = 3; }, {4}, nullptr},
    };
    essai::JouerCas(cas, {3, 4, 6}, Preparer, 12, ChargementMPPopulations);
}

// A hold takes no more of a kind than its field holds, with code 10; the world
// keeps the rest. Fleet 1 gets room for 65,534 (32,767 VC and as many VT).
TEST(Chargements, CaleALaBorneDuChamp) {
    // Builds a setup that gives fleet 1 a hold of 32,767 VC and 32,767 VT and loads the given
    // cargo into it. A field can then reach 32,767 while the hold still has room, so the field
    // limit is what stops the load.
    auto grandeCale = [](int mp, int pop, int conv, int rob) {
        return [=] {
            TFlotte& f = Flottes[1];
            f.VC = 32767;
            f.VT = 32767;
            f.MP = mp;
            f.Pop = pop;
            f.Conv = conv;
            f.Rob = rob;
        };
    };
    // Example: 30000 MP aboard and 30000 asked; the field takes 2,767 up to 32,767 and gives code
    // 10, so world 1 goes from 30000 to 27233 MP. Population at 32765 takes 2 of the 5 asked and
    // world 1 keeps 38.
    const std::vector<CasOrdres> cas = {
        {"30000 MP dans une cale de 30000", 1, {"F 1 C 30000 MP"},
         [=] { grandeCale(30000, 0, 0, 0)(); Mondes[1].MP = 30000; }, {10},
         [] { Cale(1, 32767, 0, 0, 0); Monde(1, 27233, 40, 10, 6); }},
        {"population ordinaire", 1, {"F 1 C 5 N"}, grandeCale(0, 32765, 0, 0), {10},
         [] { Cale(1, 0, 32767, 0, 0); Monde(1, 30, 38, 10, 6); }},
        {"robots", 1, {"F 1 C 4 R"}, grandeCale(0, 0, 0, 32766), {10},
         [] { Cale(1, 0, 0, 0, 32767); Monde(1, 30, 40, 10, 5); }},
        {"convertis", 1, {"F 2 C 5 C"}, [] { Chargeur(); Flottes[2].Conv = 32765; Flottes[2].VT = 32767; }, {10},
         [] { Cale(2, 0, 0, 32767, 0); Monde(2, 80, 18, 3, 0); }},
        // 9 of the 40 (10 converts) bring 2 converts and 7 others: 10 would bring 8.
        {"toute population, la population a la borne", 1, {"F 1 C 20 P"}, grandeCale(0, 32760, 0, 0), {10},
         [] { Cale(1, 0, 32767, 2, 0); Monde(1, 30, 31, 8, 6); }},
        // 7 bring 1 convert and 6 others: 8 would bring 2 converts.
        {"toute population, les convertis a la borne", 1, {"F 1 C 20 P"}, grandeCale(0, 0, 32766, 0), {10},
         [] { Cale(1, 0, 6, 32767, 0); Monde(1, 30, 33, 9, 6); }},
    };
    essai::JouerCas(cas, {3, 4, 6}, Preparer, 12, ChargementMPPopulations);
}

} // namespace
} // namespace qorvel
