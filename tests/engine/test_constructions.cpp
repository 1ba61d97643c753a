/*
 * Tests the construction phase one order at a time. Every case starts from the worlds, fleets and
 * players that Preparer writes into the global tables, runs one player's orders through
 * Constructions, and compares the code stored for each order. It then checks what was built and
 * what the paying world has left. Reste, RienPaye and Techno read those same tables back. In every
 * paid case, each unit costs one MP, one unit of free capacity and one free worker. Turning robots
 * into ships costs none of these, and every count stops at 32767.
 */
#include <gtest/gtest.h>

#include "data/noms.h"
#include "test_economie.h"

namespace qorvel {
namespace {

using essai::CasOrdres;

// Players: 1 Empereur, 2 Robotron, 3 Marchand.
// World 1 of player 1: MP 50, free capacity 20, free workers 30.
// World 2 of player 2: 20 robots, MP 50, free capacity 20, free workers 20.
// World 3 of player 3.
// Fleets: 1 of player 1 at world 1 (1 VC), 2 of player 3 at world 1, 3 of player 1
// at world 3, 4 of player 2 at world 2.
// Technologies of the Empereur: cost 10 a level, no maximum; levels 1, CA 50, CD 100.
void Preparer() {
    Joueurs[2].Classe = Robotron;
    Joueurs[3].Classe = Marchand;
    // World w belongs to player w, so world 2 is the Robotron's and world 3 the Marchand's. The
    // "monde d'autrui" cases use these worlds.
    for (int w = 1; w <= 3; ++w) Mondes[w].Proprio = w;
    Mondes[1].MP = 50;
    // Capacity (20) is below both MP (50) and free workers (30), so it is the first limit to bind,
    // as in the case that caps 8 VI at 5.
    MondesTour[1].IndLibres = 20;
    MondesTour[1].PopLibres = 30;
    Mondes[2].Rob = 20;
    Mondes[2].MP = 50;
    MondesTour[2].IndLibres = 20;
    MondesTour[2].PopLibres = 20;
    // Fleets 1 and 2 are at world 1, fleet 3 is away at world 3, and fleet 4 is at world 2. The
    // "ailleurs" cases aim at fleet 3 from world 1 and at fleet 1 from world 2.
    essai::Univers::Flotte(1, 1, 1, 1);
    essai::Univers::Flotte(2, 3, 1, 0);
    essai::Univers::Flotte(3, 1, 3, 0);
    essai::Univers::Flotte(4, 2, 2, 0);
    // Every technology starts at level 1 with no progress at cost 10. So 10 MP of ATT gives
    // exactly level 2, and 20 of DEF gives level 3.
    for (int t = DEP; t <= CAR; ++t) {
        TechCoutClasse[t][Empereur] = 10;
        TechMaxClasse[t][Empereur] = 0;
        Joueurs[1].NiveauxTech[t] = 1;
        Joueurs[1].ProgresTech[t] = 0;
    }
    // CA and CD are set by hand so the cases can see which technology recomputes them and which
    // leaves them alone.
    Joueurs[1].CA = 50;
    Joueurs[1].CD = 100;
}

// What world m paid: MP, free capacity and free workers left.
void Reste(int m, int mp, int ind, int pop) {
    // All three stocks drop by the units paid: 5 VC take world 1 from 50, 20, 30 to 45, 15, 25.
    EXPECT_EQ(int(Mondes[m].MP), mp);
    EXPECT_EQ(int(MondesTour[m].IndLibres), ind);
    EXPECT_EQ(int(MondesTour[m].PopLibres), pop);
}
// World 1 exactly as Preparer leaves it, for orders refused or reduced to nothing.
void RienPaye() { Reste(1, 50, 20, 30); }

// Reads player 1's technology only, since every technology case is played by player 1.
void Techno(int t, int niveau, int progres) {
    EXPECT_EQ(int(Joueurs[1].NiveauxTech[t]), niveau);
    EXPECT_EQ(int(Joueurs[1].ProgresTech[t]), progres);
}

TEST(Constructions, VaisseauxDefensesRobotsEtEspions) {
    const std::vector<CasOrdres> cas = {
        {"VC pour sa flotte", 1, {"M 1 C 5 VC F 1"}, nullptr, {0},
         [] { EXPECT_EQ(int(Flottes[1].VC), 6); Reste(1, 45, 15, 25); }},
        {"VC pour la flotte d'autrui sur le monde", 1, {"M 1 C 5 VC F 2"}, nullptr, {0},
         [] { EXPECT_EQ(int(Flottes[2].VC), 5); Reste(1, 45, 15, 25); }},
        {"VC pour une flotte ailleurs", 1, {"M 1 C 5 VC F 3"}, nullptr, {11},
         [] { EXPECT_EQ(int(Flottes[3].VC), 0); RienPaye(); }},
        {"VC sur le monde d'autrui", 1, {"M 3 C 5 VC F 3"}, nullptr, {4}, [] { EXPECT_EQ(int(Flottes[3].VC), 0); }},
        {"VT", 1, {"M 1 C 4 VT F 1"}, nullptr, {0},
         [] { EXPECT_EQ(int(Flottes[1].VT), 4); EXPECT_EQ(int(Flottes[1].VC), 1); Reste(1, 46, 16, 26); }},
        {"VI reduits a la capacite, puis plus rien", 1, {"M 1 C 8 VI", "M 1 C 2 VP"},
         [] { MondesTour[1].IndLibres = 5; }, {12, 12},
         [] { EXPECT_EQ(int(Mondes[1].VI), 5); EXPECT_EQ(int(Mondes[1].VP), 0); Reste(1, 45, 0, 25); }},
        {"VP", 1, {"M 1 C 3 VP"}, nullptr, {0}, [] { EXPECT_EQ(int(Mondes[1].VP), 3); Reste(1, 47, 17, 27); }},
        {"VI sur le monde d'autrui", 3, {"M 1 C 3 VI"}, nullptr, {4},
         [] { EXPECT_EQ(int(Mondes[1].VI), 0); RienPaye(); }},
        {"MP et ouvriers s'arretent a 0", 1, {"M 1 C 6 VI"},
         [] { Mondes[1].MP = 3; MondesTour[1].PopLibres = 2; MondesTour[1].IndLibres = 10; }, {0},
         [] { EXPECT_EQ(int(Mondes[1].VI), 6); Reste(1, 0, 4, 0); }},
        {"capacite negative: rien", 1, {"M 1 C 2 VI"}, [] { MondesTour[1].IndLibres = -3; }, {12},
         [] { EXPECT_EQ(int(Mondes[1].VI), 0); Reste(1, 50, -3, 30); }},
        // What the field cannot hold is neither built nor paid for.
        {"VI a la borne du champ", 1, {"M 1 C 10 VI"}, [] { Mondes[1].VI = 32760; }, {12},
         [] { EXPECT_EQ(int(Mondes[1].VI), 32767); Reste(1, 43, 13, 23); }},
        {"VC a la borne du champ", 1, {"M 1 C 10 VC F 1"}, [] { Flottes[1].VC = 32765; }, {12},
         [] { EXPECT_EQ(int(Flottes[1].VC), 32767); Reste(1, 48, 18, 28); }},
        {"robots a la borne du champ", 2, {"M 2 C 4 R"}, [] { Mondes[2].Rob = 32766; }, {12},
         [] { EXPECT_EQ(int(Mondes[2].Rob), 32767); Reste(2, 49, 19, 19); }},
        {"robots hors classe", 1, {"M 1 C 2 R", "M 2 C 2 R"}, nullptr, {2, 2},
         [] { EXPECT_EQ(int(Mondes[1].Rob), 0); EXPECT_EQ(int(Mondes[2].Rob), 20); RienPaye(); }},
        {"robots", 2, {"M 2 C 4 R"}, nullptr, {0}, [] { EXPECT_EQ(int(Mondes[2].Rob), 24); Reste(2, 46, 16, 16); }},
        {"robots sur le monde d'autrui", 2, {"M 1 C 4 R"}, nullptr, {4},
         [] { EXPECT_EQ(int(Mondes[1].Rob), 0); RienPaye(); }},
        {"espions", 1, {"M 1 C 7 E 9", "M 1 C 2 E 1"}, nullptr, {0, 0},
         [] {
             // The E argument picks the category. Here 7 go to category 9 and 2 to category 1, so
             // 9 units are paid: 50, 20, 30 become 41, 11, 21.
             EXPECT_EQ(InvestissementsStat[1][9], 7);
             EXPECT_EQ(InvestissementsStat[1][1], 2);
             Reste(1, 41, 11, 21);
         }},
        {"categories d'espions inconnues", 1, {"M 1 C 7 E 10", "M 1 C 7 E 0"}, nullptr, {40, 40},
         [] {
             // Categories 10 and 0 are both refused with 40, so no category from 1 to
             // NbCategoriesStat gets anything and nothing is paid.
             for (int k = 1; k <= NbCategoriesStat; ++k) EXPECT_EQ(InvestissementsStat[1][k], 0);
             RienPaye();
         }},
        {"espions sur le monde d'autrui", 1, {"M 2 C 7 E 10"}, nullptr, {4}, nullptr},
        // A category's investment of the turn becomes its 16-bit level: what the
        // level cannot hold is neither invested nor paid for, whatever the world.
        {"espions a la borne du niveau", 1, {"M 1 C 20000 E 3", "M 3 C 20000 E 3", "M 3 C 1 E 3", "M 3 C 5 E 4"},
         [] {
             // World 3 is given to player 1 so that two worlds feed the same category level.
             Mondes[3].Proprio = 1;
             for (int w : {1, 3}) {
                 Mondes[w].MP = 30000;
                 MondesTour[w].IndLibres = 30000;
                 MondesTour[w].PopLibres = 30000;
             }
         },
         {0, 12, 12, 0},
         [] {
             // 20000 from world 1, then only 12767 of world 3's 20000 fit under 32767. The extra 1
             // is refused whole, and category 4 takes 5, so world 3 keeps 30000 - 12767 - 5 =
             // 17228.
             EXPECT_EQ(InvestissementsStat[1][3], 32767);
             EXPECT_EQ(InvestissementsStat[1][4], 5);
             Reste(1, 10000, 10000, 10000);
             Reste(3, 17228, 17228, 17228);
         }},
        {"espions d'un monde au-dela du niveau", 1, {"M 1 C 10 E 9", "M 1 C 32767 E 9"},
         [] {
             // After the 10, only 32757 fit in the level, which is exactly what world 1 still has.
             // All three stocks end at 0 while the order is still marked as cut (12).
             Mondes[1].MP = 32767;
             MondesTour[1].IndLibres = 32767;
             MondesTour[1].PopLibres = 32767;
         },
         {0, 12}, [] { EXPECT_EQ(InvestissementsStat[1][9], 32767); Reste(1, 0, 0, 0); }},
    };
    essai::JouerCas(cas, {3, 3, 4}, Preparer, 3, Constructions);
}

// Two robots make a ship; the world loses its owner with its last robot, but a
// conversion of no robot at all changes nothing.
TEST(Constructions, RobotsTransformes) {
    const std::vector<CasOrdres> cas = {
        {"en VI", 2, {"M 2 T 8 R VI"}, nullptr, {0},
         [] {
             // Two robots a ship: 8 robots give 4 VI and leave 12, with no MP, capacity or workers
             // paid.
             EXPECT_EQ(int(Mondes[2].VI), 4);
             EXPECT_EQ(int(Mondes[2].Rob), 12);
             EXPECT_EQ(int(Mondes[2].Proprio), 2);
             Reste(2, 50, 20, 20);
         }},
        {"nombre impair", 2, {"M 2 T 7 R VI"}, nullptr, {35},
         [] { EXPECT_EQ(int(Mondes[2].VI), 3); EXPECT_EQ(int(Mondes[2].Rob), 14); }},
        {"pas assez: le dernier robot emporte le proprietaire", 2, {"M 2 T 7 R VP"},
         [] { Mondes[2].Rob = 5; Mondes[2].Pop = 10; }, {30},
         [] {
             // Asking 7 of 5 robots gives 2 VP. The fifth robot is gone as well, and with the last
             // robot the world loses its owner although it still has population.
             EXPECT_EQ(int(Mondes[2].VP), 2);
             EXPECT_EQ(int(Mondes[2].VI), 0);
             EXPECT_EQ(int(Mondes[2].Rob), 0);
             EXPECT_EQ(int(Mondes[2].Proprio), 0);
         }},
        {"aucun robot: le monde garde son proprietaire", 1, {"M 1 T 4 R VI", "M 1 T 0 R VP"},
         [] { Mondes[1].Pop = 10; }, {30, 0},
         [] { EXPECT_EQ(int(Mondes[1].Proprio), 1); EXPECT_EQ(int(Mondes[1].VI), 0); }},
        {"un robot seul: rien", 2, {"M 2 T 1 R VI"}, [] { Mondes[2].Rob = 1; }, {35},
         [] { EXPECT_EQ(int(Mondes[2].Rob), 1); EXPECT_EQ(int(Mondes[2].Proprio), 2); }},
        {"en VC d'une flotte sur le monde", 2, {"M 2 T 6 R F 4"}, nullptr, {0},
         [] { EXPECT_EQ(int(Flottes[4].VC), 3); EXPECT_EQ(int(Mondes[2].Rob), 14); }},
        {"en VC d'une flotte ailleurs", 2, {"M 2 T 6 R F 1"}, nullptr, {11},
         [] { EXPECT_EQ(int(Flottes[1].VC), 1); EXPECT_EQ(int(Mondes[2].Rob), 20); }},
        {"monde d'autrui", 1, {"M 2 T 6 R VI"}, nullptr, {4}, [] { EXPECT_EQ(int(Mondes[2].Rob), 20); }},
        // Only the robots whose ships the field can hold are used.
        {"en VI a la borne du champ", 2, {"M 2 T 20 R VI"}, [] { Mondes[2].VI = 32764; }, {30},
         [] { EXPECT_EQ(int(Mondes[2].VI), 32767); EXPECT_EQ(int(Mondes[2].Rob), 14); }},
        {"en VC a la borne du champ", 2, {"M 2 T 20 R F 4"}, [] { Flottes[4].VC = 32767; }, {30},
         [] { EXPECT_EQ(int(Flottes[4].VC), 32767); EXPECT_EQ(int(Mondes[2].Rob), 20); }},
    };
    essai::JouerCas(cas, {3, 3, 4}, Preparer, 3, Constructions);
}

TEST(Constructions, InvestissementTechnologique) {
    // Cost 10 a level. Level 2 with progress 4 plus 25 is 29: two levels to 4 and 9 left over, all
    // 25 paid. With a maximum of 4 from level 3, only the 10 reaching level 4 are paid, leaving
    // 40.
    const std::vector<CasOrdres> cas = {
        {"deux niveaux et un reste", 1, {"M 1 C 25 DEP"},
         [] { Joueurs[1].NiveauxTech[DEP] = 2; Joueurs[1].ProgresTech[DEP] = 4; MondesTour[1].IndLibres = 30; }, {0},
         [] { Techno(DEP, 4, 9); Reste(1, 25, 5, 5); }},
        {"arret au maximum", 1, {"M 1 C 25 DEP"},
         [] { TechMaxClasse[DEP][Empereur] = 4; Joueurs[1].NiveauxTech[DEP] = 3; MondesTour[1].IndLibres = 30; },
         {33}, [] { Techno(DEP, 4, 0); Reste(1, 40, 20, 20); }},
        {"deja au maximum", 1, {"M 1 C 5 RAD"},
         [] { TechMaxClasse[RAD][Empereur] = 4; Joueurs[1].NiveauxTech[RAD] = 4; }, {33},
         [] { Techno(RAD, 4, 0); RienPaye(); }},
        {"au-dessus du maximum", 1, {"M 1 C 5 RAD"},
         [] { TechMaxClasse[RAD][Empereur] = 4; Joueurs[1].NiveauxTech[RAD] = 6; }, {33},
         [] { Techno(RAD, 6, 0); RienPaye(); }},
        {"cout nul", 1, {"M 1 C 5 ALI"}, [] { TechCoutClasse[ALI][Empereur] = 0; }, {33},
         [] { Techno(ALI, 1, 0); RienPaye(); }},
        // A progress at or above the cost is a level completed; the MP then go on.
        {"progres au-dela du cout", 1, {"M 1 C 5 ALI"}, [] { Joueurs[1].ProgresTech[ALI] = 12; }, {0},
         [] { Techno(ALI, 2, 5); Reste(1, 45, 15, 25); }},
        {"progres au-dela du cout, sans MP", 1, {"M 1 C 0 ALI"}, [] { Joueurs[1].ProgresTech[ALI] = 12; }, {0},
         [] { Techno(ALI, 2, 0); RienPaye(); }},
        {"progres au-dela du cout jusqu'au maximum", 1, {"M 1 C 5 ALI"},
         [] { Joueurs[1].ProgresTech[ALI] = 12; TechMaxClasse[ALI][Empereur] = 2; }, {33},
         [] { Techno(ALI, 2, 0); RienPaye(); }},
        {"niveau a la borne du champ", 1, {"M 1 C 10 ALI"},
         [] { TechCoutClasse[ALI][Empereur] = 1; Joueurs[1].NiveauxTech[ALI] = 32760; }, {33},
         [] { Techno(ALI, 32767, 0); Reste(1, 43, 13, 23); }},
        {"capacite", 1, {"M 1 C 8 CAR"}, [] { MondesTour[1].IndLibres = 5; }, {12},
         [] { Techno(CAR, 1, 5); Reste(1, 45, 0, 25); }},
        {"monde d'autrui", 1, {"M 2 C 8 CAR"}, nullptr, {4}, [] { Techno(CAR, 1, 0); }},
        {"ATT change CA", 1, {"M 1 C 10 ATT"}, nullptr, {0},
         [] {
             // One level bought at cost 10. CA follows CalculerCA for level 2, while CD keeps
             // Preparer's 100.
             Techno(ATT, 2, 0);
             EXPECT_EQ(int(Joueurs[1].CA), CalculerCA(2));
             EXPECT_EQ(int(Joueurs[1].CD), 100);
         }},
        {"DEF change CD", 1, {"M 1 C 20 DEF"}, nullptr, {0},
         [] {
             // 20 MP at cost 10 is two levels, from 1 to 3. CD is recomputed with CalculerCD(3),
             // and CA is untouched.
             Techno(DEF, 3, 0);
             EXPECT_EQ(int(Joueurs[1].CD), CalculerCD(3));
             EXPECT_EQ(int(Joueurs[1].CA), 50);
         }},
        {"RAD ne touche ni CA ni CD", 1, {"M 1 C 10 RAD"}, [] { Joueurs[1].CA = 7; Joueurs[1].CD = 9; }, {0},
         [] { Techno(RAD, 2, 0); EXPECT_EQ(int(Joueurs[1].CA), 7); EXPECT_EQ(int(Joueurs[1].CD), 9); }},
        {"CA a la borne du champ", 1, {"M 1 C 1 ATT"},
         [] { TechCoutClasse[ATT][Empereur] = 1; Joueurs[1].NiveauxTech[ATT] = 69; }, {0},
         [] { Techno(ATT, 70, 0); EXPECT_EQ(int(Joueurs[1].CA), 32767); }},
    };
    essai::JouerCas(cas, {3, 3, 4}, Preparer, 3, Constructions);
}

} // namespace
} // namespace qorvel
