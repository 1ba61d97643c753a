// One program at a time on a game, the commit of an evaluation's files with the
// game file, its recovery after a program stopped on the way, and the removal of
// the temporary files such programs leave.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/acces.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"

using namespace qorvel;
using namespace qorvel::test;
namespace fs = std::filesystem;

namespace {

// Every file of the folder but the temporary files, with its bytes.
std::map<std::string, std::string> Fichiers(const std::string& dossier) {
    std::map<std::string, std::string> r;
    for (const auto& e : fs::directory_iterator(dossier)) {
        const std::string nom = e.path().filename().string();
        if (!EstNomTemporaire(nom)) r[nom] = LireFichier(e.path().string());
    }
    return r;
}

// Runs f in a child process, which f ends with Arreter(): no destructor runs, as
// in a program killed at that point.
[[noreturn]] void Arreter() { ::_exit(0); }
template <class F>
void DansUnProgrammeArrete(F f) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        try {
            f();
        } catch (...) {
        }
        ::_exit(3);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
}

} // namespace

// A commit stopped at each of its steps: whoever takes the lock next leaves the
// files all as before when the game file is the old one, all as after when it is
// the new one, and no note.
TEST(Acces, UnCommitArreteEstAcheveOuDefaitSelonLeFichierDePartie) {
    const std::map<std::string, std::string> avant = {
        {"G.QOR", "ancienne partie"}, {"G.NOM", "noms anciens"}, {"G01.A01", "message ancien"},
        {"HELDOR.LOG", "journal ancien"}};
    const std::map<std::string, std::string> apres = {
        {"G.QOR", "nouvelle partie"}, {"G.NOM", "noms nouveaux"}, {"G01.A02", "message nouveau"},
        {"HELDOR.LOG", "journal nouveau"}};
    struct Cas {
        const char* nom;
        int etapes; // 0 files written beside, 1 note, 2 game file, 3 one file in place
        bool nouveau;
    };
    for (const Cas& c : {Cas{"fichiers écrits à côté", 0, false}, Cas{"note écrite", 1, false},
                         Cas{"partie remplacée", 2, true}, Cas{"un fichier en place", 3, true}}) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        for (const auto& [nom, contenu] : avant) EcrireFichierAtomique(d.Fichier(nom), contenu);
        DansUnProgrammeArrete([&] {
            TValidationPartie v(d.Fichier("G.QOR"));
            v.Ecrire(d.Fichier("G.NOM"), "noms nouveaux");
            v.Effacer(d.Fichier("G01.A01"));
            v.Ecrire(d.Fichier("G01.A02"), "message nouveau");
            TFichierAtomique journal;
            journal.Ouvrir(d.Fichier("HELDOR.LOG"));
            journal.Ecrire("journal nouveau");
            v.Confier(journal);
            if (c.etapes >= 1) v.Annoncer("nouvelle partie");
            if (c.etapes >= 2) EcrireFichierAtomique(d.Fichier("G.QOR"), "nouvelle partie");
            if (c.etapes >= 3) {
                const std::vector<std::string> note = LignesTexte(LireFichier(d.Fichier("G.QOR.encours")));
                const std::string ligne = note.at(2); // ecrire, G.NOM, its temporary file
                const std::string temp = ligne.substr(ligne.rfind('\t') + 1);
                fs::rename(d.Fichier(temp), d.Fichier("G.NOM"));
            }
            Arreter();
        });
        EXPECT_EQ(fs::exists(d.Fichier("G.QOR.encours")), c.etapes >= 1);
        {
            TVerrouPartie verrou(d.Fichier("G"));
            EXPECT_TRUE(verrou.Tenu());
        }
        EXPECT_EQ(Fichiers(d.Chemin()), c.nouveau ? apres : avant);
    }
}

// Within one program, a commit that fails before its game file is replaced leaves
// everything as it was; after, everything follows.
TEST(Acces, UnCommitDansLeProgrammeSuitLeFichierDePartie) {
    for (const bool remplace : {false, true}) {
        SCOPED_TRACE(remplace);
        DossierTemp d;
        EcrireFichierAtomique(d.Fichier("G.QOR"), "ancienne");
        EcrireFichierAtomique(d.Fichier("G.NOM"), "anciens");
        try {
            TValidationPartie v(d.Fichier("G.QOR"));
            v.Ecrire(d.Fichier("G.NOM"), "nouveaux");
            v.Annoncer("nouvelle");
            if (remplace) EcrireFichierAtomique(d.Fichier("G.QOR"), "nouvelle");
            throw std::runtime_error("arrêt");
        } catch (const std::runtime_error&) {
        }
        const std::map<std::string, std::string> attendu = {{"G.QOR", remplace ? "nouvelle" : "ancienne"},
                                                            {"G.NOM", remplace ? "nouveaux" : "anciens"}};
        EXPECT_EQ(Fichiers(d.Chemin()), attendu);
        for (const auto& e : fs::directory_iterator(d.Chemin()))
            EXPECT_FALSE(EstNomTemporaire(e.path().filename().string())) << e.path();
    }
}

// The lock: another program that holds it refuses every save, changing nothing;
// a lock file left by a program that stopped does not; within one program it is
// taken again.
TEST(Acces, UnAutreProgrammeQuiTientLaPartieRefuseLesSauvegardes) {
    DialoguesEnregistres dialogues;
    PartieTest partie("G");
    partie.AjouterJoueur("A", "A", 1, 1);
    partie.AjouterMonde(1, 1, 1, 10);
    partie.Ecrire();
    const std::string verrou = Joindre(partie.Dossier(), "G.QOR.verrou");
    const std::string octets = LireFichier(Joindre(partie.Dossier(), "G.QOR"));
    auto autre = std::make_unique<AutreProgramme>(partie.NomFichier());
    auto charge = partie.Charger(0);
    TEntetePartie entete = charge.entete;
    entete.TourVerrouille = 0;
    EXPECT_FALSE(TVerrouPartie(partie.NomFichier()).Tenu());
    EXPECT_FALSE(EcrireTour(charge.tour.get(), nullptr, nullptr, nullptr, nullptr, partie.NomFichier(), 0));
    EXPECT_FALSE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &entete, partie.NomFichier(), 0));
    EXPECT_EQ(dialogues.messages, std::vector<std::string>(2, MessagePartieOccupee()));
    EXPECT_EQ(LireFichier(Joindre(partie.Dossier(), "G.QOR")), octets);
    autre.reset();
    // The other program is gone; its lock file stays behind.
    ASSERT_TRUE(fs::exists(verrou));
    {
        TVerrouPartie tenu(partie.NomFichier());
        ASSERT_TRUE(tenu.Tenu());
        TVerrouPartie encore(Joindre(partie.Dossier() + "/.", "G"));
        EXPECT_TRUE(encore.Tenu());
        EXPECT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &entete, partie.NomFichier(), 0));
    }
    EXPECT_FALSE(fs::exists(verrou));
    EXPECT_EQ(partie.Charger(0).entete.TourVerrouille, 0);
}

// Removed: the temporary files older than the run, not held by a live writer,
// that no note still needs. Nothing else: not a master's own file whose name
// looks like a copy (the form of the earlier versions' temporary files).
TEST(Acces, LesTemporairesLaissesParUnArretSontRetires) {
    DossierTemp d;
    struct Cas {
        const char* nom;
        bool ancien;
        bool retire;
    };
    const std::vector<Cas> cas = {
        {"G.QOR.~qorvel-Ab3dE9", true, true},   {"HELDOR.LOG.~qorvel-zzzzzz", true, true},
        {"G.QOR.~qorvel-Ab3dE9x", true, false}, {"G.QOR.~qorvel-Ab3d", true, false},
        {"G.QOR.~qorvel-Ab3d-9", true, false},  {"G.NOM", true, false},
        {"KG.QOR.tmp-copie1", true, false},     {"G.QOR.tmp-Ab3dE9", true, false},
        {"G.NOM.~qorvel-r3cent", false, false}, {"G.NOM.~qorvel-gArde1", true, false}, // listed by the note
    };
    timespec maintenant{};
    ::clock_gettime(CLOCK_REALTIME, &maintenant);
    for (const Cas& c : cas) {
        EcrireFichierAtomique(d.Fichier(c.nom), "x");
        if (c.ancien) {
            const timespec t[2] = {{maintenant.tv_sec - 3600, 0}, {maintenant.tv_sec - 3600, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, d.Fichier(c.nom).c_str(), t, 0), 0);
        }
    }
    EcrireFichierAtomique(d.Fichier("H.QOR.encours"),
                          "QORVEL ENCOURS 1\npartie\t1\t0\necrire\tG.NOM\tG.NOM.~qorvel-gArde1\n");
    // A live write whose temporary file is older than the run.
    TFichierAtomique vivant;
    vivant.Ouvrir(d.Fichier("G.RAP"));
    vivant.Ecrire("en cours");
    vivant.Vider();
    const timespec t[2] = {{maintenant.tv_sec - 3600, 0}, {maintenant.tv_sec - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, vivant.Temporaire().c_str(), t, 0), 0);

    NettoyerTemporaires(d.Chemin(), maintenant);
    for (const Cas& c : cas) EXPECT_EQ(fs::exists(d.Fichier(c.nom)), !c.retire) << c.nom;
    EXPECT_TRUE(fs::exists(vivant.Temporaire()));
    vivant.Valider();
    EXPECT_EQ(LireFichier(d.Fichier("G.RAP")), "en cours");
}

// A note names the game file's new content by its size and hash: a note of the
// present form by its xxHash64, one left by an earlier version by FNV-1a. The
// commit is finished only when the game file holds what the note names.
TEST(Acces, UneNoteReconnaitLaPartieSelonLaFormeDeSonEmpreinte) {
    struct Cas {
        const char* entete;
        std::string partie;
        const char* empreinte;
        bool acheve;
    };
    const std::string longue = "Nobody inspects the spammish repetition";
    const std::vector<Cas> cas = {
        {"QORVEL ENCOURS 2", "", "ef46db3751d8e999", true},
        {"QORVEL ENCOURS 2", "abc", "44bc2cf5ad770999", true},
        {"QORVEL ENCOURS 2", longue, "fbcea83c8a378bf1", true}, // past one 32-byte stripe
        {"QORVEL ENCOURS 2", "abd", "44bc2cf5ad770999", false},
        {"QORVEL ENCOURS 2", "abc", "e71fa2190541574b", false}, // an FNV-1a hash in a note of the new form
        {"QORVEL ENCOURS 1", "abc", "e71fa2190541574b", true},
        {"QORVEL ENCOURS 1", "abc", "44bc2cf5ad770999", false},
    };
    for (const Cas& c : cas) {
        DossierTemp d;
        EcrireFichierAtomique(d.Fichier("G.QOR"), c.partie);
        EcrireFichierAtomique(d.Fichier("G.NOM"), "ancien");
        EcrireFichierAtomique(d.Fichier("G.NOM.tmp-abc123"), "nouveau");
        EcrireFichierAtomique(d.Fichier("G.QOR.encours"), std::string(c.entete) + "\npartie\t" +
                                                              std::to_string(c.partie.size()) + "\t" + c.empreinte +
                                                              "\necrire\tG.NOM\tG.NOM.tmp-abc123\n");
        EXPECT_TRUE(RecupererPartie(d.Fichier("G.QOR")));
        EXPECT_EQ(LireFichier(d.Fichier("G.NOM")), c.acheve ? "nouveau" : "ancien") << c.entete << " " << c.partie;
        EXPECT_FALSE(fs::exists(d.Fichier("G.NOM.tmp-abc123")));
        EXPECT_FALSE(fs::exists(d.Fichier("G.QOR.encours")));
    }
}
