/*
 * Checks the combat phase piece by piece. It covers fire factors, shots and hits in six-byte
 * reals, ship losses, and the turning of list-14 orders into declarations with their error codes.
 * It then covers fire resolution, moves under fire, ground fights between dropped robots and
 * population, the wrap-up with bombs, and the whole phase with no orders. Each table case builds a
 * fresh Univers, runs a Preparer function and an optional setup, and loads scripted integer or
 * real draws. It then calls the engine functions in phase order: DeclarerCombats,
 * ResolutionCombats, DeplacementsApresCombat, or CombatsRobotsConvertisPop and MiseAuPointCombats,
 * with a TablesCombatActives held for the tables.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/combats.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

// An order of list 14 with its words (for the "*" or "?" of the form).
TOrdre OrdreCombat(int genre, int joueur, std::initializer_list<int> args, const std::string& texte) {
    // The text is split on single spaces into Mots from index 1: "VP M 1 * C" fills Mots[1] to
    // Mots[5], and the fourth word carries the "*" or "?" the declarations read. Two spaces in a
    // row would give an empty word.
    TOrdre o = essai::Ordre(14, genre, joueur, args);
    int k = 1;
    size_t i = 0;
    while (i < texte.size()) {
        size_t j = texte.find(' ', i);
        if (j == std::string::npos) j = texte.size();
        o.Mots[k++] = texte.substr(i, j - i);
        i = j + 1;
    }
    return o;
}

// Sets class, attack and defence coefficients, and every tech level 1 to 6 to 1; cases then change
// the one tech they test.
void Joueur(int p, int classe, int ca, int cd) {
    Joueurs[p].Classe = classe;
    Joueurs[p].CA = ca;
    Joueurs[p].CD = cd;
    for (int t = 1; t <= 6; ++t) Joueurs[p].NiveauxTech[t] = 1;
}

// ---- Factors, shots and hits, bit-exact.

TEST(CombatsFacteurs, TirsEtTouchesAuBitPres) {
    // One row per factor setup: world 1 and fleet 1 share owner proprio, and the four expected
    // counts come from TirsMonde, TirsFlotte, TouchesFlotte and TouchesMonde.
    struct Cas {
        const char* nom;
        int ca, cd;         // of player 1, owner of world 1 and fleet 1
        int proprio;        // 0: world 1 and fleet 1 have no owner
        int vc, vt, charge; // fleet 1 (charge: MP aboard)
        int car;            // CAR level of player 1
        int ordre;          // OrdreExclusif of fleet 1
        int vp;             // VP of world 1
        int tirsMonde, tirsFlotte;
        int tirsRecus, touchesFlotte; // hits on fleet 1 of tirsRecus shots
        int touchesMonde;             // hits on world 1 of tirsRecus shots
    };
    // Examples: an ownerless world and fleet fire and defend at 0.5 and 1.0, so 3 VP or 3 VC give
    // 2 shots and 7 shots give 7 hits on each. A fleet under OrdreExclusif 7, a move, defends at
    // 0.5: 10 VC take 5 hits instead of 9. CD below zero lets no hit through, and a loaded fleet
    // takes more hits than an empty one.
    const Cas cas[] = {
        // 10 x 0.3000000000002 is a little above 3: the storage keeps it above.
        {"10 VT tirent 4", 50, 100, 1, 0, 10, 0, 1, 0, 0, 0, 4, 0, 0, 0},
        {"20 VT tirent 7", 50, 100, 1, 0, 20, 0, 1, 0, 0, 0, 7, 0, 0, 0},
        {"CA 81, 100 VP", 81, 100, 1, 1, 0, 0, 1, 0, 100, 81, 1, 0, 0, 0},
        {"CA 81, 300 VP", 81, 100, 1, 1, 0, 0, 1, 0, 300, 244, 1, 0, 0, 0},
        {"sans proprietaire", 81, 37, 0, 3, 0, 0, 1, 0, 3, 2, 2, 7, 7, 7},
        {"CA 50 avec VC et VT", 50, 100, 1, 3, 1, 0, 1, 0, 0, 0, 2, 0, 0, 0},
        {"defense CD 100 vide", 50, 100, 1, 10, 0, 0, 1, 0, 0, 0, 5, 9, 9, 9},
        {"defense chargee", 50, 100, 1, 10, 0, 10, 1, 0, 0, 0, 5, 9, 18, 9},
        {"defense a moitie chargee", 50, 100, 1, 10, 0, 5, 1, 0, 0, 0, 5, 9, 14, 9},
        {"flotte en mouvement", 50, 100, 1, 10, 0, 0, 1, 7, 0, 0, 5, 9, 5, 9},
        {"VT defendent a 0.7 moins", 50, 100, 1, 0, 10, 0, 1, 0, 0, 0, 4, 10, 7, 10},
        {"transports sans CAR", 50, 100, 1, 0, 10, 5, 0, 0, 0, 0, 4, 10, 7, 10},
        {"CAR negatif", 50, 100, 1, 0, 10, 5, -2, 0, 0, 0, 4, 10, 7, 10},
        {"CD 37", 50, 37, 1, 10, 0, 0, 1, 0, 0, 0, 5, 10, 4, 4},
        {"CD negatif", 50, -20, 1, 10, 0, 0, 1, 0, 0, 0, 5, 10, 0, 0},
        // 58.8/66 x 55 is 49 exactly; kept as the six-byte real it stays at 49 (plain
        // doubles make 50). 124/114 x 57 is 62 exactly; the six-byte real rounds the
        // factor up, to 63 (plain doubles make 62).
        {"defense au bit pres, par defaut", 50, 90, 1, 63, 3, 0, 1, 0, 0, 0, 33, 55, 49, 50},
        {"defense au bit pres, par exces", 50, 100, 1, 114, 0, 10, 1, 0, 0, 0, 57, 57, 63, 57},
        {"flotte sans vaisseaux", 50, 37, 1, 0, 0, 0, 1, 0, 0, 0, 0, 10, 10, 4},
    };
    // A universe of one player, one world and one fleet; TirsMonde takes the VP count as its
    // second argument, so the world's own VP field does not set it.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(1, 1, 1);
        Joueur(1, Empereur, c.ca, c.cd);
        Joueurs[1].NiveauxTech[CAR] = c.car;
        Mondes[1].Proprio = c.proprio;
        Mondes[1].VP = c.vp;
        Univers::Flotte(1, c.proprio, 1, c.vc, c.vt).MP = c.charge;
        FlottesTour[1].OrdreExclusif = c.ordre;
        EXPECT_EQ(TirsMonde(1, c.vp), c.tirsMonde);
        EXPECT_EQ(TirsFlotte(1), c.tirsFlotte);
        EXPECT_EQ(TouchesFlotte(1, c.tirsRecus), c.touchesFlotte);
        EXPECT_EQ(TouchesMonde(1, c.tirsRecus), c.touchesMonde);
    }
}

TEST(CombatsFacteurs, ValeursGardeesEnReelSurSixOctets) {
    Univers u(1, 1, 1);
    Joueur(1, Empereur, 81, 70);
    Mondes[1].Proprio = 1;
    Univers::Flotte(1, 1, 1, 3, 7);
    // 0.81 as the six-byte real nearest to it, a little above 0.81.
    EXPECT_EQ(FacteurAttaqueMonde(1), Reel48(0.81L));
    EXPECT_GT(FacteurAttaqueMonde(1), 0.81L);
    EXPECT_EQ(FacteurAttaqueFlotte(1), FacteurAttaqueMonde(1));
    EXPECT_EQ(FacteurDefenseMonde(1), Reel48(0.7L));
    // The fleet's defence weighs 7 VT at CoefDefenseVT and 3 VC at CD 70 as a fraction, over its
    // 10 ships.
    EXPECT_EQ(FacteurDefenseFlotte(1), Reel48((CoefDefenseVT() * 7 + 70 * 0.01L * 3) / 10 * 1.0L));
    // Without owners the factors fall back to 0.5 for attack and 1.0 for defence, whatever the
    // coefficients of player 1.
    Mondes[1].Proprio = 0;
    Flottes[1].Proprio = 0;
    EXPECT_EQ(FacteurAttaqueMonde(1), 0.5L);
    EXPECT_EQ(FacteurDefenseMonde(1), 1.0L);
    EXPECT_EQ(FacteurAttaqueFlotte(1), 0.5L);
    EXPECT_EQ(FacteurDefenseFlotte(1), 1.0L);
    FlottesTour[1].OrdreExclusif = 7;
    EXPECT_EQ(FacteurDefenseFlotte(1), 0.5L);
}

// ---- Ship losses.

TEST(CombatsPertes, PerdreVaisseauxPerdLesVCDAbordPuisLeProprietaire) {
    // Losses hit VC first, then VT: 7 of 5 VC and 3 VT leave 0 VC and 1 VT. Losing exactly every
    // ship keeps the owner, and one more clears it.
    struct Cas {
        const char* nom;
        int vc, vt, mp, n;
        int vcApres, vtApres, proprioApres, mpApres;
    };
    const Cas cas[] = {
        {"VC seuls", 5, 3, 0, 4, 1, 3, 1, 0},
        {"VC puis VT", 5, 3, 0, 7, 0, 1, 1, 0},
        {"tout, garde son proprietaire", 5, 3, 0, 8, 0, 0, 1, 0},
        {"un de plus, sans proprietaire", 5, 3, 0, 9, 0, 0, 0, 0},
        {"rien", 5, 3, 0, 0, 5, 3, 1, 0},
        // CAR 2: capacity 1 + 2 x 3 = 7 after the loss of 4 VC; 3 MP of 10 thrown.
        {"cargaison en trop jetee", 5, 3, 10, 4, 1, 3, 1, 7},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(1, 1, 1);
        Joueur(1, Empereur, 50, 100);
        Joueurs[1].NiveauxTech[CAR] = 2;
        Univers::Flotte(1, 1, 1, c.vc, c.vt).MP = c.mp;
        // One real draw is scripted for each MP thrown overboard; the check after the call proves
        // exactly that many were used.
        for (int i = 0; i < c.mp - c.mpApres; ++i) u.tirages.reels.push_back(0.5L);
        PerdreVaisseaux(1, c.n);
        EXPECT_EQ(int(Flottes[1].VC), c.vcApres);
        EXPECT_EQ(int(Flottes[1].VT), c.vtApres);
        EXPECT_EQ(int(Flottes[1].Proprio), c.proprioApres);
        EXPECT_EQ(int(Flottes[1].MP), c.mpApres);
        EXPECT_TRUE(u.tirages.reels.empty());
    }
}

// ---- Declarations of list 14.
//
// Players: 1 Empereur, 2 Robotron, 3 Empereur. World 1 of player 1 (VP 5, VI 4)
// linked to 2; world 2 of player 3. Fleet 1 of player 1 at world 1 (3 VC, 2 VT),
// fleet 2 of player 2 at world 1 (3 VC), fleet 3 of player 3 at world 2 (2 VC).
void PreparerDeclarations() {
    Joueur(1, Empereur, 50, 100);
    Joueur(2, Robotron, 50, 100);
    Joueur(3, Empereur, 50, 100);
    Mondes[1].Proprio = 1;
    Mondes[1].VP = 5;
    Mondes[1].VI = 4;
    Mondes[2].Proprio = 3;
    // Worlds 1 and 2 are linked, so "F 1 M 2" is valid and "F 1 M 3" gives code 6.
    Univers::Lier(1, 2);
    Univers::Flotte(1, 1, 1, 3, 2);
    Univers::Flotte(2, 2, 1, 3);
    Univers::Flotte(3, 3, 2, 2);
}

// The expected codes are those of the list-14 orders in the order they were added; effet checks
// the declaration left in the turn tables.
struct CasDeclaration {
    const char* nom;
    std::vector<TOrdre> ordres;
    std::function<void()> avant;
    std::vector<int> erreurs;
    std::function<bool()> effet;
};

TEST(CombatsDeclarations, ChaqueOrdreDevientUneDeclarationOuRendSonCode) {
    auto O = OrdreCombat;
    // Read-only views of the turn data of world w and fleet f, so the checks cannot change what
    // they test.
    auto MT = [](int w) -> const TMondeTour& { return MondesTour[w]; };
    auto FT = [](int f) -> const TFlotteTour& { return FlottesTour[f]; };
    // As the rows show, ActionVP and ActionVI read 1 for converts, 2 for population and 3 for a
    // fleet. OrdreExclusif reads 1 for fire on a fleet, 2 for VI and VP, 3 for population, 4 for
    // industries, 5 for a robot drop, 6 for a bomb and 7 for a move. A conditional "?" order reads
    // 128 more: 131 against 3. A refused order leaves the fields at 0, and a second order on the
    // same VP, VI or fleet gives code 19 or 20 and keeps the first.
    const CasDeclaration cas[] = {
        {"feu aux convertis", {O(1, 1, {1}, "VP M 1 * C")}, nullptr, {0}, [&] { return MT(1).ActionVP == 1; }},
        {"feu a la population", {O(2, 1, {1}, "VP M 1 * N")}, nullptr, {0}, [&] { return MT(1).ActionVP == 2; }},
        {"VP d'un monde d'autrui", {O(1, 3, {1}, "VP M 1 * C")}, nullptr, {4}, [&] { return MT(1).ActionVP == 0; }},
        {"ordre sans auteur pour un monde sans proprietaire", {O(2, 0, {3}, "VP M 3 * N")}, [] { Mondes[3].VP = 2; },
         {4}, [&] { return MT(3).ActionVP == 0; }},
        {"ordre sans auteur pour une flotte sans proprietaire", {O(11, 0, {3, 1}, "F 3 M 1")},
         [] { Flottes[3].Proprio = 0; }, {5}, [&] { return FT(3).OrdreExclusif == 0; }},
        {"monde sans VP", {O(2, 1, {1}, "VP M 1 * N")}, [] { Mondes[1].VP = 0; }, {8},
         [&] { return MT(1).ActionVP == 0; }},
        {"feu conditionnel a la population", {O(2, 1, {1}, "VP M 1 ? N")}, nullptr, {21},
         [&] { return MT(1).ActionVP == 0; }},
        {"deuxieme ordre de VP", {O(1, 1, {1}, "VP M 1 * C"), O(4, 1, {1, 2}, "VP M 1 * F 2")}, nullptr, {0, 19},
         [&] { return MT(1).ActionVP == 1 && MT(1).CibleVP == 0; }},
        {"le premier refuse, le second passe", {O(1, 3, {1}, "VP M 1 * C"), O(2, 1, {1}, "VP M 1 * N")}, nullptr,
         {4, 0}, [&] { return MT(1).ActionVP == 2; }},
        {"VP sur une flotte", {O(4, 1, {1, 2}, "VP M 1 * F 2")}, nullptr, {0},
         [&] { return MT(1).ActionVP == 3 && MT(1).CibleVP == 2; }},
        {"VP conditionnels sur une flotte", {O(4, 1, {1, 2}, "VP M 1 ? F 2")}, nullptr, {0},
         [&] { return MT(1).ActionVP == 131 && MT(1).CibleVP == 2; }},
        {"VP sur une flotte absente", {O(4, 1, {1, 3}, "VP M 1 * F 3")}, nullptr, {11},
         [&] { return MT(1).ActionVP == 0 && MT(1).CibleVP == 0; }},
        {"VI conditionnels sur une flotte", {O(3, 1, {1, 2}, "VI M 1 ? F 2")}, nullptr, {0},
         [&] { return MT(1).ActionVI == 131 && MT(1).CibleVI == 2 && MT(1).ActionVP == 0; }},
        {"VI d'un monde d'autrui", {O(3, 3, {1, 2}, "VI M 1 * F 2")}, nullptr, {4}, [&] { return MT(1).ActionVI == 0; }},
        {"monde sans VI", {O(3, 1, {1, 2}, "VI M 1 * F 2")}, [] { Mondes[1].VI = 0; }, {7},
         [&] { return MT(1).ActionVI == 0; }},
        {"VI sur une flotte absente", {O(3, 1, {1, 3}, "VI M 1 * F 3")}, nullptr, {11},
         [&] { return MT(1).ActionVI == 0; }},
        {"deuxieme ordre de VI", {O(3, 1, {1, 2}, "VI M 1 * F 2"), O(3, 1, {1, 1}, "VI M 1 * F 1")}, nullptr, {0, 19},
         [&] { return MT(1).ActionVI == 3 && MT(1).CibleVI == 2; }},
        {"attaque des industries", {O(5, 1, {1}, "F 1 * I")}, nullptr, {0},
         [&] { return FT(1).OrdreExclusif == 4 && FT(1).JoueurCible == 1; }},
        {"attaque conditionnelle des industries", {O(5, 3, {3}, "F 3 ? I")}, nullptr, {0},
         [&] { return FT(3).OrdreExclusif == 132 && FT(3).JoueurCible == 3; }},
        {"attaque de la population", {O(6, 2, {2}, "F 2 * P")}, nullptr, {0},
         [&] { return FT(2).OrdreExclusif == 3 && FT(2).JoueurCible == 1; }},
        {"attaque conditionnelle des VI et VP", {O(7, 2, {2}, "F 2 ? M")}, nullptr, {0},
         [&] { return FT(2).OrdreExclusif == 130 && FT(2).JoueurCible == 1; }},
        {"feu sur une flotte", {O(8, 2, {2, 1}, "F 2 * F 1")}, nullptr, {0},
         [&] { return FT(2).OrdreExclusif == 1 && FT(2).JoueurCible == 1 && FT(2).Cible == 1; }},
        {"feu conditionnel refuse, flotte libre",
         {O(8, 1, {1, 3}, "F 1 ? F 3"), O(6, 1, {1}, "F 1 ? P")}, nullptr, {11, 0},
         [&] { return FT(1).OrdreExclusif == 131 && FT(1).Cible == 0 && FT(1).JoueurCible == 1; }},
        {"flotte d'autrui", {O(5, 2, {1}, "F 1 * I")}, nullptr, {5}, [&] { return FT(1).OrdreExclusif == 0; }},
        {"deuxieme ordre exclusif", {O(5, 1, {1}, "F 1 * I"), O(7, 1, {1}, "F 1 * M")}, nullptr, {0, 20},
         [&] { return FT(1).OrdreExclusif == 4; }},
        {"le combat remplace le cadeau", {O(7, 1, {1}, "F 1 * M")}, [] { FlottesTour[1].OrdreExclusif = 8; }, {0},
         [&] { return FT(1).OrdreExclusif == 2; }},
        {"flotte sur aucun monde", {O(5, 1, {1}, "F 1 * I")}, [] { Flottes[1].Localisation = 0; }, {11},
         [&] { return FT(1).OrdreExclusif == 0; }},
        {"bombe", {O(9, 3, {3}, "F 3 L BOMBE")}, [] { Flottes[3].SetBombe(true); }, {0},
         [&] { return FT(3).OrdreExclusif == 6 && FT(3).JoueurCible == 3 && Flottes[3].Bombe(); }},
        {"bombe absente", {O(9, 3, {3}, "F 3 L BOMBE")}, nullptr, {22}, [&] { return FT(3).OrdreExclusif == 0; }},
        {"largage de 7 robots avec 4 VC", {O(10, 2, {2, 7}, "F 2 T 7 R")}, [] { Flottes[2].VC = 4; }, {0},
         [&] { return FT(2).OrdreExclusif == 5 && FT(2).RobotsLargues == 7 && FT(2).JoueurCible == 1; }},
        // q div 2 VC are needed: 3 VC carry 7 robots, 5 VC carry 11.
        {"largage de 7 robots avec 3 VC", {O(10, 2, {2, 7}, "F 2 T 7 R")}, nullptr, {0},
         [&] { return FT(2).OrdreExclusif == 5 && FT(2).RobotsLargues == 7 && FT(2).JoueurCible == 1; }},
        {"largage de 11 robots avec 5 VC", {O(10, 2, {2, 11}, "F 2 T 11 R")}, [] { Flottes[2].VC = 5; }, {0},
         [&] { return FT(2).OrdreExclusif == 5 && FT(2).RobotsLargues == 11; }},
        {"largage de 7 robots avec 2 VC", {O(10, 2, {2, 7}, "F 2 T 7 R")}, [] { Flottes[2].VC = 2; }, {10},
         [&] { return FT(2).OrdreExclusif == 5 && FT(2).RobotsLargues == 4; }},
        {"largage de 5 robots avec 2 VC", {O(10, 2, {2, 5}, "F 2 T 5 R")}, [] { Flottes[2].VC = 2; }, {0},
         [&] { return FT(2).OrdreExclusif == 5 && FT(2).RobotsLargues == 5; }},
        // A drop of nothing still aims at the world's owner.
        {"largage sans VC", {O(10, 2, {2, 3}, "F 2 T 3 R")}, [] { Flottes[2].VC = 0; Flottes[2].VT = 4; }, {10},
         [&] { return FT(2).OrdreExclusif == 0 && FT(2).RobotsLargues == 0 && FT(2).JoueurCible == 1; }},
        {"largage de 0 robot", {O(10, 2, {2, 0}, "F 2 T 0 R")}, nullptr, {0},
         [&] { return FT(2).OrdreExclusif == 0 && FT(2).RobotsLargues == 0 && FT(2).JoueurCible == 1; }},
        {"largage hors classe", {O(10, 1, {1, 2}, "F 1 T 2 R")}, nullptr, {2},
         [&] { return FT(1).OrdreExclusif == 0 && FT(1).RobotsLargues == 0; }},
        {"deplacement", {O(11, 1, {1, 2}, "F 1 M 2")}, nullptr, {0}, [&] { return FT(1).OrdreExclusif == 7; }},
        {"deplacement sans chemin", {O(11, 1, {1}, "F 1 MM")}, [] {
             for (int k = 2; k <= 8; ++k) Mondes[1].Connexions[k] = 3;
         }, {0}, [&] { return FT(1).OrdreExclusif == 7; }},
        {"deplacement non lie", {O(11, 1, {1, 3}, "F 1 M 3")}, nullptr, {6}, [&] { return FT(1).OrdreExclusif == 0; }},
        {"deplacement d'autrui", {O(11, 2, {1, 2}, "F 1 M 2")}, nullptr, {5}, [&] { return FT(1).OrdreExclusif == 0; }},
        {"deplacement apres un ordre exclusif", {O(5, 1, {1}, "F 1 * I"), O(11, 1, {1, 2}, "F 1 M 2")}, nullptr,
         {0, 20}, [&] { return FT(1).OrdreExclusif == 4; }},
        {"deplacement sans vaisseaux", {O(11, 1, {1, 2}, "F 1 M 2")}, [] { Flottes[1].VC = 0; Flottes[1].VT = 0; },
         {10}, [&] { return FT(1).OrdreExclusif == 0; }},
        {"deplacement d'une flotte sur aucun monde", {O(11, 1, {1, 2}, "F 1 M 2")},
         [] { Flottes[1].Localisation = 0; }, {6}, [&] { return FT(1).OrdreExclusif == 0; }},
        {"genre sans effet", {O(12, 1, {1}, "F 1 X")}, nullptr, {0}, [&] { return FT(1).OrdreExclusif == 0; }},
    };
    // Each case starts from 3 players, 3 worlds and 3 fleets; the ASSERT stops the case before the
    // index loop if the list length differs.
    for (const CasDeclaration& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 3, 3);
        PreparerDeclarations();
        if (c.avant) c.avant();
        for (const TOrdre& o : c.ordres) AjouterOrdre(o);
        DeclarerCombats();
        ASSERT_EQ(ListeOrdres[14].size(), c.erreurs.size());
        for (size_t i = 0; i < c.erreurs.size(); ++i) EXPECT_EQ(int(ListeOrdres[14][i].Erreur), c.erreurs[i]) << i;
        EXPECT_TRUE(c.effet());
    }
}

// ---- Fire resolution.
//
// Players 1 and 2 Robotron (ships destroyed and population killed score 2 each),
// 3 Missionnaire; all with CA 50 and CD 100, so n VC or n VP fire n/2 shots (up)
// and hits equal shots. World 1 of player 1 (VP 10, VI 10, Pop 40); world 2 of
// player 2 (VP 2, VI 0, Pop 20, 3 industries). Fleets of 10 VC: 1 (player 1) and
// 2 (player 2) at world 1, 3 (player 3) at world 1, 4 (player 1) and 5 (player 2)
// at world 2.
void PreparerFeu() {
    // All three players have CA 50 and CD 100; Robotron kills score 2 each in categories 13 and
    // 14, and the Missionnaire scores its martyrs in category 12.
    Joueur(1, Robotron, 50, 100);
    Joueur(2, Robotron, 50, 100);
    Joueur(3, Missionnaire, 50, 100);
    TMonde& m1 = Mondes[1];
    m1.Proprio = 1; m1.VP = 10; m1.VI = 10; m1.Pop = 40;
    TMonde& m2 = Mondes[2];
    m2.Proprio = 2; m2.VP = 2; m2.Pop = 20; m2.Industries = 3;
    Univers::Lier(1, 2);
    Univers::Flotte(1, 1, 1, 10);
    Univers::Flotte(2, 2, 1, 10);
    Univers::Flotte(3, 3, 1, 10);
    Univers::Flotte(4, 1, 2, 10);
    Univers::Flotte(5, 2, 2, 10);
}

// Points reads the stats of player p in category k; Pertes and Exclusif read fleet f's turn losses
// and exclusive order.
int Points(int p, int k) { return Stats.Points[p][k]; }
int Pertes(int f) { return FlottesTour[f].Pertes; }
int Exclusif(int f) { return FlottesTour[f].OrdreExclusif; }

// The real draws are used one per population death decided by chance, in the order listed.
struct CasFeu {
    const char* nom;
    std::vector<TOrdre> ordres;
    std::function<void()> avant;
    std::vector<long double> reels; // draws of the population attacks
    std::function<void()> verifier;
};

// Conditional orders only fire when provoked: by an attack on the world, a drop even of 0 robots,
// or a shot at an ally. An unprovoked conditional keeps its 128 added, and a provoked one loses
// it.
TEST(CombatsResolution, LesTirsNotentLesPertesEtTuentAussitot) {
    auto O = OrdreCombat;
    const CasFeu cas[] = {
        {"VP sur une flotte", {O(4, 1, {1, 2}, "VP M 1 * F 2")}, nullptr, {}, [] {
             EXPECT_EQ(Pertes(2), 5);
             EXPECT_EQ(int(Flottes[2].VC), 10); // given up later
             EXPECT_EQ(Points(1, 14), 10);
         }},
        {"deux flottes sur la meme", {O(8, 2, {2, 3}, "F 2 * F 3"), O(8, 1, {1, 3}, "F 1 * F 3")},
         [] { Flottes[3].VC = 7; }, {}, [] {
             // Fleets fire in number order: fleet 1 first, fleet 2 gets what is left.
             EXPECT_EQ(Pertes(3), 7);
             // Fleet 1 fires 5 shots at fleet 3's 7 VC and scores 10. Fleet 2 finds only 2 ships
             // left and scores 4, though all 7 are counted as lost.
             EXPECT_EQ(Points(1, 14), 10);
             EXPECT_EQ(Points(2, 14), 4);
         }},
        {"une flotte toute perdue tire encore", {O(4, 1, {1, 2}, "VP M 1 * F 2"), O(8, 2, {2, 1}, "F 2 * F 1")},
         [] { Mondes[1].VP = 30; }, {}, [] {
             // World 1's 30 VP give 15 hits, so fleet 2's losses stop at its 10 ships; losses are
             // only noted, so fleet 2 still fires and costs fleet 1 5 ships.
             EXPECT_EQ(Pertes(2), 10);
             EXPECT_EQ(Pertes(1), 5);
         }},
        {"VP sur la population", {O(2, 1, {1}, "VP M 1 * N")}, [] { Mondes[1].Conv = 30; Mondes[1].ProprioConv = 3; },
         {}, [] {
             // At most the population that is not converted.
             EXPECT_EQ(int(Mondes[1].Pop), 35);
             EXPECT_EQ(int(Mondes[1].Conv), 30);
             EXPECT_EQ(int(MondesTour[1].PopMortes), 5);
             EXPECT_EQ(int(Joueurs[1].PopTuees), 5);
             EXPECT_EQ(Points(1, 13), 10);
         }},
        {"VP sur la population, sans population", {O(2, 1, {1}, "VP M 1 * N")},
         [] { Mondes[1].Pop = 0; Mondes[1].Rob = 3; }, {}, [] {
             // With no population the 5 hits fall on the robots, only 3 die, and no population
             // kill is scored.
             EXPECT_EQ(int(Mondes[1].Rob), 0);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 3);
             EXPECT_EQ(int(Joueurs[1].PopTuees), 0);
             EXPECT_EQ(Points(1, 13), 0);
         }},
        {"VP sur les convertis", {O(1, 1, {1}, "VP M 1 * C")}, [] { Mondes[1].Conv = 3; Mondes[1].ProprioConv = 3; },
         {}, [] {
             // The 3 converts die and are taken from Pop as well, 40 to 37, and their owner is
             // cleared. Player 1 scores 6 for kills and the Missionnaire 6 for martyrs.
             EXPECT_EQ(int(Mondes[1].Conv), 0);
             EXPECT_EQ(int(Mondes[1].Pop), 37);
             EXPECT_EQ(int(Mondes[1].ProprioConv), 0);
             EXPECT_EQ(int(MondesTour[1].ConvMorts), 3);
             EXPECT_EQ(int(Joueurs[1].PopTuees), 3);
             EXPECT_EQ(Points(1, 13), 6);
             EXPECT_EQ(Points(3, 12), 6); // martyrs of the Missionnaire
         }},
        {"VP conditionnels sans provocation", {O(4, 1, {1, 2}, "VP M 1 ? F 2")}, nullptr, {}, [] {
             EXPECT_EQ(int(MondesTour[1].ActionVP), 131);
             EXPECT_EQ(Pertes(2), 0);
         }},
        {"VP conditionnels provoques", {O(4, 1, {1, 2}, "VP M 1 ? F 2"), O(5, 2, {2}, "F 2 * I")}, nullptr, {}, [] {
             // Fleet 2's attack on the industries provokes the conditional VP, which drop the 128
             // and fire their 5 hits on fleet 2.
             EXPECT_EQ(int(MondesTour[1].ActionVP), 3);
             EXPECT_EQ(Pertes(2), 5);
         }},
        {"VP conditionnels provoques par un largage de 0 robot",
         {O(4, 1, {1, 2}, "VP M 1 ? F 2"), O(10, 2, {2, 0}, "F 2 T 0 R")}, nullptr, {}, [] {
             EXPECT_EQ(int(MondesTour[1].ActionVP), 3);
             EXPECT_EQ(Pertes(2), 5);
         }},
        {"VI conditionnels, provoques par un allie vise",
         {O(3, 1, {1, 2}, "VI M 1 ? F 2"), O(8, 2, {2, 3}, "F 2 * F 3")}, [] { Allies[1] = Bit(2); }, {}, [] {
             // Fleet 2 fires on fleet 3 of player 3, whose bit is in player 1's allies, so world
             // 1's conditional VI fire.
             EXPECT_EQ(int(MondesTour[1].ActionVI), 3);
             EXPECT_EQ(Pertes(2), 5);
         }},
        {"feu conditionnel, le monde a tire", {O(3, 2, {2, 4}, "VI M 2 * F 4"), O(8, 1, {4, 5}, "F 4 ? F 5")},
         [] { Mondes[2].VI = 4; }, {}, [] {
             // World 2's 4 VI give fleet 4 2 losses; that shot provokes fleet 4's conditional
             // fire, which turns into 1 and costs fleet 5 5 ships.
             EXPECT_EQ(Exclusif(4), 1);
             EXPECT_EQ(Pertes(5), 5);
             EXPECT_EQ(Pertes(4), 2);
         }},
        {"feu conditionnel sans provocation", {O(8, 1, {4, 5}, "F 4 ? F 5")}, nullptr, {}, [] {
             EXPECT_EQ(Exclusif(4), 129);
             EXPECT_EQ(Pertes(5), 0);
         }},
        {"attaque conditionnelle, VI sur un allie", {O(3, 2, {2, 3}, "VI M 2 * F 3"), O(7, 1, {4}, "F 4 ? M")},
         [] { Mondes[2].VI = 4; Flottes[3].Localisation = 2; Allies[1] = Bit(2); }, {}, [] {
             // World 2's VI fire on fleet 3, an ally of player 1, so fleet 4's conditional attack
             // on the VI and VP fires its 5 hits.
             EXPECT_EQ(Exclusif(4), 2);
             EXPECT_EQ(TablesCombat().PertesVI[2] + TablesCombat().PertesVP[2], 5);
         }},
        {"attaque conditionnelle, VI conditionnels muets", {O(3, 2, {2, 4}, "VI M 2 ? F 4"), O(7, 1, {4}, "F 4 ? M")},
         [] { Mondes[2].VI = 4; }, {}, [] {
             // A conditional VI order that does not fire provokes nothing, so both orders stay
             // conditional.
             EXPECT_EQ(Exclusif(4), 130);
             EXPECT_EQ(int(MondesTour[2].ActionVI), 131);
             EXPECT_EQ(TablesCombat().PertesVI[2] + TablesCombat().PertesVP[2], 0);
         }},
        // 7 hits on 10 VI and 1 VP: 3 on the VI, 1 on the VP, the 3 left on the VI.
        {"partage VI et VP", {O(7, 1, {4}, "F 4 * M")}, [] { Flottes[4].VC = 14; Mondes[2].VI = 10; Mondes[2].VP = 1; },
         {}, [] {
             // 14 VC give 7 hits, all on defences, scoring 14.
             EXPECT_EQ(TablesCombat().PertesVI[2], 6);
             EXPECT_EQ(TablesCombat().PertesVP[2], 1);
             EXPECT_EQ(Points(1, 14), 14);
         }},
        {"partage, peu de VI", {O(7, 1, {4}, "F 4 * M")}, [] { Flottes[4].VC = 14; Mondes[2].VI = 2; Mondes[2].VP = 10; },
         {}, [] {
             // With 2 VI, the hits beyond the VI go to the VP: 2 and 5.
             EXPECT_EQ(TablesCombat().PertesVI[2], 2);
             EXPECT_EQ(TablesCombat().PertesVP[2], 5);
         }},
        {"partage, touches bornees", {O(7, 1, {4}, "F 4 * M")}, [] { Mondes[2].VI = 1; Mondes[2].VP = 1; }, {}, [] {
             // 5 hits meet only 1 VI and 1 VP; both are lost and the 2 destroyed score 4.
             EXPECT_EQ(TablesCombat().PertesVI[2], 1);
             EXPECT_EQ(TablesCombat().PertesVP[2], 1);
             EXPECT_EQ(Points(1, 14), 4);
         }},
        // The owner's fleet 5 aims at player 1 with a conditional order that does not fire.
        {"population, provoquee par une cible conditionnelle", {O(8, 2, {5, 4}, "F 5 ? F 4"), O(6, 1, {4}, "F 4 ? P")},
         nullptr, {0.5L, 0.5L, 0.5L}, [] {
             // Fleet 4's 5 hits take world 2's 2 VP first (4 points), and the 3 left kill 3 people
             // with the three draws (6 points).
             EXPECT_EQ(Exclusif(5), 129);
             EXPECT_EQ(Exclusif(4), 3);
             EXPECT_EQ(TablesCombat().PertesVP[2], 2);
             EXPECT_EQ(int(Mondes[2].Pop), 17);
             EXPECT_EQ(int(MondesTour[2].PopMortes), 3);
             EXPECT_EQ(int(Joueurs[1].PopTuees), 3);
             EXPECT_EQ(Points(1, 14), 4);
             EXPECT_EQ(Points(1, 13), 6);
         }},
        {"population conditionnelle sans provocation", {O(6, 1, {4}, "F 4 ? P")}, nullptr, {}, [] {
             EXPECT_EQ(Exclusif(4), 131);
             EXPECT_EQ(int(Mondes[2].Pop), 20);
         }},
        {"population et convertis", {O(6, 1, {4}, "F 4 * P")},
         [] { Mondes[2].Conv = 10; Mondes[2].ProprioConv = 3; }, {0.1L, 0.9L, 0.45L}, [] {
             // 10/20 >= 0.1: one dies; 9/20 < 0.9; 9/20 >= 0.45: a second.
             EXPECT_EQ(int(Mondes[2].Conv), 8);
             EXPECT_EQ(int(MondesTour[2].ConvMorts), 2);
             EXPECT_EQ(int(Mondes[2].Pop), 17);
             EXPECT_EQ(Points(3, 12), 4);
         }},
        {"les convertis en trop meurent aussi", {O(6, 1, {4}, "F 4 * P")},
         [] { Mondes[2].VP = 0; Mondes[2].Pop = 4; Mondes[2].Conv = 3; Mondes[2].ProprioConv = 3; },
         {0.9L, 0.9L, 0.9L, 0.9L}, [] {
             // World 2 has no VP, so the hits go to the population. Each 0.9 draw is above the
             // converts' share, so ordinary people die first, and once Pop reaches 0 the 3
             // converts die too. There are 4 draws because only 4 people were there to kill.
             EXPECT_EQ(int(Mondes[2].Pop), 0);
             EXPECT_EQ(int(Mondes[2].Conv), 0);
             EXPECT_EQ(int(MondesTour[2].PopMortes), 4);
             EXPECT_EQ(int(MondesTour[2].ConvMorts), 3);
             EXPECT_EQ(Points(3, 12), 6);
         }},
        {"population d'un monde a robots", {O(6, 1, {4}, "F 4 * P")}, [] { Mondes[2].Rob = 2; }, {}, [] {
             // The world's robots absorb the population attack: both die and no one is killed, and
             // category 14 counts 8.
             EXPECT_EQ(int(Mondes[2].Rob), 0);
             EXPECT_EQ(int(MondesTour[2].RobMorts), 2);
             EXPECT_EQ(int(Mondes[2].Pop), 20);
             EXPECT_EQ(Points(1, 14), 8);
         }},
        {"industries sans VI", {O(5, 1, {4}, "F 4 * I")}, nullptr, {}, [] {
             // Without VI, 3 of the 5 hits destroy world 2's 3 industries, for 6 points; the VP
             // are not touched.
             EXPECT_EQ(int(Mondes[2].Industries), 0);
             EXPECT_EQ(Points(1, 14), 6);
         }},
        {"industries derriere les VI", {O(5, 1, {4}, "F 4 * I")}, [] { Mondes[2].VI = 3; }, {}, [] {
             // 3 VI absorb 3 hits and the 2 left destroy 2 of the 3 industries, so all 5 hits
             // score, 10 points.
             EXPECT_EQ(TablesCombat().PertesVI[2], 3);
             EXPECT_EQ(int(Mondes[2].Industries), 1);
             EXPECT_EQ(Points(1, 14), 10);
         }},
        {"industries conditionnelles, allie vise par une flotte sans ordre fort",
         {O(8, 2, {5, 3}, "F 5 * F 3"), O(5, 1, {4}, "F 4 ? I")},
         [] { Flottes[3].Localisation = 2; Allies[1] = Bit(2); }, {}, [] {
             // Fleet 5 fires on player 3's fleet, an ally of player 1, which is enough to provoke
             // fleet 4's conditional attack on the industries.
             EXPECT_EQ(Exclusif(4), 4);
             EXPECT_EQ(int(Mondes[2].Industries), 0);
         }},
        // Fleet 5 of the owner attacks its own world: it aims at player 2, an ally
        // of player 1, with an order of 3, which provokes a population attack but
        // not an attack on the industries.
        {"industries conditionnelles, l'allie vise par une attaque de population",
         {O(6, 2, {5}, "F 5 * P"), O(5, 1, {4}, "F 4 ? I")}, [] { Allies[1] = Bit(1); }, {0.5L, 0.5L, 0.5L}, [] {
             EXPECT_EQ(Exclusif(4), 132);
             EXPECT_EQ(int(Mondes[2].Industries), 3);
         }},
        {"population conditionnelle, l'allie vise par une attaque de population",
         {O(6, 2, {5}, "F 5 * P"), O(6, 1, {4}, "F 4 ? P")}, [] { Allies[1] = Bit(1); },
         {0.5L, 0.5L, 0.5L, 0.5L, 0.5L, 0.5L, 0.5L, 0.5L}, [] {
             // Two attacks of 5 hits: each takes what VP are left, then kills people, 8 in all
             // over the 8 draws, leaving 12.
             EXPECT_EQ(Exclusif(4), 3);
             EXPECT_EQ(int(Mondes[2].Pop), 12);
         }},
    };
    for (const CasFeu& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 2, 5);
        PreparerFeu();
        if (c.avant) c.avant();
        for (const TOrdre& o : c.ordres) AjouterOrdre(o);
        for (long double r : c.reels) u.tirages.reels.push_back(r);
        // Keeps the combat tables alive for the case, so TablesCombat() can be read between the
        // phases called by hand; without one it throws RunTimeError, as the last test shows.
        TablesCombatActives actives;
        DeclarerCombats();
        // Every order must be accepted, so the effects checked come from a valid declaration and
        // not from a refused one.
        for (const TOrdre& o : ListeOrdres[14]) EXPECT_EQ(int(o.Erreur), 0);
        ResolutionCombats();
        c.verifier();
        EXPECT_TRUE(u.tirages.reels.empty());
    }
}

// ---- Moves under fire.
//
// Players 1 Empereur (DEP 2), 2 Robotron, 3 Empereur, all CA 50 and CD 100: a
// moving fleet defends at 0.5 and the fire at passers doubles shots and hits, so
// n VP, or a waiting fleet of n VC, destroy n ships. Worlds in a row 1 (player 1) -
// 2 (player 2) - 3 - 4. Fleet 1 of player 1 at world 1 (10 VC), fleet 2 of player 2
// at world 2 (no ships), fleet 3 of player 3 at world 3 (4 VC).
void PreparerDeplacements() {
    // DEP 2 lets fleet 1 make two hops, so a three-hop path stops early with code 38.
    Joueur(1, Empereur, 50, 100);
    Joueur(2, Robotron, 50, 100);
    Joueur(3, Empereur, 50, 100);
    Joueurs[1].NiveauxTech[DEP] = 2;
    Mondes[1].Proprio = 1;
    Mondes[2].Proprio = 2;
    Univers::Lier(1, 2);
    Univers::Lier(2, 3);
    Univers::Lier(3, 4);
    Univers::Flotte(1, 1, 1, 10);
    Univers::Flotte(2, 2, 2, 0);
    Univers::Flotte(3, 3, 3, 4);
}

// Chemin reads slot k of fleet f's path of worlds left; Ou reads where fleet f is now.
int Chemin(int f, int k) { return FlottesTour[f].Chemin[k]; }
int Ou(int f) { return Flottes[f].Localisation; }

struct CasDeplacement {
    const char* nom;
    std::vector<TOrdre> ordres;
    std::function<void()> avant;
    // Integer draws are only used when a fleet enters a black hole.
    std::vector<int> entiers;   // draws of the black holes
    std::vector<int> erreurs;   // codes of the orders after the moves
    std::function<void()> verifier;
};

TEST(CombatsDeplacements, LesFlottesAvancentSousLeFeu) {
    auto O = OrdreCombat;
    // A move from world 1 through world 2 to world 3, so world 2 is the one crossed.
    const TOrdre m123 = O(11, 1, {1, 2, 3}, "F 1 M 2 M 3");
    const CasDeplacement cas[] = {
        {"chemin plus long que DEP", {O(11, 1, {1, 2, 3, 4}, "F 1 M 2 M 3 M 4")}, nullptr, {}, {38}, [] {
             // The fleet stops at world 3 after two hops. Its path records worlds 1 and 2, and
             // player 1 is now present at both worlds reached.
             EXPECT_EQ(Ou(1), 3);
             EXPECT_EQ(Chemin(1, 1), 1);
             EXPECT_EQ(Chemin(1, 2), 2);
             EXPECT_EQ(Chemin(1, 3), 0);
             EXPECT_TRUE(EstPresent(2, 1));
             EXPECT_TRUE(EstPresent(3, 1));
             EXPECT_EQ(int(Flottes[1].VC), 10);
         }},
        {"second monde non lie", {O(11, 1, {1, 2, 4}, "F 1 M 2 M 4")}, nullptr, {}, {6}, [] {
             // World 2 is not linked to 4, so the fleet stops at 2 with code 6 and records only
             // world 1.
             EXPECT_EQ(Ou(1), 2);
             EXPECT_EQ(Chemin(1, 1), 1);
             EXPECT_EQ(Chemin(1, 2), 0);
         }},
        {"le monde traverse tire de ses VP et VI", {m123}, [] { Mondes[2].VP = 3; Mondes[2].VI = 2; }, {}, {0}, [] {
             // World 2's 3 VP and 2 VI fire at the passer with shots and hits doubled: 5 ships
             // lost, scoring 10 for player 2. Both actions are marked 4.
             EXPECT_EQ(Ou(1), 3);
             EXPECT_EQ(int(Flottes[1].VC), 5);
             EXPECT_EQ(int(MondesTour[2].ActionVP), 4);
             EXPECT_EQ(int(MondesTour[2].ActionVI), 4);
             EXPECT_EQ(Points(2, 14), 10);
         }},
        {"le dernier monde ne tire pas", {O(11, 1, {1, 2}, "F 1 M 2")}, [] { Mondes[2].VP = 3; }, {}, {0}, [] {
             // World 2 is the end of the move, not crossed, so its VP stay silent.
             EXPECT_EQ(int(Flottes[1].VC), 10);
             EXPECT_EQ(int(MondesTour[2].ActionVP), 0);
         }},
        {"detruite en passant", {m123}, [] { Mondes[2].VP = 20; }, {}, {10}, [] {
             // 20 VP destroy all 10 VC: the fleet halts at world 2 with code 10, keeps its owner
             // and records no step beyond world 1.
             EXPECT_EQ(Ou(1), 2);
             EXPECT_EQ(int(Flottes[1].VC), 0);
             EXPECT_EQ(int(Flottes[1].Proprio), 1);
             EXPECT_EQ(Chemin(1, 2), 0);
             EXPECT_EQ(Points(2, 14), 20);
         }},
        {"VP deja engages ne tirent pas", {O(2, 2, {2}, "VP M 2 * N"), m123},
         [] { Mondes[2].VP = 3; Mondes[2].VI = 2; }, {}, {0, 0}, [] {
             // The VP are already committed to the population, so only the 2 VI fire at the passer
             // and 8 VC are left.
             EXPECT_EQ(int(Flottes[1].VC), 8);
             EXPECT_EQ(int(MondesTour[2].ActionVP), 2);
         }},
        {"monde allie", {m123}, [] { Mondes[2].VP = 3; Allies[2] = Bit(0); }, {}, {0},
         [] { EXPECT_EQ(int(Flottes[1].VC), 10); }},
        {"marque Z du proprietaire du monde", {m123}, [] { Mondes[2].VP = 3; MarquesZ[2] = Bit(1); }, {}, {0},
         [] { EXPECT_EQ(int(Flottes[1].VC), 10); }},
        {"chaque flotte en attente suit sa propre marque Z", {m123},
         [] { Flottes[2].VC = 4; Flottes[3].Localisation = 2; MarquesZ[2] = Bit(1); }, {}, {0}, [] {
             // World 2's mark Z holds player 2's bit, so fleet 2 of player 2 holds its fire. Fleet
             // 3 of player 3 fires and is marked with status 8, costing fleet 1 4 ships.
             EXPECT_EQ(int(Flottes[1].VC), 6);
             EXPECT_EQ(int(FlottesTour[3].Statut), 8);
             EXPECT_EQ(int(FlottesTour[2].Statut), 0);
             EXPECT_EQ(int(Flottes[3].VC), 4);
         }},
        {"flotte en attente en paix", {m123}, [] { Flottes[2].VC = 4; Flottes[2].SetEnPaix(true); }, {}, {0},
         [] { EXPECT_EQ(int(Flottes[1].VC), 10); }},
        {"flotte en attente avec un ordre exclusif", {m123}, [] { Flottes[2].VC = 4; FlottesTour[2].OrdreExclusif = 8; },
         {}, {0}, [] { EXPECT_EQ(int(Flottes[1].VC), 10); }},
        {"flotte en attente alliee", {m123}, [] { Flottes[2].VC = 4; Allies[2] = Bit(0); }, {}, {0},
         [] { EXPECT_EQ(int(Flottes[1].VC), 10); }},
        {"flotte en attente sans proprietaire", {m123}, [] { Flottes[2].VC = 4; Flottes[2].Proprio = 0; }, {}, {0}, [] {
             // A waiting fleet without an owner fires: its 4 VC cost fleet 1 4 ships.
             EXPECT_EQ(int(Flottes[1].VC), 6);
             EXPECT_EQ(int(FlottesTour[2].Statut), 8);
         }},
        {"une flotte deja deplacee ne tire pas", {O(11, 3, {3, 2}, "F 3 M 2"), m123}, nullptr, {}, {0, 0}, [] {
             // Orders move in list order: fleet 3 has already moved to world 2 when fleet 1
             // passes, and a fleet that moved does not fire.
             EXPECT_EQ(Ou(3), 2);
             EXPECT_EQ(Ou(1), 3);
             EXPECT_EQ(int(Flottes[1].VC), 10);
         }},
        {"embuscade pour chaque passant", {m123, O(11, 1, {4, 2, 3}, "F 4 M 2 M 3")},
         [] { Mondes[2].VP = 3; NbFlottes = 4; Univers::Flotte(4, 1, 1, 5); }, {}, {0, 0}, [] {
             // The world's 3 VP fire at each passer in turn: fleet 1 loses 3, fleet 4 goes from 5
             // to 2, and player 2 scores 12.
             EXPECT_EQ(int(Flottes[1].VC), 7);
             EXPECT_EQ(int(Flottes[4].VC), 2);
             EXPECT_EQ(Points(2, 14), 12);
         }},
        {"pertes du feu rendues avant le depart", {O(4, 1, {1, 1}, "VP M 1 * F 1"), m123}, [] { Mondes[1].VP = 40; },
         {}, {0, 10}, [] {
             // World 1's 40 VP on its own fleet destroy every VC before the move, so the fleet
             // stays at world 1 with code 10. Its noted losses are cleared once taken.
             EXPECT_EQ(Ou(1), 1);
             EXPECT_EQ(int(Flottes[1].VC), 0);
             EXPECT_EQ(int(Flottes[1].Proprio), 1);
             EXPECT_EQ(int(FlottesTour[1].Pertes), 0);
         }},
        // Random(4) gives world 3 (a black hole) then world 1; p = 25: 2.5 ships
        // lost, to the even number, warships first. The path after the hole is
        // dropped, so no code 38.
        {"trou noir", {O(11, 1, {1, 2, 3, 4}, "F 1 M 2 M 3 M 4")},
         [] { Mondes[3].SetTrouNoir(true); Flottes[1].VC = 1; Flottes[1].VT = 9; }, {2, 0, 24}, {0}, [] {
             EXPECT_EQ(Ou(1), 1);
             EXPECT_EQ(Chemin(1, 1), 1);
             EXPECT_EQ(Chemin(1, 2), 2);
             EXPECT_EQ(Chemin(1, 3), 3);
             EXPECT_EQ(int(Flottes[1].VC), 0);
             EXPECT_EQ(int(Flottes[1].VT), 8);
             EXPECT_TRUE(EstPresent(3, 1));
             EXPECT_TRUE(EstPresent(1, 1));
             const TOrdre& o = ListeOrdres[14][0];
             EXPECT_EQ(int(o.Args[1]), 2);
             EXPECT_EQ(int(o.Args[2]), 0);
             EXPECT_EQ(int(o.Args[3]), 0);
         }},
        {"univers de trous noirs", {O(11, 1, {1, 2}, "F 1 M 2")},
         [] { for (int w = 1; w <= 4; ++w) Mondes[w].SetTrouNoir(true); }, {}, {0}, [] {
             // No world is free, so nothing is drawn, no ships are lost and the fleet ends at
             // world 2.
             EXPECT_EQ(Ou(1), 2);
             EXPECT_EQ(int(Flottes[1].VC), 10);
         }},
    };
    for (const CasDeplacement& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 4, 3);
        PreparerDeplacements();
        if (c.avant) c.avant();
        for (const TOrdre& o : c.ordres) AjouterOrdre(o);
        for (int e : c.entiers) u.tirages.entiers.push_back(e);
        TablesCombatActives actives;
        DeclarerCombats();
        ResolutionCombats();
        // The moves run after resolution, on the losses and exclusive orders that the two earlier
        // calls left.
        DeplacementsApresCombat();
        ASSERT_EQ(ListeOrdres[14].size(), c.erreurs.size());
        for (size_t i = 0; i < c.erreurs.size(); ++i) EXPECT_EQ(int(ListeOrdres[14][i].Erreur), c.erreurs[i]) << i;
        c.verifier();
        EXPECT_TRUE(u.tirages.entiers.empty());
        EXPECT_TRUE(u.tirages.reels.empty());
    }
}

// ---- Ground fights, robot drops and bomb drops.
//
// Players 1 Empereur, 2 and 3 Robotron (population killed scores 2 each), 4
// Missionnaire. World 1 of player 1 (its owner at the start of the turn too).
// Fleet 1 of player 2 (18 VC) and fleet 2 of player 3 (8 VC) at world 1; the drops
// are declared by hand.
void PreparerSol() {
    Joueur(1, Empereur, 50, 100);
    Joueur(2, Robotron, 50, 100);
    Joueur(3, Robotron, 50, 100);
    Joueur(4, Missionnaire, 50, 100);
    Mondes[1].Proprio = 1;
    // A capture resets Duree to 0, so a world that stays its owner's keeps 5.
    Mondes[1].Duree = 5;
    MondesTour[1].AncienProprio = 1;
    Univers::Flotte(1, 2, 1, 18);
    Univers::Flotte(2, 3, 1, 8);
}

// Declares a drop by writing the turn fields directly, so the ground fight is tested without a
// declaration or its VC check.
void Larguer(int f, int robots) {
    FlottesTour[f].OrdreExclusif = 5;
    FlottesTour[f].RobotsLargues = robots;
}

// The real draws choose among the players whose robots won.
struct CasSol {
    const char* nom;
    std::function<void()> avant;
    std::vector<long double> reels; // the draw of the new owner
    std::function<void()> verifier;
};

TEST(CombatsAuSol, RobotsContrePopulation) {
    const CasSol cas[] = {
        // Player 2 is drawn (0.5 < 9/13): he keeps 3 robots, player 3 keeps 2, and
        // the world is left with 2 x 3 + 8 - 13 = 1.
        {"exemple: les robots gagnent", [] { Mondes[1].Pop = 30; Larguer(1, 9); Larguer(2, 4); }, {0.5L}, [] {
             // The 30 people score 60 in all, split by robots dropped: 60 x 9 / 13 = 41.5 gives
             // player 2 42, and player 3 gets 18.
             const TMonde& m = Mondes[1];
             EXPECT_EQ(int(m.Proprio), 2);
             EXPECT_EQ(int(m.Rob), 1);
             EXPECT_EQ(int(m.Pop), 0);
             EXPECT_EQ(int(m.Duree), 0);
             EXPECT_EQ(int(MondesTour[1].Statut), 1);
             EXPECT_EQ(int(MondesTour[1].PopMortes), 30);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 12);
             EXPECT_EQ(Points(2, 13), 42);
             EXPECT_EQ(Points(3, 13), 18);
             EXPECT_EQ(int(Joueurs[2].PopTuees), 6);
             EXPECT_EQ(int(Joueurs[3].PopTuees), 4);
             EXPECT_EQ(Pertes(1), 4); // nearest(4.5)
             EXPECT_EQ(Pertes(2), 2);
         }},
        {"exemple, le second joueur tire", [] { Mondes[1].Pop = 30; Larguer(1, 9); Larguer(2, 4); }, {0.7L}, [] {
             // Player 3 keeps 2 and player 2 keeps 3: 5 - 2 < 2 is false, one robot stays.
             EXPECT_EQ(int(Mondes[1].Proprio), 3);
             // 0.7 is above player 2's share of 9 / 13, so player 3 is drawn and takes the world.
             EXPECT_EQ(int(Mondes[1].Rob), 1);
         }},
        {"les convertis meurent avec la population",
         [] { Mondes[1].Pop = 8; Mondes[1].Conv = 4; Mondes[1].ProprioConv = 4; Larguer(1, 5); }, {0.1L}, [] {
             // The 4 converts die with the population, and the Missionnaire scores 8 for them as
             // martyrs.
             EXPECT_EQ(int(Mondes[1].Conv), 0);
             EXPECT_EQ(int(Mondes[1].ProprioConv), 0);
             EXPECT_EQ(int(MondesTour[1].ConvMorts), 4);
             EXPECT_EQ(Points(4, 12), 8);
         }},
        {"population sans robots", [] { Mondes[1].Pop = 30; }, {}, [] {
             // No robots were dropped, so nothing fights and no draw is used.
             EXPECT_EQ(int(Mondes[1].Proprio), 1);
             EXPECT_EQ(int(Mondes[1].Pop), 30);
             EXPECT_EQ(int(Mondes[1].Duree), 5);
             EXPECT_EQ(int(MondesTour[1].PopMortes), 0);
         }},
        {"ni population ni robots", [] { Mondes[1].ProprioConv = 4; }, {}, [] {
             // An empty world loses its owner and its converts' owner.
             EXPECT_EQ(int(Mondes[1].Proprio), 0);
             EXPECT_EQ(int(Mondes[1].ProprioConv), 0);
         }},
        {"robots seuls d'un joueur", [] { Mondes[1].Proprio = 2; MondesTour[1].AncienProprio = 2; Mondes[1].Rob = 5; },
         {0.3L}, [] {
             // Player 2's own robots stay on its world with nothing to fight; one draw is still
             // used, and no robot dies.
             EXPECT_EQ(int(Mondes[1].Proprio), 2);
             EXPECT_EQ(int(Mondes[1].Rob), 5);
             EXPECT_EQ(int(Mondes[1].Duree), 5);
             EXPECT_EQ(int(MondesTour[1].Statut), 0);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 0);
         }},
        // L = 10 > S = 3: 12 die, and 10 x 12 div 40 = 3 of them converts.
        {"la population gagne",
         [] { Mondes[1].Pop = 40; Mondes[1].Conv = 10; Mondes[1].ProprioConv = 4; Mondes[1].Rob = 1; Larguer(1, 2); },
         {}, [] {
             const TMonde& m = Mondes[1];
             EXPECT_EQ(int(m.Proprio), 1);
             EXPECT_EQ(int(m.Pop), 28);
             EXPECT_EQ(int(m.Conv), 7);
             EXPECT_EQ(int(m.Rob), 0);
             EXPECT_EQ(int(MondesTour[1].ConvMorts), 3);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 3);
             EXPECT_EQ(Points(4, 12), 6);
             EXPECT_EQ(Points(2, 13), 16); // nearest(2 x 12 / 3)
             EXPECT_EQ(int(Joueurs[2].PopTuees), 8);
         }},
        {"sous les robots de la cible du Jihad",
         [] {
             Mondes[1].Pop = 40; Mondes[1].Conv = 10; Mondes[1].ProprioConv = 4; Larguer(1, 3);
             Joueurs[4].CibleJihad = 2;
         },
         {}, [] {
             // The robots belong to player 2, the Missionnaire's Jihad target, so the converts who
             // die score no martyrs.
             EXPECT_EQ(int(MondesTour[1].ConvMorts), 3);
             EXPECT_EQ(Points(4, 12), 0);
         }},
        {"egalite", [] { Mondes[1].Pop = 12; Mondes[1].Conv = 2; Mondes[1].ProprioConv = 4; Larguer(1, 3); }, {}, [] {
             // A tie kills everyone on both sides and leaves the world ownerless.
             const TMonde& m = Mondes[1];
             EXPECT_EQ(int(m.Proprio), 0);
             EXPECT_EQ(int(m.ProprioConv), 0);
             EXPECT_EQ(int(m.Pop), 0);
             EXPECT_EQ(int(m.Rob), 0);
             EXPECT_EQ(int(MondesTour[1].PopMortes), 12);
             EXPECT_EQ(int(MondesTour[1].ConvMorts), 2);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 3);
         }},
        {"monde sans proprietaire: ses robots restent a l'ecart",
         [] { Mondes[1].Proprio = 0; Mondes[1].Pop = 40; Mondes[1].Rob = 5; Larguer(1, 3); }, {}, [] {
             // Only the 3 dropped robots fight and die; the ownerless world's own 5 robots are
             // left out.
             EXPECT_EQ(int(Mondes[1].Pop), 28);
             EXPECT_EQ(int(Mondes[1].Rob), 5);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 3);
         }},
        // Counts below zero (a damaged turn) count as none: nothing is divided by
        // an empty population, nobody is born of it.
        {"robots en dessous de zero sur un monde vide", [] { Mondes[1].Rob = -1; }, {}, [] {
             EXPECT_EQ(int(Mondes[1].Proprio), 0);
             EXPECT_EQ(int(Mondes[1].Rob), 0);
             EXPECT_EQ(int(Mondes[1].Pop), 0);
             EXPECT_EQ(int(MondesTour[1].PopMortes), 0);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 0);
         }},
        {"population en dessous de zero sous des robots", [] { Mondes[1].Pop = -8; Mondes[1].Conv = 3; Larguer(1, 2); },
         {0.2L}, [] {
             // Population below zero counts as none, so the 2 dropped robots win alone with no
             // deaths to divide, and the converts are cleared.
             EXPECT_EQ(int(Mondes[1].Proprio), 2);
             EXPECT_EQ(int(Mondes[1].Rob), 2);
             EXPECT_EQ(int(Mondes[1].Pop), 0);
             EXPECT_EQ(int(Mondes[1].Conv), 0);
         }},
        {"trou noir", [] { Mondes[1].SetTrouNoir(true); Larguer(1, 3); }, {}, [] {
             // On a black hole no ground fight happens; the owner stays and no robot lands.
             EXPECT_EQ(int(Mondes[1].Proprio), 1);
             EXPECT_EQ(int(Mondes[1].Rob), 0);
         }},
        {"bombe larguee", [] {
             Mondes[1].Pop = 30;
             FlottesTour[2].OrdreExclusif = 6;
             Flottes[2].SetBombe(true);
         }, {}, [] {
             // The bomb is noted for world 1 and player 3 in the tables, and the fleet loses its
             // bomb.
             EXPECT_EQ(TablesCombat().Bombes[1][3], 1);
             EXPECT_FALSE(Flottes[2].Bombe());
             EXPECT_EQ(int(Mondes[1].Pop), 30); // destroyed at the wrap-up
         }},
        {"bombe non larguee", [] { Mondes[1].Pop = 30; Flottes[2].SetBombe(true); }, {}, [] {
             // Without OrdreExclusif 6 the bomb stays aboard and nothing is noted.
             EXPECT_EQ(TablesCombat().Bombes[1][3], 0);
             EXPECT_TRUE(Flottes[2].Bombe());
         }},
    };
    for (const CasSol& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(4, 1, 2);
        PreparerSol();
        if (c.avant) c.avant();
        for (long double r : c.reels) u.tirages.reels.push_back(r);
        TablesCombatActives actives;
        CombatsRobotsConvertisPop();
        c.verifier();
        EXPECT_TRUE(u.tirages.reels.empty());
    }
}

TEST(CombatsAuSol, LeLargageCouteDesVC) {
    // Each row: robots declared and ships already lost, then the robots that land and the losses
    // after the drop.
    struct Cas {
        int robots, pertes; // declared drop, ships lost in the fire
        int largues, pertesApres;
    };
    const Cas cas[] = {
        {1, 0, 1, 0}, // nearest(0.5) = 0
        {3, 0, 3, 2}, // nearest(1.5) = 2
        {5, 0, 5, 2}, // nearest(2.5) = 2
        {6, 0, 6, 3},
        {5, 3, 0, 3}, // two robots fewer for each ship lost
        {9, 2, 5, 4},
    };
    for (const Cas& c : cas) {
        // Folds robots and losses into one number so a failing row can be found.
        SCOPED_TRACE(c.robots * 100 + c.pertes);
        Univers u(4, 1, 2);
        PreparerSol();
        Mondes[1].Pop = 100;
        Larguer(1, c.robots);
        FlottesTour[1].Pertes = c.pertes;
        TablesCombatActives actives;
        CombatsRobotsConvertisPop();
        EXPECT_EQ(int(FlottesTour[1].RobotsLargues), c.largues);
        EXPECT_EQ(Pertes(1), c.pertesApres);
        EXPECT_EQ(int(MondesTour[1].RobMorts), c.largues);
    }
}

// A drop of q robots passes the check with q div 2 VC but costs nearest(q / 2) VC:
// the ship more is taken as every loss is, from the transports, and a fleet that
// loses more than it has empties and loses its owner.
TEST(CombatsAuSol, LargagePayeAuDelaDesVC) {
    struct Cas {
        int vc, vt, robots;
        int vcApres, vtApres, proprioApres;
    };
    const Cas cas[] = {
        {3, 2, 7, 0, 1, 2},  // nearest(3.5) = 4: one VT too
        {4, 0, 7, 0, 0, 2},  // every ship, the owner stays
        {3, 0, 7, 0, 0, 0},  // one ship more than the fleet has
        {5, 0, 11, 0, 0, 0}, // nearest(5.5) = 6
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vc * 100 + c.robots);
        Univers u(4, 1, 2);
        PreparerSol();
        Mondes[1].Pop = 100; // a quarter of it outnumbers the robots
        Flottes[1].VC = c.vc;
        Flottes[1].VT = c.vt;
        // The full phase runs here, so the declaration's VC check and the drop's cost both apply
        // to the same order.
        AjouterOrdre(OrdreCombat(10, 2, {1, c.robots}, "F 1 T " + std::to_string(c.robots) + " R"));
        PhaseCombats();
        EXPECT_EQ(int(ListeOrdres[14][0].Erreur), 0);
        EXPECT_EQ(int(MondesTour[1].RobMorts), c.robots);
        EXPECT_EQ(int(Flottes[1].VC), c.vcApres);
        EXPECT_EQ(int(Flottes[1].VT), c.vtApres);
        EXPECT_EQ(int(Flottes[1].Proprio), c.proprioApres);
    }
}

// ---- Wrap-up and bombs.
//
// The players of the ground fights; world 1 of player 1 (Pop 21, VP 4, VI 2),
// linked to world 2; fleet 1 of player 2 (18 VC), fleet 2 of player 3 (8 VC).
void PreparerMiseAuPoint() {
    // Player 1's world gets defences, stocks and a position, so a bomb can be seen to clear some
    // fields and keep others.
    PreparerSol();
    TMonde& m = Mondes[1];
    m.Pop = 21; m.VP = 4; m.VI = 2; m.Industries = 7; m.MaxPop = 100; m.MP = 9; m.PlusMP = 2; m.PC = 3;
    m.X = 4; m.Y = 5; m.NomIndex = 12; m.Etat = 0x0B; // pillaged
    Univers::Lier(1, 2);
}

TEST(CombatsMiseAuPoint, PertesRenduesEtMondesBombardes) {
    const CasSol cas[] = {
        {"VI et VP perdus, bornes a 0", [] { TablesCombat().PertesVI[1] = 5; TablesCombat().PertesVP[1] = 1; }, {}, [] {
             // 2 VI lose 5 and stop at 0; 4 VP lose 1 and keep 3.
             EXPECT_EQ(int(Mondes[1].VI), 0);
             EXPECT_EQ(int(Mondes[1].VP), 3);
             EXPECT_EQ(int(Mondes[1].Proprio), 1);
         }},
        {"un monde sans population ni robots perd son proprietaire",
         [] { Mondes[1].Pop = 0; Mondes[1].ProprioConv = 4; }, {}, [] {
             // Without population or robots the world loses both owners; its industries are kept.
             EXPECT_EQ(int(Mondes[1].Proprio), 0);
             EXPECT_EQ(int(Mondes[1].ProprioConv), 0);
             EXPECT_EQ(int(Mondes[1].Industries), 7);
         }},
        {"des robots gardent le monde", [] { Mondes[1].Pop = 0; Mondes[1].Rob = 1; }, {},
         [] { EXPECT_EQ(int(Mondes[1].Proprio), 1); }},
        // CAR 1: 10 VC left carry 10 of the 12 MP; two MP drawn away.
        {"pertes des flottes et cargaison en trop",
         [] { FlottesTour[1].Pertes = 8; Flottes[1].MP = 12; FlottesTour[2].Pertes = 9; }, {0.5L, 0.5L}, [] {
             // Fleet 1 loses its 8 noted ships, 18 to 10; the cargo over capacity is cut with one
             // draw per MP thrown. Fleet 2's 9 losses exceed its 8 VC, so it is emptied and loses
             // its owner.
             EXPECT_EQ(int(Flottes[1].VC), 10);
             EXPECT_EQ(int(Flottes[1].MP), 10);
             EXPECT_EQ(Pertes(1), 8);
             EXPECT_EQ(int(Flottes[2].VC), 0);
             EXPECT_EQ(int(Flottes[2].Proprio), 0);
         }},
        // (21 + 4 + 2) / 2 = 13.5 and 21 / 2 = 10.5: 14 - 10 = 4 ships each.
        {"deux bombes", [] { TablesCombat().Bombes[1][2] = 1; TablesCombat().Bombes[1][3] = 1; }, {}, [] {
             // Each bomber scores 200 in category 15. The world is cleared to Etat 128, with every
             // stock, owner and defence at 0, but its links, position and name index are kept.
             const TMonde& m = Mondes[1];
             for (int p : {2, 3}) {
                 SCOPED_TRACE(p);
                 EXPECT_EQ(Points(p, 13), 20);
                 EXPECT_EQ(Points(p, 14), 8);
                 EXPECT_EQ(Points(p, 15), 200);
                 EXPECT_EQ(int(Joueurs[p].PopTuees), 10);
             }
             EXPECT_EQ(int(m.Etat), 128);
             EXPECT_EQ(int(m.Proprio) + m.ProprioConv + m.Pop + m.Conv + m.Rob + m.Industries + m.MaxPop + m.MP +
                           m.PlusMP + m.PC + m.VI + m.VP + m.Duree,
                       0);
             EXPECT_EQ(int(MondesTour[1].PopMortes), 21);
             EXPECT_EQ(int(m.Connexions[1]), 2);
             EXPECT_EQ(int(m.X) * 10 + m.Y, 45);
             EXPECT_EQ(int(m.NomIndex), 12);
         }},
        // (21 + 4) / 2 = 12.5 goes to 12: 12 - 10 = 2 ships each.
        {"deux bombes sans VI", [] {
             Mondes[1].VI = 0;
             TablesCombat().Bombes[1][2] = 1;
             TablesCombat().Bombes[1][3] = 1;
         }, {}, [] {
             for (int p : {2, 3}) EXPECT_EQ(Points(p, 14), 4) << p;
             EXPECT_EQ(Points(2, 13), 20);
         }},
        {"bombe et convertis", [] {
             Mondes[1].Conv = 6; Mondes[1].ProprioConv = 4; Mondes[1].Rob = 2;
             TablesCombat().Bombes[1][2] = 2;
         }, {}, [] {
             // One player bombs alone: 21 people score 42, the 6 converts give the Missionnaire 12
             // martyrs, and the 4 VP and 2 VI score 12.
             EXPECT_EQ(Points(4, 12), 12);
             EXPECT_EQ(Points(2, 13), 42);
             EXPECT_EQ(Points(2, 14), 12);
             EXPECT_EQ(int(MondesTour[1].ConvMorts), 6);
             EXPECT_EQ(int(MondesTour[1].RobMorts), 2);
         }},
        {"bombe sur un monde vide", [] { Mondes[1].Pop = 0; TablesCombat().Bombes[1][2] = 1; }, {}, [] {
             // With no population, the bomb still scores 200, and the defences it destroys score
             // 12.
             EXPECT_EQ(Points(2, 15), 200);
             EXPECT_EQ(Points(2, 14), 12); // the VP and VI destroyed
             EXPECT_EQ(int(Mondes[1].Etat), 128);
         }},
    };
    for (const CasSol& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(4, 2, 2);
        PreparerMiseAuPoint();
        for (long double r : c.reels) u.tirages.reels.push_back(r);
        TablesCombatActives actives;
        if (c.avant) c.avant();
        MiseAuPointCombats();
        c.verifier();
        EXPECT_TRUE(u.tirages.reels.empty());
    }
}

TEST(CombatsPhase, SansOrdreRienNeChangeEtLesTablesSontRendues) {
    Univers u(1, 2, 1);
    Joueur(1, Empereur, 50, 100);
    Mondes[1].Proprio = 1;
    Mondes[1].Pop = 10;
    Mondes[1].VP = 3;
    Univers::Flotte(1, 1, 1, 4);
    // Outside a TablesCombatActives there are no combat tables; the phase leaves none behind after
    // it runs.
    EXPECT_THROW(TablesCombat(), RunTimeError);
    PhaseCombats();
    EXPECT_THROW(TablesCombat(), RunTimeError);
    EXPECT_EQ(int(Mondes[1].Proprio), 1);
    EXPECT_EQ(int(Mondes[1].Pop), 10);
    EXPECT_EQ(int(Mondes[1].VP), 3);
    EXPECT_EQ(int(Flottes[1].VC), 4);
    // With no order declared, world 1's VP are never engaged and no stock changes.
    EXPECT_EQ(int(MondesTour[1].ActionVP), 0);
}

} // namespace
} // namespace qorvel
