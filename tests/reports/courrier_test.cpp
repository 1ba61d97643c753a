// Sending the results: the message files handed to an outside mail program, the
// reminders, and the MIME mails sent to a real SMTP server on 127.0.0.1, read
// back with Python's own MIME parser.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "data/temporaires.h"
#include "fixtures/partie.h"
#include "reports/courrier.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

extern char** environ;

namespace qorvel {
namespace {

const std::string Scripts = std::string(QORVEL_TEST_DATA) + "/courrier";
const std::string Python = "/usr/bin/python3";

std::string Lire(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string SansCR(std::string s) {
    std::erase(s, '\r');
    return s;
}

bool Existe(const std::string& f) { return ::access(f.c_str(), F_OK) == 0; }

void Ecrire(const std::string& f, const std::string& texte) { std::ofstream(f, std::ios::binary) << texte; }

// The files of a folder whose names end with the suffix, sorted.
std::vector<std::string> Fichiers(const std::string& dossier, const std::string& suffixe) {
    std::vector<std::string> r;
    std::string sortie;
    if (std::FILE* p = ::popen(("ls -1 '" + dossier + "'").c_str(), "r")) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) {
            std::string l(buf);
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
            if (l.size() >= suffixe.size() && l.compare(l.size() - suffixe.size(), suffixe.size(), suffixe) == 0)
                r.push_back(Joindre(dossier, l));
        }
        ::pclose(p);
    }
    return r;
}

// The temporary folder of the program pointed at a folder of the test's own; the
// messages still waiting for their mail program go before it is set back.
struct TempPropre : test::TmpdirDuTest {
    ~TempPropre() { NettoyerMessagesEnAttente(); }
};

// Anne (1) and Bru"no (2, two addresses) have addresses; Céline (3) has none;
// Denis (4), when he plays, has one.
struct Partie {
    test::PartieTest p;
    explicit Partie(const std::function<void(TTour&)>& retouche = nullptr, const std::string& nom = "TEST",
                    bool avecDenis = false)
        : p(nom, 5, 5) {
        p.AjouterJoueur("Anne", "Anne", Empereur, 1);
        p.AjouterJoueur("Bruno", "Bru\"no", Marchand, 2);
        p.AjouterJoueur("Céline", "Céline", Pirate, 3);
        if (avecDenis) p.AjouterJoueur("Denis", "Denis", Empereur, 4);
        for (int w = 1; w <= (avecDenis ? 4 : 3); ++w) p.AjouterMonde(w, 1, w, 50, 5);
        TTour& t = p.Tour();
        t.Joueurs[2].Email2 = "bruno.bis@example.org";
        t.Joueurs[3].Email = "";
        t.ServeurMail = "robot@example.org";
        t.MotDePasse = "secret";
        t.NomArbitre = A("Léo \"l'arbitre\"");
        t.EmailArbitre = "arbitre@example.org";
        if (retouche) retouche(t);
        p.Ecrire();
    }
    ContexteEnvoi Contexte(const std::string& programme = "", const std::string& serveur = "") const {
        ContexteEnvoi c;
        c.Partie = p.Nom();
        c.RepFic = p.Dossier();
        c.Tour = 0;
        c.Programme = programme;
        c.ServeurSMTP = serveur;
        c.DelaiMs = 10000;
        return c;
    }
    std::string Rapport(int j) const { return NomFichierRapport(p.Dossier(), p.Nom(), j, 0); }
    std::string Donnees(int j) const { return NomFichierDonnees(p.Dossier(), p.Nom(), j, 0); }
};

// A mail program of the test: copies the message file it is given (and its mode)
// into a folder, after an optional pause, then runs its ending (a shell line);
// without argument it ends at once.
struct ProgrammeTest {
    test::DossierTemp d;
    std::string chemin, sortie;
    explicit ProgrammeTest(const std::string& pause = "0", const std::string& fin = "exit 0") {
        chemin = d.Fichier("courrier prog"); // a blank in its name
        sortie = d.Fichier("recus");
        ::mkdir(sortie.c_str(), 0700);
        std::ofstream f(chemin);
        // Silent: one still running after its test may find its folders gone.
        f << "#!/bin/sh\nexec 2>/dev/null\n[ $# -eq 0 ] && exit 0\nsleep " << pause << "\nn=$(ls '" << sortie
          << "' | grep -c txt)\ncp \"$1\" '" << sortie << "'/msg$n.txt\nstat -c %a \"$1\" > '" << sortie
          << "'/msg$n.mode\n" << fin << "\n";
        f.close();
        ::chmod(chemin.c_str(), 0755);
    }
    std::vector<std::string> Messages() const { return Fichiers(sortie, ".txt"); }
};

TEST(Courrier, AdressesEtServeurs) {
    struct Cas {
        const char* texte;
        bool adresse, serveur;
    };
    const Cas cas[] = {
        {"joueur@example.org", true, false},
        {"a.b-c+d@sous.example.org", true, false},
        {"", false, false},
        {"sans-arobase", false, true},
        {"@example.org", false, false},
        {"a@", false, false},
        {"a@b@c", false, false},
        {"a@b.c\r\nBcc: x@y.z", false, false},
        {"a@b.c, x@y.z", false, false},
        {"a@b.c;x@y.z", false, false},
        {"Nom <a@b.c>", false, false},
        {"\"a\"@b.c", false, false},
        {"a b@c.d", false, false},
        {"a@b.c\n", false, false},
        {"smtp.example.org", false, true},
        {"127.0.0.1:2525", false, true},
        {"smtp.example.org:0", false, false},
        {"smtp.example.org:99999", false, false},
        {"smtp.example.org/chemin", false, false},
        {"smtp.example.org\r\nQUIT", false, false},
        {"-option", false, false},
        {"user@smtp.example.org", true, false},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(AdresseSimple(c.texte), c.adresse) << c.texte;
        EXPECT_EQ(ServeurSMTPValide(c.texte), c.serveur) << c.texte;
    }
}

TEST(Courrier, NomsAffichesEtSujets) {
    EXPECT_EQ(AdresseAffichee("Anne", "a@b.c"), "\"Anne\" <a@b.c>");
    EXPECT_EQ(AdresseAffichee("Bru\"no \\ x", "a@b.c"), "\"Bru\\\"no \\\\ x\" <a@b.c>");
    EXPECT_EQ(AdresseAffichee("", "a@b.c"), "<a@b.c>");
    EXPECT_EQ(AdresseAffichee(A("Céline"), "a@b.c"), "=?UTF-8?B?Q8OpbGluZQ==?= <a@b.c>");
    // A CR LF in a name is encoded, never a line of its own.
    EXPECT_EQ(AdresseAffichee("A\r\nBcc: x@y.z", "a@b.c").find('\r'), std::string::npos);
    EXPECT_EQ(EncoderEntete("TEST - Resultat du tour 3"), "TEST - Resultat du tour 3");
    // A long subject: words of at most 75 characters, characters never cut.
    const std::string long_ = EncoderEntete(A(std::string(40, 'x') + "éééééééééééééééééééééééééééééé"));
    size_t debut = 0;
    int mots = 0;
    while (debut < long_.size()) {
        size_t fin = long_.find(' ', debut);
        if (fin == std::string::npos) fin = long_.size();
        EXPECT_LE(fin - debut, 75u);
        EXPECT_EQ(long_.compare(debut, 10, "=?UTF-8?B?"), 0);
        debut = fin + 1;
        ++mots;
    }
    EXPECT_GE(mots, 2);
    // Control characters never reach a header, not even encoded.
    EXPECT_EQ(AdresseAffichee("A\r\nBcc: x@y.z", "a@b.c"), "\"ABcc: x@y.z\" <a@b.c>");
    EXPECT_EQ(AdresseAffichee(A("Léo\t\x01\x7F"), "a@b.c"), AdresseAffichee(A("Léo"), "a@b.c"));
    EXPECT_EQ(EncoderEntete("TEST\r\nBcc: x@y.z - tour 3"), "TESTBcc: x@y.z - tour 3");
}

TEST(Courrier, NomsDesPiecesJointes) {
    const std::pair<std::string, std::string> cas[] = {
        {"TEST0100.HLD", "filename=\"TEST0100.HLD\""},
        {"ÉQUR0100.TXT", "filename*=UTF-8''%C3%89QUR0100.TXT"},  // as the file system names it
        {A("ÉQUR0100.TXT"), "filename*=UTF-8''%C3%89QUR0100.TXT"}, // an ANSI name
        {"A B;\"C\".TXT", "filename*=UTF-8''A%20B%3B%22C%22.TXT"},
    };
    for (const auto& [nom, attendu] : cas) EXPECT_EQ(ParametreNomFichier(nom), attendu) << nom;
}

TEST(Courrier, MessagesDuProgrammeDeCourrier) {
    TJoueur j{};
    j.Email = "a@b.c";
    EXPECT_EQ(MessageRappel(j, "", "TEST", 7),
              "To: a@b.c\r\nSubject: TEST  - ATTENTION ordres non recus\r\n\r\n"
              "*** CECI EST UN MESSAGE ENVOYE AUTOMATIQUEMENT ***\r\n\r\n"
              "Je n'ai pas recu vos ordres pour le tour 7. La date limite approche\r\n"
              "Contactez-moi en cas de probleme\r\n\r\nL'arbitre de la partie TEST\r\n");
    j.Email2 = "d@e.f";
    EXPECT_EQ(MessageCommande("robot@x.y", "m@x.y", "test", "pw"),
              "To: robot@x.y\r\nFrom: m@x.y\r\nSubject: COMMANDE TEST pw\r\n\r\nDEBUT\r\nFLUSH\r\nFIN\r\n");
    EXPECT_EQ(MessageRapport(j, 3, "m@x.y", "TEST", 12, "/jeu", "ligne 1\r\nligne 2\rligne 3\n" + std::string(300, 'z')),
              "To: a@b.c, d@e.f\r\nFrom: m@x.y\r\nSubject: TEST - Resultat du tour 12\r\n"
              "X-Attachments: /jeu/TEST0312.HLD; /jeu/TESR0312.TXT;\r\n\r\n"
              "ligne 1\r\nligne 2\r\nligne 3\r\n" +
                  std::string(255, 'z') + "\r\n");
    // A long game folder: the attachment line is written whole, never a cut path.
    const std::string dossier = "/" + std::string(200, 'd');
    EXPECT_NE(MessageRapport(j, 3, "", "TEST", 12, dossier, "")
                  .find("\r\nX-Attachments: " + dossier + "/TEST0312.HLD; " + dossier + "/TESR0312.TXT;\r\n\r\n"),
              std::string::npos);
}

TEST(Courrier, EnvoiParLeProgrammeDeCourrier) {
    TempPropre temp;
    Partie partie;
    ProgrammeTest prog;
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    EnvoiCRVersEudora(partie.Contexte(prog.chemin), 0);
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
    // Every player has his files; the two with an address get a message, then the robot.
    for (int j = 1; j <= 3; ++j) {
        EXPECT_TRUE(Existe(partie.Rapport(j))) << j;
        EXPECT_TRUE(Existe(partie.Donnees(j))) << j;
    }
    auto m = prog.Messages();
    ASSERT_EQ(m.size(), 3u);
    const std::string d = partie.p.Dossier();
    EXPECT_EQ(Lire(m[0]).rfind("To: joueur1@example.org\r\nSubject: TEST - Resultat du tour 0\r\nX-Attachments: " + d +
                                   "/TEST0100.HLD; " + d + "/TESR0100.TXT;\r\n\r\n" + Lire(partie.Rapport(1)),
                               0),
              0u);
    EXPECT_EQ(Lire(m[1]).rfind("To: joueur2@example.org, bruno.bis@example.org\r\n", 0), 0u);
    EXPECT_EQ(Lire(m[2]), "To: robot@example.org\r\nSubject: COMMANDE TEST secret\r\n\r\nDEBUT\r\nFLUSH\r\nFIN\r\n");
    // Message files are the owner's only and are gone once handed over.
    for (const auto& f : Fichiers(prog.sortie, ".mode")) EXPECT_EQ(Lire(f), "600\n");
    EXPECT_TRUE(Fichiers(DossierTemporaireProgramme(), ".MSG").empty());
    ASSERT_FALSE(progression.appels.empty());
    EXPECT_EQ(progression.appels.back(), "Terminer");
}

// The mail run first puts the game in order: what the recovery says (here of a
// note that cannot be read) comes once the game's lock is let go.
TEST(Courrier, LaRepriseAvantLEnvoiParleApresAvoirLacheLaPartie) {
    TempPropre temp;
    Partie partie;
    ProgrammeTest prog;
    test::DialoguesVerrou dialogues;
    dialogues.nomFichier = partie.p.NomFichier();
    Ecrire(CheminPartie(partie.p.NomFichier()) + ".encours", "n'importe quoi\n");
    EnvoiCRVersEudora(partie.Contexte(prog.chemin), 1);
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_NE(dialogues.DernierUtf8().find("ne peut pas être lue"), std::string::npos) << dialogues.DernierUtf8();
    EXPECT_EQ(dialogues.libre, std::vector<bool>{true});
    EXPECT_EQ(prog.Messages().size(), 1u);
}

TEST(Courrier, ChoixDesJoueursEtRefus) {
    struct Cas {
        const char* nom;
        int joueur;
        bool programme;
        std::function<bool(TChoixJoueurs&)> selection;
        size_t messages;
        const char* message; // the last message box, "" for none
    };
    const Cas cas[] = {
        {"un joueur, sans commande", 2, true, nullptr, 1, ""},
        {"joueur sans adresse: ses fichiers, pas de message", 3, true, nullptr, 0, ""},
        {"selection", 33, true, [](TChoixJoueurs& c) { c[1] = c[3] = true; return true; }, 1, ""},
        {"selection annulee", 33, true, [](TChoixJoueurs& c) { c[1] = true; return false; }, 0, ""},
        {"numero hors des joueurs", 34, true, nullptr, 0, "Erreur dans EnvoiVersEudora"},
        {"joueur au-dela de la partie", 4, true, nullptr, 0, "Erreur dans EnvoiVersEudora"},
        {"programme introuvable", 0, false, nullptr, 0, "Eudora n'a pas été trouvé à /nulle/part/eudora"},
    };
    for (const auto& c : cas) {
        TempPropre temp;
        Partie partie;
        ProgrammeTest prog;
        test::DialoguesEnregistres dialogues;
        test::ProgressionEnregistree progression;
        ContexteEnvoi ctx = partie.Contexte(c.programme ? prog.chemin : "/nulle/part/eudora");
        ctx.Selection = c.selection;
        EnvoiCRVersEudora(ctx, c.joueur);
        EXPECT_EQ(prog.Messages().size(), c.messages) << c.nom;
        EXPECT_EQ(dialogues.DernierUtf8(), c.message) << c.nom;
        if (c.joueur == 3) {
            EXPECT_TRUE(Existe(partie.Donnees(3)) && Existe(partie.Rapport(3))) << c.nom;
        }
        if (!progression.appels.empty()) {
            EXPECT_EQ(progression.appels.back(), "Terminer") << c.nom;
        }
    }
}

TEST(Courrier, AdresseDeJoueurQuiAjouteraitUnEnteteRefusee) {
    TempPropre temp;
    Partie partie([](TTour& t) { t.Joueurs[1].Email = "a@b.c\r\nX-Attachments: /etc/passwd;"; });
    ProgrammeTest prog;
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    EnvoiCRVersEudora(partie.Contexte(prog.chemin), 0);
    auto m = prog.Messages();
    ASSERT_EQ(m.size(), 2u); // player 2 and the robot
    EXPECT_EQ(Lire(m[0]).rfind("To: joueur2@example.org", 0), 0u);
    for (const auto& f : m) EXPECT_EQ(Lire(f).find("passwd"), std::string::npos);
    const std::string bilan = dialogues.DernierUtf8();
    EXPECT_NE(bilan.find("joueur 1 (Anne)"), std::string::npos) << bilan;
    EXPECT_NE(bilan.find("joueur 2"), std::string::npos) << bilan;
}

// A refused address, and a player's name, are shown in the summary without their
// control characters: a line break in them would start a line of the summary of
// its own, one that could read as another player's failure.
TEST(Courrier, AdressesEtNomsCitesSansCaracteresDeControle) {
    for (bool smtp : {false, true}) {
        TempPropre temp;
        Partie partie([](TTour& t) {
            t.Joueurs[1].Pseudo = A("An\r\n  joueur 5 : annulé\tne");
            t.Joueurs[1].Email = "a@b.c\r\nX-Attachments: /etc/passwd;";
            t.ServeurMail = "robot@x.y\r\nBcc: z@w.v";
        });
        ProgrammeTest prog;
        test::DialoguesEnregistres dialogues;
        test::ProgressionEnregistree progression;
        ContexteEnvoi c = partie.Contexte(prog.chemin, "127.0.0.1:1"); // nothing listens there
        c.Email = "m@x.y\nBcc: q@r.s";
        if (smtp)
            EnvoiCRVersSMTP(c, 0);
        else
            EnvoiCRVersEudora(c, 0);
        const std::string bilan = dialogues.DernierUtf8();
        EXPECT_NE(bilan.find("\r  joueur 1 (An  joueur 5 : annuléne) : adresse refusée "
                             "« a@b.cX-Attachments: /etc/passwd; »"),
                  std::string::npos)
            << smtp << bilan;
        EXPECT_NE(bilan.find("commande FLUSH : adresse du robot refusée « robot@x.yBcc: z@w.v »"), std::string::npos)
            << smtp << bilan;
        if (!smtp) {
            EXPECT_NE(bilan.find("expéditeur : adresse refusée « m@x.yBcc: q@r.s »"), std::string::npos) << bilan;
        }
        EXPECT_EQ(bilan.find('\n'), std::string::npos) << smtp << bilan;
        for (const char* ligne : {"\rX-Attachments", "\rBcc", "\nBcc", "\r  joueur 5"})
            EXPECT_EQ(bilan.find(ligne), std::string::npos) << smtp << bilan;
    }
}

TEST(Courrier, MessageGardeTantQueLeProgrammeNeLaPasPris) {
    TempPropre temp;
    Partie partie;
    ProgrammeTest prog("1");
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    ContexteEnvoi c = partie.Contexte(prog.chemin);
    c.DelaiMs = 50;
    EnvoiCRVersEudora(c, 1);
    // The program has not read it yet: the file is still there for it.
    EXPECT_EQ(Fichiers(DossierTemporaireProgramme(), ".MSG").size(), 1u);
    EXPECT_TRUE(prog.Messages().empty());
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    NettoyerMessagesEnAttente();
    ASSERT_EQ(prog.Messages().size(), 1u);
    EXPECT_EQ(Lire(prog.Messages()[0]).rfind("To: joueur1@example.org", 0), 0u);
    EXPECT_TRUE(Fichiers(DossierTemporaireProgramme(), ".MSG").empty());
}

// A program that fails, is killed or does not end in time has not taken the
// message: that player is named in the summary, never counted as sent.
TEST(Courrier, ProgrammeEnEchecNestJamaisUnSucces) {
    struct Cas {
        const char* nom;
        const char* pause;
        const char* fin;
        int delaiMs;
        const char* raison;
    };
    const Cas cas[] = {
        {"code de sortie", "0", "exit 3", 10000, "(code de sortie 3)"},
        {"signal", "0", "kill -9 $$", 10000, "arrêté par le signal 9"},
        {"encore en cours", "1", "exit 0", 100, "n'a pas fini dans le délai (1 s)"},
    };
    for (const auto& c : cas) {
        TempPropre temp;
        Partie partie;
        ProgrammeTest prog(c.pause, c.fin);
        test::DialoguesEnregistres dialogues;
        ContexteEnvoi ctx = partie.Contexte(prog.chemin);
        ctx.DelaiMs = c.delaiMs;
        EnvoiCRVersEudora(ctx, 1);
        ASSERT_EQ(dialogues.messages.size(), 1u) << c.nom;
        std::string bilan = dialogues.DernierUtf8();
        EXPECT_NE(bilan.find("joueur 1 (Anne) : le programme de courrier "), std::string::npos)
            << c.nom << bilan;
        EXPECT_NE(bilan.find(c.raison), std::string::npos) << c.nom << bilan;
        RappelOrdresNonRendus(ctx);
        bilan = dialogues.DernierUtf8();
        EXPECT_EQ(bilan.rfind("Envoi incomplet.", 0), 0u) << c.nom << bilan;
        EXPECT_NE(bilan.find("joueur 2 (Bru\"no) : "), std::string::npos) << c.nom << bilan;
        EXPECT_NE(bilan.find(c.raison), std::string::npos) << c.nom << bilan;
    }
}

// The start-up sweep looks only into the program's own folder and takes there the
// leftovers of runs that have ended: never a file of the user's, whatever its
// name, nor one still in use.
TEST(Courrier, MessagesOubliesSupprimesAuDemarrage) {
    test::DossierTemp d;
    TempPropre temp;
    const std::string programme = DossierTemporaireProgramme();
    const std::time_t debut = std::time(nullptr);
    struct Cas {
        const char* nom;
        int age; // seconds before the start; 0: written since
        bool supprime;
    };
    const Cas cas[] = {
        {"QORab12Cd.MSG", 3600, true},  // a message file of an earlier run
        {"QORab12Ce", 3600, true},      // one not yet moved to its ".MSG" name
        {"QORab12Ck.~qorvel-a1B2c3", 3600, true}, // one cut short while it was written
        {"QORab12Cf.MSG", 0, false}, // written since the start: another run's
        // Just written by another run through the atomic write, about to be read.
        {"QORab12Cm", 10, false},
        {"QORab12Cn.MSG", 10, true},
        {"QORab.MSG", 3600, false},     {"AUTRE1234.MSG", 3600, false}, {"QORab12Cg.TXT", 3600, false},
        {"QORab12Cl.~qorvel-a1B2", 3600, false}, {"QORab12Co.tmp-a1B2c3", 3600, false},
    };
    for (const auto& c : cas) {
        const std::string f = Joindre(programme, c.nom);
        Ecrire(f, "To: a@b.c\r\n");
        if (c.age) test::Vieillir(f, c.age, debut);
    }
    // Neither a folder, nor a link (whatever it points at), nor another user's file.
    const std::string dossier = Joindre(programme, "QORab12Ch"), lien = Joindre(programme, "QORab12Ci.MSG");
    const std::string cible = d.Fichier("cible"), autre = Joindre(programme, "QORab12Cj.MSG");
    Ecrire(cible, "x");
    Ecrire(autre, "x");
    ::mkdir(dossier.c_str(), 0700);
    ASSERT_EQ(::symlink(cible.c_str(), lien.c_str()), 0);
    const bool autreUtilisateur = ::geteuid() == 0 && ::chown(autre.c_str(), 65534, 65534) == 0;
    // The user's own files beside the program's folder, named as the program's.
    const std::vector<std::string> aLUtilisateur = {Joindre(temp.d.Chemin(), "QORmine01"),
                                                    Joindre(temp.d.Chemin(), "QORab12Cd.MSG"),
                                                    Joindre(temp.d.Chemin(), "QORab12Ce")};
    for (const auto& f : aLUtilisateur) Ecrire(f, "a moi");
    for (const auto& f : aLUtilisateur) test::Vieillir(f, 3600, debut);
    for (const auto& f : {dossier, lien, cible, autre}) test::Vieillir(f, 3600, debut);
    SupprimerTemporairesOublies(debut, {SuffixeMessage});
    for (const auto& c : cas) EXPECT_EQ(Existe(Joindre(programme, c.nom)), !c.supprime) << c.nom;
    for (const auto& f : aLUtilisateur) EXPECT_TRUE(Existe(f)) << f;
    EXPECT_TRUE(Existe(dossier) && Existe(lien) && Existe(cible));
    if (autreUtilisateur) {
        EXPECT_TRUE(Existe(autre));
    }
    // The message form is the mail layer's: a sweep not told it leaves such a file.
    const std::string message = Joindre(programme, "QORab12Cq.MSG");
    Ecrire(message, "To: a@b.c\r\n");
    test::Vieillir(message, 3600, debut);
    SupprimerTemporairesOublies(debut, {});
    EXPECT_TRUE(Existe(message));
    SupprimerTemporairesOublies(debut, {SuffixeMessage});
    EXPECT_FALSE(Existe(message));
}

// Two runs: the first keeps its message for a mail program that has not taken it
// and ends; a second run starts meanwhile. The mail program still finds its
// message, and the file goes at the first start after the mail program's end.
TEST(Courrier, MessageGardePourUnProgrammeEnCoursSurvitAuDemarrageSuivant) {
    TempPropre temp;
    Partie partie;
    test::DossierTemp signal;
    const std::string go = signal.Fichier("go");
    // The mail program waits for the test's word (20 s at most) before it reads.
    ProgrammeTest prog("0\ni=0\nwhile [ ! -e '" + go + "' ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done");
    ContexteEnvoi c = partie.Contexte(prog.chemin);
    c.DelaiMs = 50;
    // The first run, in a process of its own: it keeps the message and ends.
    const pid_t premier = ::fork();
    ASSERT_GE(premier, 0);
    if (premier == 0) {
        test::DialoguesEnregistres dialogues;
        EnvoiCRVersEudora(c, 1);
        std::exit(NettoyerMessagesEnAttente().size() == 1 ? 0 : 1);
    }
    int etat = -1;
    ASSERT_EQ(::waitpid(premier, &etat, 0), premier);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    const auto gardes = Fichiers(DossierTemporaireProgramme(), ".MSG");
    ASSERT_EQ(gardes.size(), 1u);
    const std::string message = gardes[0];
    // However old it looks, the second run's sweep leaves it.
    const std::time_t maintenant = std::time(nullptr);
    test::Vieillir(message, 3600, maintenant);
    SupprimerTemporairesOublies(maintenant, {SuffixeMessage});
    EXPECT_TRUE(Existe(message));
    Ecrire(go, "");
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (prog.Messages().empty() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(prog.Messages().size(), 1u);
    EXPECT_EQ(Lire(prog.Messages()[0]).rfind("To: joueur1@example.org", 0), 0u);
    // Once the mail program has ended, the message is a leftover like any other.
    while (Existe(message) && std::chrono::steady_clock::now() < limite) {
        SupprimerTemporairesOublies(std::time(nullptr) + 1, {SuffixeMessage});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(Existe(message));
}

// The program ends while a mail program still reads its message: the file stays.
TEST(Courrier, MessageGardeALaFinDuProgramme) {
    TempPropre temp;
    Partie partie;
    ProgrammeTest prog("1");
    test::DialoguesEnregistres dialogues;
    ContexteEnvoi c = partie.Contexte(prog.chemin);
    c.DelaiMs = 50;
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            EnvoiCRVersEudora(c, 1);
            std::exit(NettoyerMessagesEnAttente().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Fichiers(DossierTemporaireProgramme(), ".MSG").size(), 1u);
}

TEST(Courrier, RappelsAuxSeulsJoueursSansOrdres) {
    TempPropre temp;
    Partie partie([](TTour& t) { t.Joueurs[3].Email = "celine@example.org"; });
    ASSERT_TRUE(OuvrirOrdresTour(partie.p.NomFichier(), 0));
    EcrireOrdre(test::Ordre(2, 0, "F 1 P"));
    FermerOrdresTour();
    ProgrammeTest prog;
    test::DialoguesEnregistres dialogues;
    RappelOrdresNonRendus(partie.Contexte(prog.chemin));
    auto m = prog.Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(Lire(m[0]).rfind("To: joueur1@example.org\r\nSubject: TEST  - ATTENTION", 0), 0u);
    EXPECT_EQ(Lire(m[1]).rfind("To: celine@example.org\r\n", 0), 0u);
    EXPECT_EQ(dialogues.DernierUtf8(), "Rappels envoyés avec succès");
}

// The reminders go through the progress dialog as the report sends do: the bar
// advances per player, the window lives while a reminder is handed over, and
// "Annuler" stops after the player being reminded; the summary names who was
// reminded and who was not reached.
TEST(Courrier, RappelsParLaFenetreDeProgressionEtAnnulables) {
    TempPropre temp;
    Partie partie([](TTour& t) { t.Joueurs[3].Email = "celine@example.org"; });
    ProgrammeTest prog("0.2");
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    progression.espion = [&](const std::string& appel) {
        if (appel == "Etape Envoi du rappel au joueur 2") progression.annulee = true;
    };
    RappelOrdresNonRendus(partie.Contexte(prog.chemin));
    const std::vector<std::string> debut(progression.appels.begin(),
                                         progression.appels.begin() + std::min<size_t>(progression.appels.size(), 6));
    EXPECT_EQ(debut, (std::vector<std::string>{"Demarrer Rappel des ordres non rendus 0 3 1", "Annulation 1",
                                               "Avancer", "Etape Envoi du rappel au joueur 1", "Avancer",
                                               "Etape Envoi du rappel au joueur 2"}));
    ASSERT_FALSE(progression.appels.empty());
    EXPECT_EQ(progression.appels.back(), "Terminer");
    EXPECT_GT(progression.patiences, 5);
    auto m = prog.Messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(Lire(m[1]).rfind("To: joueur2@example.org", 0), 0u);
    ASSERT_EQ(dialogues.messages.size(), 1u);
    const std::string bilan = dialogues.DernierUtf8();
    EXPECT_NE(bilan.find("Envoyé à : joueur 1 (Anne), joueur 2 (Bru\"no)\r"), std::string::npos) << bilan;
    EXPECT_NE(bilan.find("joueur 3 (Céline) : envoi annulé"), std::string::npos) << bilan;
}

// A mail program that cannot be started ends the command at once with one
// message that says why, for the reminders as for the report sends: whether it
// fails at its first start or when a message is handed to it (it runs, but this
// file cannot be started again), never one box per player.
TEST(Courrier, ProgrammeQuiNePeutPasEtreLanceUnSeulMessage) {
    for (bool enCours : {false, true}) {
        for (bool rappel : {true, false}) {
            const std::string nom = std::string(enCours ? "en cours, " : "") + (rappel ? "rappels" : "envoi");
            TempPropre temp;
            Partie partie([](TTour& t) { t.Joueurs[3].Email = "celine@example.org"; });
            test::DossierTemp d;
            const std::string programme = d.Fichier("courrier");
            // The sleep outlives the shell killed below: it must not hold the test's
            // output open, or the test's runner waits for it.
            Ecrire(programme, "#!/bin/sh\nsleep 30 >/dev/null 2>&1\n");
            ::chmod(programme.c_str(), 0644); // not executable
            // The same file run by its interpreter: a process of this program runs.
            pid_t pid = 0;
            if (enCours) {
                std::vector<char*> argv{const_cast<char*>("/bin/sh"), const_cast<char*>(programme.c_str()), nullptr};
                ASSERT_EQ(::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv.data(), environ), 0);
                for (int i = 0; i < 500 && Lire("/proc/" + std::to_string(pid) + "/cmdline").find(programme) ==
                                               std::string::npos;
                     ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            test::DialoguesEnregistres dialogues;
            test::ProgressionEnregistree progression;
            if (rappel)
                RappelOrdresNonRendus(partie.Contexte(programme));
            else
                EnvoiCRVersEudora(partie.Contexte(programme), 0);
            if (pid) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            ASSERT_EQ(dialogues.messages.size(), 1u) << nom << dialogues.DernierUtf8();
            const std::string texte = dialogues.DernierUtf8();
            EXPECT_NE(texte.find("permission refusée"), std::string::npos) << nom << texte;
            if (!enCours) {
                EXPECT_EQ(texte, "Erreur lancement Eudora (13) : permission refusée") << nom;
            } else {
                // The first player says why; every other one is named as not sent.
                EXPECT_NE(texte.find("joueur 1 (Anne) : le programme de courrier n'a pas pu être lancé "
                                     "(permission refusée)"),
                          std::string::npos)
                    << nom << texte;
                EXPECT_NE(texte.find("joueur 2 (Bru\"no) : "), std::string::npos) << nom << texte;
                EXPECT_NE(texte.find(rappel ? "joueur 3 (Céline) : " : "commande FLUSH : "), std::string::npos)
                    << nom << texte;
            }
            if (!progression.appels.empty()) {
                EXPECT_EQ(progression.appels.back(), "Terminer") << nom;
            }
        }
    }
}

// ---- SMTP against a real server on 127.0.0.1.

// The test's SMTP server (aiosmtpd), or with a mode one that misbehaves
// (serveur_retif.py).
class ServeurSMTP {
public:
    explicit ServeurSMTP(const std::string& mode = "") {
        if (::access(Python.c_str(), X_OK) != 0 ||
            std::system((Python + " -c 'import aiosmtpd' 2>/dev/null").c_str()) != 0)
            return;
        int tube[2];
        if (::pipe(tube) != 0) return;
        const std::string fichierPort = d_.Fichier("port");
        boite_ = d_.Fichier("boite");
        ::mkdir(boite_.c_str(), 0700);
        posix_spawn_file_actions_t a;
        posix_spawn_file_actions_init(&a);
        posix_spawn_file_actions_adddup2(&a, tube[0], 0);
        posix_spawn_file_actions_addclose(&a, tube[1]);
        std::string script = Scripts + (mode.empty() ? "/serveur_smtp.py" : "/serveur_retif.py");
        std::vector<char*> argv{const_cast<char*>(Python.c_str()), script.data(),
                                const_cast<char*>(fichierPort.c_str()), boite_.data()};
        if (!mode.empty()) argv.push_back(const_cast<char*>(mode.c_str()));
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, Python.c_str(), &a, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&a);
        ::close(tube[0]);
        entree_ = tube[1];
        for (int i = 0; i < 1000 && pid_ && !Existe(fichierPort); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (Existe(fichierPort)) port_ = Lire(fichierPort);
    }
    ~ServeurSMTP() {
        if (entree_ >= 0) ::close(entree_);
        if (pid_) {
            int etat;
            for (int i = 0; i < 500 && ::waitpid(pid_, &etat, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &etat, 0);
        }
    }
    bool Pret() const { return !port_.empty(); }
    std::string Adresse() const { return "127.0.0.1:" + port_; }
    const std::string& Boite() const { return boite_; }
    // What Python's MIME parser reads of the stored mails (UTF-8).
    std::string Lus() const {
        std::string r;
        if (std::FILE* p = ::popen((Python + " '" + Scripts + "/lire_mails.py' '" + boite_ + "'").c_str(), "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.append(buf, n);
            ::pclose(p);
        }
        return r;
    }

private:
    test::DossierTemp d_;
    std::string boite_, port_;
    pid_t pid_ = 0;
    int entree_ = -1;
};

#define SERVEUR_OU_PASSER(s, ...)                                                  \
    ServeurSMTP s{__VA_ARGS__};                                                    \
    if (!s.Pret()) GTEST_SKIP() << "no local SMTP server (python3-aiosmtpd missing)"

// How long a send over SMTP takes, the whole command.
std::chrono::milliseconds DureeEnvoiSMTP(const ContexteEnvoi& c, int joueur) {
    const auto debut = std::chrono::steady_clock::now();
    EnvoiCRVersSMTP(c, joueur);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut);
}

TEST(CourrierSMTP, UnMailMimeParJoueurPuisLaCommande) {
    SERVEUR_OU_PASSER(serveur);
    Partie partie;
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    EnvoiCRVersSMTP(partie.Contexte("", serveur.Adresse()), 0);
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
    EXPECT_EQ(serveur.Lus(),
              "MAIL mail01\n"
              "enveloppe arbitre@example.org -> joueur1@example.org\n"
              "From: Léo \"l'arbitre\" <arbitre@example.org>\n"
              "To: \"Anne\" <joueur1@example.org>\n"
              "Subject: TEST - Résultat du tour 0\n"
              "destinataire Anne <joueur1@example.org>\n"
              "type multipart/mixed\n"
              "partie 1 text/plain inline -\n"
              "partie 2 application/octet-stream attachment TEST0100.HLD\n"
              "partie 3 text/plain attachment TESR0100.TXT\n"
              "MAIL mail02\n"
              "enveloppe arbitre@example.org -> joueur2@example.org,bruno.bis@example.org\n"
              "From: Léo \"l'arbitre\" <arbitre@example.org>\n"
              "To: \"Bru\\\"no\" <joueur2@example.org>, \"Bru\\\"no\" <bruno.bis@example.org>\n"
              "Subject: TEST - Résultat du tour 0\n"
              "destinataire Bru\"no <joueur2@example.org>\n"
              "destinataire Bru\"no <bruno.bis@example.org>\n"
              "type multipart/mixed\n"
              "partie 1 text/plain inline -\n"
              "partie 2 application/octet-stream attachment TEST0200.HLD\n"
              "partie 3 text/plain attachment TESR0200.TXT\n"
              "MAIL mail03\n"
              "enveloppe arbitre@example.org -> robot@example.org\n"
              "From: Léo \"l'arbitre\" <arbitre@example.org>\n"
              "To: <robot@example.org>\n"
              "Subject: COMMANDE TEST secret\n"
              "destinataire  <robot@example.org>\n"
              "type text/plain\n"
              "partie 1 text/plain - -\n");
    // The data file arrives byte for byte; the texts line for line (a mail's
    // text ends its lines as the reader's system does).
    const std::string b = serveur.Boite();
    for (int j = 1; j <= 2; ++j) {
        const std::string m = b + "/mail0" + std::to_string(j);
        EXPECT_EQ(Lire(m + ".part1"), SansCR(Lire(partie.Rapport(j)))) << j;
        EXPECT_EQ(Lire(m + ".part2"), Lire(partie.Donnees(j))) << j;
        EXPECT_EQ(Lire(m + ".part3"), SansCR(Lire(partie.Rapport(j)))) << j;
    }
    EXPECT_EQ(Lire(b + "/mail03.part1"), "DEBUT\nFLUSH\nFIN\n");
    EXPECT_TRUE(Existe(partie.Donnees(3)) && Existe(partie.Rapport(3)));
    EXPECT_EQ(progression.appels.back(), "Terminer");
}

TEST(CourrierSMTP, UnRefusDuServeurNArretePasLesAutres) {
    SERVEUR_OU_PASSER(serveur);
    Partie partie([](TTour& t) { t.Joueurs[1].Email = "refus@example.org"; });
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    EnvoiCRVersSMTP(partie.Contexte("", serveur.Adresse()), 0);
    const std::string lus = serveur.Lus();
    EXPECT_EQ(lus.find("refus@"), std::string::npos);
    EXPECT_NE(lus.find("-> joueur2@example.org,bruno.bis@example.org"), std::string::npos) << lus;
    EXPECT_NE(lus.find("-> robot@example.org"), std::string::npos) << lus;
    const std::string bilan = dialogues.DernierUtf8();
    EXPECT_EQ(bilan.rfind("Envoi incomplet.", 0), 0u) << bilan;
    EXPECT_NE(bilan.find("joueur 1 (Anne)"), std::string::npos) << bilan;
    // The server's own reply, not the mail library's English.
    EXPECT_NE(bilan.find("joueur 1 (Anne) : le serveur a refusé : 550 destinataire refuse"), std::string::npos)
        << bilan;
    EXPECT_EQ(progression.appels.back(), "Terminer");
}

// A server that never greets, stalls in the envelope or after the body, or refuses
// at once fails that player after the delay set, with a reason in French, while
// the window lives. The delay is the whole wait: once it has run out the
// connection is not held for the reply to QUIT.
TEST(CourrierSMTP, ServeursRetifs) {
    using std::chrono::milliseconds;
    struct Cas {
        const char* mode;
        DelaisSMTP delais;
        bool attente; // the window lives while the delay runs
        milliseconds auMoins, auPlus; // how long the player is held
        const char* raison;
    };
    const Cas cas[] = {
        {"muet", {2, 30}, true, milliseconds(1800), milliseconds(3500),
         "joueur 1 (Anne) : le serveur SMTP n'a pas répondu en 2 s"},
        {"enveloppe", {30, 2}, true, milliseconds(1800), milliseconds(3500),
         "joueur 1 (Anne) : le serveur SMTP ne répond plus (2 s sans progression ; dernière réponse : 250 OK)"},
        {"bloque", {30, 2}, true, milliseconds(1800), milliseconds(3500),
         "joueur 1 (Anne) : le serveur SMTP ne répond plus (2 s sans progression ; dernière réponse : 354 suite)"},
        {"refus", {30, 30}, false, milliseconds(0), milliseconds(3500),
         "joueur 1 (Anne) : le serveur a refusé : 554 pas de service ici"},
    };
    for (const auto& c : cas) {
        SERVEUR_OU_PASSER(serveur, c.mode);
        Partie partie;
        test::DialoguesEnregistres dialogues;
        test::ProgressionEnregistree progression;
        ContexteEnvoi ctx = partie.Contexte("", serveur.Adresse());
        ctx.Delais = c.delais;
        const milliseconds duree = DureeEnvoiSMTP(ctx, 1);
        EXPECT_GE(duree, c.auMoins) << c.mode;
        EXPECT_LT(duree, c.auPlus) << c.mode;
        EXPECT_NE(dialogues.DernierUtf8().find(c.raison), std::string::npos) << c.mode << dialogues.DernierUtf8();
        if (c.attente) {
            EXPECT_GT(progression.patiences, 10) << c.mode;
        }
    }
    // By default a stalled transfer fails after a minute without progress.
    EXPECT_EQ(DelaisSMTP{}.Inactivite, 60);
    EXPECT_EQ(DelaisSMTP{}.Connexion, 30);
}

// A server that takes each mail but never answers QUIT holds nobody: once a mail
// is accepted its connection is closed without waiting for that reply, and the
// mail counts as sent. Two players and the command mail at a 5 s limit end well
// within one limit for the three, where a wait for each QUIT would take 15 s.
TEST(CourrierSMTP, ServeurQuiNeRepondPasAQuit) {
    using std::chrono::milliseconds;
    SERVEUR_OU_PASSER(serveur, "quit");
    Partie partie;
    test::DialoguesEnregistres dialogues;
    test::ProgressionEnregistree progression;
    ContexteEnvoi ctx = partie.Contexte("", serveur.Adresse());
    ctx.Delais = {5, 5};
    EXPECT_LT(DureeEnvoiSMTP(ctx, 0), milliseconds(7500));
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
    EXPECT_EQ(Fichiers(serveur.Boite(), "").size(), 3u);
}

// A server that lets two transfers in a row wait out a limit has stopped
// answering: the run stops there, and the players after and the command mail are
// named with that reason, in place of a full limit each. A silence between two
// mails that went, or refusals, stop nothing. Each silent player's reason names
// the limit that ended the wait: libcurl's connect limit covers the greeting and
// EHLO, its response limit bounds each reply. While the run goes on, the step's
// text says who has failed so far.
TEST(CourrierSMTP, ServeurQuiNeRepondPlusArreteLEnvoi) {
    using std::chrono::milliseconds;
    const std::string connexion3 =
        "le serveur SMTP ne répond plus (délai de connexion de 3 s écoulé ; dernière réponse : 220 retif ESMTP)";
    const std::string connexion2 =
        "le serveur SMTP ne répond plus (délai de connexion de 2 s écoulé ; dernière réponse : 220 retif ESMTP)";
    const std::string inactivite3 =
        "le serveur SMTP ne répond plus (3 s sans progression ; dernière réponse : 220 retif ESMTP)";
    const std::string arret = "envoi arrêté, le serveur SMTP ne répond plus";
    const std::string refus = "le serveur a refusé : 554 pas de service ici";
    // The summary when players 1 and 2 got no answer (raison) and the run stopped.
    auto arreteApresDeux = [&](const std::string& raison) {
        return "Envoi incomplet.\rNon envoyé :\r  joueur 1 (Anne) : " + raison + "\r  joueur 2 (Bru\"no) : " + raison +
               "\r  joueur 3 (Céline) : " + arret + "\r  joueur 4 (Denis) : " + arret + "\r  commande FLUSH : " + arret;
    };
    const std::string j1 = "Etape Envoi du CR du joueur 1", j2 = "Etape Envoi du CR du joueur 2",
                      j3 = "Etape Envoi du CR du joueur 3", j4 = "Etape Envoi du CR du joueur 4",
                      flush = "Etape Envoi de la commande FLUSH";
    struct Cas {
        const char* mode;
        DelaisSMTP delais;
        milliseconds auMoins, auPlus; // the whole send
        std::string bilan;
        std::vector<std::string> etapes; // UTF-8
    };
    const Cas cas[] = {
        {"salue",
         {3, 30},
         milliseconds(5400),
         milliseconds(10500), // each player waiting out his limit would take 15 s
         arreteApresDeux(connexion3),
         {j1, j2 + "\nÉchec pour le joueur 1"}},
        {"salue",
         {30, 3},
         milliseconds(5400),
         milliseconds(10500),
         arreteApresDeux(inactivite3),
         {j1, j2 + "\nÉchec pour le joueur 1"}},
        {"alterne",
         {2, 30},
         milliseconds(5400),
         milliseconds(20000),
         "Envoi incomplet.\rEnvoyé à : joueur 2 (Bru\"no), joueur 4 (Denis)\rNon envoyé :\r  joueur 1 (Anne) : " +
             connexion2 + "\r  joueur 3 (Céline) : " + connexion2 + "\r  commande FLUSH : " + connexion2,
         {j1, j2 + "\nÉchec pour le joueur 1", j3 + "\nÉchec pour le joueur 1",
          j4 + "\n2 échecs, le dernier pour le joueur 3", flush + "\n2 échecs, le dernier pour le joueur 3"}},
        {"refus",
         {30, 30},
         milliseconds(0),
         milliseconds(20000),
         "Envoi incomplet.\rNon envoyé :\r  joueur 1 (Anne) : " + refus + "\r  joueur 2 (Bru\"no) : " + refus +
             "\r  joueur 3 (Céline) : " + refus + "\r  joueur 4 (Denis) : " + refus + "\r  commande FLUSH : " +
             refus,
         {j1, j2 + "\nÉchec pour le joueur 1", j3 + "\n2 échecs, le dernier pour le joueur 2",
          j4 + "\n3 échecs, le dernier pour le joueur 3", flush + "\n4 échecs, le dernier pour le joueur 4"}},
    };
    for (const auto& c : cas) {
        SERVEUR_OU_PASSER(serveur, c.mode);
        const std::string nom = c.mode + (" " + std::to_string(c.delais.Connexion)) + "/" +
                                std::to_string(c.delais.Inactivite);
        Partie partie([](TTour& t) { t.Joueurs[3].Email = "celine@example.org"; }, "TEST", true);
        test::DialoguesEnregistres dialogues;
        test::ProgressionEnregistree progression;
        ContexteEnvoi ctx = partie.Contexte("", serveur.Adresse());
        ctx.Delais = c.delais;
        const milliseconds duree = DureeEnvoiSMTP(ctx, 0);
        EXPECT_GE(duree, c.auMoins) << nom;
        EXPECT_LT(duree, c.auPlus) << nom;
        ASSERT_EQ(dialogues.messages.size(), 1u) << nom;
        EXPECT_EQ(dialogues.DernierUtf8(), c.bilan) << nom;
        std::vector<std::string> etapes;
        for (const auto& a : progression.appels)
            if (a.rfind("Etape ", 0) == 0) etapes.push_back(AnsiVersUtf8(a));
        EXPECT_EQ(etapes, c.etapes) << nom;
        ASSERT_FALSE(progression.appels.empty());
        EXPECT_EQ(progression.appels.back(), "Terminer") << nom;
    }
}

// "Annuler" stops after the player being sent: he keeps his mail, the others
// and the command are named as not sent.
TEST(CourrierSMTP, AnnulerArreteApresLeJoueurEnCours) {
    SERVEUR_OU_PASSER(serveur);
    for (bool smtp : {false, true}) {
        TempPropre temp;
        Partie partie;
        ProgrammeTest prog;
        test::DialoguesEnregistres dialogues;
        test::ProgressionEnregistree progression;
        progression.espion = [&](const std::string& appel) {
            if (appel == "Etape Envoi du CR du joueur 1") progression.annulee = true;
        };
        const ContexteEnvoi c = partie.Contexte(prog.chemin, serveur.Adresse());
        if (smtp)
            EnvoiCRVersSMTP(c, 0);
        else
            EnvoiCRVersEudora(c, 0);
        EXPECT_NE(std::find(progression.appels.begin(), progression.appels.end(), "Annulation 1"),
                  progression.appels.end());
        const std::string lus = serveur.Lus();
        if (smtp) {
            EXPECT_NE(lus.find("-> joueur1@example.org"), std::string::npos) << lus;
            EXPECT_EQ(lus.find("-> joueur2@example.org"), std::string::npos) << lus;
            EXPECT_EQ(lus.find("-> robot@example.org"), std::string::npos) << lus;
        } else {
            ASSERT_EQ(prog.Messages().size(), 1u);
            EXPECT_EQ(Lire(prog.Messages()[0]).rfind("To: joueur1@example.org", 0), 0u);
        }
        EXPECT_FALSE(Existe(partie.Rapport(2))) << smtp;
        const std::string bilan = dialogues.DernierUtf8();
        EXPECT_NE(bilan.find("Envoyé à : joueur 1 (Anne)\r"), std::string::npos) << smtp << bilan;
        EXPECT_NE(bilan.find("joueur 2 (Bru\"no) : envoi annulé"), std::string::npos) << smtp << bilan;
        EXPECT_NE(bilan.find("joueur 3 (Céline) : envoi annulé"), std::string::npos) << smtp << bilan;
        EXPECT_NE(bilan.find("commande FLUSH : envoi annulé"), std::string::npos) << smtp << bilan;
    }
}

// A non-ASCII game name: the attachments keep their names (RFC 2231), the subject
// its letters; names lose their control characters; a password that a subject
// could not hold whole is not sent.
TEST(CourrierSMTP, NomsNonAsciiEtCaracteresDeControle) {
    SERVEUR_OU_PASSER(serveur);
    Partie partie(
        [](TTour& t) {
            t.Joueurs[1].Pseudo = "An\r\nBcc: x@y.z";
            t.NomArbitre = A("Léo\tl'arbitre");
            t.MotDePasse = "se\r\ncret";
        },
        "ÉQUI");
    test::DialoguesEnregistres dialogues;
    EnvoiCRVersSMTP(partie.Contexte("", serveur.Adresse()), 0);
    const std::string lus = serveur.Lus();
    auto nom = [](const std::string& f) { return f.substr(f.rfind('/') + 1); };
    EXPECT_NE(lus.find("enveloppe arbitre@example.org -> joueur1@example.org\n"
                       "From: Léol'arbitre <arbitre@example.org>\n"
                       "To: \"AnBcc: x@y.z\" <joueur1@example.org>\n"
                       "Subject: ÉQUI - Résultat du tour 0\n"
                       "destinataire AnBcc: x@y.z <joueur1@example.org>\n"
                       "type multipart/mixed\n"
                       "partie 1 text/plain inline -\n"
                       "partie 2 application/octet-stream attachment " +
                       nom(partie.Donnees(1)) + "\npartie 3 text/plain attachment " + nom(partie.Rapport(1)) + "\n"),
              std::string::npos)
        << lus;
    EXPECT_EQ(lus.find("robot@"), std::string::npos) << lus;
    const std::string bilan = dialogues.DernierUtf8();
    EXPECT_NE(bilan.find("commande FLUSH : le mot de passe de la partie contient un caractère de contrôle"),
              std::string::npos)
        << bilan;
}

TEST(CourrierSMTP, ReglagesManquantsOuRefuses) {
    struct Cas {
        const char* nom;
        std::function<void(TTour&)> retouche;
        const char* serveur;
        const char* message;
    };
    const Cas cas[] = {
        {"sans adresse", [](TTour& t) { t.EmailArbitre = ""; t.NomArbitre = ""; }, "",
         "Vous n'avez pas saisi votre adresse Email (Configuration réseau)"},
        {"sans nom", [](TTour& t) { t.NomArbitre = ""; }, "",
         "Vous n'avez pas saisi votre tel qu'il apparait dans le mail"},
        {"nom fait de blancs et de sauts de ligne", [](TTour& t) { t.NomArbitre = " \r\n\t  \n "; }, "localhost",
         "Vous n'avez pas saisi votre tel qu'il apparait dans le mail"},
        {"sans serveur", nullptr, "", "Vous n'avez pas saisi le nom du serveur SMTP à utiliser"},
        {"adresse qui ajouterait un destinataire", [](TTour& t) { t.EmailArbitre = "a@b.c>, <x@y.z"; }, "localhost",
         "Votre adresse Email « a@b.c>, <x@y.z » n'est pas une adresse simple (Configuration réseau)"},
        {"serveur qui changerait l'adresse", nullptr, "localhost/../x",
         "Le nom du serveur SMTP « localhost/../x » n'est pas valable"},
        // The window keeps the name as typed (UTF-8): it is quoted as typed.
        {"serveur au nom accentué", nullptr, "smtp.société.fr",
         "Le nom du serveur SMTP « smtp.société.fr » n'est pas valable"},
    };
    for (const auto& c : cas) {
        Partie partie(c.retouche);
        test::DialoguesEnregistres dialogues;
        EnvoiCRVersSMTP(partie.Contexte("", c.serveur), 0);
        EXPECT_EQ(dialogues.DernierUtf8(), c.message) << c.nom;
        EXPECT_FALSE(Existe(partie.Rapport(1)) || Existe(partie.Donnees(1))) << c.nom;
    }
    Partie partie;
    test::DialoguesEnregistres dialogues;
    EnvoiCRVersSMTP(partie.Contexte("", "localhost"), 34);
    EXPECT_EQ(dialogues.DernierUtf8(), "Erreur dans EnvoiVersSMTP");
}

// A failure in the middle of a run is that player's, told in the one summary
// beside those who have their mail, for every send. A file of his own that cannot
// be written, or a mail program that fails on his message, fails him alone: the
// run goes on, and its later steps' text names him. Message files that can no
// longer be written (the temporary folder refused from the third player on, as a
// full disk would) would fail everyone after him: the run stops there, and they
// are named with the reason.
TEST(Courrier, EchecAuTroisiemeJoueurDansLeBilan) {
    enum Envoi { Programme, Rappels, SMTP };
    // What fails at player 3: the temporary folder from then on, his report file,
    // or the mail program on his message.
    enum Panne { DossierRefuse, RapportImpossible, ProgrammeEnEchec };
    struct Cas {
        const char* nom;
        Envoi envoi;
        Panne panne;
        std::vector<std::string> recus; // the mails' first recipients, in order
        std::vector<std::string> bilan; // pieces of the summary, in order
        std::vector<std::string> apres; // the step texts after player 3's, which name him (UTF-8)
    };
    const std::string arret = "envoi arrêté, les messages ne peuvent plus être écrits";
    const std::string ecrit = "le message n'a pas pu être écrit (Impossible de créer le dossier temporaire ";
    const std::string echec3 = "\nÉchec pour le joueur 3";
    const Cas cas[] = {
        {"envoi, dossier temporaire refusé",
         Programme,
         DossierRefuse,
         {"joueur1", "joueur2"},
         {"Envoyé à : joueur 1 (Anne), joueur 2 (Bru\"no)\r", "\r  joueur 3 (Céline) : " + ecrit,
          "\r  joueur 4 (Denis) : " + arret + "\r  commande FLUSH : " + arret},
         {}},
        {"rappels, dossier temporaire refusé",
         Rappels,
         DossierRefuse,
         {"joueur1", "joueur2"},
         {"Envoyé à : joueur 1 (Anne), joueur 2 (Bru\"no)\r", "\r  joueur 3 (Céline) : " + ecrit,
          "\r  joueur 4 (Denis) : " + arret},
         {}},
        {"envoi, compte-rendu du joueur 3 impossible",
         Programme,
         RapportImpossible,
         {"joueur1", "joueur2", "joueur4", "robot"},
         {"Envoyé à : joueur 1 (Anne), joueur 2 (Bru\"no), joueur 4 (Denis)\rNon envoyé :\r  joueur 3 (Céline) : "
          "Impossible de remplacer le fichier "},
         {"Envoi du CR du joueur 4" + echec3, "Envoi de la commande FLUSH" + echec3}},
        {"rappels, programme en échec pour le joueur 3",
         Rappels,
         ProgrammeEnEchec,
         {"joueur1", "joueur2", "celine", "joueur4"},
         {"Envoyé à : joueur 1 (Anne), joueur 2 (Bru\"no), joueur 4 (Denis)\rNon envoyé :\r  joueur 3 (Céline) : "
          "le programme de courrier a échoué (code de sortie 3)"},
         {"Envoi du rappel au joueur 4" + echec3}},
        {"SMTP, compte-rendu du joueur 3 impossible",
         SMTP,
         RapportImpossible,
         {"joueur1", "joueur2", "joueur4", "robot"},
         {"Envoyé à : joueur 1 (Anne), joueur 2 (Bru\"no), joueur 4 (Denis)\rNon envoyé :\r  joueur 3 (Céline) : "
          "Impossible de remplacer le fichier "},
         {"Envoi du CR du joueur 4" + echec3, "Envoi de la commande FLUSH" + echec3}},
    };
    for (const auto& c : cas) {
        std::unique_ptr<ServeurSMTP> serveur;
        if (c.envoi == SMTP) {
            serveur = std::make_unique<ServeurSMTP>();
            if (!serveur->Pret()) continue; // no local SMTP server (python3-aiosmtpd missing)
        }
        TempPropre temp;
        Partie partie([](TTour& t) { t.Joueurs[3].Email = "celine@example.org"; }, "TEST", true);
        ProgrammeTest prog("0", c.panne == ProgrammeEnEchec ? "grep -q celine \"$1\" && exit 3; exit 0" : "exit 0");
        test::DialoguesEnregistres dialogues;
        test::ProgressionEnregistree progression;
        // A path that is no folder, even for root: no temporary folder can be made in it.
        const std::string pasUnDossier = temp.d.Fichier("pas un dossier");
        Ecrire(pasUnDossier, "");
        if (c.panne == DossierRefuse) {
            progression.espion = [&](const std::string& appel) {
                if (appel == "Etape Envoi du CR du joueur 3" || appel == "Etape Envoi du rappel au joueur 3")
                    ::setenv("TMPDIR", pasUnDossier.c_str(), 1);
            };
        } else if (c.panne == RapportImpossible) {
            ASSERT_EQ(::mkdir(partie.Rapport(3).c_str(), 0700), 0) << c.nom; // a folder in its place
        }
        const ContexteEnvoi ctx = partie.Contexte(prog.chemin, serveur ? serveur->Adresse() : "");
        if (c.envoi == Programme) EnvoiCRVersEudora(ctx, 0);
        if (c.envoi == Rappels) RappelOrdresNonRendus(ctx);
        if (c.envoi == SMTP) EnvoiCRVersSMTP(ctx, 0);
        std::vector<std::string> recus;
        if (serveur) {
            const std::string lus = serveur->Lus();
            for (size_t i = lus.find("-> "); i != std::string::npos; i = lus.find("-> ", i + 1))
                recus.push_back(lus.substr(i + 3, lus.find('@', i) - i - 3));
        } else {
            for (const auto& m : prog.Messages()) {
                const std::string t = Lire(m);
                recus.push_back(t.substr(4, t.find('@') - 4));
            }
        }
        EXPECT_EQ(recus, c.recus) << c.nom;
        ASSERT_EQ(dialogues.messages.size(), 1u) << c.nom;
        const std::string texte = dialogues.DernierUtf8();
        EXPECT_EQ(texte.rfind("Envoi incomplet.\r", 0), 0u) << c.nom << texte;
        size_t depuis = 0;
        for (const std::string& ligne : c.bilan) {
            const size_t i = texte.find(ligne, depuis);
            EXPECT_NE(i, std::string::npos) << c.nom << ": " << ligne << "\n" << texte;
            if (i != std::string::npos) depuis = i;
        }
        std::vector<std::string> apres;
        bool vu3 = false;
        for (const auto& a : progression.appels) {
            if (a.rfind("Etape ", 0) != 0) continue;
            if (vu3) apres.push_back(AnsiVersUtf8(a.substr(6)));
            vu3 = vu3 || a.find("joueur 3") != std::string::npos;
        }
        EXPECT_EQ(apres, c.apres) << c.nom;
        ASSERT_FALSE(progression.appels.empty());
        EXPECT_EQ(progression.appels.back(), "Terminer") << c.nom;
        EXPECT_TRUE(Fichiers(temp.Programme(), ".MSG").empty()) << c.nom;
    }
}

} // namespace
} // namespace qorvel
