// Whole evaluations with combat orders: the stored turn shows the losses, deaths,
// owners, bombs, points and the orders' codes of the combat phase.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/store.h"
#include "test_bout_en_bout.h"

namespace qorvel {
namespace {

// The code stored for the list-14 order of `auteur` with kind `genre` on subject arg0.
int CodeOrdre(const std::vector<TOrdre>& ordres, int genre, int arg0, int auteur) {
    int trouve = -1;
    for (const TOrdre& o : ordres)
        if (o.Liste == 14 && o.Genre == genre && o.Args[0] == arg0 && o.Joueur == auteur) {
            EXPECT_EQ(trouve, -1) << "ordre en double";
            trouve = o.Erreur;
        }
    return trouve;
}

// Players 1 Ali (Empereur), 2 Bru (Robotron), 3 Cél (Empereur), all CA 50, CD 100
// and every level 1. Worlds in a row: 1 (Ali, Pop 50, VP 10, VI 4) - 2 (Bru, Pop 20,
// VP 2) - 3 - 4 (Cél, Pop 30). Fleets: 1 Ali at world 2 (10 VC), 2 Bru at world 2
// (10 VC), 3 Bru at world 1 (8 VC), 4 Cél at world 3 (6 VC).
TEST(CombatsBoutEnBout, FeuLargageEtDeplacement) {
    essai::PartieEvaluee partie("TEST", 4, 1);
    test::PartieTest& p = partie.p;
    p.AjouterJoueur("Alice", "Ali", Empereur, 1);
    p.AjouterJoueur("Bruno", "Bru", Robotron, 2);
    p.AjouterJoueur("Céline", "Cél", Empereur, 4);
    ASSERT_EQ(p.AjouterMonde(1, 1, 1, 50, 10), 1);
    ASSERT_EQ(p.AjouterMonde(2, 1, 2, 20, 5), 2);
    ASSERT_EQ(p.AjouterMonde(3, 1), 3);
    ASSERT_EQ(p.AjouterMonde(4, 1, 3, 30, 5), 4);
    partie.RelierEnLigne(4);
    TTour& t0 = p.Tour();
    for (int w : {1, 2, 4}) t0.Mondes[w].MaxPop = t0.Mondes[w].Pop;
    t0.Mondes[1].VP = 10;
    t0.Mondes[1].VI = 4;
    t0.Mondes[2].VP = 2;
    p.AjouterFlotte(1, 2, 10);
    p.AjouterFlotte(2, 2, 10);
    p.AjouterFlotte(2, 1, 8);
    p.AjouterFlotte(3, 3, 6);
    p.Ecrire();
    p.EcrireOrdres(1,
                   "@Begin Player 1\n"
                   "F 1 * P\nVI M 1 ? F 3\nVP M 2 * C\n"
                   "@End\n"
                   "@Begin Player 2\n"
                   "VP M 2 * F 1\nF 3 T 6 R\nF 2 M 3 M 4\nF 2 * I\n"
                   "@End\n"
                   "@Begin Player 3\n"
                   "F 4 * F 2\n"
                   "@End\n");
    // The three deaths of Ali's attack on world 2, which has no converts.
    partie.aleatoire.reels = {0.5L, 0.5L, 0.5L};

    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    EXPECT_TRUE(partie.dialogues.messages.empty());
    const TTour& t = *c.tour;
    const TTourEv& ev = *c.tourEv;
    const TStats& s = *c.stats;

    // The phase's four steps, right after its title.
    const std::vector<std::string> etapes = {
        "Etape " + A("Combats"), "Etape " + A("Résolution des combats"), "Etape " + A("Combats, déplacements"),
        "Etape " + A("Combats, robots + convertis + pop..."), "Etape " + A("Combats, mise au point")};
    auto debut = std::find(partie.progression.appels.begin(), partie.progression.appels.end(), etapes[0]);
    ASSERT_NE(debut, partie.progression.appels.end());
    EXPECT_EQ(std::vector<std::string>(debut, std::min(debut + 5, partie.progression.appels.end())), etapes);

    // Ali's fleet 1 attacked the population of world 2: 5 hits, 2 on its VP and 3
    // deaths; the VP of world 2 had fired one shot at it first.
    EXPECT_EQ(int(t.Mondes[2].VP), 0);
    EXPECT_EQ(int(ev.MondesTour[2].PopMortes), 3);
    EXPECT_EQ(int(ev.MondesTour[2].ActionVP), 3);
    EXPECT_EQ(int(ev.FlottesTour[1].OrdreExclusif), 3);
    EXPECT_EQ(int(ev.FlottesTour[1].Pertes), 1);
    EXPECT_EQ(int(t.Flottes[1].VC), 9);
    EXPECT_EQ(int(s.Points[2][14]), 2);
    EXPECT_EQ(int(s.Points[1][20]), -3);
    // The VI of world 1 answered Bru's drop there (a conditional fire set off by an
    // order aimed at Ali): 2 ships lost cost the drop 4 of its 6 robots; the 2 left
    // cost one more ship and killed 8 of Ali's population before dying.
    EXPECT_EQ(int(ev.MondesTour[1].ActionVI), 3);
    EXPECT_EQ(int(ev.FlottesTour[3].OrdreExclusif), 5);
    EXPECT_EQ(int(ev.FlottesTour[3].RobotsLargues), 2);
    EXPECT_EQ(int(ev.FlottesTour[3].Pertes), 3);
    EXPECT_EQ(int(t.Flottes[3].VC), 5);
    EXPECT_EQ(int(ev.MondesTour[1].PopMortes), 8);
    EXPECT_EQ(int(ev.MondesTour[1].RobMorts), 2);
    EXPECT_EQ(int(t.Mondes[1].Proprio), 1);
    EXPECT_EQ(int(t.Mondes[1].Rob), 0);
    EXPECT_EQ(int(s.Points[2][13]), 16);
    EXPECT_EQ(int(t.Joueurs[2].PopTuees), 8);
    // Bru's fleet 2 made the one step its DEP level allows.
    EXPECT_EQ(int(t.Flottes[2].Localisation), 3);
    EXPECT_EQ(int(ev.FlottesTour[2].Chemin[1]), 2);
    EXPECT_EQ(int(ev.FlottesTour[2].OrdreExclusif), 7);
    EXPECT_EQ(int(t.Flottes[2].VC), 10);
    // Cél's fleet 4 did not fire: its target was not at its world.
    EXPECT_EQ(int(ev.FlottesTour[4].OrdreExclusif), 0);

    std::vector<TOrdre> ordres = LireOrdresTour(p.NomFichier(), 1);
    EXPECT_EQ(CodeOrdre(ordres, 6, 1, 1), 0);
    EXPECT_EQ(CodeOrdre(ordres, 3, 1, 1), 0);
    EXPECT_EQ(CodeOrdre(ordres, 1, 2, 1), 4);
    EXPECT_EQ(CodeOrdre(ordres, 4, 2, 2), 0);
    EXPECT_EQ(CodeOrdre(ordres, 10, 3, 2), 0);
    EXPECT_EQ(CodeOrdre(ordres, 11, 2, 2), 38);
    EXPECT_EQ(CodeOrdre(ordres, 5, 2, 2), 20);
    EXPECT_EQ(CodeOrdre(ordres, 8, 4, 3), 11);
}

// Players 1 Bru (Robotron, DEP 2), 2 Ali (Empereur). Worlds: 1 (Ali, Pop 8) - 2
// (Ali, Pop 21, VP 4) - 3 (a black hole). Fleets of Bru: 1 at world 1 (10 VC), 2 at
// world 2 (5 VC, with the BOMBE); fleet 3 of Ali at world 2 (6 VC).
TEST(CombatsBoutEnBout, RobotsBombeEtTrouNoir) {
    essai::PartieEvaluee partie("TEST", 3, 1);
    test::PartieTest& p = partie.p;
    p.AjouterJoueur("Bruno", "Bru", Robotron, 0);
    p.AjouterJoueur("Alice", "Ali", Empereur, 1);
    ASSERT_EQ(p.AjouterMonde(1, 1, 2, 8), 1);
    ASSERT_EQ(p.AjouterMonde(2, 1, 2, 21, 4), 2);
    ASSERT_EQ(p.AjouterMonde(3, 1), 3);
    partie.RelierEnLigne(3);
    TTour& t0 = p.Tour();
    t0.Mondes[1].MaxPop = 8;
    t0.Mondes[2].MaxPop = 21;
    t0.Mondes[2].VP = 4;
    t0.Mondes[3].SetTrouNoir(true);
    t0.Joueurs[2].NiveauxTech[DEP] = 2;
    p.AjouterFlotte(1, 1, 10);
    p.AjouterFlotte(1, 2, 5);
    t0.Flottes[2].SetBombe(true);
    p.AjouterFlotte(2, 2, 6);
    p.Ecrire();
    p.EcrireOrdres(1,
                   "@Begin Player 1\n"
                   "F 1 T 10 R\nF 2 L BOMBE\n"
                   "@End\n"
                   "@Begin Player 2\n"
                   "F 3 M 3\n"
                   "@End\n");
    // The black hole throws fleet 3 to world 1 (Random(3) = 0) with 50 per cent of
    // its ships lost (Random(100) = 49): 3 of 6. The robots' owner is drawn once.
    partie.aleatoire.entiers = {0, 49};
    partie.aleatoire.reels = {0.5L};

    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    const TTour& t = *c.tour;
    const TTourEv& ev = *c.tourEv;
    const TStats& s = *c.stats;

    // 10 robots against a quarter of 8: they win, lose nearest(10 x 2 / 10) = 2 and
    // keep the world with 8; the drop cost 5 VC.
    EXPECT_EQ(int(t.Mondes[1].Proprio), 1);
    EXPECT_EQ(int(t.Mondes[1].Rob), 8);
    EXPECT_EQ(int(t.Mondes[1].Pop), 0);
    EXPECT_EQ(int(ev.MondesTour[1].Statut) & 1, 1);
    EXPECT_EQ(int(ev.MondesTour[1].PopMortes), 8);
    EXPECT_EQ(int(ev.MondesTour[1].RobMorts), 2);
    EXPECT_EQ(int(ev.FlottesTour[1].Pertes), 5);
    EXPECT_EQ(int(t.Flottes[1].VC), 5);
    // The BOMBE destroyed world 2: 21 killed, 4 VP destroyed, 200 for the drop.
    const TMonde& m2 = t.Mondes[2];
    EXPECT_EQ(int(m2.Etat), 128);
    EXPECT_EQ(int(m2.Proprio), 0);
    EXPECT_EQ(int(m2.Pop) + m2.VP + m2.Industries + m2.MaxPop, 0);
    EXPECT_EQ(int(m2.Connexions[1]), 1);
    EXPECT_EQ(int(ev.MondesTour[2].PopMortes), 21);
    EXPECT_FALSE(t.Flottes[2].Bombe());
    EXPECT_EQ(int(s.Points[1][15]), 200);
    EXPECT_EQ(int(s.Points[1][14]), 8);
    EXPECT_EQ(int(s.Points[1][13]), 16 + 42);
    // The kills of the ground fight count for the robots left: 8 x 8 div 10.
    EXPECT_EQ(int(t.Joueurs[1].PopTuees), 21 + 6);
    // Ali's fleet went into the black hole and came out at world 1.
    EXPECT_EQ(int(t.Flottes[3].Localisation), 1);
    EXPECT_EQ(int(t.Flottes[3].VC), 3);
    EXPECT_EQ(int(ev.FlottesTour[3].Chemin[1]), 2);
    EXPECT_EQ(int(ev.FlottesTour[3].Chemin[2]), 3);

    std::vector<TOrdre> ordres = LireOrdresTour(p.NomFichier(), 1);
    EXPECT_EQ(CodeOrdre(ordres, 10, 1, 1), 0);
    EXPECT_EQ(CodeOrdre(ordres, 9, 2, 1), 0);
    EXPECT_EQ(CodeOrdre(ordres, 11, 3, 2), 0);
}

} // namespace
} // namespace qorvel
