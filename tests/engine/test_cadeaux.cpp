/*
 * Checks gifts of fleets and worlds, which are orders in list 20 handled in two walks around
 * PhaseCombats. NoterCadeaux runs before the combats: it only marks given fleets in OrdreExclusif
 * and leaves the cursor and error codes alone. Cadeaux runs after the combats: it moves ownership,
 * writes an error code on each order and advances CurseurListe[20] to the end. The codes seen here
 * are 0 for a gift made, 1 for an unknown recipient or oneself, 4 for a world not owned or given
 * already, 5 for a fleet lost or given twice, and 20 for a fleet mark replaced by another order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Ordre;
using essai::Univers;

// Players 1, 2 and 3 (a Pirate); 1 knows 2, 2 knows 1, 3 knows 2. World 1 of
// player 1 (5 converts of player 3) with treasure 1 lying on it, world 2 of player
// 1, world 3 of player 3, each with 10 population. Fleets 1 to 4 of player 1 at world 1, without ships (so
// that the combats fire nothing); treasure 2 aboard fleet 1.
void Preparer() {
    // Player 3 knows 2 but not 1, so a gift from 1 to 3 is refused with code 1.
    Joueurs[3].Classe = Pirate;
    Univers::Connait(1, 2);
    Univers::Connait(2, 1);
    Univers::Connait(3, 2);
    for (int w = 1; w <= 2; ++w) {
        Mondes[w].Proprio = 1;
        Mondes[w].Pop = 10;
        // A given world must come back with Duree reset to 0, so it starts at 3.
        Mondes[w].Duree = 3;
    }
    Mondes[1].Conv = 5;
    Mondes[1].ProprioConv = 3;
    Mondes[3].Proprio = 3;
    Mondes[3].Pop = 10; // a world left empty would lose its owner in the combats
    // The fleets carry no ships, so PhaseCombats changes an owner only where a case's entre step
    // does it by hand.
    for (int f = 1; f <= 4; ++f) {
        Univers::Flotte(f, 1, 1, 0);
        FlottesTour[f].AncienProprio = 1;
    }
    Tresors[1].Localisation = 1;
    Tresors[1].Proprio = 1;
    // Treasure 2 lies at world 1 but sits aboard fleet 1, so giving the world must leave it with
    // player 1.
    Tresors[2].Localisation = 1;
    Tresors[2].SurFlotte = 1;
    Tresors[2].Proprio = 1;
}

// Both orders use list 20: subtype 1 gives fleet n and subtype 2 gives world m, in each case to
// player j.
TOrdre DonFlotte(int auteur, int n, int j) { return Ordre(20, 1, auteur, {n, j}); }
TOrdre DonMonde(int auteur, int m, int j) { return Ordre(20, 2, auteur, {m, j}); }

// One case: the orders, whether fleet 1 also gets a combat order, what happens between the walks,
// the expected error code of each list 20 order in turn, and the checks afterwards.
struct CasCadeau {
    const char* nom;
    std::vector<TOrdre> ordres;
    bool combatFlotte1;             // fleet 1 takes a combat order (F 1 X P)
    std::function<void()> entre;    // what else the turn does between the walks
    std::vector<int> erreurs;
    std::function<void()> effet;
};

// A fleet handed over is owned by j, at peace, has status bit 4 set and keeps a as its owner at
// the start of the turn, and j becomes present at world 1.
void FlotteDonnee(int f, int a, int j) {
    EXPECT_EQ(int(Flottes[f].Proprio), j);
    EXPECT_TRUE(Flottes[f].EnPaix());
    EXPECT_TRUE(int(FlottesTour[f].Statut) & 4);
    EXPECT_EQ(int(FlottesTour[f].AncienProprio), a);
    EXPECT_TRUE(EstPresent(1, j));
}

// A fleet kept stays with a, is not at peace and has no bit 4.
void FlotteGardee(int f, int a) {
    EXPECT_EQ(int(Flottes[f].Proprio), a);
    EXPECT_FALSE(Flottes[f].EnPaix());
    EXPECT_FALSE(int(FlottesTour[f].Statut) & 4);
}

// A combat order on fleet 1 replaces the gift mark and gives code 20, unless a status of 8 set
// between the walks lets the gift go through. Status 0x20 does not count as such an event.
TEST(Cadeaux, LesDeuxParcoursAutourDesCombats) {
    const CasCadeau cas[] = {
        {"flotte donnee", {DonFlotte(1, 1, 2)}, false, nullptr, {0},
         [] {
             FlotteDonnee(1, 1, 2);
             EXPECT_EQ(int(Tresors[2].Proprio), 1); // the upkeep passes it on
         }},
        {"a un inconnu", {DonFlotte(1, 1, 3)}, false, nullptr, {1},
         [] {
             FlotteGardee(1, 1);
             EXPECT_EQ(int(FlottesTour[1].OrdreExclusif), 0);
         }},
        {"a soi-meme", {DonFlotte(1, 1, 1)}, false, nullptr, {1}, [] { FlotteGardee(1, 1); }},
        {"perdue aux combats", {DonFlotte(1, 1, 2)}, false, [] { Flottes[1].Proprio = 3; }, {5},
         [] { EXPECT_EQ(int(Flottes[1].Proprio), 3); }},
        {"un ordre de combat remplace la marque", {DonFlotte(1, 1, 2)}, true, nullptr, {20},
         [] { FlotteGardee(1, 1); }},
        {"ordre de combat, mais prise en embuscade", {DonFlotte(1, 1, 2)}, true,
         [] { FlottesTour[1].Statut = 8; }, {0}, [] { FlotteDonnee(1, 1, 2); }},
        // The exploration bit of the turn work is no event of the fleet's hands.
        {"ordre de combat apres une exploration", {DonFlotte(1, 1, 2)}, true,
         [] { FlottesTour[1].Statut = 0x20; }, {20}, [] { FlotteGardee(1, 1); }},
        {"saisie par un Pirate sans cadeau note", {DonFlotte(3, 4, 2)}, false,
         [] {
             Flottes[4].Proprio = 3;
             FlottesTour[4].Statut = 2;
         },
         {0},
         [] {
             EXPECT_EQ(int(Flottes[4].Proprio), 2);
             EXPECT_EQ(int(FlottesTour[4].AncienProprio), 1);
         }},
        {"deux fois la meme flotte", {DonFlotte(1, 1, 2), DonFlotte(1, 1, 2)}, false, nullptr, {0, 5},
         [] { FlotteDonnee(1, 1, 2); }},
        {"rendue aussitot", {DonFlotte(1, 1, 2), DonFlotte(2, 1, 1)}, false, nullptr, {0, 20},
         [] { FlotteDonnee(1, 1, 2); }},
        {"monde donne", {DonMonde(1, 1, 2)}, false, nullptr, {0},
         [] {
             const TMonde& m = Mondes[1];
             EXPECT_EQ(int(m.Proprio), 2);
             EXPECT_EQ(int(m.ProprioConv), 3);
             EXPECT_EQ(int(m.Duree), 0);
             EXPECT_EQ(int(MondesTour[1].Statut), 4);
             EXPECT_EQ(int(MondesTour[1].AncienProprio), 1);
             EXPECT_EQ(int(Tresors[1].Proprio), 2);
             EXPECT_EQ(int(Tresors[2].Proprio), 1); // aboard a fleet
             EXPECT_TRUE(EstPresent(1, 2));
         }},
        {"monde garde son ancien proprietaire du tour", {DonMonde(1, 2, 2)}, false,
         [] { MondesTour[2].AncienProprio = 3; }, {0},
         [] { EXPECT_EQ(int(MondesTour[2].AncienProprio), 3); }},
        {"monde d'un autre", {DonMonde(1, 3, 2)}, false, nullptr, {4},
         [] { EXPECT_EQ(int(Mondes[3].Proprio), 3); }},
        {"monde a un inconnu", {DonMonde(1, 1, 3)}, false, nullptr, {1},
         [] { EXPECT_EQ(int(Mondes[1].Proprio), 1); }},
        {"monde deja donne ce tour", {DonMonde(1, 1, 2), DonMonde(2, 1, 1)}, false, nullptr, {0, 4},
         [] { EXPECT_EQ(int(Mondes[1].Proprio), 2); }},
    };
    for (const CasCadeau& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(3, 3, 4);
        Preparer();
        for (const TOrdre& o : c.ordres) AjouterOrdre(o);
        // Added after the gifts, this order on fleet 1 is the combat order named in the field
        // comment.
        if (c.combatFlotte1) AjouterOrdre(Ordre(14, 6, 1, {1}));
        NoterCadeaux();
        // The first walk leaves CurseurListe[20] at 0, so the second walk reads list 20 from its
        // start.
        EXPECT_EQ(CurseurListe[20], 0u);
        PhaseCombats();
        if (c.entre) c.entre();
        Cadeaux();
        ASSERT_EQ(ListeOrdres[20].size(), c.erreurs.size());
        for (size_t i = 0; i < c.erreurs.size(); ++i) EXPECT_EQ(int(ListeOrdres[20][i].Erreur), c.erreurs[i]) << i;
        c.effet();
        // After Cadeaux the cursor stands at the end of list 20, whatever codes were given.
        EXPECT_EQ(CurseurListe[20], ListeOrdres[20].size());
    }
}

// With no exclusive order, or with status 16, NoterCadeaux writes 8 into OrdreExclusif. An earlier
// 7 stays with status 0 or 0x20.
TEST(Cadeaux, LaNoteMarqueLaFlotteSansExclusifOuAvecUnEvenement) {
    struct Cas {
        int exclusif, statut;
        int attendu;
    };
    // Each entry holds the OrdreExclusif and Statut set on fleet 1 before noting, then the
    // expected OrdreExclusif.
    const Cas cas[] = {{0, 0, 8}, {7, 0, 7}, {7, 16, 8}, {7, 0x20, 7}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.exclusif << " " << c.statut);
        Univers u(3, 3, 4);
        Preparer();
        FlottesTour[1].OrdreExclusif = c.exclusif;
        FlottesTour[1].Statut = c.statut;
        AjouterOrdre(DonFlotte(1, 1, 2));
        AjouterOrdre(DonFlotte(2, 2, 1)); // not his fleet: nothing, no code yet
        AjouterOrdre(DonMonde(1, 1, 3));  // worlds wait for the second walk
        NoterCadeaux();
        EXPECT_EQ(int(FlottesTour[1].OrdreExclusif), c.attendu);
        EXPECT_EQ(int(FlottesTour[2].OrdreExclusif), 0);
        // Noting writes no error code on any order, the refused and the world gifts included.
        for (const TOrdre& o : ListeOrdres[20]) EXPECT_EQ(int(o.Erreur), 0);
        EXPECT_EQ(int(Mondes[1].Proprio), 1);
    }
}

} // namespace
} // namespace qorvel
