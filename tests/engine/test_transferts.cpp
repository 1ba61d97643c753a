/*
 * Checks the ship transfer phase against tables of orders. Each case gives a player, the order
 * texts, an optional extra setup, the error code expected for each order and a check of the
 * resulting counts. Orders move VI, VP, VC or VT between a world's defenses and fleets at the same
 * place. A shortfall or a full field cuts an order down, a destination at another place refuses
 * it, and what an order brings in arrives only after the last order.
 */
#include <gtest/gtest.h>

#include "test_economie.h"

namespace qorvel {
namespace {

using essai::CasOrdres;

// Players: 1 Marchand, 2 Empereur; CAR 1 for both.
// World 1 of player 1 (VI 3, VP 4); world 2 of player 2.
// Fleets at world 1: 1 of player 1 (10 VC), 2 of player 1, 3 of player 2.
// Fleets at world 2: 4 of player 1 (6 VC, 10 VT), 5 of player 2.
void Preparer() {
    // Only player 1 is a Marchand. The VT conversions need that class, and player 2 gets code 2
    // for them.
    Joueurs[1].Classe = Marchand;
    Joueurs[1].NiveauxTech[CAR] = 1;
    Joueurs[2].NiveauxTech[CAR] = 1;
    Mondes[1].Proprio = 1;
    Mondes[1].VI = 3;
    Mondes[1].VP = 4;
    Mondes[2].Proprio = 2;
    essai::Univers::Flotte(1, 1, 1, 10);
    essai::Univers::Flotte(2, 1, 1, 0);
    essai::Univers::Flotte(3, 2, 1, 0);
    essai::Univers::Flotte(4, 1, 2, 6, 10);
    essai::Univers::Flotte(5, 2, 2, 0);
}

void Defenses(int w, int vi, int vp) {
    EXPECT_EQ(int(Mondes[w].VI), vi);
    EXPECT_EQ(int(Mondes[w].VP), vp);
}
void Vaisseaux(int f, int vc, int vt) {
    EXPECT_EQ(int(Flottes[f].VC), vc);
    EXPECT_EQ(int(Flottes[f].VT), vt);
}

TEST(Transferts, DepuisLesDefensesDuMonde) {
    // The code of a cut-down order follows its source: 7 from VI, 8 from VP, 10 from a fleet's VC
    // or VT. Code 11 leaves the source as it was, even when the order had first been cut down. In
    // the arrival case, the first order sends all 3 VI toward VP. The second can only take the 4
    // VP already there (code 8). So VI ends at 0 + 4 and VP at 4 - 4 + 3.
    const std::vector<CasOrdres> cas = {
        {"VI en VP, reduit", 1, {"M 1 T 5 VI VP"}, nullptr, {7}, [] { Defenses(1, 0, 7); }},
        {"VP en VI", 1, {"M 1 T 2 VP VI"}, nullptr, {0}, [] { Defenses(1, 5, 2); }},
        {"VI vers la flotte d'autrui", 1, {"M 1 T 3 VI F 3"}, nullptr, {0},
         [] { Defenses(1, 0, 4); Vaisseaux(3, 3, 0); }},
        {"vers une flotte ailleurs", 1, {"M 1 T 3 VI F 4"}, nullptr, {11}, [] { Defenses(1, 3, 4); Vaisseaux(4, 6, 10); }},
        {"reduit puis refuse: rien ne bouge, code 11", 1, {"M 1 T 9 VP F 4"}, nullptr, {11},
         [] { Defenses(1, 3, 4); }},
        {"monde d'autrui", 1, {"M 2 T 1 VI VP"}, [] { Mondes[2].VI = 1; }, {4}, [] { Defenses(2, 1, 0); }},
        {"recus a la fin seulement", 1, {"M 1 T 3 VI VP", "M 1 T 7 VP VI"}, nullptr, {0, 8},
         [] { Defenses(1, 4, 3); }},
        // A destination takes what its field holds with what is on its way to it;
        // the source keeps the rest.
        {"a la borne du champ", 1, {"M 1 T 3 VI VP"}, [] { Mondes[1].VP = 32767; }, {7},
         [] { Defenses(1, 3, 32767); }},
        {"a la borne du champ avec ce qui arrive deja", 1, {"M 1 T 3 VI F 3", "M 1 T 4 VP F 3"},
         [] { Flottes[3].VC = 32762; }, {0, 8}, [] { Defenses(1, 0, 2); Vaisseaux(3, 32767, 0); }},
        {"Marchand: VT a la borne du champ", 1, {"M 1 T 3 VI VT F 1"}, [] { Flottes[1].VT = 32766; }, {7},
         [] { Defenses(1, 2, 4); Vaisseaux(1, 10, 32767); }},
        {"Marchand: VI en VT", 1, {"M 1 T 2 VI VT F 1"}, nullptr, {0}, [] { Defenses(1, 1, 4); Vaisseaux(1, 10, 2); }},
        {"Marchand: VP en VT, reduit", 1, {"M 1 T 9 VP VT F 2"}, nullptr, {8},
         [] { Defenses(1, 3, 0); Vaisseaux(2, 0, 4); }},
        {"Marchand: VT pour une flotte ailleurs", 1, {"M 1 T 2 VP VT F 4"}, nullptr, {11},
         [] { Defenses(1, 3, 4); Vaisseaux(4, 6, 10); }},
        {"VT hors classe", 2, {"M 2 T 1 VI VT F 5", "M 1 T 1 VI VT F 1"}, [] { Mondes[2].VI = 1; }, {2, 2},
         [] { Defenses(2, 1, 0); Vaisseaux(5, 0, 0); Defenses(1, 3, 4); }},
    };
    // At the field bound, arrivals still on their way take up room. Fleet 3 at 32762 takes 3 VI,
    // which leaves room for only 2 of the next 4 VP. The world thus keeps VP 4 - 2 = 2, and the
    // fleet reaches 32767.
    essai::JouerCas(cas, {2, 2, 5}, Preparer, 11, TransfertsVaisseaux);
}

TEST(Transferts, DepuisLesFlottes) {
    // Fleet 2 starts empty, so its order is cut to nothing (code 10), even though it holds 10 VC
    // by the end. Fleet 4 may add VC to the defenses of world 2 although player 2 owns it.
    const std::vector<CasOrdres> cas = {
        {"les VC recus ne repartent pas", 1, {"F 1 T 10 VC F 2", "F 2 T 10 VC F 3"}, nullptr, {0, 10},
         [] { Vaisseaux(1, 0, 0); Vaisseaux(2, 10, 0); Vaisseaux(3, 0, 0); }},
        {"VC vers une flotte ailleurs", 1, {"F 1 T 4 VC F 4"}, nullptr, {11}, [] { Vaisseaux(1, 10, 0); }},
        {"VC en VI du monde d'autrui", 1, {"F 4 T 5 VC VI"}, nullptr, {0}, [] { Defenses(2, 5, 0); Vaisseaux(4, 1, 10); }},
        {"VC en VP, reduit", 1, {"F 4 T 8 VC VP"}, nullptr, {10}, [] { Defenses(2, 0, 6); Vaisseaux(4, 0, 10); }},
        {"flotte d'autrui", 1, {"F 3 T 1 VC VI"}, [] { Flottes[3].VC = 1; }, {5},
         [] { Defenses(1, 3, 4); Vaisseaux(3, 1, 0); }},
        {"VT vers une flotte d'autrui", 1, {"F 4 T 4 VT F 5"}, nullptr, {0}, [] { Vaisseaux(4, 6, 6); Vaisseaux(5, 0, 4); }},
        {"VT vers une flotte ailleurs", 1, {"F 4 T 4 VT F 1"}, nullptr, {11}, [] { Vaisseaux(4, 6, 10); }},
        {"Marchand: VC en VT de la flotte", 1, {"F 1 T 3 VC VT"}, nullptr, {0}, [] { Vaisseaux(1, 7, 3); }},
        {"Marchand: VC en VT d'une autre flotte", 1, {"F 1 T 30 VC VT F 3"}, nullptr, {10},
         [] { Vaisseaux(1, 0, 0); Vaisseaux(3, 0, 10); }},
        {"Marchand: VT pour une flotte ailleurs", 1, {"F 1 T 3 VC VT F 5"}, nullptr, {11}, [] { Vaisseaux(1, 10, 0); }},
        {"VC en VT hors classe", 2, {"F 3 T 1 VC VT", "F 1 T 1 VC VT"}, [] { Flottes[3].VC = 1; }, {2, 2},
         [] { Vaisseaux(3, 1, 0); Vaisseaux(1, 10, 0); }},
        // The 2,000 VC into VI 32,000 of the original report: 767 go, 1,233 stay.
        {"VC en VI a la borne du champ", 1, {"F 1 T 2000 VC VI"}, [] { Flottes[1].VC = 2000; Mondes[1].VI = 32000; },
         {10}, [] { Defenses(1, 32767, 4); Vaisseaux(1, 1233, 0); }},
        {"VC vers des flottes a la borne du champ", 1, {"F 1 T 4 VC F 3", "F 4 T 5 VC F 5"},
         [] { Flottes[3].VC = 32765; Flottes[5].VC = 32767; }, {10, 10},
         [] { Vaisseaux(1, 8, 0); Vaisseaux(3, 32767, 0); Vaisseaux(4, 6, 10); }},
        {"VT a la borne du champ", 1, {"F 4 T 4 VT F 5"}, [] { Flottes[5].VT = 32765; }, {10},
         [] { Vaisseaux(4, 6, 8); Vaisseaux(5, 0, 32767); }},
        {"Marchand: VC en VT a la borne du champ", 1, {"F 1 T 3 VC VT"}, [] { Flottes[1].VT = 32766; }, {10},
         [] { Vaisseaux(1, 9, 32767); }},
    };
    // Fleet 3 at 32765 takes only 2 of the 4 VC, so fleet 1 ends with 8. Fleet 5 at 32767 takes
    // none, so fleet 4 keeps all 6 and still gets code 10.
    essai::JouerCas(cas, {2, 2, 5}, Preparer, 11, TransfertsVaisseaux);
}

// A fleet left with more cargo than room throws the excess away after the last
// order, one unit per draw, each in proportion to what it carries.
TEST(Transferts, SurplusJete) {
    // Giving away all 10 VT leaves fleet 4 with 6 VC and 12 units of cargo. Six units go, one draw
    // each. With MP ahead of Pop in the weighting, 0.1 falls on MP and 0.99 on Pop: (8,4) to
    // (7,4), (7,3), (6,3), (5,3), (5,2), (4,2).
    const std::vector<CasOrdres> cas = {
        {"cargaison au-dela de la capacite", 1, {"F 4 T 10 VT F 5"},
         [] { Flottes[4].MP = 8; Flottes[4].Pop = 4; }, {0},
         [] {
             Vaisseaux(4, 6, 0);
             Vaisseaux(5, 0, 10);
             EXPECT_EQ(int(Flottes[4].MP), 4);
             EXPECT_EQ(int(Flottes[4].Pop), 2);
         },
         {}, {0.1L, 0.99L, 0.1L, 0.1L, 0.99L, 0.1L}},
        {"cargaison qui tient: aucun tirage", 1, {"F 4 T 4 VT F 5"}, [] { Flottes[4].MP = 12; }, {0},
         [] { EXPECT_EQ(int(Flottes[4].MP), 12); }},
    };
    // Giving 4 of 10 VT leaves 6 VT beside 6 VC, and 12 MP still fit, so no draw is queued. Both
    // cases agree with one unit of room per VC or VT.
    essai::JouerCas(cas, {2, 2, 5}, Preparer, 11, TransfertsVaisseaux);
}

} // namespace
} // namespace qorvel
