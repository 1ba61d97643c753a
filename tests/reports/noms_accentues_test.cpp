// A game whose name holds accented letters, through a whole turn: the names of
// its files take their first characters, never a part of one, and its texts show
// the name in their own code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "data/codepage.h"
#include "data/platform.h"
#include "engine/evaluation.h"
#include "fixtures/partie.h"
#include "reports/consultation.h"
#include "reports/courrier.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

TEST(NomsAccentues, UnTourEntierRapportsListingsDonneesEtPiecesJointes) {
    struct Cas {
        std::string nom, rapport, donnees; // UTF-8: the file system's names
    };
    for (const Cas& c : {Cas{"ÉCOLE1", "ÉCOR0101.TXT", "ÉCOL0101.HLD"}, Cas{"ABÉ", "ABÉR0101.TXT", "ABÉ0101.HLD"},
                         Cas{"ÉTÉ", "ÉTÉR0101.TXT", "ÉTÉ0101.HLD"}}) {
        SCOPED_TRACE(c.nom);
        test::DialoguesEnregistres dialogues;
        test::AleatoireScripte alea;
        test::ProgressionEnregistree progression;
        test::PartieTest p(c.nom, 3, 1);
        p.AjouterJoueur("Alice", "Ali", Empereur, 1);
        p.AjouterJoueur("Bruno", "Bru", Marchand, 2);
        p.AjouterMonde(1, 1, 1, 100, 10);
        p.AjouterMonde(3, 1, 2, 100, 10);
        p.Relier(1, 2);
        p.AjouterFlotte(1, 1, 10);
        p.AjouterFlotte(2, 2, 10);
        p.Ecrire();
        p.EcrireOrdres(1, "@Begin Player 1\nF 1 M 2\n@End\n");
        ASSERT_TRUE(EvaluerTour(c.nom, 1, p.Dossier()).Stocke()) << dialogues.DernierUtf8();
        EXPECT_EQ(LireFichier(p.Dossier() + "/HELDOR.LOG").rfind(A("HELDOR, partie " + c.nom + ", tour 1"), 0), 0u);

        ASSERT_TRUE(GenererListings(c.nom, p.Dossier(), 1, false));
        const std::string rapport = Joindre(p.Dossier(), c.rapport);
        ASSERT_EQ(NomFichierRapport(p.Dossier(), c.nom, 1, 1), rapport);
        ASSERT_TRUE(FichierExiste(rapport));
        EXPECT_NE(LireFichier(rapport).find(A(" de la partie " + c.nom) + "\r\n"), std::string::npos);
        EXPECT_EQ(AnsiVersUtf8(TitreConsultation(c.nom, 1, 0, "")), "Consultation -- Partie " + c.nom +
                                                                       ", Tour 01, tous les joueurs");
        EXPECT_EQ(AnsiVersUtf8(EnteteImpression(c.nom, 1)), "Partie " + c.nom + ", tour 1");

        GenererFichiersDonnees(c.nom, p.Dossier(), 1, 0, false);
        const std::string donnees = Joindre(p.Dossier(), c.donnees);
        ASSERT_EQ(NomFichierDonnees(p.Dossier(), c.nom, 1, 1), donnees);
        const std::string plan = LireFichier(donnees);
        ASSERT_EQ(plan.size(), sizeof(TPlan));
        EXPECT_EQ(plan.substr(3, static_cast<uint8_t>(plan[2])), A(c.nom)); // the record's text is ANSI

        // The mail program's message names both files as they are on the disk.
        TJoueur j{};
        j.Email = "ali@example.org";
        const std::string m = MessageRapport(j, 1, "m@example.org", c.nom, 1, p.Dossier(), "");
        EXPECT_NE(m.find("X-Attachments: " + donnees + "; " + rapport + ";\r\n"), std::string::npos) << m;

        // Every file the turn made has a whole UTF-8 name.
        for (const auto& e : std::filesystem::directory_iterator(p.Dossier()))
            EXPECT_TRUE(EstUtf8(e.path().filename().string())) << e.path();
    }
}

} // namespace
} // namespace qorvel
