// A small game played from turn 1 to its last turn (TourFinal) with random orders
// of every form from a pinned seed: every turn is stored, each log holds the
// table of the end-of-game bonuses, the last turn says that the game is over, and
// nothing stops a run.
#include <gtest/gtest.h>

#include <cstdio>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/grille.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/ordres_aleatoires.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

constexpr int DernierTour = 4;

// Four players on a 4 x 4 torus where every cell holds a world linked to its
// eight neighbours; each player owns a corner block of four worlds and three
// fleets; a few treasures lie about, two aboard fleets.
void Construire(test::PartieTest& p) {
    TTour& t = p.Tour();
    auto monde = [](int x, int y) { return 1 + (RamenerX(x, 4) - 1) + 4 * (RamenerY(y, 4) - 1); };
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x) {
            const int proprio = 1 + (x - 1) / 2 + 2 * ((y - 1) / 2);
            const int w = p.AjouterMonde(x, y, proprio, 30 + 5 * x, 8 + y);
            t.Mondes[w].MP = 20;
            t.Mondes[w].VI = 3;
            t.Mondes[w].VP = 2;
            p.TourEv().MondesTour[w].IndLibres = t.Mondes[w].Industries;
            p.Stats().ObservePar[w] = Bit(proprio - 1);
        }
    for (int y = 1; y <= 4; ++y)
        for (int x = 1; x <= 4; ++x)
            for (auto [dx, dy] : {std::pair{1, 0}, {0, 1}}) p.Relier(monde(x, y), monde(x + dx, y + dy));
    const int classes[] = {Empereur, Pirate, Antiquaire, Robotron};
    const char* pseudos[] = {"Auguste", "Barberousse", "Champollion", "Dalek"};
    for (int j = 1; j <= 4; ++j) {
        const int x0 = 1 + 2 * ((j - 1) % 2), y0 = 1 + 2 * ((j - 1) / 2);
        const int home = monde(x0, y0);
        p.AjouterJoueur(std::string("Joueur ") + char('0' + j), pseudos[j - 1], classes[j - 1], home);
        t.Contacts[j] = 0xF;
        if (classes[j - 1] == Robotron) t.Mondes[home].Rob = 20;
        p.AjouterFlotte(j, home, 8, 4);
        p.AjouterFlotte(j, monde(x0 + 1, y0), 4, 0);
        p.AjouterFlotte(j, monde(x0, y0 + 1), 2, 2);
    }
    for (int r : {1, 12, 23, 95, 96, 97})
        p.PlacerTresor(r, 1 + r % 16);
    p.PlacerTresor(100, 7);
    p.PlacerTresor(40, 2, true);
    p.PlacerTresor(98, 6, true);
    t.TourFinal = DernierTour;
    p.Ecrire();
}

// The bonus line of a player in the logs, as the points count formats it.
std::string LigneBonus(const std::string& pseudo, int bonus) {
    char b[64];
    std::snprintf(b, sizeof b, "%30s : %4d\r", pseudo.c_str(), bonus);
    return b;
}

TEST(PartieFinale, JusquAuDernierTourAvecDesOrdresAuHasard) {
    test::DialoguesEnregistres dialogues;
    test::PartieTest p("FINALE", 4, 4);
    Construire(p);
    test::OrdresAleatoires hasard(20261216);
    const std::string titre = A("Etat des bonus de fin de partie en l'état des choses :");
    for (int t = 1; t <= DernierTour; ++t) {
        SCOPED_TRACE("turn " + std::to_string(t));
        auto avant = p.Charger(t - 1);
        ASSERT_TRUE(avant.ok);
        p.EcrireOrdres(t, hasard.FichierOrdres(*avant.tour, 20, t == 1));
        dialogues.Vider();
        {
            test::AleatoireScripte alea(1000 + t);
            const TResultatEvaluation r = EvaluerTour(p.Nom(), t, p.Dossier());
            ASSERT_TRUE(r.Stocke()) << AnsiVersUtf8(r.Message);
        }
        auto apres = p.Charger(t);
        ASSERT_TRUE(apres.ok);
        EXPECT_EQ(apres.entete.DernierTour, t);
        EXPECT_GT(LireOrdresTour(p.NomFichier(), t).size(), 20u);

        // The table of bonuses, in both logs: one line per player whose bonus is
        // not 0, the one kept in category 30 of the turn.
        const std::string log = LireFichier(Joindre(p.Dossier(), "HELDOR.LOG"));
        EXPECT_EQ(LireFichier(Joindre(p.Dossier(), "HELDOR2.LOG")), AnsiVersOem(log));
        const size_t debut = log.find("\r\n" + titre);
        if (debut == std::string::npos) {
            ADD_FAILURE() << "no table of end-of-game bonuses in the log:\n" << AnsiVersUtf8(log);
        } else {
            std::string table = titre;
            int bonus = 0;
            for (int j = 1; j <= apres.tour->NbJoueurs; ++j) {
                const int b = apres.stats->Points[j][30];
                if (b == 0) continue;
                bonus += b;
                table += LigneBonus(apres.tour->Joueurs[j].Pseudo.str(), b);
            }
            EXPECT_EQ(AnsiVersUtf8(log.substr(debut + 2, table.size())), AnsiVersUtf8(table));
            // Three tomes, and the favourite families and positions without a
            // treasure in play, are worth something to every player here.
            EXPECT_GT(bonus, 0);
        }

        if (t < DernierTour) {
            EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
        } else {
            ASSERT_EQ(dialogues.messages.size(), 1u) << dialogues.DernierUtf8();
            EXPECT_EQ(dialogues.DernierUtf8(), "La partie est terminée. Voir stat.");
        }
    }
}

} // namespace
} // namespace qorvel
