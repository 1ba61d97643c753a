// A command that reads a game first finishes what an evaluation stopped past its
// commit point left: the report run, the listings and the data-file run read the
// message files that go with the game file, never the old ones.
#include <gtest/gtest.h>


#include <filesystem>
#include <functional>
#include <string>

#include "data/acces.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"
#include "reports/consultation.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

TEST(RepriseAvantLecture, LesCommandesQuiLisentUnePartieFinissentLeCommitArrete) {
    struct Cas {
        const char* nom;
        std::function<void(test::PartieTest&)> lire;
        std::string rapport; // a report written by the command, which shows the message
    };
    const std::vector<Cas> cas = {
        {"rapport", [](test::PartieTest& p) { ImprimerTour(p.Nom(), 1, 2, p.Dossier(), Joindre(p.Dossier(), "R.TXT"), ImprCreer); },
         "R.TXT"},
        {"listings", [](test::PartieTest& p) { EXPECT_TRUE(GenererListings(p.Nom(), p.Dossier(), 1, false)); },
         "listing"},
        {"fichiers de données", [](test::PartieTest& p) { GenererFichiersDonnees(p.Nom(), p.Dossier(), 1, 0, false); },
         ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        test::DialoguesEnregistres dialogues;
        test::AleatoireScripte alea;
        test::PartieTest p("DEUX", 5, 5);
        p.AjouterJoueur("A", "A", Empereur, 1);
        p.AjouterJoueur("B", "B", Empereur, 2);
        p.AjouterMonde(1, 1, 1, 100);
        p.AjouterMonde(3, 3, 2, 100);
        p.Ecrire();
        ASSERT_TRUE(EcrireTourEvaluation(p.Tour(), p.Stats(), p.TourEv(), {}, p.NomFichier(), 1));
        const std::string message = Joindre(p.Dossier(), "DEUX01.A02");
        EcrireFichierAtomique(message, "Message ancien\r\n");
        // The evaluation that rewrote the message is killed once the game file
        // is in place (here the game file keeps its bytes).
        test::ArreterApresLaPartie(CheminPartie(p.NomFichier()), {.ecrits = {{message, "Message nouveau\r\n"}}});

        c.lire(p);
        EXPECT_FALSE(std::filesystem::exists(CheminPartie(p.NomFichier()) + ".encours"));
        EXPECT_EQ(LireFichier(message), "Message nouveau\r\n");
        if (!c.rapport.empty()) {
            const std::string f = c.rapport == "listing" ? NomFichierRapport(p.Dossier(), p.Nom(), 2, 1)
                                                         : Joindre(p.Dossier(), c.rapport);
            const std::string r = LireFichier(f);
            EXPECT_NE(r.find("Message nouveau"), std::string::npos) << AnsiVersUtf8(r);
            EXPECT_EQ(r.find("Message ancien"), std::string::npos);
        }
        EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
    }
}

} // namespace
} // namespace qorvel
