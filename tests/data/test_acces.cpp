// One program at a time on a game, the commit of an evaluation's files with the
// game file, its recovery after a program stopped on the way, and the removal of
// the temporary files such programs leave.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>
#include <memory>
#include <string>
#include <vector>

#include "data/acces.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "data/temporaires.h"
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

// Called once, with the source, by the next rename of this program.
std::function<void(const char*)> avantRenommage;

// The recorded messages in UTF-8, as one text, for searching.
std::string Texte(const DialoguesEnregistres& d) {
    std::string r;
    for (const std::string& m : d.messages) r += AnsiVersUtf8(m) + "\n";
    return r;
}

// A commit of the new names file, message files and log, stopped (as by a kill)
// once its game file is in place; returns the note's lines.
std::vector<std::string> CommitArreteApresLaPartie(const DossierTemp& d) {
    EcrireFichierAtomique(d.Fichier("G.QOR"), "ancienne partie");
    EcrireFichierAtomique(d.Fichier("G.NOM"), "noms anciens");
    EcrireFichierAtomique(d.Fichier("G01.A01"), "message ancien");
    EcrireFichierAtomique(d.Fichier("HELDOR.LOG"), "journal ancien");
    ArreterApresLaPartie(d.Fichier("G.QOR"), {.ecrits = {{d.Fichier("G.NOM"), "noms nouveaux"},
                                                         {d.Fichier("G01.A02"), "message nouveau"}},
                                              .effaces = {d.Fichier("G01.A01")},
                                              .confies = {{d.Fichier("HELDOR.LOG"), "journal nouveau"}},
                                              .partie = "nouvelle partie"});
    return LignesTexte(LireFichier(d.Fichier("G.QOR.encours")));
}

// The temporary files of the folder.
size_t Temporaires(const std::string& dossier) {
    size_t n = 0;
    for (const auto& e : fs::directory_iterator(dossier)) n += EstNomTemporaire(e.path().filename().string());
    return n;
}

// The n temporary files beside a note set aside (G.QOR.encours.illisible) stay
// through the clean-ups of later commands, however old they are, as long as the
// note is there; once the master has removed it, the next lock takes them.
void TemporairesGardesTantQueLaNoteEstLa(const DossierTemp& d, size_t n) {
    for (const auto& e : fs::directory_iterator(d.Chemin())) Vieillir(e.path().string());
    EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
    EXPECT_EQ(Temporaires(d.Chemin()), n);
    fs::remove_all(d.Fichier("G.QOR.encours.illisible"));
    EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
    EXPECT_EQ(Temporaires(d.Chemin()), 0u);
}

void EcrireLignes(const std::string& chemin, const std::vector<std::string>& lignes) {
    std::string t;
    for (const std::string& l : lignes) t += l + "\n";
    EcrireFichierAtomique(chemin, t);
}

} // namespace

// Called once, with the file's path, by the next flock of this program on a
// temporary file of the atomic write's form, before the lock is taken: a writer held between the making of its file and its lock.
std::function<void(const std::string&)> avantVerrouTemporaire;

extern "C" int flock(int fd, int operation) noexcept {
    if (avantVerrouTemporaire) {
        char lien[4096];
        const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), lien, sizeof lien - 1);
        const std::string chemin(lien, n > 0 ? static_cast<size_t>(n) : 0);
        if (EstNomTemporaire(NomDe(chemin))) {
            auto f = std::move(avantVerrouTemporaire);
            avantVerrouTemporaire = nullptr;
            f(chemin);
        }
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

// Every rename of this test program goes through here, so that a test can act in
// the instant before a file takes its name.
extern "C" int rename(const char* de, const char* vers) noexcept {
    if (avantRenommage) {
        auto f = std::move(avantRenommage);
        avantRenommage = nullptr;
        f(de);
    }
    return ::renameat(AT_FDCWD, de, AT_FDCWD, vers);
}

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
        if (c.ancien) Vieillir(d.Fichier(c.nom), 3600, maintenant.tv_sec);
    }
    EcrireFichierAtomique(d.Fichier("H.QOR"), "partie H");
    EcrireFichierAtomique(d.Fichier("H.QOR.encours"),
                          "QORVEL ENCOURS 1\npartie\t1\t0\necrire\tG.NOM\tG.NOM.~qorvel-gArde1\n");
    // A live write whose temporary file is older than the run.
    TFichierAtomique vivant;
    vivant.Ouvrir(d.Fichier("G.RAP"));
    vivant.Ecrire("en cours");
    vivant.Vider();
    Vieillir(vivant.Temporaire(), 3600, maintenant.tv_sec);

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

// A note that cannot be read at all blocks nothing and puts nothing in place or
// removes nothing: it is set aside with a message naming it. The temporary files
// its evaluation may have left stay while it is, and the message names the files
// they stand beside and says that those may be older than the game file; only
// when the game file's own temporary file is gone (it takes its place first) does
// it advise evaluating the last turn again. Without a temporary file, an empty
// folder in the note's place is removed.
TEST(Acces, UneNoteIllisibleEstMiseDeCoteEtGardeCeQuElleALaisse) {
    struct Cas {
        const char* nom;
        std::function<void(const std::string& note, const std::string& ailleurs)> poser; // over the note
    };
    const std::vector<Cas> cas = {
        {"vidée, sa date gardée",
         [](const std::string& n, const std::string&) {
             struct stat st;
             ASSERT_EQ(::stat(n.c_str(), &st), 0);
             ASSERT_EQ(::truncate(n.c_str(), 0), 0);
             const timespec t[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, n.c_str(), t, 0), 0);
         }},
        {"première ligne coupée",
         [](const std::string& n, const std::string&) {
             const std::string t = LireFichier(n);
             EcrireFichierAtomique(n, t.substr(t.find('\n') - 3));
         }},
        {"octets au hasard",
         [](const std::string& n, const std::string&) {
             std::string t;
             for (unsigned x = 12345; t.size() < 700;) t += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
             EcrireFichierAtomique(n, t);
         }},
        {"2 Mo de zéros", [](const std::string& n, const std::string&) { EcrireFichierAtomique(n, std::string(2 << 20, '\0')); }},
        {"un tube nommé",
         [](const std::string& n, const std::string&) {
             fs::remove(n);
             ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0);
         }},
        {"un lien vers la note entière",
         [](const std::string& n, const std::string& ailleurs) {
             fs::rename(n, Joindre(ailleurs, "note"));
             fs::create_symlink(Joindre(ailleurs, "note"), n);
         }},
        {"un dossier vide",
         [](const std::string& n, const std::string&) {
             fs::remove(n);
             fs::create_directory(n);
         }},
        {"un dossier plein",
         [](const std::string& n, const std::string&) {
             fs::remove(n);
             fs::create_directory(n);
             EcrireFichierAtomique(n + "/x", "x");
         }},
    };
    for (const Cas& c : cas) {
        for (const bool remplacee : {true, false}) {
            SCOPED_TRACE(std::string(c.nom) + (remplacee ? "" : ", la partie pas encore remplacée"));
            DossierTemp d, ailleurs;
            const std::string note = d.Fichier("G.QOR.encours");
            CommitArreteApresLaPartie(d);
            // A commit stopped before its game file took its place leaves the game
            // file's temporary file, as old as the others.
            if (!remplacee) {
                EcrireFichierAtomique(d.Fichier("G.QOR.~qorvel-Ab3dE9"), "nouvelle partie");
                Vieillir(d.Fichier("G.QOR.~qorvel-Ab3dE9"));
            }
            c.poser(note, ailleurs.Chemin());
            const size_t temporaires = Temporaires(d.Chemin());
            ASSERT_EQ(temporaires, remplacee ? 3u : 4u);
            DialoguesEnregistres dialogues;
            EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
            EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
            EXPECT_TRUE(fs::exists(fs::symlink_status(note + ".illisible")));
            ASSERT_EQ(dialogues.messages.size(), 1u);
            const std::string texte = Texte(dialogues);
            for (const std::string& dit :
                 {"La note " + note + " d'une évaluation interrompue ne peut pas être lue : ",
                  "mise de côté sous le nom " + note + ".illisible.",
                  "La partie est celle que contient " + d.Fichier("G.QOR") + " ; ce que la note annonçait n'est pas connu.",
                  std::string("tant que la note y est ; il en reste à côté de : ") +
                      (remplacee ? "G.NOM, G01.A02, HELDOR.LOG." : "G.NOM, G.QOR, G01.A02, HELDOR.LOG."),
                  std::string("Ces fichiers peuvent être plus anciens que le fichier de partie.")})
                EXPECT_NE(texte.find(dit), std::string::npos) << dit << "\n" << texte;
            const std::string conseil = "Le fichier temporaire de " + d.Fichier("G.QOR") +
                                        " n'est plus là : l'évaluation, qui le met en place en premier, l'avait "
                                        "remplacé. Évaluer de nouveau le dernier tour de la partie remet ces "
                                        "fichiers en accord avec lui.";
            EXPECT_EQ(texte.find(conseil) != std::string::npos, remplacee) << texte;
            EXPECT_EQ(texte.find("rien de ce que"), std::string::npos) << texte;
            TemporairesGardesTantQueLaNoteEstLa(d, temporaires);
            // Nothing of the stopped commit was put in place or removed.
            const std::map<std::string, std::string> attendu = {{"G.QOR", "nouvelle partie"},
                                                                {"G.NOM", "noms anciens"},
                                                                {"G01.A01", "message ancien"},
                                                                {"HELDOR.LOG", "journal ancien"}};
            EXPECT_EQ(Fichiers(d.Chemin()), attendu);
            // The game is free: a save goes through without a word.
            dialogues.messages.clear();
            EcrireFichierAtomique(d.Fichier("G.QOR"), "encore");
            EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
            EXPECT_TRUE(dialogues.messages.empty());
        }
    }
    // An empty folder in the note's place, with no temporary file beside it.
    DossierTemp d;
    EcrireFichierAtomique(d.Fichier("G.QOR"), "partie");
    fs::create_directory(d.Fichier("G.QOR.encours"));
    DialoguesEnregistres dialogues;
    EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
    EXPECT_FALSE(fs::exists(d.Fichier("G.QOR.encours")));
    EXPECT_FALSE(fs::exists(d.Fichier("G.QOR.encours.illisible")));
    const std::string texte = Texte(dialogues);
    EXPECT_NE(texte.find("Ce dossier vide a été retiré.\rLa partie est celle que contient "), std::string::npos) << texte;
    EXPECT_NE(texte.find("\rAucun fichier temporaire de l'évaluation ne reste dans le dossier."), std::string::npos)
        << texte;
}

// A note damaged after the game file was replaced is never acted on silently:
// what its readable lines name and the temporary files beside their targets
// allow is finished, the rest is named, and the note is set aside. The temporary
// files its evaluation may have left (those it no longer names too) stay while it
// is set aside, and the message names the files they stand beside.
TEST(Acces, UneNoteEndommageeAcheveCeQuiPeutLEtreEtNommeLeReste) {
    struct Cas {
        const char* nom;
        std::function<std::vector<std::string>(std::vector<std::string>)> abimer;
        std::map<std::string, std::string> attendu;
        std::vector<std::string> nommes;
        size_t temporaires; // kept with the note set aside: those it names, not put in place
    };
    const std::vector<Cas> cas = {
        {"un nom changé",
         [](std::vector<std::string> l) {
             l.at(3).replace(l[3].find("G01.A02"), 7, "G01.B02"); // its target, not its temporary file
             return l;
         },
         {{"G.QOR", "nouvelle partie"}, {"G.NOM", "noms nouveaux"}, {"G01.A01", "message ancien"},
          {"HELDOR.LOG", "journal nouveau"}},
         {"G01.A01", "G01.B02", "endommagée", "G.NOM, HELDOR.LOG", "à côté de : G01.A02."},
         1},
        {"coupée après son premier fichier",
         [](std::vector<std::string> l) {
             l.resize(3);
             return l;
         },
         {{"G.QOR", "nouvelle partie"}, {"G.NOM", "noms nouveaux"}, {"G01.A01", "message ancien"},
          {"HELDOR.LOG", "journal ancien"}},
         {"endommagée", "G.NOM", "coupée", "à côté de : G01.A02, HELDOR.LOG."},
         2},
        {"l'empreinte de la partie changée",
         [](std::vector<std::string> l) {
             std::string& h = l.at(1);
             h.back() = h.back() == '0' ? '1' : '0';
             return l;
         },
         {{"G.QOR", "nouvelle partie"}, {"G.NOM", "noms anciens"}, {"G01.A01", "message ancien"},
          {"HELDOR.LOG", "journal ancien"}},
         {"endommagée", "rien n'a été mis en place", "G.NOM", "G01.A02", "G01.A01", "HELDOR.LOG",
          "à côté de : G.NOM, G01.A02, HELDOR.LOG."},
         3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        const std::vector<std::string> note = CommitArreteApresLaPartie(d);
        ASSERT_EQ(note.size(), 7u);
        EcrireLignes(d.Fichier("G.QOR.encours"), c.abimer(note));
        DialoguesEnregistres dialogues;
        EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
        auto presents = Fichiers(d.Chemin());
        EXPECT_EQ(presents.count("G.QOR.encours.illisible"), 1u);
        presents.erase("G.QOR.encours.illisible");
        EXPECT_EQ(presents, c.attendu);
        ASSERT_EQ(dialogues.messages.size(), 1u) << Texte(dialogues);
        const std::string texte = Texte(dialogues);
        for (const std::string& n : c.nommes) EXPECT_NE(texte.find(n), std::string::npos) << n << "\n" << texte;
        EXPECT_EQ(Temporaires(d.Chemin()), c.temporaires);
        TemporairesGardesTantQueLaNoteEstLa(d, c.temporaires);
    }
}

// Only the note of a game whose game file is in the folder holds the clean-up
// back: a file of the master's whose name ends as a note's stops nothing, and
// nothing is said of it.
TEST(Acces, SeuleLaNoteDUnePartieDuDossierRetientLeNettoyage) {
    struct Cas {
        const char* note;
        const char* partie; // a file beside it, or none
        bool retenu;
    };
    for (const Cas& c : {Cas{"mes notes.encours", nullptr, false}, Cas{"H.QOR.encours", nullptr, false},
                         Cas{"H.TXT.encours", "H.TXT", false}, Cas{"H.QOR.encours", "H.QOR", true},
                         Cas{"h.qor.encours", "h.qor", true}}) {
        SCOPED_TRACE(std::string(c.note) + " " + (c.partie ? c.partie : "-"));
        DossierTemp d;
        if (c.partie) EcrireFichierAtomique(d.Fichier(c.partie), "partie H");
        EcrireFichierAtomique(d.Fichier(c.note), "les notes du maître\n"); // no note of this program
        const std::string reste = d.Fichier("G.NOM.~qorvel-Ab3dE9");
        EcrireFichierAtomique(reste, "x");
        Vieillir(reste);
        DialoguesEnregistres dialogues;
        timespec maintenant{};
        ::clock_gettime(CLOCK_REALTIME, &maintenant);
        NettoyerTemporaires(d.Chemin(), maintenant);
        EXPECT_EQ(fs::exists(reste), c.retenu);
        EXPECT_EQ(LireFichier(d.Fichier(c.note)), "les notes du maître\n");
        EXPECT_TRUE(dialogues.messages.empty());
    }
}

// Before a command reads a game, the recovery it runs says what it did, and why
// it failed, only once the game's lock is released: another program can take
// the lock at each of its messages.
TEST(Acces, LaRepriseAvantUneLectureParleApresAvoirLacheLaPartie) {
    struct Cas {
        const char* nom;
        std::function<void(const DossierTemp&)> abimer; // after a commit stopped past its game file
        const char* dit;
    };
    const std::vector<Cas> cas = {
        {"une note illisible",
         [](const DossierTemp& d) { EcrireFichierAtomique(d.Fichier("G.QOR.encours"), "n'importe quoi\n"); },
         "ne peut pas être lue"},
        {"une note coupée",
         [](const DossierTemp& d) {
             std::vector<std::string> l = LignesTexte(LireFichier(d.Fichier("G.QOR.encours")));
             l.resize(3);
             EcrireLignes(d.Fichier("G.QOR.encours"), l);
         },
         "est endommagée"},
        {"un fichier qui ne peut être mis en place",
         [](const DossierTemp& d) {
             fs::create_directory(d.Fichier("G01.A02"));
             EcrireFichierAtomique(d.Fichier("G01.A02/x"), "x");
         },
         "Impossible de remplacer le fichier"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        DossierTemp d;
        CommitArreteApresLaPartie(d);
        c.abimer(d);
        DialoguesVerrou dialogues;
        dialogues.nomFichier = d.Fichier("G");
        RemettreEnOrdre(d.Fichier("G"));
        ASSERT_FALSE(dialogues.messages.empty());
        EXPECT_NE(Texte(dialogues).find(c.dit), std::string::npos) << Texte(dialogues);
        EXPECT_EQ(dialogues.libre, std::vector<bool>(dialogues.messages.size(), true));
        EXPECT_FALSE(fs::exists(d.Fichier("G.QOR.encours")));
    }
}

// The recovery acts only on regular files of this program's temporary form
// beside their targets, never follows a link and never removes the game file,
// whatever a note that reads well says.
TEST(Acces, LaRepriseNeTouchePasLaPartieNiUnLienNiUnFichierEtranger) {
    // Notes of the present form, made by the commit itself.
    {
        DossierTemp d;
        EcrireFichierAtomique(d.Fichier("G.QOR"), "partie");
        DansUnProgrammeArrete([&] {
            TValidationPartie v(d.Fichier("G.QOR"));
            v.Effacer(d.Fichier("G.QOR"));
            v.Annoncer("partie"); // the game file's present content
            Arreter();
        });
        DialoguesEnregistres dialogues;
        EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
        EXPECT_EQ(LireFichier(d.Fichier("G.QOR")), "partie");
        EXPECT_NE(Texte(dialogues).find(d.Fichier("G.QOR")), std::string::npos) << Texte(dialogues);
    }
    {
        DossierTemp d;
        EcrireFichierAtomique(d.Fichier("G.QOR"), "partie");
        EcrireFichierAtomique(d.Fichier("G.NOM"), "noms");
        EcrireFichierAtomique(d.Fichier("AILLEURS"), "un autre fichier");
        DansUnProgrammeArrete([&] {
            TValidationPartie v(d.Fichier("G.QOR"));
            v.Ecrire(d.Fichier("G.NOM"), "noms nouveaux");
            v.Annoncer("partie");
            // Its temporary file is now a link to another file.
            const std::vector<std::string> note = LignesTexte(LireFichier(d.Fichier("G.QOR.encours")));
            const std::string temp = d.Fichier(note.at(2).substr(note[2].rfind('\t') + 1));
            fs::remove(temp);
            fs::create_symlink(d.Fichier("AILLEURS"), temp);
            Arreter();
        });
        DialoguesEnregistres dialogues;
        EXPECT_TRUE(TVerrouPartie(d.Fichier("G")).Tenu());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(d.Fichier("G.NOM"))));
        EXPECT_EQ(LireFichier(d.Fichier("G.NOM")), "noms");
        EXPECT_EQ(LireFichier(d.Fichier("AILLEURS")), "un autre fichier");
        EXPECT_EQ(dialogues.messages.size(), 1u);
    }
    // A note of an earlier form (no check of its own): a file that is not the
    // temporary file of its target stays where it is.
    for (const char* temp : {"H.NOM.tmp-abc123", "G.NOM.tmp-abc12"}) {
        SCOPED_TRACE(temp);
        DossierTemp d;
        EcrireFichierAtomique(d.Fichier("G.QOR"), "abc");
        EcrireFichierAtomique(d.Fichier("G.NOM"), "ancien");
        EcrireFichierAtomique(d.Fichier(temp), "étranger");
        EcrireFichierAtomique(d.Fichier("G.QOR.encours"), std::string("QORVEL ENCOURS 2\npartie\t3\t44bc2cf5ad770999\n") +
                                                              "ecrire\tG.NOM\t" + temp + "\n");
        DialoguesEnregistres dialogues;
        EXPECT_TRUE(RecupererPartie(d.Fichier("G.QOR")));
        EXPECT_EQ(LireFichier(d.Fichier("G.NOM")), "ancien");
        EXPECT_EQ(LireFichier(d.Fichier(temp)), "étranger");
        EXPECT_FALSE(fs::exists(d.Fichier("G.QOR.encours")));
    }
}

// The atomic write holds its temporary file's lock until the file bears its
// name: a clean-up that comes in the instant before the rename leaves it.
TEST(Acces, UnNettoyageAvantLeRenommageLaisseLeFichierEnCours) {
    DossierTemp d;
    timespec plusTard{};
    ::clock_gettime(CLOCK_REALTIME, &plusTard);
    plusTard.tv_sec += 3600;
    bool vu = false;
    avantRenommage = [&](const char* de) {
        vu = EstTemporaireDe(NomDe(de), "G01R0101.TXT");
        NettoyerTemporaires(d.Chemin(), plusTard);
    };
    EXPECT_NO_THROW(EcrireFichierAtomique(d.Fichier("G01R0101.TXT"), "rapport", Durabilite::Cache));
    avantRenommage = nullptr;
    EXPECT_TRUE(vu);
    EXPECT_EQ(LireFichier(d.Fichier("G01R0101.TXT")), "rapport");
}

// Whatever command takes the game's lock removes what stopped writes left (an
// editor's copy of the game file, a report run's report), not only an
// evaluation; a file of the master's whose name looks like a copy stays.
TEST(Acces, ToutePriseDuVerrouRetireLesRestesDesEcrituresArretees) {
    DialoguesEnregistres dialogues;
    PartieTest partie("G");
    partie.AjouterJoueur("A", "A", 1, 1);
    partie.AjouterMonde(1, 1, 1, 10);
    partie.Ecrire();
    const std::string dossier = partie.Dossier();
    std::vector<std::string> restes;
    for (const char* nom : {"G.QOR", "G01R0101.TXT"}) {
        DansUnProgrammeArrete([&] {
            TFichierAtomique f;
            f.Ouvrir(Joindre(dossier, nom));
            f.Ecrire("à moitié");
            f.Vider();
            std::FILE* sortie = std::fopen(Joindre(dossier, "reste").c_str(), "a");
            std::fprintf(sortie, "%s\n", f.Temporaire().c_str());
            std::fclose(sortie);
            Arreter();
        });
    }
    restes = LignesTexte(LireFichier(Joindre(dossier, "reste")));
    ASSERT_EQ(restes.size(), 2u);
    EcrireFichierAtomique(Joindre(dossier, "G.QOR.tmp-copie1"), "la copie du maître");
    for (const std::string& r : restes) Vieillir(r);
    Vieillir(Joindre(dossier, "G.QOR.tmp-copie1"));
    // The lock box's save: a header-only save.
    auto charge = partie.Charger(0);
    TEntetePartie entete = charge.entete;
    entete.TourVerrouille = 0;
    EXPECT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &entete, partie.NomFichier(), 0));
    for (const std::string& r : restes) EXPECT_FALSE(fs::exists(r)) << r;
    EXPECT_EQ(LireFichier(Joindre(dossier, "G.QOR.tmp-copie1")), "la copie du maître");
    EXPECT_TRUE(dialogues.messages.empty());
}

// However long a writer is held between the making of its temporary file and its
// lock, a clean-up that another program runs meanwhile never costs it its file:
// a report run beside an evaluation of its game, an evaluation beside a command
// on another game of the folder, a write into the program's folder beside the
// start-up sweep of another run.
TEST(Acces, UnNettoyageDUnAutreProgrammeAvantLeVerrouNeCouteRienALEcriture) {
    DialoguesEnregistres dialogues;
    test::TmpdirDuTest tmpdir;
    DossierTemp d;
    for (const char* nom : {"G.QOR", "G.NOM", "H.QOR"}) EcrireFichierAtomique(d.Fichier(nom), "ancien");
    // The writer's first temporary file is held: another program cleans up meanwhile.
    // The clean-up must take that file, made before its start and not yet
    // locked: the writer is then the one to make up for it.
    std::string tenu;
    bool pris = false;
    auto tenir = [&](std::function<void()> nettoyage) {
        tenu.clear();
        pris = false;
        avantVerrouTemporaire = [&tenu, &pris, nettoyage](const std::string& chemin) {
            tenu = chemin;
            // Long enough for the file to be older than the other program's start.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            DansUnProgrammeArrete([&] {
                nettoyage();
                Arreter();
            });
            pris = !fs::exists(chemin);
        };
    };
    auto prendre = [&](const char* partie) {
        return [&d, partie] { TVerrouPartie verrou(d.Fichier(partie)); };
    };

    // A report run (which holds no lock while it writes) beside an evaluation of
    // its game, whose first lock take cleans the folder.
    tenir(prendre("G"));
    EXPECT_NO_THROW(EcrireFichierAtomique(d.Fichier("G01R0101.TXT"), "rapport", Durabilite::Cache));
    EXPECT_EQ(LireFichier(d.Fichier("G01R0101.TXT")), "rapport");
    EXPECT_TRUE(EstTemporaireDe(NomDe(tenu), "G01R0101.TXT") && pris) << tenu;

    // An evaluation of G beside a command on H, in the same folder: the names
    // file its note names is put in place with the turn.
    {
        TVerrouPartie verrou(d.Fichier("G"));
        ASSERT_TRUE(verrou.Tenu());
        TValidationPartie v(d.Fichier("G.QOR"));
        tenir(prendre("H"));
        v.Ecrire(d.Fichier("G.NOM"), "noms nouveaux");
        EXPECT_TRUE(EstTemporaireDe(NomDe(tenu), "G.NOM") && pris) << tenu;
        v.Annoncer("nouvelle partie");
        EcrireFichierAtomique(d.Fichier("G.QOR"), "nouvelle partie");
        EXPECT_EQ(v.Achever(), "");
    }
    EXPECT_EQ(LireFichier(d.Fichier("G.NOM")), "noms nouveaux");
    EXPECT_FALSE(fs::exists(d.Fichier("G.QOR.encours")));

    // A world paragraph written into a temporary file of the program's folder,
    // beside another run's start-up sweep.
    const std::string paragraphe = NomFichierTemp();
    tenir([] { SupprimerTemporairesOublies(std::time(nullptr) + 1, {}); });
    EXPECT_NO_THROW(EcrireFichierAtomique(paragraphe, "paragraphe", Durabilite::Cache));
    EXPECT_EQ(LireFichier(paragraphe), "paragraphe");
    EXPECT_TRUE(EstTemporaireDe(NomDe(tenu), NomDe(paragraphe)) && pris) << tenu;
    EXPECT_EQ(SupprimerFichierTemp(paragraphe), 0);
    EXPECT_TRUE(dialogues.messages.empty()) << Texte(dialogues);
}

// A writer whose every temporary file another program removes before its lock
// gives up after its tries, and says so, naming the folder.
TEST(Acces, UnNettoyageSansFinDUnAutreProgrammeEstDitAvecSonDossier) {
    DossierTemp d;
    int retires = 0;
    std::function<void(const std::string&)> retirer = [&](const std::string& chemin) {
        ::unlink(chemin.c_str());
        ++retires;
        avantVerrouTemporaire = retirer;
    };
    avantVerrouTemporaire = retirer;
    try {
        EcrireFichierAtomique(d.Fichier("G.NOM"), "noms");
        ADD_FAILURE() << "written";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(AnsiVersUtf8(e.what()), "Impossible de créer un fichier temporaire pour " + d.Fichier("G.NOM") +
                                              " : un autre programme retire sans cesse les fichiers temporaires de "
                                              "ce programme dans le dossier " + d.Chemin());
    }
    avantVerrouTemporaire = nullptr;
    EXPECT_GT(retires, 1);
    EXPECT_FALSE(fs::exists(d.Fichier("G.NOM")));
    EXPECT_EQ(Temporaires(d.Chemin()), 0u);
}
