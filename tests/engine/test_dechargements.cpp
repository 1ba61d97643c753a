/*
 * Tests the three unloading phases: MP onto a world, PC onto a world's converts, and treasures put
 * down from a fleet. Each CasOrdres entry gives a name, the player who issues the orders, the
 * order strings, and optional extra set-up. It also gives the expected error code for each order,
 * in the same order as the orders, and a check closure; PC cases add a draw list. JouerCas replays
 * each case over the shared Preparer world with the given phase.
 */
#include <gtest/gtest.h>

#include "test_economie.h"

namespace qorvel {
namespace {

using essai::CasOrdres;

// Players: 1 Marchand, 2 Empereur, 3 Missionnaire.
// World 1 of player 2: 10 industries, population 30 of which 10 converts of
// player 3, MP 5. World 2 without owner. World 3 of player 1.
// Fleets of player 1: 1 at world 1 (MP 30), 2 at world 1 (MP 40), 4 on no world
// (MP 10), 5 at world 3 (MP 10). Fleet 3 of player 2 at world 2.
// Treasures: 1 aboard fleet 1, 2 on world 3, 4 aboard fleet 4 (all player 1's);
// 3 aboard fleet 3 (player 2's).
void Preparer() {
    Joueurs[1].Classe = Marchand;
    Joueurs[3].Classe = Missionnaire;
    Mondes[1].Proprio = 2;
    Mondes[1].Industries = 10;
    Mondes[1].Pop = 30;
    Mondes[1].Conv = 10;
    Mondes[1].ProprioConv = 3;
    Mondes[1].MP = 5;
    Mondes[3].Proprio = 1;
    // Univers::Flotte returns the fleet, so its hold can be set on the same line.
    essai::Univers::Flotte(1, 1, 1, 5).MP = 30;
    essai::Univers::Flotte(2, 1, 1, 5).MP = 40;
    essai::Univers::Flotte(3, 2, 2, 5);
    essai::Univers::Flotte(4, 1, 0, 5).MP = 10;
    essai::Univers::Flotte(5, 1, 3, 5).MP = 10;
    // The fourth argument is true when the treasure rides on the fleet numbered in the third
    // argument. When it is false, the third argument is a world.
    essai::Univers::Tresor(1, 1, 1, true);
    essai::Univers::Tresor(2, 1, 3, false);
    essai::Univers::Tresor(3, 2, 3, true);
    essai::Univers::Tresor(4, 1, 4, true);
}

// These read the player's point totals in the slots the MP and PC cases check.
int PointsMP(int j) { return Stats.Points[j][17]; }
int PointsPC(int j) { return Stats.Points[j][18]; }

TEST(Dechargements, MP) {
    const std::vector<CasOrdres> cas = {
        {"toute la cale", 1, {"F 1 D MP"}, nullptr, {0},
         [] {
             // Fleet 1 puts 30 MP on world 1, so 5 + 30 = 35. Points are 8 per unit, on at most 2
             // × 10 industries = 20 units, which gives 160, and the score follows the points.
             EXPECT_EQ(int(Mondes[1].MP), 35);
             EXPECT_EQ(int(Flottes[1].MP), 0);
             EXPECT_EQ(PointsMP(1), 8 * 20); // capped by twice the world's industries
             EXPECT_EQ(int(Joueurs[1].Score), 8 * 20);
         }},
        {"plus que la cale", 1, {"F 1 D 50 MP"}, nullptr, {14},
         [] { EXPECT_EQ(int(Mondes[1].MP), 35); EXPECT_EQ(int(Flottes[1].MP), 0); }},
        {"quantite 0: rien", 1, {"F 1 D 0 MP"}, nullptr, {0},
         [] { EXPECT_EQ(int(Mondes[1].MP), 5); EXPECT_EQ(int(Flottes[1].MP), 30); EXPECT_EQ(PointsMP(1), 0); }},
        {"points sur le total des flottes", 1, {"F 1 D 15 MP", "F 2 D 15 MP", "F 5 D 10 MP"}, nullptr, {0, 0, 0},
         [] {
             // Fleets 1 and 2 unload 15 + 15 = 30 on world 1. The cap of 20 applies once to that
             // total, so points are 8 × 20. Fleet 5's 10 MP go to player 1's own world 3 and earn
             // nothing.
             EXPECT_EQ(int(Mondes[1].MP), 35);
             EXPECT_EQ(int(Mondes[3].MP), 10);
             EXPECT_EQ(int(Flottes[2].MP), 25);
             EXPECT_EQ(PointsMP(1), 8 * 20); // not 8 x 15 twice; nothing on his own world
         }},
        {"hors de la classe Marchand pas de points", 2, {"F 3 D MP"}, [] { Flottes[3].MP = 10; }, {0},
         [] { EXPECT_EQ(int(Mondes[2].MP), 10); EXPECT_EQ(PointsMP(2), 0); }},
        {"flotte d'autrui", 2, {"F 1 D MP"}, nullptr, {5}, [] { EXPECT_EQ(int(Flottes[1].MP), 30); }},
        {"flotte sur aucun monde", 1, {"F 4 D MP"}, nullptr, {11}, [] { EXPECT_EQ(int(Flottes[4].MP), 10); }},
        // The world takes what its stock can hold; the rest stays aboard.
        {"MP du monde a la borne du champ", 1, {"F 1 D MP"}, [] { Mondes[1].MP = 32760; }, {14},
         [] { EXPECT_EQ(int(Mondes[1].MP), 32767); EXPECT_EQ(int(Flottes[1].MP), 23); }},
        {"trois cales pleines: le monde prend ce qu'il peut tenir", 1, {"F 1 D MP", "F 2 D MP", "F 5 D MP"},
         [] {
             // With 32767 industries the cap of twice the industries no longer binds, so only the
             // world's stock limits the unload. Fleet 5 is moved onto world 1 so that all three
             // orders target it.
             Mondes[1].Industries = 32767;
             for (int f : {1, 2, 5}) Flottes[f].MP = 32767;
             Flottes[5].Localisation = 1;
         },
         {14, 14, 14},
         [] {
             // World 1 had 5 MP, so it accepts 32762 from fleet 1, leaving 5 aboard; fleets 2 and
             // 5 unload nothing, and every order returns 14. Points reach 8 × 32762 = 262096,
             // while the score stops at 32767.
             EXPECT_EQ(int(Mondes[1].MP), 32767);
             EXPECT_EQ(int(Flottes[1].MP), 5);
             EXPECT_EQ(int(Flottes[2].MP), 32767);
             EXPECT_EQ(PointsMP(1), 8 * 32762);
             EXPECT_EQ(int(Joueurs[1].Score), 32767);
         }},
    };
    // All MP cases run through the same harness against the DechargementMp phase.
    essai::JouerCas(cas, {3, 3, 5}, Preparer, 8, DechargementMp);
}

// One draw of Random(2) per unit of PC: a 0 turns a convert back into ordinary
// population.
TEST(Dechargements, PC) {
    // PCDech is the per-turn count kept on MondesTour; PC is the world's own stored value.
    auto pc = [](int w, int pcDech, int pcMonde) {
        EXPECT_EQ(int(MondesTour[w].PCDech), pcDech);
        EXPECT_EQ(int(Mondes[w].PC), pcMonde);
    };
    const std::vector<CasOrdres> cas = {
        {"dix PC sur dix convertis", 1, {"F 1 D 10 PC"}, nullptr, {0},
         [=] {
             EXPECT_EQ(int(Mondes[1].Conv), 6);
             EXPECT_EQ(int(Mondes[1].Pop), 30);
             EXPECT_EQ(int(Mondes[1].ProprioConv), 3);
             EXPECT_EQ(int(Mondes[1].MP), 5);
             EXPECT_EQ(int(Flottes[1].MP), 20);
             EXPECT_EQ(int(FlottesTour[1].Statut), 0x10);
             EXPECT_EQ(PointsPC(1), 10);
             pc(1, 1, 1);
         },
         {0, 1, 0, 1, 0, 1, 0, 1, 1, 1}},
        {"les derniers convertis", 1, {"F 1 D 3 PC"}, [] { Mondes[1].Conv = 2; }, {0},
         [=] { EXPECT_EQ(int(Mondes[1].Conv), 0); EXPECT_EQ(int(Mondes[1].ProprioConv), 0); },
         {0, 0, 0}},
        {"toute la cale, reduite", 1, {"F 1 D PC", "F 2 D 5 PC"}, [] { Flottes[1].MP = 2; Flottes[2].MP = 1; },
         {0, 14},
         [=] {
             // Fleet 1 unloads both of its 2 units. Fleet 2 asks for 5 but holds 1, so it returns
             // code 14 and unloads 1. The three draws 1, 1, 0 contain one zero, so Conv drops from
             // 10 to 9. Two orders give PCDech 2 but world PC 1.
             EXPECT_EQ(int(Mondes[1].Conv), 9);
             EXPECT_EQ(int(Flottes[1].MP), 0);
             EXPECT_EQ(int(Flottes[2].MP), 0);
             EXPECT_EQ(PointsPC(1), 10 + 10);
             pc(1, 2, 1);
         },
         {1, 1, 0}},
        {"cale vide avec quantite", 1, {"F 1 D 5 PC"}, [] { Flottes[1].MP = 0; }, {14},
         [=] { pc(1, 0, 0); EXPECT_EQ(PointsPC(1), 0); EXPECT_EQ(int(FlottesTour[1].Statut), 0); }},
        {"cale vide sans quantite", 1, {"F 1 D PC"}, [] { Flottes[1].MP = 0; }, {0},
         [=] { pc(1, 0, 0); EXPECT_EQ(PointsPC(1), 0); }},
        {"quantite 0", 1, {"F 1 D 0 PC"}, nullptr, {0}, [=] { pc(1, 0, 0); EXPECT_EQ(int(Flottes[1].MP), 30); }},
        {"deux ordres sur un monde: un tour compte", 1, {"F 1 D 1 PC", "F 2 D 1 PC"}, [] { Mondes[1].PC = 1; },
         {0, 0}, [=] { pc(1, 2, 2); EXPECT_EQ(PointsPC(1), 8 + 8); }, {1, 1}},
        {"sans convertis les tirages ont lieu", 1, {"F 5 D 2 PC"}, nullptr, {0},
         [=] { EXPECT_EQ(int(Mondes[3].Conv), 0); pc(3, 1, 1); }, {0, 0}},
        {"flotte d'autrui", 2, {"F 1 D PC"}, nullptr, {5}, [=] { pc(1, 0, 0); }},
        {"flotte sur aucun monde", 1, {"F 4 D PC"}, nullptr, {11}, [] { EXPECT_EQ(int(Flottes[4].MP), 10); }},
    };
    // All PC cases run through the same harness against the DechargementPC phase.
    essai::JouerCas(cas, {3, 3, 5}, Preparer, 9, DechargementPC);
}

TEST(Dechargements, Tresors) {
    // Checks a treasure's owner, its location, and whether that location is a fleet rather than a
    // world.
    auto tresor = [](int t, int proprio, int lieu, int surFlotte) {
        EXPECT_EQ(int(Tresors[t].Proprio), proprio);
        EXPECT_EQ(int(Tresors[t].Localisation), lieu);
        EXPECT_EQ(int(Tresors[t].SurFlotte), surFlotte);
    };
    const std::vector<CasOrdres> cas = {
        {"pose sur le monde d'autrui: il change de mains", 1, {"T 1 M"}, nullptr, {0}, [=] { tresor(1, 2, 1, 0); }},
        {"monde sans proprietaire", 2, {"T 3 M"}, nullptr, {0},
         [=] { tresor(3, 0, 2, 0); }},
        {"tresor sur un monde", 1, {"T 2 M"}, nullptr, {16}, [=] { tresor(2, 1, 3, 0); }},
        {"tresor d'autrui", 1, {"T 3 M"}, nullptr, {15}, [=] { tresor(3, 2, 3, 1); }},
        {"flotte sur aucun monde", 1, {"T 4 M"}, nullptr, {11}, [=] { tresor(4, 1, 4, 1); }},
    };
    // All treasure cases run through the same harness against the DechargementTresors phase.
    essai::JouerCas(cas, {3, 3, 5}, Preparer, 10, DechargementTresors);
}

} // namespace
} // namespace qorvel
