#include <gtest/gtest.h>

#include <string>

#include "data/etat.h"
#include "data/store.h"
#include "test_bout_en_bout.h"

namespace qorvel {
namespace {

// Turn 1 of a three-player game where treasures, explorers, emigrants and gifts
// move. Every draw has a single outcome, whatever the generator gives.
//   1 Ali (Explorateur, knows 2), 2 Bru (Antiquaire, knows 1), 3 Cél (Empereur,
//   knows 1). Worlds in a row: 1 (Ali, population 100) - 2 (empty) - 3 (Bru, 40,
//   treasure 7) - 4 (Cél, 30, treasure 5).
//   Fleets: 1 Ali at world 1 (10 VC), 2 Ali at world 2 (10 VC, population 10),
//   3 Cél at world 4 (30 VC), 4 Bru at world 3 (5 VC).
TEST(PhasesBoutEnBout, TresorsExplorationEmigrationEtCadeaux) {
    essai::PartieEvaluee partie("TEST", 4, 1);
    test::PartieTest& p = partie.p;
    p.AjouterJoueur("Alice", "Ali", Explorateur, 1);
    p.AjouterJoueur("Bruno", "Bru", Antiquaire, 3);
    p.AjouterJoueur("Céline", "Cél", Empereur, 4);
    p.AjouterMonde(1, 1, 1, 100, 20);
    p.AjouterMonde(2, 1);
    p.AjouterMonde(3, 1, 2, 40, 10);
    p.AjouterMonde(4, 1, 3, 30, 10);
    partie.RelierEnLigne(4);
    TTour& t0 = p.Tour();
    for (int w : {1, 3, 4}) t0.Mondes[w].MaxPop = int(t0.Mondes[w].Pop); // no growth, no draw
    t0.Mondes[1].MP = 50;
    p.TourEv().MondesTour[1].IndLibres = 20;
    p.TourEv().MondesTour[3].IndLibres = 10;
    t0.Contacts[1] = Bit(1);
    t0.Contacts[2] = Bit(0);
    t0.Contacts[3] = Bit(0);
    p.AjouterFlotte(1, 1, 10);
    t0.Flottes[p.AjouterFlotte(1, 2, 10)].Pop = 10;
    p.AjouterFlotte(3, 4, 30);
    p.AjouterFlotte(2, 3, 5);
    p.PlacerTresor(5, 4);
    p.PlacerTresor(7, 3);
    p.Ecrire();
    p.EcrireOrdres(1,
                   "@Begin Player 1\n"
                   "M 1 E 5 N M 2\nM 3 E 5 N M 2\nF 2 D N\n"
                   "F 1 E 3 VC P\nT 5 F 1\nF 1 C : 3\n"
                   "@End\n"
                   "@Begin Player 2\n"
                   "F 4 E 1 VC P\nM 3 C : 1\n"
                   "@End\n"
                   "@Begin Player 3\n"
                   "T 5 F 3\nF 3 C BOMBE\nF 3 C BOMBE\nF 3 C : 1\n"
                   "@End\n");

    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    EXPECT_TRUE(partie.dialogues.messages.empty());

    const TTour& t = *c.tour;
    const TTourEv& ev = *c.tourEv;
    // World 1: 5 emigrants left, then three explorations found population:
    // 95 x 23 / 20 = 109.25.
    EXPECT_EQ(int(t.Mondes[1].Proprio), 1);
    EXPECT_EQ(int(t.Mondes[1].Pop), 109);
    EXPECT_EQ(int(t.Mondes[1].NbExplorations), 3);
    EXPECT_EQ(int(t.Flottes[1].VC), 7);
    EXPECT_TRUE(t.Flottes[1].Exploration());
    EXPECT_TRUE(int(ev.FlottesTour[1].Statut) & 0x20);
    EXPECT_EQ(int32_t(c.stats->Points[1][26]), 45);
    // World 2: the emigrants and the unloaded population settle it for Ali.
    EXPECT_EQ(int(t.Mondes[2].Proprio), 1);
    EXPECT_EQ(int(t.Mondes[2].Pop), 15);
    EXPECT_EQ(int(ev.MondesTour[2].Statut) & 1, 1);
    EXPECT_EQ(int(t.Flottes[2].Pop), 0);
    // World 3 given by Bru to Ali, with the treasure lying on it.
    EXPECT_EQ(int(t.Mondes[3].Proprio), 1);
    EXPECT_EQ(int(t.Mondes[3].Pop), 40);
    EXPECT_EQ(int(ev.MondesTour[3].Statut) & 4, 4);
    EXPECT_EQ(int(ev.MondesTour[3].AncienProprio), 2);
    EXPECT_EQ(int(t.Tresors[7].Proprio), 1);
    EXPECT_EQ(int(t.Tresors[7].Localisation), 3);
    // Fleet 3 built the BOMBE, took treasure 5 aboard and was given to Ali; the
    // treasure followed at the upkeep.
    const TFlotte& f3 = t.Flottes[3];
    EXPECT_EQ(int(f3.Proprio), 1);
    EXPECT_EQ(int(f3.VC), 5);
    EXPECT_TRUE(f3.Bombe());
    EXPECT_TRUE(f3.EnPaix());
    EXPECT_EQ(int(ev.FlottesTour[3].AncienProprio), 3);
    EXPECT_EQ(int(ev.FlottesTour[3].Statut) & 4, 4);
    EXPECT_EQ(int(t.Tresors[5].SurFlotte), 1);
    EXPECT_EQ(int(t.Tresors[5].Localisation), 3);
    EXPECT_EQ(int(t.Tresors[5].Proprio), 1);
    EXPECT_EQ(int(t.Mondes[4].Proprio), 3);
    EXPECT_EQ(int(t.Mondes[4].Pop), 30);
    EXPECT_EQ(int(t.Flottes[4].VC), 5);

    // The stored orders and their codes.
    struct Attendu { int liste, genre, auteur, arg0, erreur; };
    const Attendu attendus[] = {
        {5, 3, 1, 1, 0},   {5, 3, 1, 3, 4},   {5, 5, 1, 2, 0},   {13, 0, 1, 5, 15}, {13, 0, 3, 5, 0},
        {13, 1, 1, 1, 0},  {13, 1, 2, 4, 2},  {15, 0, 3, 3, 0},  {15, 0, 3, 3, 37}, {20, 1, 1, 1, 1},
        {20, 1, 3, 3, 0},  {20, 2, 2, 3, 0},
    };
    std::vector<TOrdre> ordres = LireOrdresTour(p.NomFichier(), 1);
    std::vector<bool> pris(ordres.size(), false);
    for (const Attendu& a : attendus) {
        bool trouve = false;
        for (size_t i = 0; i < ordres.size() && !trouve; ++i) {
            const TOrdre& o = ordres[i];
            if (pris[i] || o.Liste != a.liste || o.Genre != a.genre || o.Joueur != a.auteur || o.Args[0] != a.arg0)
                continue;
            EXPECT_EQ(int(o.Erreur), a.erreur) << a.liste << " " << a.genre << " " << a.arg0;
            pris[i] = trouve = true;
        }
        EXPECT_TRUE(trouve) << a.liste << " " << a.genre << " " << a.arg0;
    }
}

} // namespace
} // namespace qorvel
