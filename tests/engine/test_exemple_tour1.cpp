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
    // Only the Explorateur scores a new encounter: 50 points, category 21.
    EXPECT_EQ(t->Joueurs[7].Score, 50);
    EXPECT_EQ(s->Points[7][21], 50);
    EXPECT_EQ(t->Joueurs[4].Score, 0);
    // Home worlds mine their capacity (the constructions find no free capacity in
    // turn 1), load 5 population into the second fleet (its whole room) and grow by
    // a tenth of the 45 left.
    for (int j = 1; j <= 7; ++j) {
        SCOPED_TRACE(j);
        const int h = t->Joueurs[j].MondeDepart;
        EXPECT_EQ(t->Mondes[h].MP, avant->Mondes[h].MP + avant->Mondes[h].PlusMP);
        EXPECT_EQ(t->Flottes[3 * j - 1].Pop, 5);
        EXPECT_TRUE(t->Mondes[h].Pop == 49 || t->Mondes[h].Pop == 50) << t->Mondes[h].Pop;
    }
    const std::string log = LireFichier(dossier.Fichier("HELDOR.LOG"));
    EXPECT_NE(log.find(A("Nouvelles rencontres : \r\nArchéo <=> Vasco\r\n")), std::string::npos) << AnsiVersUtf8(log);
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR2.LOG")), AnsiVersOem(log));
}

} // namespace
} // namespace qorvel
