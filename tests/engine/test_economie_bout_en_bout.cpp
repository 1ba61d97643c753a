#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "data/etat.h"
#include "data/noms.h"
#include "data/store.h"
#include "test_bout_en_bout.h"

namespace qorvel {
namespace {

// Turn 1 of a three-player game in which players build, unload, transfer and load:
//   1 Marc (Marchand) owns world 1 and the 8 converts of world 3;
//   2 Rob (Robotron) owns world 2 with 30 robots;
//   3 Emma (Empereur) owns world 3 and knows Marc.
// Worlds in a row 1 - 2 - 3 - 4, none mining (PlusMP 0), so the upkeep leaves
// their MP alone. Fleets: 1 of Marc at world 1 (5 VC, 5 VT, 20 MP), 2 of Marc at
// world 3 (2 VC, 8 VT, 10 MP, treasure 5 aboard), 3 of Emma at world 3 (3 VC),
// 4 of Rob at world 2 (2 VT). Marc's fleet at Emma's world stays at peace, so
// that her undefended world is not contested.
TEST(EconomieBoutEnBout, ConstruireDechargerTransfererCharger) {
    essai::PartieEvaluee partie("ECO", 4, 1);
    test::PartieTest& p = partie.p;
    p.AjouterJoueur("Marc", "Marc", Marchand, 1);
    p.AjouterJoueur("Robert", "Rob", Robotron, 2);
    p.AjouterJoueur("Emma", "Emma", Empereur, 3);
    ASSERT_EQ(p.AjouterMonde(1, 1, 1, 50, 10), 1);
    ASSERT_EQ(p.AjouterMonde(2, 1, 2, 0, 10), 2);
    ASSERT_EQ(p.AjouterMonde(3, 1, 3, 40, 10), 3);
    ASSERT_EQ(p.AjouterMonde(4, 1), 4);
    partie.RelierEnLigne(4);
    TTour& t0 = p.Tour();
    TTourEv& ev0 = p.TourEv();
    for (int w = 1; w <= 4; ++w) t0.Mondes[w].PlusMP = 0;
    TMonde& m1 = t0.Mondes[1];
    m1.MP = 40;
    m1.VI = 6;
    m1.VP = 2;
    ev0.MondesTour[1].IndLibres = 20;
    TMonde& m2 = t0.Mondes[2];
    m2.Rob = 30;
    m2.MP = 30;
    ev0.MondesTour[2].IndLibres = 20;
    TMonde& m3 = t0.Mondes[3];
    m3.Conv = 8;
    m3.ProprioConv = 1;
    m3.MP = 20;
    ev0.MondesTour[3].IndLibres = 10;
    t0.TechCoutClasse[DEF][Empereur] = 5;
    t0.Contacts[3] = Bit(0);
    p.AjouterFlotte(1, 1, 5, 5);
    p.AjouterFlotte(1, 3, 2, 8);
    p.AjouterFlotte(3, 3, 3);
    p.AjouterFlotte(2, 2, 0, 2);
    t0.Flottes[1].MP = 20;
    t0.Flottes[2].MP = 10;
    p.PlacerTresor(5, 2, true);
    p.Ecrire();
    p.EcrireOrdres(1,
                   "@Begin Player 1\n"
                   "F 2 P\nM 1 C 4 VC F 1\nM 1 C 10 VI\nM 1 C 2 I\nVI M 1 C 2 I\n"
                   "F 1 D 5 MP\nF 2 D 4 MP\nF 2 D PC\nT 5 M\n"
                   "F 1 T 3 VC VT\nM 1 T 2 VP F 1\nF 1 T 20 VC F 2\n"
                   "F 1 C 5 N\nF 2 C 3 C\n"
                   "@End\n"
                   "@Begin Player 2\n"
                   "M 2 C 5 R\nM 2 T 7 R VI\nM 2 T 24 R I\nF 4 C MP\n"
                   "@End\n"
                   "@Begin Player 3\n"
                   "C : 1\nM 3 C 2 VC F 3\nM 3 C 5 DEF\nF 3 T 2 VC F 2\nF 3 C 4 C\n"
                   "@End\n");
    // The PC unloading draws first: six units, three of them turn a convert back.
    partie.aleatoire.entiers = {0, 0, 1, 1, 0, 1};

    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    EXPECT_TRUE(partie.dialogues.messages.empty());
    ASSERT_GE(partie.aleatoire.bornes.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(partie.aleatoire.bornes[i], 2) << i;

    const TTour& t = *c.tour;
    const TStats& s = *c.stats;
    const TTourEv& ev = *c.tourEv;

    // Marc's world: 4 VC and 10 VI built, one industry of the two asked (capacity),
    // two more from 12 VI, 5 MP unloaded, its 2 VP given to fleet 1.
    EXPECT_EQ(int(t.Mondes[1].MP), 40 - 4 - 10 - 5 + 5);
    EXPECT_EQ(int(t.Mondes[1].VI), 6 + 10 - 12);
    EXPECT_EQ(int(t.Mondes[1].VP), 0);
    EXPECT_EQ(int(t.Mondes[1].Industries), 10 + 1 + 2);
    // Fleet 1: 4 VC built, 3 rebuilt as VT, 2 received; 1 population loaded (room).
    EXPECT_EQ(int(t.Flottes[1].VC), 5 + 4 - 3 + 2);
    EXPECT_EQ(int(t.Flottes[1].VT), 5 + 3);
    EXPECT_EQ(int(t.Flottes[1].MP), 15);
    EXPECT_EQ(int(t.Flottes[1].Pop), 1);

    // Rob's world: 5 robots built, 6 turned into 3 VI, 24 into 2 industries.
    EXPECT_EQ(int(t.Mondes[2].Rob), 30 + 5 - 6 - 24);
    EXPECT_EQ(int(t.Mondes[2].VI), 3);
    EXPECT_EQ(int(t.Mondes[2].Industries), 12);
    EXPECT_EQ(int(t.Mondes[2].Proprio), 2);
    EXPECT_EQ(int(t.Mondes[2].MP), 30 - 5 - 2);
    EXPECT_EQ(int(t.Flottes[4].MP), 2);

    // Emma's world: 2 VC and a DEF level built, 4 MP unloaded by Marc, 6 PC
    // delivered (3 converts fewer), then Marc, her chargeur, loads 3 of his converts.
    EXPECT_EQ(int(t.Mondes[3].MP), 20 - 2 - 5 + 4);
    EXPECT_EQ(int(t.Mondes[3].Conv), 8 - 3 - 3);
    EXPECT_EQ(int(t.Mondes[3].ProprioConv), 1);
    EXPECT_EQ(int(t.Mondes[3].PC), 1);
    EXPECT_EQ(int(ev.MondesTour[3].PCDech), 1);
    EXPECT_EQ(int(t.Joueurs[3].NiveauxTech[DEF]), 2);
    EXPECT_EQ(int(t.Joueurs[3].CD), CalculerCD(2));
    EXPECT_EQ(int(t.Flottes[3].VC), 3 + 2 - 2);
    EXPECT_EQ(int(t.Flottes[2].VC), 2 + 2);
    EXPECT_EQ(int(t.Flottes[2].MP), 0);
    EXPECT_EQ(int(t.Flottes[2].Conv), 3);
    EXPECT_NE(int(ev.FlottesTour[2].Statut) & 0x10, 0);
    // The treasure set down on Emma's world is hers.
    EXPECT_EQ(int(t.Tresors[5].SurFlotte), 0);
    EXPECT_EQ(int(t.Tresors[5].Localisation), 3);
    EXPECT_EQ(int(t.Tresors[5].Proprio), 3);
    // The Marchand's points: 4 MP on a foreign world, PC on a world that never had any.
    EXPECT_EQ(int32_t(s.Points[1][17]), 8 * 4);
    EXPECT_EQ(int32_t(s.Points[1][18]), 10);

    // The stored codes, by list, kind, author and first two numbers.
    std::map<std::tuple<int, int, int, int, int>, int> codes;
    for (const TOrdre& o : LireOrdresTour(p.NomFichier(), 1))
        codes[{int(o.Liste), int(o.Genre), int(o.Joueur), int(o.Args[0]), int(o.Args[1])}] = o.Erreur;
    struct Attendu { int liste, genre, auteur, a0, a1, erreur; };
    const Attendu attendus[] = {
        {3, 1, 1, 1, 4, 0},   {3, 2, 1, 1, 10, 0},  {6, 0, 1, 1, 2, 12},  {7, 0, 1, 1, 2, 0},
        {8, 0, 1, 1, 5, 0},   {8, 0, 1, 2, 4, 0},   {9, 0, 1, 2, 0, 0},   {10, 0, 1, 5, 0, 0},
        {11, 9, 1, 1, 3, 0},  {11, 4, 1, 1, 2, 0},  {11, 7, 1, 1, 20, 11}, {12, 1, 1, 1, 5, 10},
        {12, 2, 1, 2, 3, 0},  {3, 4, 2, 2, 5, 0},   {3, 6, 2, 2, 7, 35},  {6, 1, 2, 2, 24, 0},
        {12, 0, 2, 4, 0, 0},  {1, 3, 3, 1, 0, 0},   {3, 1, 3, 3, 2, 0},   {3, 10, 3, 3, 5, 0},
        {11, 7, 3, 3, 2, 0},  {12, 2, 3, 3, 4, 27},
    };
    for (const Attendu& a : attendus) {
        auto it = codes.find({a.liste, a.genre, a.auteur, a.a0, a.a1});
        ASSERT_NE(it, codes.end()) << a.liste << " " << a.genre << " " << a.auteur;
        EXPECT_EQ(it->second, a.erreur) << a.liste << " " << a.genre << " " << a.auteur;
    }
}

} // namespace
} // namespace qorvel
