// Whole turn reports: a small stored turn, the reports of two players compared
// with reviewed expected files, and the run's options (every player, appending,
// a turn that cannot be read, the game without orders section).
//
// QORVEL_REGENERER=1 rewrites the expected files from the current output; they
// must then be reviewed again line by line before they are committed.
#include <gtest/gtest.h>
#include <sys/stat.h>


#include <filesystem>

#include <cstdlib>

#include "data/atomique.h"
#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"
#include "reports/consultation.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

using test::Ordre;

// Turn 1 of the game "Demo" (typed in mixed case): Bob (Empereur), Zia
// (Explorateur) and Kim (Marchand) on five worlds, with fleets, treasures,
// messages and Bob's orders.
struct TourDemo {
    test::PartieTest p{"Demo", 5, 5};

    TourDemo() {
        p.AjouterJoueur("Jean Dupont", "Bob", Empereur, 1);
        p.AjouterJoueur("Marie Curie", "Zia", Explorateur, 4);
        p.AjouterJoueur("Kim Lee", "Kim", Marchand, 0);
        TTour& t = p.Tour();
        TStats& s = p.Stats();
        TTourEv& e = p.TourEv();
        t.TourFinal = 20;
        t.Joueurs[1].Score = 120;
        t.Joueurs[2].Score = 300;
        t.Joueurs[3].Score = 120;
        t.Contacts[1] = Bit(1) | Bit(2);
        t.Contacts[2] = Bit(0);
        t.Allies[1] = Bit(2);
        t.Chargeurs[2] = Bit(0);
        t.Joueurs[1].CibleJihad = 2;
        e.Rencontres[1] = Bit(1) | Bit(2);
        e.Rencontres[2] = Bit(0);

        // Technologies: costs 10 + 2k from the builder; DEP at Bob's maximum.
        for (int c = 1; c <= 7; ++c)
            for (int k = 1; k <= 6; ++k) t.TechMaxClasse[k][c] = 10;
        t.TechMaxClasse[DEP][Empereur] = 3;
        t.Joueurs[1].NiveauxTech[DEP] = 3;
        t.Joueurs[1].ProgresTech[ATT] = 5;
        t.Joueurs[1].NiveauxTech[ALI] = 3;
        t.Joueurs[1].CA = 55;
        t.Joueurs[2].NiveauxTech[ALI] = 2;
        t.Joueurs[2].NiveauxTech[RAD] = 2;
        t.Joueurs[3].CD = 90;
        t.Joueurs[3].CA = 61;

        // Spy levels of Bob: 1 (margin 50 %), 8 and 9 (exact), 0 (own value only).
        const int niveauxBob[] = {1, 8, 0, 1, 1, 9, 1, 1, 1};
        for (int k = 1; k <= 9; ++k) e.NiveauxStat[1][k] = niveauxBob[k - 1];
        e.NiveauxStat[2][4] = 1;

        p.AjouterNomMonde("Terre Neuve");
        p.AjouterNomMonde("@Tour 01");
        for (const char* n : {"Alpha", "Beta", "Gamma", "Delta", "Nova Prime"}) p.AjouterNomMonde(n);

        p.AjouterMonde(1, 1, 1, 50, 10); // 1 Bob's home world
        p.AjouterMonde(3, 1, 2, 30, 4);  // 2 Zia's
        p.AjouterMonde(3, 3, 3, 20, 6);  // 3 Kim's, with Zia's converts
        p.AjouterMonde(5, 5, 2, 40, 8);  // 4 Zia's home world
        p.AjouterMonde(1, 4);            // 5 a black hole
        t.Mondes[1].NomIndex = 1;
        t.Mondes[1].VI = 2;
        t.Mondes[1].MP = 6;
        t.Mondes[1].Duree = 1;
        t.Mondes[3].Conv = 5;
        t.Mondes[3].ProprioConv = 2;
        t.Mondes[5].SetTrouNoir(true);
        t.Mondes[5].PlusMP = 0;
        p.Relier(1, 2);
        p.Relier(1, 3);
        p.Relier(2, 4);
        p.Relier(3, 4);
        p.Relier(1, 5);
        for (int w = 1; w <= 4; ++w) e.MondesTour[w].IndLibres = t.Mondes[w].Industries;
        e.MondesTour[1].IndLibres = 7;

        p.AjouterFlotte(1, 3, 6, 2); // 1 Bob's, came from world 1
        t.Flottes[1].MP = 4;
        e.FlottesTour[1].AncienProprio = 1;
        e.FlottesTour[1].Chemin[1] = 1;
        p.AjouterFlotte(3, 3, 3);    // 2 Kim's
        p.AjouterFlotte(2, 4, 0);    // 3 Zia's, empty, with a treasure aboard
        p.PlacerTresor(5, 1);
        p.PlacerTresor(6, 3, true);
        p.PlacerTresor(100, 5);

        for (int w : {1, 3, 5}) e.PresenceMondes[w] |= Bit(0);
        for (int w : {2, 3, 4}) e.PresenceMondes[w] |= Bit(1);

        s.Points[1][1] = 50;
        s.Points[1][2] = 10;
        s.Points[1][30] = 15;
        s.Points[2][21] = 100;

        p.Ecrire();
        const std::vector<TOrdre> ordres = {
            Ordre(1, 0, "F 1 M 3"),      Ordre(2, 0, "M 2 = 3"),      Ordre(1, 0, "A : 2"),
            Ordre(1, 0, "M 1 = 7"),      Ordre(1, 0, "F 1 A : 0 M"), Ordre(1, 1, "A : 3"),
            Ordre(1, 12, "F 1 D 5 MP"),
        };
        // Zia's naming order is hers; the turn has one order of her.
        if (!EcrireTourEvaluation(t, s, e, ordres, p.NomFichier(), 1)) throw std::runtime_error("turn 1 not stored");

        EcrireFichierAtomique(Joindre(p.Dossier(), "DEMO01.M01"),
                              A("Bonjour Bob,\r\n\r\nVotre flotte est arrivée.\r\n") + std::string(85, '=') +
                                  "IGNORE\r\n");
        EcrireFichierAtomique(Joindre(p.Dossier(), "demo01.a02"), "Message de \"Bob\"\r\n     Salut Zia !\r\n");
    }

    std::string Rapport(int joueur, int options = ImprCreer) {
        std::string f = Joindre(p.Dossier(), "RAPPORT.TXT");
        ImprimerTour(p.Nom(), 1, joueur, p.Dossier(), f, options);
        return LireFichier(f);
    }
};

const char* const Separateur = "\r\n\r\n--------------------------------------------------------------\r\n";

void ComparerAttendu(const std::string& obtenu, const std::string& nom) {
    const std::string chemin = std::string(QORVEL_TEST_DATA) + "/attendu/" + nom;
    const char* regenerer = std::getenv("QORVEL_REGENERER");
    if (regenerer && std::string(regenerer) == "1") {
        EcrireFichierAtomique(chemin, obtenu);
        GTEST_SKIP() << "rewritten: " << chemin;
    }
    ASSERT_TRUE(FichierExiste(chemin)) << chemin;
    EXPECT_EQ(obtenu, LireFichier(chemin)) << nom;
}

TEST(RapportTour, RapportsDeDeuxJoueurs) {
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte alea;
    // Every blur factor is 1 + m/2: 1.25 at level 1, 1 at levels 0 and 8.
    for (int i = 0; i < 200; ++i) alea.reels.push_back(0.75L);
    TourDemo demo;
    std::string bob = demo.Rapport(1);
    std::string zia = demo.Rapport(2);
    // One draw for each other player on each of the eleven statistic lines.
    EXPECT_EQ(alea.tiragesReels, 2 * 11 * 2);
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
    ComparerAttendu(bob, "DEMR0101.TXT");
    ComparerAttendu(zia, "DEMR0201.TXT");
}

TEST(RapportTour, TousLesJoueursEtAjout) {
    test::AleatoireScripte alea;
    for (int i = 0; i < 400; ++i) alea.reels.push_back(0.75L);
    TourDemo demo;
    std::string seuls;
    for (int p = 1; p <= 3; ++p) seuls += demo.Rapport(p) + Separateur;
    // Every player, each followed by the separator.
    EXPECT_EQ(demo.Rapport(0), seuls);
    // Appending adds one report and its separator.
    const std::string zia = demo.Rapport(2);
    std::string f = Joindre(demo.p.Dossier(), "AJOUT.TXT");
    EcrireFichierAtomique(f, "avant\r\n");
    ImprimerTour("Demo", 1, 2, demo.p.Dossier(), f, ImprAjouter);
    EXPECT_EQ(LireFichier(f), "avant\r\n" + zia + Separateur);
}

// The reports of several players written in one run: each file holds the bytes of
// that player's report written alone, with the same draws of the blur in the same
// order, and the report state ends as the last report alone leaves it. The same
// with a report run that reads the turn once, listings included.
TEST(RapportTour, UnRunDePlusieursJoueursEcritLesRapportsDeChacun) {
    TourDemo demo;
    const std::string& d = demo.p.Dossier();
    auto tirages = [](test::AleatoireScripte& alea) {
        for (int i = 0; i < 400; ++i) alea.reels.push_back(0.05L + 0.9L * ((i * 37) % 100) / 100);
    };
    // The reports of the players written alone, in this order, and the draws taken.
    auto seuls = [&](std::vector<int> joueurs, int& nbTirages) {
        test::AleatoireScripte alea;
        tirages(alea);
        std::vector<std::string> r;
        for (int p : joueurs) {
            ImprimerTour("Demo", 1, p, d, Joindre(d, "SEUL.TXT"), ImprCreer);
            r.push_back(LireFichier(Joindre(d, "SEUL.TXT")));
        }
        nbTirages = alea.tiragesReels;
        return r;
    };
    int tiragesSeuls = 0;
    const std::vector<std::string> rapports = seuls({3, 1, 2}, tiragesSeuls);
    EXPECT_NE(rapports[1].find("Bonjour Bob"), std::string::npos); // messages and orders are in them
    EXPECT_NE(rapports[1].find("Nombre d'ordres : 6"), std::string::npos);
    EXPECT_NE(rapports[2].find("Salut Zia"), std::string::npos);
    test::DialoguesEnregistres dialogues;
    {
        test::AleatoireScripte alea;
        tirages(alea);
        ImprimerTourJoueurs("Demo", 1, d,
                            {{3, Joindre(d, "C.TXT")}, {1, Joindre(d, "A.TXT")}, {2, Joindre(d, "B.TXT")}}, ImprCreer);
        EXPECT_EQ(alea.tiragesReels, tiragesSeuls);
    }
    EXPECT_EQ(LireFichier(Joindre(d, "C.TXT")), rapports[0]);
    EXPECT_EQ(LireFichier(Joindre(d, "A.TXT")), rapports[1]);
    EXPECT_EQ(LireFichier(Joindre(d, "B.TXT")), rapports[2]);
    EXPECT_EQ(JoueurImpr, 2);
    EXPECT_EQ(JoueurDemande, 2);
    EXPECT_EQ(PartieImpr, "DEMO");
    EXPECT_EQ(TourImpr, nullptr);
    EXPECT_EQ(StatsImpr, nullptr);
    EXPECT_EQ(TourEvImpr, nullptr);
    EXPECT_FALSE(LecturesRun.EnCours);
    EXPECT_TRUE(LecturesRun.Ordres.empty());

    const std::vector<std::string> dansLOrdre = seuls({1, 2, 3}, tiragesSeuls);
    {
        test::AleatoireScripte alea;
        tirages(alea);
        ASSERT_TRUE(GenererListings("Demo", d, 1, false));
        EXPECT_EQ(alea.tiragesReels, tiragesSeuls);
    }
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(LireFichier(NomFichierRapport(d, "Demo", p, 1)), dansLOrdre[static_cast<size_t>(p - 1)]) << p;

    // The consultation of chosen players: their reports appended one after the
    // other to one file, by one run as by one call each.
    auto ajoutes = [&](bool enUnRun) {
        const std::string f = Joindre(d, enUnRun ? "RUN.TXT" : "APPELS.TXT");
        EcrireFichierAtomique(f, "avant\r\n");
        test::AleatoireScripte alea;
        tirages(alea);
        if (enUnRun)
            ImprimerTourJoueurs("Demo", 1, d, {{2, f}, {3, f}}, ImprAjouter);
        else
            for (int p : {2, 3}) ImprimerTour("Demo", 1, p, d, f, ImprAjouter);
        return std::pair(LireFichier(f), alea.tiragesReels);
    };
    const auto parAppels = ajoutes(false);
    EXPECT_EQ(parAppels.first.rfind("avant\r\n", 0), 0u);
    EXPECT_NE(parAppels.first.find("Salut Zia"), std::string::npos);
    EXPECT_EQ(ajoutes(true), parAppels);
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
}

// A run's errors: a turn that cannot be read empties each file as a report alone
// does, each with the store's reason; a file that cannot be written ends the run,
// the reports before it in place, the later files as they were.
TEST(RapportTour, UnRunDePlusieursJoueursEtSesErreurs) {
    TourDemo demo;
    const std::string& d = demo.p.Dossier();
    test::AleatoireScripte alea;
    for (int i = 0; i < 400; ++i) alea.reels.push_back(0.75L);
    for (const char* f : {"A.TXT", "B.TXT", "C.TXT"}) EcrireFichierAtomique(Joindre(d, f), "avant\r\n");
    {
        test::DialoguesEnregistres dialogues;
        ImprimerTourJoueurs("Demo", 9, d, {{1, Joindre(d, "A.TXT")}, {2, Joindre(d, "B.TXT")}}, ImprCreer);
        EXPECT_EQ(LireFichier(Joindre(d, "A.TXT")), "");
        EXPECT_EQ(LireFichier(Joindre(d, "B.TXT")), "");
        EXPECT_EQ(dialogues.messages.size(), 2u);
        EXPECT_EQ(TourImpr, nullptr);
    }
    ImprimerTour("Demo", 1, 1, d, Joindre(d, "SEUL.TXT"), ImprCreer);
    const std::string bob = LireFichier(Joindre(d, "SEUL.TXT"));
    EXPECT_THROW(ImprimerTourJoueurs("Demo", 1, d,
                                     {{1, Joindre(d, "A.TXT")}, {2, Joindre(d, "absent/B.TXT")}, {3, Joindre(d, "C.TXT")}},
                                     ImprCreer),
                 RunTimeError);
    EXPECT_EQ(LireFichier(Joindre(d, "A.TXT")), bob);
    EXPECT_EQ(LireFichier(Joindre(d, "C.TXT")), "avant\r\n");
    EXPECT_EQ(TourImpr, nullptr);
    EXPECT_FALSE(LecturesRun.EnCours);

    // The listings of a turn that cannot be read leave the files as they were.
    test::DialoguesEnregistres dialogues;
    EcrireFichierAtomique(NomFichierRapport(d, "Demo", 1, 9), "avant\r\n");
    EXPECT_FALSE(GenererListings("Demo", d, 9, false));
    EXPECT_EQ(LireFichier(NomFichierRapport(d, "Demo", 1, 9)), "avant\r\n");
}

// The report file goes through the atomic write: a report file that is a link to
// a file outside the folder is replaced, that file is not written; an appended
// report starts from what the link showed; a report file keeps its permission bits.
TEST(RapportTour, UnFichierDeRapportLienEstRemplaceSansEcrireSaCible) {
    test::AleatoireScripte alea;
    for (int i = 0; i < 400; ++i) alea.reels.push_back(0.75L);
    TourDemo demo;
    test::DossierTemp ailleurs;
    const std::string cible = ailleurs.Fichier("CIBLE.TXT");
    EcrireFichierAtomique(cible, "intact\r\n");
    for (int options : {ImprCreer, ImprAjouter}) {
        SCOPED_TRACE(options);
        const std::string f = NomFichierRapport(demo.p.Dossier(), "DEMO", 1, 1);
        std::filesystem::remove(f);
        std::filesystem::create_symlink(cible, f);
        ImprimerTour("Demo", 1, 1, demo.p.Dossier(), f, options);
        EXPECT_EQ(LireFichier(cible), "intact\r\n");
        EXPECT_FALSE(std::filesystem::is_symlink(f));
        const std::string texte = LireFichier(f);
        EXPECT_EQ(texte.rfind(options == ImprAjouter ? "intact\r\n" : "", 0), 0u);
        EXPECT_NE(texte.find(A("Résultat du tour")), std::string::npos);
    }
    const std::string f = NomFichierRapport(demo.p.Dossier(), "DEMO", 1, 1);
    ::chmod(f.c_str(), 0640);
    ImprimerTour("Demo", 1, 1, demo.p.Dossier(), f, ImprCreer);
    struct stat st;
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(RapportTour, TourIlliblePartieVadur) {
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte alea;
    TourDemo demo;
    // A turn that cannot be read leaves the file empty; the store says why.
    std::string f = Joindre(demo.p.Dossier(), "VIDE.TXT");
    ImprimerTour("Demo", 9, 1, demo.p.Dossier(), f, ImprCreer);
    EXPECT_EQ(LireFichier(f), "");
    EXPECT_FALSE(dialogues.messages.empty());
    EXPECT_EQ(TourImpr, nullptr);
    EXPECT_EQ(StatsImpr, nullptr);

    // The reports of turn 3 of the game vadur have no orders section.
    test::PartieTest v("vadur", 3, 3);
    v.AjouterJoueur("Jean", "Bob", Empereur);
    v.AjouterMonde(1, 1, 1, 10);
    v.Ecrire();
    for (int t = 1; t <= 4; ++t)
        ASSERT_TRUE(EcrireTourEvaluation(v.Tour(), v.Stats(), v.TourEv(), {Ordre(1, 0, "F 1 M 1")}, v.NomFichier(), t));
    for (int t = 0; t <= 4; ++t) {
        std::string r = Joindre(v.Dossier(), "V.TXT");
        ImprimerTour("vadur", t, 1, v.Dossier(), r, ImprCreer);
        EXPECT_EQ(LireFichier(r).find("Ordres du joueur") != std::string::npos, t != 0 && t != 3) << t;
    }
}

// A game whose folder path is longer than 80 characters: the report still finds the
// master's message and the world names in that folder (a directory is never cut).
TEST(RapportTour, DossierLongNonCoupe) {
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte alea;
    test::DossierTemp d;
    std::string dossier = d.Chemin();
    while (dossier.size() <= 100) dossier = Joindre(dossier, "sous-dossier-long");
    std::filesystem::create_directories(dossier);
    test::PartieTest p("LONG", 3, 3, dossier);
    p.AjouterJoueur("Jean", "Bob", Empereur);
    const int m = p.AjouterMonde(1, 1, 1, 10);
    p.Tour().Mondes[m].NomIndex = p.AjouterNomMonde("Terre Lointaine");
    p.TourEv().PresenceMondes[m] = Bit(0);
    p.Ecrire();
    ASSERT_TRUE(EcrireTourEvaluation(p.Tour(), p.Stats(), p.TourEv(), {}, p.NomFichier(), 1));
    EcrireFichierAtomique(Joindre(dossier, "LONG01.M01"), "Bienvenue dans la partie\r\n");
    const std::string r = Joindre(dossier, "R.TXT");
    ImprimerTour("LONG", 1, 1, dossier, r, ImprCreer);
    const std::string texte = LireFichier(r);
    EXPECT_NE(texte.find("Bienvenue dans la partie"), std::string::npos) << texte;
    EXPECT_NE(texte.find("Terre Lointaine"), std::string::npos) << texte;
    EXPECT_TRUE(dialogues.messages.empty());
}

} // namespace
} // namespace qorvel
