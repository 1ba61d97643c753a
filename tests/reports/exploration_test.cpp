// What the report shows of a turn evaluated with explorations, a BOMBE and a
// gift: the events of the fleets come from the stored turn work.
#include <gtest/gtest.h>

#include <string>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "engine/evaluation.h"
#include "fixtures/partie.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// The line of the report that starts with debut after the world paragraph's
// indent ("" when there is none).
std::string Ligne(const std::string& rapport, const std::string& debut) {
    const std::string cherche = "       " + debut;
    for (size_t d = 0, f; (f = rapport.find("\r\n", d)) != std::string::npos; d = f + 2)
        if (rapport.compare(d, cherche.size(), cherche) == 0) return rapport.substr(d, f - d);
    return "";
}

// Ali (Explorateur) explores his world with fleet 1; Bru builds the BOMBE with
// fleet 2 and gives it to Ali. Fleet 3 of Ali does nothing.
TEST(RapportEvenementsFlottes, ExplorationBombeEtCadeauDuTour) {
    test::PartieTest p("EXPLO", 2, 1);
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte alea;
    test::ProgressionEnregistree progression;
    p.AjouterJoueur("Alice", "Ali", Explorateur, 1);
    p.AjouterJoueur("Bruno", "Bru", Empereur, 2);
    p.AjouterMonde(1, 1, 1, 100, 10);
    p.AjouterMonde(2, 1, 2, 100, 10);
    p.Relier(1, 2);
    p.Tour().Contacts[2] = Bit(0);
    p.AjouterFlotte(1, 1, 10);
    p.AjouterFlotte(2, 1, 30);
    p.AjouterFlotte(1, 1, 4);
    p.Ecrire();
    p.EcrireOrdres(1,
                   "@Begin Player 1\nF 1 E 2 VC P\n@End\n"
                   "@Begin Player 2\nF 2 C BOMBE\nF 2 C : 1\n@End\n");
    ASSERT_TRUE(EvaluerTour("EXPLO", 1, p.Dossier()).Stocke());

    const std::string f = Joindre(p.Dossier(), "R.TXT");
    ImprimerTour("EXPLO", 1, 1, p.Dossier(), f, ImprCreer);
    const std::string r = AnsiVersUtf8(LireFichier(f));
    const std::string f1 = Ligne(r, "F_1"), f2 = Ligne(r, "F#2"), f3 = Ligne(r, "F_3");
    EXPECT_EQ(f1, "       F_1    \"Ali\"E []=8 ") << r;
    EXPECT_EQ(f2, "       F#2    (\"Ali(Bru)\")C []=5 ") << r;
    EXPECT_EQ(f3, "       F_3    \"Ali\" []=4 ") << r;
}

} // namespace
} // namespace qorvel
