// The example game: after turn 1 is evaluated, every player's report and data
// file of turns 0 and 1 are written.
#include <gtest/gtest.h>

#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// Evaluates turn 1 of the generated demo game, then, for turns 0 and 1, writes every player's
// report and data file and checks their first line, their orders section, their line widths and a
// few fixed bytes.
TEST(PartieExemple, RapportsEtFichiersDeDonneesDeChaqueJoueur) {
    test::DossierTemp d;
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte alea;
    test::ProgressionEnregistree progression;
    test::GenererDemo(d.Chemin());
    // Stocke() must be true here, since the read below and both turns' reports depend on a stored
    // turn 1.
    ASSERT_TRUE(EvaluerTour("DEMO", 1, d.Chemin()).Stocke());

    auto tour = test::Bloc<TTour>();
    // Only the player count is used from this read.
    ASSERT_TRUE(LireTour(tour.get(), nullptr, nullptr, nullptr, nullptr, Joindre(d.Chemin(), "DEMO"), 1));
    const int nbJoueurs = tour->NbJoueurs;
    // At least two players, so the inner loop checks more than one player's files.
    ASSERT_GT(nbJoueurs, 1);

    for (int t = 0; t <= 1; ++t) {
        SCOPED_TRACE(t);
        // Emptying the recorded dialogues makes DernierUtf8 report this turn's generation message
        // only.
        dialogues.Vider();
        TFichiersEcrits ecrits = GenererFichiersDonnees("DEMO", d.Chemin(), t, 0, true);
        EXPECT_EQ(dialogues.DernierUtf8(), "Génération des fichiers de données effectuée");
        for (int p = 1; p <= nbJoueurs; ++p) {
            SCOPED_TRACE(p);
            const std::string rapport = NomFichierRapport(d.Chemin(), "DEMO", p, t);
            ImprimerTour("DEMO", t, p, d.Chemin(), rapport, ImprCreer);
            const std::string texte = LireFichier(rapport);
            // rfind at position 0 returns 0 only when the title line, ending in CRLF, starts the
            // file.
            EXPECT_EQ(texte.rfind(A("Résultat du tour No. ") + std::to_string(t) + " de la partie DEMO\r\n", 0), 0u);
            // Only the turn 1 report has an orders section; the turn 0 report has none.
            EXPECT_EQ(texte.find("Ordres du joueur") != std::string::npos, t == 1);
            // Walks each CRLF-ended line and fails on any longer than 80 characters; text after
            // the last CRLF is not checked.
            for (size_t debut = 0, fin; (fin = texte.find("\r\n", debut)) != std::string::npos; debut = fin + 2)
                EXPECT_LE(fin - debut, 80u) << texte.substr(debut, fin - debut);

            // The result is indexed by player number, starting at 1.
            EXPECT_TRUE(ecrits[p]);
            const std::string plan = LireFichier(NomFichierDonnees(d.Chemin(), "DEMO", p, t));
            ASSERT_EQ(plan.size(), 37854u);
            // Bytes 0 and 1 are read as one little-endian 16-bit value.
            EXPECT_EQ(static_cast<uint8_t>(plan[0]) | (static_cast<uint8_t>(plan[1]) << 8), 233);
            EXPECT_EQ(static_cast<uint8_t>(plan[9]), p);
            EXPECT_EQ(static_cast<uint8_t>(plan[1002]), t);
        }
    }
}

} // namespace
} // namespace qorvel
