// Parts of a report that the golden reports do not show: the final turn, a
// statistic line with unknown players in it, the layout of an odd number of
// orders before a failed one, and a turn with odd records.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/atomique.h"
#include "data/codepage.h"
#include "data/etat.h"
#include "data/ordres.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

using test::Ordre;

// Four players A, B, C, D; player p owns 4 - p of the six worlds.
struct Partie4 {
    test::PartieTest p{"QUATRE", 5, 5};
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte alea;
    Partie4() {
        for (const char* n : {"A", "B", "C", "D"}) p.AjouterJoueur(n, n, Empereur);
        for (int w = 1; w <= 6; ++w) p.AjouterMonde(w % 5 + 1, w / 5 + 1, w <= 3 ? 1 : (w <= 5 ? 2 : 3));
    }
    std::string Rapport(int joueur, const std::vector<TOrdre>& ordres = {}) {
        p.Ecrire();
        if (!EcrireTourEvaluation(p.Tour(), p.Stats(), p.TourEv(), ordres, p.NomFichier(), 1))
            throw std::runtime_error("turn 1 not stored");
        std::string f = Joindre(p.Dossier(), "R.TXT");
        ImprimerTour(p.Nom(), 1, joueur, p.Dossier(), f, ImprCreer);
        return AnsiVersUtf8(LireFichier(f));
    }
};

TEST(SectionsRapport, TourFinalSansScores) {
    Partie4 q;
    q.p.Tour().TourFinal = 1;
    q.p.TourEv().Rencontres[2] = Bit(0);
    std::string r = q.Rapport(2);
    EXPECT_EQ(r.rfind("Résultat FINAL de la partie QUATRE\r\n", 0), 0u);
    EXPECT_NE(r.find("Vous êtes en contact avec :\r\n\"A\" \r\n\r\nStatistiques :"), std::string::npos) << r;
    EXPECT_EQ(r.find("Son score"), std::string::npos);
}

// A line of the master's message and of the received messages ends at CR LF, LF
// or a lone CR: no raw CR reaches the middle of a report line.
TEST(SectionsRapport, LesMessagesSeCoupentAuxTroisFinsDeLigne) {
    Partie4 q;
    EcrireFichierAtomique(Joindre(q.p.Dossier(), "QUATRE01.M02"), "un\rdeux\ntrois\r\nquatre");
    EcrireFichierAtomique(Joindre(q.p.Dossier(), "QUATRE01.A02"), "Message de \"A\"\r     cinq\r\r\n     six");
    const std::string r = q.Rapport(2);
    EXPECT_NE(r.find("Message de l'arbitre :\r\n    un\r\n    deux\r\n    trois\r\n    quatre\r\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("Message de \"A\"\r\n     cinq\r\n\r\n     six\r\n"), std::string::npos) << r;
    // A message file that is a FIFO is refused with its reason, never waited on.
    std::filesystem::remove(Joindre(q.p.Dossier(), "QUATRE01.M02"));
    ASSERT_EQ(::mkfifo(Joindre(q.p.Dossier(), "QUATRE01.M02").c_str(), 0600), 0);
    try {
        ImprimerTour(q.p.Nom(), 1, 2, q.p.Dossier(), Joindre(q.p.Dossier(), "R.TXT"), ImprCreer);
        ADD_FAILURE() << "a FIFO was read";
    } catch (const RunTimeError& e) {
        EXPECT_NE(std::string(e.what()).find("n'est pas un fichier ordinaire"), std::string::npos) << e.what();
    }
    // Every CR of the report ends a line.
    for (size_t i = r.find('\r'); i != std::string::npos; i = r.find('\r', i + 1))
        ASSERT_EQ(r[i + 1], '\n') << "raw CR at " << i;
}

// Level 2 (margin 30 %) with a factor of exactly 1: the values are exact; only the
// leader, the last, the player himself and the players he knows by name appear.
TEST(SectionsRapport, LigneDeStatistiqueAvecDesInconnus) {
    Partie4 q;
    for (int i = 0; i < 100; ++i) q.alea.reels.push_back(0.5L);
    q.p.Tour().Contacts[2] = Bit(3);
    q.p.TourEv().NiveauxStat[2][4] = 2;
    std::string r = q.Rapport(2);
    // The average 6 / 4 = 1.5 goes to the even neighbour.
    EXPECT_NE(r.find("\r\n Mondes : 1:3  2:\"B\":2  4:\"D\":0  M:2 [Erreur = 30%]\r\n"), std::string::npos) << r;
    // Spy levels above 8 count as 8, those below 0 as 0.
    q.p.TourEv().NiveauxStat[2][4] = 300;
    q.p.TourEv().NiveauxStat[2][5] = -4;
    r = q.Rapport(2);
    EXPECT_NE(r.find("\r\n Mondes : 1:3  2:\"B\":2  4:\"D\":0  M:2 [Erreur = 0%]\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("\r\n Flottes : 0  \r\n"), std::string::npos) << r;
}

TEST(SectionsRapport, TroisOrdresPuisUnEchec) {
    Partie4 q;
    std::string r = q.Rapport(1, {Ordre(1, 0, "F 1 M 3"), Ordre(2, 0, "F 2 M 4"), Ordre(1, 0, "F 1 M 4"),
                                  Ordre(1, 5, "F 9 M 2"), Ordre(1, 0, "T 5 C 2")});
    const std::string attendu = "Ordres du joueur \"A\"\r\n\r\n"
                                "F_1 M_3                                 F_1 M_4 \r\n"
                                "T_5 C 2 \r\n"
                                "\r\n"
                                "L'ordre suivant n'a pu être exécuté :\r\n\r\n"
                                "F_9 M_2  <- L'auteur ne possède pas la flotte\r\n"
                                "\r\n"
                                "Nombre d'ordres : 4\r\n\r\n"
                                "Fin des ordres du joueur \"A\"";
    EXPECT_NE(r.find(attendu), std::string::npos) << r;
}

// Failed orders keep their numbers after "=" and, for code 1, after ":"; any other
// code shows the pseudonym; a word that stops the order is still followed by the
// error text, and a code without text leaves only the arrow.
TEST(SectionsRapport, OrdresEnEchec) {
    Partie4 q;
    const struct {
        int code;
        const char* ordre;
        std::string ligne;
    } cas[] = {
        {3, "A : 2", "A : B "},
        {1, "A : 2", "A : 2 "},
        {7, "M 1 = 3", "M_1 = 3 "},
        {9, "A : 40 M 2", "A : !! ERREUR !!"},
        {46, "F 1 M 2", "F_1 M_2 "},
    };
    std::vector<TOrdre> ordres = {Ordre(1, 0, "M 1 = 3")};
    for (const auto& c : cas) ordres.push_back(Ordre(1, c.code, c.ordre));
    std::string attendu = "M_1 = \"\" \r\n\r\nLes ordres suivants n'ont pu être exécutés :\r\n\r\n";
    for (const auto& c : cas) attendu += c.ligne + " <- " + AnsiVersUtf8(TexteErreur(c.code)) + "\r\n";
    attendu += "\r\nNombre d'ordres : 6\r\n";
    std::string r = q.Rapport(1, ordres);
    EXPECT_NE(r.find(attendu), std::string::npos) << r;
}

// Out-of-range owners, classes, places and spy levels are skipped or clamped:
// the report is written to its end.
TEST(SectionsRapport, EnregistrementsAberrants) {
    Partie4 q;
    TTour& t = q.p.Tour();
    TTourEv& e = q.p.TourEv();
    t.Mondes[1].Proprio = 40;
    t.Mondes[2].ProprioConv = 77;
    t.Mondes[2].Conv = 3;
    t.Mondes[3].Connexions[1] = 3000;
    t.Joueurs[1].Classe = 9;
    t.Joueurs[1].CibleJihad = 50;
    t.Joueurs[1].MondeDepart = 2000;
    int f = q.p.AjouterFlotte(99, 2, 5);
    e.FlottesTour[f].Chemin[1] = 5000;
    e.FlottesTour[f].AncienProprio = -3;
    t.Tresors[7].Localisation = 2000;
    t.Tresors[7].SurFlotte = 1;
    t.Tresors[8].Proprio = 45;
    for (int w = 1; w <= 3; ++w) e.PresenceMondes[w] = Bit(0);
    std::string r = q.Rapport(1, {Ordre(1, 0, "A : 99")});
    EXPECT_NE(r.find("Vous avez proclamé le Jihad contre :\r\n\"\"\r\n"), std::string::npos) << r;
    EXPECT_NE(r.find("M_1    () \"\" P=0(100) "), std::string::npos) << r;
    EXPECT_NE(r.find("A : !! ERREUR !!"), std::string::npos) << r;
    EXPECT_NE(r.find("Fin des ordres du joueur \"A\""), std::string::npos) << r;
    EXPECT_TRUE(q.dialogues.messages.empty()) << q.dialogues.DernierUtf8();
}

} // namespace
} // namespace qorvel
