/*
 * Drives the three order handlers that turn a world's stocks into population limit or industries,
 * through essai::JouerCas, after Preparer has given each of seven players a class equal to its
 * number and a world of its own. Each case names the acting player, its order lines, an optional
 * extra setup and a check run afterwards. Together the cases fix each class's cost per unit, the
 * rounding down to what the world can pay, that another player's world is left as it was, and the
 * clamp at 32767 beyond which nothing is built or paid for.
 */
#include <gtest/gtest.h>

#include "test_economie.h"

namespace qorvel {
namespace {

using essai::CasOrdres;

// Player p (1..7) is of class p and owns world p: 10 free capacity, 20 MP, 30 free
// workers, 40 robots, 10 VI.
void Preparer() {
    for (int p = 1; p <= 7; ++p) {
        Joueurs[p].Classe = p;
        Mondes[p].Proprio = p;
        Mondes[p].MP = 20;
        Mondes[p].Rob = 40;
        Mondes[p].VI = 10;
        Mondes[p].MaxPop = 100;
        MondesTour[p].IndLibres = 10;
        MondesTour[p].PopLibres = 30;
    }
}

// Reads back the world's MP and this turn's free capacity and free workers as int, so one call
// checks every stock these orders may spend.
void Reste(int m, int mp, int ind, int pop) {
    EXPECT_EQ(int(Mondes[m].MP), mp);
    EXPECT_EQ(int(MondesTour[m].IndLibres), ind);
    EXPECT_EQ(int(MondesTour[m].PopLibres), pop);
}

// Each point of limit costs one MP, one unit of capacity and one free worker: 6 points on world 4
// take 20, 10 and 30 down to 14, 4 and 24. With 3 free capacity an order for 5 builds 3, and from
// 32760 an order for 10 builds only the 7 that reach 32767.
TEST(Industries, LimiteDePopulation) {
    const std::vector<CasOrdres> cas = {
        {"limite relevee", 4, {"M 4 C 6 P"}, nullptr, {0},
         [] { EXPECT_EQ(int(Mondes[4].MaxPop), 106); Reste(4, 14, 4, 24); }},
        {"reduite a la capacite", 1, {"M 1 C 5 P"}, [] { MondesTour[1].IndLibres = 3; }, {12},
         [] { EXPECT_EQ(int(Mondes[1].MaxPop), 103); Reste(1, 17, 0, 27); }},
        {"monde d'autrui", 1, {"M 2 C 5 P"}, nullptr, {4},
         [] { EXPECT_EQ(int(Mondes[2].MaxPop), 100); Reste(2, 20, 10, 30); }},
        // What the field cannot hold is neither built nor paid for.
        {"limite a la borne du champ", 7, {"M 7 C 10 P"}, [] { Mondes[7].MaxPop = 32760; }, {12},
         [] { EXPECT_EQ(int(Mondes[7].MaxPop), 32767); Reste(7, 13, 3, 23); }},
    };
    essai::JouerCas(cas, {7, 7, 0}, Preparer, 4, AugmentationLimitePopulation);
}

// Class 1 pays 4 MP, capacity and workers per industry, so 3 ordered with 10 capacity build 2 and
// leave 12, 2 and 22; classes 6 and 7 pay 5 and spend all 10 on 2, and class 2 cannot build one
// with 4. Robot orders spend 12 robots per industry and nothing else: 30 of 40 robots build 2 and
// leave 16. Spending the last 12 robots with Pop 8 leaves the world without owner; fewer than 12
// changes nothing.
TEST(Industries, ConstructionsEtRobots) {
    const std::vector<CasOrdres> cas = {
        {"Empereur: 4 par industrie, reduit", 1, {"M 1 C 3 I"}, nullptr, {12},
         [] { EXPECT_EQ(int(Mondes[1].Industries), 2); Reste(1, 12, 2, 22); }},
        {"Marchand sans assez de capacite pour une", 2, {"M 2 C 1 I"}, [] { MondesTour[2].IndLibres = 4; }, {12},
         [] { EXPECT_EQ(int(Mondes[2].Industries), 0); Reste(2, 20, 4, 30); }},
        {"Missionnaire: 5 par industrie", 6, {"M 6 C 2 I"}, nullptr, {0},
         [] { EXPECT_EQ(int(Mondes[6].Industries), 2); Reste(6, 10, 0, 20); }},
        {"Explorateur: 5 par industrie", 7, {"M 7 C 2 I"}, nullptr, {0},
         [] { EXPECT_EQ(int(Mondes[7].Industries), 2); Reste(7, 10, 0, 20); }},
        {"monde d'autrui", 7, {"M 1 C 1 I"}, nullptr, {4}, [] { EXPECT_EQ(int(Mondes[1].Industries), 0); }},
        {"robots: multiple de 12", 5, {"M 5 T 30 R I"}, nullptr, {36},
         [] {
             EXPECT_EQ(int(Mondes[5].Industries), 2);
             EXPECT_EQ(int(Mondes[5].Rob), 16);
             Reste(5, 20, 10, 30);
         }},
        {"robots manquants", 5, {"M 5 T 30 R I"}, [] { Mondes[5].Rob = 20; }, {30},
         [] { EXPECT_EQ(int(Mondes[5].Industries), 1); EXPECT_EQ(int(Mondes[5].Rob), 8); }},
        {"douze robots, les derniers", 5, {"M 5 T 12 R I"}, [] { Mondes[5].Rob = 12; Mondes[5].Pop = 8; }, {0},
         [] {
             EXPECT_EQ(int(Mondes[5].Industries), 1);
             EXPECT_EQ(int(Mondes[5].Rob), 0);
             EXPECT_EQ(int(Mondes[5].Proprio), 0);
         }},
        {"moins de 12 robots: rien, le monde reste a lui", 5, {"M 5 T 12 R I"}, [] { Mondes[5].Rob = 7; }, {30},
         [] { EXPECT_EQ(int(Mondes[5].Rob), 7); EXPECT_EQ(int(Mondes[5].Proprio), 5); }},
        {"aucun robot demande sur un monde sans robots", 1, {"M 1 T 0 R I"}, [] { Mondes[1].Rob = 0; }, {0},
         [] { EXPECT_EQ(int(Mondes[1].Proprio), 1); EXPECT_EQ(int(Mondes[1].Industries), 0); }},
        {"robots du monde d'autrui", 1, {"M 5 T 12 R I"}, nullptr, {4}, [] { EXPECT_EQ(int(Mondes[5].Rob), 40); }},
        // What the field cannot hold is neither built nor paid for.
        {"industries a la borne du champ", 6, {"M 6 C 2 I"}, [] { Mondes[6].Industries = 32766; }, {12},
         [] { EXPECT_EQ(int(Mondes[6].Industries), 32767); Reste(6, 15, 5, 25); }},
        {"robots en industries a la borne du champ", 5, {"M 5 T 36 R I"}, [] { Mondes[5].Industries = 32766; },
         {30}, [] { EXPECT_EQ(int(Mondes[5].Industries), 32767); EXPECT_EQ(int(Mondes[5].Rob), 28); }},
    };
    // At Industries 32766 only one more fits, so class 6 pays 5 of each once and the 36-robot
    // order spends only 12.
    essai::JouerCas(cas, {7, 7, 0}, Preparer, 6, ConstructionsIndustries);
}

// VI are spent per industry by class: 6 for classes 2 and 7, 5 for class 6, 4 for class 1. Two
// ordered on class 2 with 10 VI build 1 and keep 4, while MP, capacity and workers stay untouched;
// class 7 with 5 VI builds none.
TEST(Industries, VITransformes) {
    const std::vector<CasOrdres> cas = {
        {"Marchand: 6 VI, reduit", 2, {"VI M 2 C 2 I"}, nullptr, {7},
         [] { EXPECT_EQ(int(Mondes[2].Industries), 1); EXPECT_EQ(int(Mondes[2].VI), 4); Reste(2, 20, 10, 30); }},
        {"Missionnaire: 5 VI", 6, {"VI M 6 C 2 I"}, nullptr, {0},
         [] { EXPECT_EQ(int(Mondes[6].Industries), 2); EXPECT_EQ(int(Mondes[6].VI), 0); }},
        {"Empereur: 4 VI", 1, {"VI M 1 C 2 I"}, nullptr, {0},
         [] { EXPECT_EQ(int(Mondes[1].Industries), 2); EXPECT_EQ(int(Mondes[1].VI), 2); }},
        {"Explorateur: 6 VI, pas assez", 7, {"VI M 7 C 2 I"}, [] { Mondes[7].VI = 5; }, {7},
         [] { EXPECT_EQ(int(Mondes[7].Industries), 0); EXPECT_EQ(int(Mondes[7].VI), 5); }},
        {"monde d'autrui", 1, {"VI M 2 C 1 I"}, nullptr, {4}, [] { EXPECT_EQ(int(Mondes[2].VI), 10); }},
        {"industries a la borne du champ", 1, {"VI M 1 C 2 I"}, [] { Mondes[1].Industries = 32766; }, {7},
         [] { EXPECT_EQ(int(Mondes[1].Industries), 32767); EXPECT_EQ(int(Mondes[1].VI), 6); }},
    };
    essai::JouerCas(cas, {7, 7, 0}, Preparer, 7, TransformationVIEnIndustries);
}

} // namespace
} // namespace qorvel
