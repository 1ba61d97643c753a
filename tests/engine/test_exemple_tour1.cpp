// The example game's turn 1, evaluated with its order file: the declarations take
// effect, players meet and learn each other's names, worlds produce and grow, the
// Explorateur scores his encounter, and the stored turn and the log show it.
#include <gtest/gtest.h>

#include <memory>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

TEST(ExempleTourUn, LesDeclarationsEtLaMiseAuPointSeVoientDansLeTourStocke) {
    test::DialoguesEnregistres dialogues;
    test::DossierTemp dossier;
    test::GenererDemo(dossier.Chemin());
    const std::string fichier = dossier.Fichier("DEMO");
    test::AleatoireScripte aleatoire(77);
    auto avant = std::make_unique<TTour>();
    ASSERT_TRUE(LireTour(avant.get(), nullptr, nullptr, nullptr, nullptr, fichier, 0));

    ASSERT_TRUE(EvaluerTour("DEMO", 1, dossier.Chemin()).Stocke());
    auto t = std::make_unique<TTour>();
    auto s = std::make_unique<TStats>();
    ASSERT_TRUE(LireTour(t.get(), s.get(), nullptr, nullptr, nullptr, fichier, 1));
    EXPECT_TRUE(dialogues.messages.empty());

    // "A : 2" of player 1 and "C : 3" of player 2, who know those players.
    EXPECT_EQ(uint32_t(t->Allies[1]), Bit(1));
    EXPECT_EQ(uint32_t(t->Chargeurs[2]), Bit(2));
    // "F 9 P" of player 3: his fleet is at peace.
    EXPECT_FALSE(avant->Flottes[9].EnPaix());
    EXPECT_TRUE(t->Flottes[9].EnPaix());
    // Player 4's scout waits at the Explorateur's home world: they meet.
    EXPECT_EQ(uint32_t(avant->Contacts[4]) & Bit(6), 0u);
    EXPECT_NE(uint32_t(t->Contacts[4]) & Bit(6), 0u);
    EXPECT_NE(uint32_t(t->Contacts[7]) & Bit(3), 0u);
    // Only the Explorateur scores a new encounter: 50 points, category 21 (his
    // score also holds what his moving fleets discovered).
    EXPECT_EQ(s->Points[7][21], 50);
    long long total7 = 0;
    for (int k = 1; k <= 28; ++k) total7 += s->Points[7][k];
    EXPECT_EQ(t->Joueurs[7].Score, total7);
    // Player 4 met him too but scores no encounter (his fleet 11 moved to world 30
    // and took it, with the treasure lying there: those points are his).
    EXPECT_EQ(s->Points[4][21], 0);
    // Home worlds mine their capacity (the constructions find no free capacity in
    // turn 1) and load 5 population into the second fleet (its whole room); the 45
    // left grow by a tenth, to 49 or 50. On the Robotron's, his own 10 robots
    // fought the 45 population (fewer than 13, a quarter): 40 died with the robots,
    // and the 5 left grew to 5 or 6.
    for (int j = 1; j <= 7; ++j) {
        SCOPED_TRACE(j);
        const int h = t->Joueurs[j].MondeDepart;
        EXPECT_EQ(t->Mondes[h].MP, avant->Mondes[h].MP + avant->Mondes[h].PlusMP);
        EXPECT_EQ(t->Flottes[3 * j - 1].Pop, 5);
        const int reste = t->Joueurs[j].Classe == Robotron ? 5 : 45;
        const int pop = t->Mondes[h].Pop;
        EXPECT_TRUE(pop == reste + reste / 10 || pop == reste + reste / 10 + 1) << pop;
    }
    const std::string log = LireFichier(dossier.Fichier("HELDOR.LOG"));
    const size_t rencontres = log.find(A("Nouvelles rencontres : \r\n"));
    ASSERT_NE(rencontres, std::string::npos) << AnsiVersUtf8(log);
    EXPECT_NE(log.find(A("\r\nArchéo <=> Vasco\r\n"), rencontres), std::string::npos) << AnsiVersUtf8(log);
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR2.LOG")), AnsiVersOem(log));
}

} // namespace
} // namespace qorvel
