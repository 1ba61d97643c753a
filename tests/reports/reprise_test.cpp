// A command that reads a game first finishes what an evaluation stopped past its
// commit point left: the report run, the listings and the data-file run read the
// message files that go with the game file, never the old ones.
#include <gtest/gtest.h>


#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "data/acces.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"
#include "reports/consultation.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace {
// Set in a child process: the rename that follows the game file's ends it, as a
// kill at that instant would.
bool arreterApresLaPartie = false;
} // namespace

// Every rename of this test program goes through here.
extern "C" int rename(const char* de, const char* vers) noexcept {
    static bool partiePlacee = false;
    if (arreterApresLaPartie) {
        if (partiePlacee) ::_exit(0);
        partiePlacee = qorvel::EstTemporaireDe(qorvel::NomDe(de), "DEMO.QOR");
    }
    return ::renameat(AT_FDCWD, de, AT_FDCWD, vers);
}

namespace qorvel {
namespace {

namespace fs = std::filesystem;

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

// The files of the folder but the temporary files and the note set aside, with
// their bytes; and the targets of the temporary files.
std::map<std::string, std::string> Fichiers(const std::string& dossier) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(dossier)) {
        const std::string nom = e.path().filename().string();
        if (!EstNomTemporaire(nom) && nom != "DEMO.QOR.encours.illisible") r[nom] = LireFichier(e.path().string());
    }
    return r;
}
std::set<std::string> CiblesDesTemporaires(const std::string& dossier) {
    std::set<std::string> r;
    for (const auto& e : fs::directory_iterator(dossier))
        if (const std::string c = CibleDuTemporaire(e.path().filename().string()); !c.empty()) r.insert(c);
    return r;
}

// An evaluation killed at the rename that follows its game file's, whose note is
// then emptied (its date kept): the command that reads the game next puts nothing
// in place and removes nothing. The temporary files the run left stay with the
// note set aside, and the message names the files they stand beside, says that
// those may be older than the game file and that evaluating its last turn again
// makes them agree (the game file's own temporary file is gone). Once the master
// has removed the note, the next lock take clears them.
TEST(RepriseAvantLecture, UneNoteVideeApresLaPartieGardeEtNommeLesFichiersTemporaires) {
    test::DialoguesEnregistres dialogues;
    test::DossierTemp d;
    test::DossierTemp ailleurs;
    test::GenererDemo(d.Chemin());
    for (int t : {1, 2}) {
        test::AleatoireScripte alea;
        ASSERT_TRUE(EvaluerTour("DEMO", t, d.Chemin()).Stocke());
    }
    const std::map<std::string, std::string> avant = Fichiers(d.Chemin());
    // Turn 1 evaluated again (turn 2 goes), stopped.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        test::AleatoireScripte alea(99);
        arreterApresLaPartie = true;
        (void)EvaluerTour("DEMO", 1, d.Chemin());
        ::_exit(3);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    const std::string note = d.Fichier("DEMO.QOR.encours");
    const std::string partie = LireFichier(d.Fichier("DEMO.QOR"));
    ASSERT_NE(partie, avant.at("DEMO.QOR"));
    struct stat st;
    ASSERT_EQ(::stat(note.c_str(), &st), 0);
    ASSERT_EQ(::truncate(note.c_str(), 0), 0);
    const timespec dates[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, note.c_str(), dates, 0), 0);
    const std::set<std::string> cibles = CiblesDesTemporaires(d.Chemin());
    ASSERT_TRUE(cibles.count("DEMO.NOM") && cibles.count("HELDOR.LOG") && !cibles.count("DEMO.QOR"));

    ImprimerTour("DEMO", 1, 1, d.Chemin(), ailleurs.Fichier("R.TXT"), ImprCreer);

    std::map<std::string, std::string> attendu = avant;
    attendu["DEMO.QOR"] = partie;
    EXPECT_TRUE(Fichiers(d.Chemin()) == attendu);
    EXPECT_FALSE(fs::exists(note));
    EXPECT_TRUE(fs::is_regular_file(note + ".illisible"));
    EXPECT_EQ(CiblesDesTemporaires(d.Chemin()), cibles);
    ASSERT_EQ(dialogues.messages.size(), 1u);
    std::string liste;
    for (const std::string& c : cibles) liste += (liste.empty() ? "" : ", ") + c;
    const std::string texte = AnsiVersUtf8(dialogues.messages[0]);
    for (const std::string& dit :
         {"La note " + note + " d'une évaluation interrompue ne peut pas être lue : ",
          "mise de côté sous le nom " + note + ".illisible.",
          "tant que la note y est ; il en reste à côté de : " + liste + ".",
          std::string("\rCes fichiers peuvent être plus anciens que le fichier de partie.\r"),
          "Le fichier temporaire de " + d.Fichier("DEMO.QOR") + " n'est plus là",
          std::string("Évaluer de nouveau le tour 1, le dernier de la partie, remet ces fichiers en accord avec lui.")})
        EXPECT_NE(texte.find(dit), std::string::npos) << dit << "\n" << texte;
    EXPECT_EQ(texte.find("rien de ce que"), std::string::npos) << texte;

    dialogues.messages.clear();
    fs::remove(note + ".illisible");
    RemettreEnOrdre(d.Fichier("DEMO"));
    EXPECT_TRUE(CiblesDesTemporaires(d.Chemin()).empty());
    EXPECT_TRUE(Fichiers(d.Chemin()) == attendu);
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();
}

} // namespace
} // namespace qorvel
