// The example game opens with the store and holds a consistent turn 0.
#include <gtest/gtest.h>

#include <set>

#include "data/grille.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"

using namespace qorvel;
using namespace qorvel::test;

TEST(ExampleGame, OpensWithTheStoreAndHoldsAConsistentTurnZero) {
    DialoguesEnregistres dlg;
    // A temporary directory receives the generated game; nom is its path without extension.
    DossierTemp d;
    GenererDemo(d.Chemin());
    const std::string nom = d.Fichier("DEMO");
    auto tour = Bloc<TTour>();
    auto g = Bloc<TGrilleUnivers>();
    TEntetePartie e{};
    // Reads turn 0 together with the grid and the header.
    ASSERT_TRUE(LireTour(tour.get(), nullptr, nullptr, g.get(), &e, nom, 0));
    EXPECT_EQ(e.DernierTour, 0);
    EXPECT_EQ(e.TourVerrouille, -1);
    ASSERT_TRUE(GrilleUtilisable(*g));
    EXPECT_EQ(g->Largeur, 10);
    EXPECT_EQ(g->Hauteur, 10);

    const TTour& t = *tour;
    ASSERT_GE(t.NbJoueurs, 6);
    ASSERT_LE(t.NbJoueurs, 8);
    std::set<int> classes;
    // Each player's class is collected; its home world must be valid and owned by that player.
    for (int p = 1; p <= t.NbJoueurs; ++p) {
        classes.insert(t.Joueurs[p].Classe);
        int home = t.Joueurs[p].MondeDepart;
        ASSERT_GE(home, 1);
        EXPECT_EQ(t.Mondes[home].Proprio, p);
    }
    // As many distinct classes as players: no class is used twice.
    EXPECT_EQ(classes.size(), static_cast<size_t>(t.NbJoueurs));
    ASSERT_GE(t.NbMondes, 20);
    // Every world sits on its own grid cell and has at least one link; every link must appear in
    // the other world's list.
    for (int w = 1; w <= t.NbMondes; ++w) {
        const TMonde& m = t.Mondes[w];
        EXPECT_EQ(g->Cellules[m.X][m.Y].Monde, w);
        int liens = 0;
        // Connection slots are numbered 1..8; 0 marks an empty slot.
        for (int k = 1; k <= 8; ++k) {
            int v = m.Connexions[k];
            if (v == 0) continue;
            ++liens;
            bool mutuel = false;
            for (int i = 1; i <= 8; ++i) mutuel |= t.Mondes[v].Connexions[i] == w;
            EXPECT_TRUE(mutuel) << w << " - " << v;
            // A link drawn on the grid in direction k must lead to a world that is among the
            // connections.
            if (g->Liens[m.X][m.Y][k] == 0) continue;
            int cible = MondeDansDirection(*g, m.X, m.Y, k);
            bool connu = false;
            for (int i = 1; i <= 8; ++i) connu |= m.Connexions[i] == cible;
            EXPECT_TRUE(connu) << "world " << w << " direction " << k;
        }
        EXPECT_GE(liens, 1) << w;
    }
    for (int f = 1; f <= t.NbFlottes; ++f) {
        EXPECT_GE(t.Flottes[f].Localisation, 1);
        EXPECT_LE(t.Flottes[f].Localisation, t.NbMondes);
    }
    EXPECT_GE(t.Tresors[100].Localisation, 1);

    // The report document holds one section per player, each opened by a CRLF-terminated line.
    std::string doc = LireFichier(d.Fichier("DEMO01.DOC"));
    for (int p = 1; p <= t.NbJoueurs; ++p)
        EXPECT_NE(doc.find("@Begin Player " + std::to_string(p) + "\r\n"), std::string::npos) << p;
    EXPECT_TRUE(FichierExiste(d.Fichier("DEMO.NOM")));
    EXPECT_TRUE(dlg.messages.empty());

    // Generated again, the example has the same bytes.
    std::string qor = LireFichier(d.Fichier("DEMO.QOR"));
    // Generation is deterministic: a second run gives the same game and report bytes.
    GenererDemo(d.Chemin());
    EXPECT_EQ(LireFichier(d.Fichier("DEMO.QOR")), qor);
    EXPECT_EQ(LireFichier(d.Fichier("DEMO01.DOC")), doc);
}
