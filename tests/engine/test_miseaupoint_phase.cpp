#include <gtest/gtest.h>

#include <fstream>

#include "engine/contacts.h"
#include "engine/miseaupoint.h"
#include "fixtures/partie.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

// The whole upkeep on a small universe: 4 players, 6 worlds, 3 fleets.
//   world 1 of player 1 (VI 1), linked to 2 and 3; world 2 a black hole linked to
//   1 and 4; world 5 of player 2 without ships; world 6 alone.
//   fleet 1 of player 3 at world 2 (2 VC); fleet 2 of player 1 at world 1 without
//   ships; fleet 3 of player 2 at world 1 (1 VC).
//   Players 1 and 3 are explorers; RAD 3, 1, 3 and 2.
TEST(MiseAuPoint, PhaseComplete) {
    Univers u(4, 6, 3);
    test::DossierTemp dossier;
    test::ProgressionEnregistree progression;
    RepertoirePartie = dossier.Chemin();
    NomPartie = "GAME";
    Tour = 7;
    Tour2 = "07";
    { std::ofstream(dossier.Fichier("GAME07.A01")) << "vieux"; }

    Joueurs[1].Classe = Explorateur;
    Joueurs[3].Classe = Explorateur;
    const int rad[] = {0, 3, 1, 3, 2};
    for (int p = 1; p <= 4; ++p) Joueurs[p].NiveauxTech[RAD] = rad[p];
    Mondes[1].Proprio = 1;
    Mondes[1].VI = 1;
    Mondes[5].Proprio = 2;
    Mondes[2].SetTrouNoir(true);
    Univers::Lier(1, 2);
    Univers::Lier(1, 3);
    Univers::Lier(2, 4);
    Univers::Flotte(1, 3, 2, 2);
    Univers::Flotte(2, 1, 1, 0);
    Univers::Flotte(3, 2, 1, 1);
    for (auto [w, p] : {std::pair{1, 1}, {1, 2}, {2, 3}, {5, 2}, {3, 1}, {4, 4}}) MarquerPresence(w, p);
    Stats.ConnexionsVuesPar[3] = Bit(1);
    InvestissementsStat[1][3] = 40;
    NiveauxStat[1][10] = 2;
    NiveauxStat[2][4] = 2;

    MiseAuPoint();

    // Armed presence: players 1 and 2 at world 1 share the first-comer bonus.
    EXPECT_EQ(Stats.ObservePar[1], Bit(0) | Bit(1));
    EXPECT_EQ(Stats.ObservePar[2], Bit(2));
    EXPECT_EQ(Stats.ObservePar[5], 0u);
    const int points[][5] = {
        // player, 22, 23, 24, 25
        {1, 40, 5, 30, 10},
        {3, 20, 10, 30, 20},
    };
    for (const auto& l : points) {
        EXPECT_EQ(int32_t(Stats.Points[l[0]][22]), l[1]) << l[0];
        EXPECT_EQ(int32_t(Stats.Points[l[0]][23]), l[2]) << l[0];
        EXPECT_EQ(int32_t(Stats.Points[l[0]][24]), l[3]) << l[0];
        EXPECT_EQ(int32_t(Stats.Points[l[0]][25]), l[4]) << l[0];
    }
    // Players 1 and 2 learnt each other's names; the explorer scores.
    EXPECT_EQ(Contacts[1], Bit(1));
    EXPECT_EQ(Contacts[2], Bit(0));
    EXPECT_EQ(int32_t(Stats.Points[1][21]), 50);
    EXPECT_EQ(int(Joueurs[1].Score), 40 + 5 + 30 + 10 + 50);
    EXPECT_EQ(Rencontres[1], Bit(1));
    EXPECT_EQ(Rencontres[3], 0u);
    EXPECT_FALSE(FichierExiste(dossier.Fichier("GAME07.A01")));

    // Seen worlds and radar.
    const uint32_t vues[] = {0, Bit(0) | Bit(1), Bit(2), Bit(0) | Bit(1), Bit(3), Bit(1), 0};
    const uint32_t radar[] = {0, Bit(0), Bit(0) | Bit(2), Bit(0), Bit(3), Bit(1), 0};
    for (int w = 1; w <= 6; ++w) {
        EXPECT_EQ(Stats.ConnexionsVuesPar[w], vues[w]) << w;
        EXPECT_EQ(Stats.CoordonneesVuesPar[w], radar[w]) << w;
    }

    // Spy levels: categories 1..9 from the investments, 10 kept.
    EXPECT_EQ(int(NiveauxStat[1][3]), 40);
    EXPECT_EQ(int(NiveauxStat[1][10]), 2);
    EXPECT_EQ(int(NiveauxStat[2][4]), 0);

    ASSERT_EQ(ListeOrdres[21].size(), 1u);
    EXPECT_EQ(int(ListeOrdres[21][0].Liste), 21);
    EXPECT_EQ(progression.appels,
              (std::vector<std::string>{"Etape Mise au point des mondes", "Etape Mise au point des flottes",
                                        "Etape Mise au point, nouvelles rencontres", "Etape Tri ...",
                                        "Etape Fin Tri"}));
}

} // namespace
} // namespace qorvel
