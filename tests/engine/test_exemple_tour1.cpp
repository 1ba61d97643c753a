// The example game's turn 1, evaluated with its order file: the declarations take
// effect, players meet and learn each other's names, worlds produce and grow, the
// Explorateur scores his encounter, and the stored turn and the log show it. Its
// first three turns, over many draws: nobody fires at his own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "engine/miseaupoint.h"
#include "engine/moteur.h"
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
    auto avantEv = std::make_unique<TTourEv>();
    ASSERT_TRUE(LireTour(avant.get(), nullptr, avantEv.get(), nullptr, nullptr, fichier, 0));
    // Turn 0 holds the capacity and workers the upkeep would have left every world.
    NbMondes = avant->NbMondes;
    NbFlottes = avant->NbFlottes;
    DefinirEtatPartage(*avant, avantEv.get());
    for (int w = 1; w <= avant->NbMondes; ++w) {
        SCOPED_TRACE(w);
        const TMonde& m = avant->Mondes[w];
        EXPECT_EQ(int(avantEv->MondesTour[w].IndLibres), CapaciteProduction(w));
        EXPECT_EQ(int(avantEv->MondesTour[w].PopLibres), m.Rob > 0 ? int(m.Rob) : int(m.Pop));
    }
    OublierEtatPartage();
    EXPECT_EQ(int(avantEv->MondesTour[avant->Joueurs[1].MondeDepart].IndLibres), 10);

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
    // Home worlds build with the capacity turn 0 left them: 3 VI, 2 VC for the
    // third fleet, and the class's own order; they mine their capacity and load 5
    // population into the second fleet (its whole room); the 45 left grow by a
    // tenth, to 49 or 50. The Robotron's is held by 50 robots alone: his 3 robots
    // built join them, 5 go aboard the second fleet, and no ground fight kills
    // anybody at home (nor anywhere in turn 1).
    const std::vector<TOrdre> ordres = LireOrdresTour(fichier, 1);
    for (int j = 1; j <= 7; ++j) {
        SCOPED_TRACE(j);
        const int h = t->Joueurs[j].MondeDepart;
        int depense = 0;
        for (const TOrdre& o : ordres) {
            if (o.Joueur != j || o.Liste != 3 || o.Args[0] != h) continue;
            // Only the spy category 10 of the Explorateur's is refused.
            EXPECT_EQ(int(o.Erreur), o.Genre == 5 ? 40 : 0) << o.Mots[1].str() << " " << o.Mots[4].str();
            if (o.Erreur == 0) depense += o.Args[1];
        }
        const int depenses[] = {5, 10, 10, 6, 8, 9, 9}; // by class, in player order
        EXPECT_EQ(depense, depenses[j - 1]);
        EXPECT_EQ(t->Mondes[h].VI, avant->Mondes[h].VI + 3);
        // The Empereur's 2 industries (4 each) find 5 of the 10 left: 1 is built.
        const int industries = t->Joueurs[j].Classe == Empereur ? 1 : 0;
        EXPECT_EQ(t->Mondes[h].Industries, avant->Mondes[h].Industries + industries);
        EXPECT_EQ(t->Mondes[h].MP, avant->Mondes[h].MP - depense - 4 * industries + avant->Mondes[h].PlusMP);
        EXPECT_EQ(int(t->Mondes[h].Proprio), j);
        EXPECT_EQ(int(t->Mondes[h].Rob), t->Joueurs[j].Classe == Robotron ? 48 : 0);
        EXPECT_EQ(int(t->Mondes[h].Pop) == 0, t->Joueurs[j].Classe == Robotron);
        if (t->Joueurs[j].Classe == Robotron) {
            EXPECT_EQ(t->Flottes[3 * j - 1].Rob, 5);
            EXPECT_EQ(t->Flottes[3 * j - 1].Pop, 0);
        } else {
            EXPECT_EQ(t->Flottes[3 * j - 1].Pop, 5);
            EXPECT_TRUE(t->Mondes[h].Pop == 49 || t->Mondes[h].Pop == 50) << t->Mondes[h].Pop;
        }
        EXPECT_EQ(s->Points[j][13], 0);
        EXPECT_EQ(s->Points[j][20], 0);
        EXPECT_EQ(t->Joueurs[j].PopTuees, 0);
    }
    const std::string log = LireFichier(dossier.Fichier("HELDOR.LOG"));
    const size_t rencontres = log.find(A("Nouvelles rencontres : \r\n"));
    ASSERT_NE(rencontres, std::string::npos) << AnsiVersUtf8(log);
    EXPECT_NE(log.find(A("\r\nArchéo <=> Vasco\r\n"), rencontres), std::string::npos) << AnsiVersUtf8(log);
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR2.LOG")), AnsiVersOem(log));
}

// Whatever the draws, no fire order that a turn of the example carries out aims
// at its author's own: no world's VP or VI fire at his fleet or at the converts
// of his own, no VP at his population (they are always his), and no fleet fires
// at his fleet or attacks the VI and VP, the population or the industries of his
// world. The fire that the example shows still goes off: worlds and fleets at
// fleets. In turn 2 every player's VP of his home world fire at the world's
// converts, or, for the Missionnaire, whose converts those are, at the scout of
// his Jihad target (the Robotron) waiting there: nobody's population, converts or
// robots die, nobody scores or counts people killed, and the Missionnaire's VP
// destroy the scout's one ship, which scores 2 points.
TEST(ExempleTroisTours, PersonneNeTireSurLesSiensQuelsQueSoientLesTirages) {
    test::DialoguesEnregistres dialogues;
    for (int graine = 0; graine < 40; ++graine) {
        SCOPED_TRACE(graine);
        test::DossierTemp dossier;
        test::GenererDemo(dossier.Chemin());
        const std::string fichier = dossier.Fichier("DEMO");
        for (int tour = 1; tour <= 3; ++tour) {
            test::AleatoireScripte aleatoire(1000 * graine + tour);
            ASSERT_TRUE(EvaluerTour("DEMO", tour, dossier.Chemin()).Stocke());
        }
        std::vector<std::unique_ptr<TTour>> tours;
        std::vector<std::unique_ptr<TStats>> stats;
        std::vector<std::unique_ptr<TTourEv>> evs;
        for (int tour = 0; tour <= 3; ++tour) {
            tours.push_back(std::make_unique<TTour>());
            stats.push_back(std::make_unique<TStats>());
            evs.push_back(std::make_unique<TTourEv>());
            ASSERT_TRUE(LireTour(tours.back().get(), stats.back().get(), evs.back().get(), nullptr, nullptr, fichier,
                                 tour));
        }
        int tirsDeMondes = 0, tirsDeFlottes = 0;
        for (int tour = 1; tour <= 3; ++tour) {
            SCOPED_TRACE(tour);
            // The owners are those of the turn's start: no capture comes before
            // the fight.
            const TTour& avant = *tours[static_cast<size_t>(tour - 1)];
            const TTourEv& ev = *evs[static_cast<size_t>(tour)];
            for (int w = 1; w <= avant.NbMondes; ++w) {
                const TMonde& m = avant.Mondes[w];
                const TMondeTour& mt = ev.MondesTour[w];
                const int o = m.Proprio;
                if (mt.ActionVP == 1) {
                    EXPECT_FALSE(m.Conv > 0 && m.ProprioConv == o) << "VP of world " << w;
                }
                EXPECT_NE(int(mt.ActionVP), 2) << "VP of world " << w;
                for (auto [action, cible] : {std::pair{int(mt.ActionVP), int(mt.CibleVP)},
                                             std::pair{int(mt.ActionVI), int(mt.CibleVI)}}) {
                    if (action != 3) continue;
                    ++tirsDeMondes;
                    EXPECT_NE(int(avant.Flottes[cible].Proprio), o) << "world " << w << " at fleet " << cible;
                }
            }
            for (int f = 1; f <= avant.NbFlottes; ++f) {
                const TFlotteTour& ft = ev.FlottesTour[f];
                const int ordre = ft.OrdreExclusif;
                if (ordre < 1 || ordre > 4) continue;
                const int o = avant.Flottes[f].Proprio;
                EXPECT_NE(int(ft.JoueurCible), o) << "fleet " << f << ", order " << ordre;
                if (ordre == 1) {
                    ++tirsDeFlottes;
                    EXPECT_NE(int(avant.Flottes[ft.Cible].Proprio), o) << "fleet " << f << " at " << ft.Cible;
                } else {
                    EXPECT_NE(int(avant.Mondes[avant.Flottes[f].Localisation].Proprio), o) << "fleet " << f;
                }
            }
        }
        EXPECT_GT(tirsDeMondes, 0);
        EXPECT_GT(tirsDeFlottes, 0);

        const TTour& debut = *tours[0];
        const TTour& t = *tours[2];
        const TStats& s = *stats[2];
        const TTourEv& ev = *evs[2];
        const int foyer = debut.Joueurs[6].MondeDepart;
        int eclaireur = 0;
        for (int f = 1; f <= debut.NbFlottes && eclaireur == 0; ++f)
            if (debut.Flottes[f].Proprio == 5 && int(debut.Flottes[f].Localisation) == foyer) eclaireur = f;
        ASSERT_NE(eclaireur, 0);
        for (int w = 1; w <= t.NbMondes; ++w) {
            const TMondeTour& m = ev.MondesTour[w];
            EXPECT_EQ(m.PopMortes + m.ConvMorts + m.RobMorts, 0) << "world " << w;
        }
        for (int j = 1; j <= t.NbJoueurs; ++j) {
            EXPECT_EQ(t.Joueurs[j].PopTuees, 0) << "player " << j;
            for (int categorie : {12, 13, 20}) EXPECT_EQ(s.Points[j][categorie], 0) << "player " << j;
        }
        EXPECT_EQ(int(ev.MondesTour[foyer].ActionVP), 3);
        EXPECT_EQ(int(ev.MondesTour[foyer].CibleVP), eclaireur);
        EXPECT_EQ(t.Flottes[eclaireur].VC + t.Flottes[eclaireur].VT, 0);
        EXPECT_EQ(s.Points[6][14], 2);
    }
    EXPECT_TRUE(dialogues.messages.empty());
}

} // namespace
} // namespace qorvel
