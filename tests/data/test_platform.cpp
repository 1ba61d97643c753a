// The platform layer: game names, case-insensitive lookup, temporary files, the
// atomic write, the random generator, the default dialogs and progress.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "data/atomique.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/progress.h"
#include "data/store.h"
#include "data/temporaires.h"
#include "fixtures/partie.h"

using namespace qorvel;
using namespace qorvel::test;
namespace fs = std::filesystem;

namespace {
void Creer(const std::string& chemin, const std::string& contenu = "x") { std::ofstream(chemin) << contenu; }
} // namespace

TEST(Platform, GameNameValidator) {
    struct Cas { std::string nom; std::string raison; };
    for (const auto& c : std::vector<Cas>{
             {"DEMO", ""},
             {"A", ""},
             {"ABCDEF", ""},
             {"a.b", ""},
             {A("Été"), ""},
             {"ÉCOLE1", ""}, // a UTF-8 file name of 6 characters in 7 bytes
             {"ÉCOLE12", "Le nom de la partie ne peut pas dépasser 6 caractères."},
             {"", "Le nom de la partie est vide."},
             {"ABCDEFG", "Le nom de la partie ne peut pas dépasser 6 caractères."},
             {"A/B", "Le nom de la partie ne peut pas contenir de séparateur de chemin (/ ou \\)."},
             {"..\\X", "Le nom de la partie ne peut pas contenir de séparateur de chemin (/ ou \\)."},
             {"A;B", "Le nom de la partie ne peut pas contenir de point-virgule (;)."},
             {"A\tB", "Le nom de la partie ne peut pas contenir de caractère de contrôle."},
             {std::string("A\0B", 3), "Le nom de la partie ne peut pas contenir de caractère de contrôle."},
             {"AB\x7f", "Le nom de la partie ne peut pas contenir de caractère de contrôle."},
             {".", "Le nom de la partie ne peut pas être fait seulement de points."},
             {"..", "Le nom de la partie ne peut pas être fait seulement de points."},
         }) {
        EXPECT_EQ(AnsiVersUtf8(ValiderNomPartie(c.nom)), c.raison) << AnsiVersUtf8(c.nom);
    }
}

// Names are counted in characters: UTF-8 ones by their characters, ANSI ones
// (not UTF-8) by their bytes; a cut never halves a character.
TEST(Platform, NamesAreCountedAndCutInCharacters) {
    struct Cas {
        std::string nom;
        size_t caracteres;
        std::string trois, quatre, six;
    };
    for (const auto& c : std::vector<Cas>{
             {"ÉCOLE1", 6, "ÉCO", "ÉCOL", "ÉCOLE1"},
             {"ABÉ", 3, "ABÉ", "ABÉ", "ABÉ"},
             {"ÉTÉ", 3, "ÉTÉ", "ÉTÉ", "ÉTÉ"},
             {"ARCTURUS", 8, "ARC", "ARCT", "ARCTUR"},
             {"€✓𝄞ABCD", 7, "€✓𝄞", "€✓𝄞A", "€✓𝄞ABC"},
             {A("ÉCOLE1"), 6, A("ÉCO"), A("ÉCOL"), A("ÉCOLE1")},
             {"AB\xC3", 3, "AB\xC3", "AB\xC3", "AB\xC3"}, // a halved character: not UTF-8
             {"", 0, "", "", ""},
         }) {
        EXPECT_EQ(NombreCaracteres(c.nom), c.caracteres) << c.nom;
        EXPECT_EQ(DebutNom(c.nom, 3), c.trois) << c.nom;
        EXPECT_EQ(DebutNom(c.nom, 4), c.quatre) << c.nom;
        EXPECT_EQ(DebutNom(c.nom, 6), c.six) << c.nom;
    }
}

TEST(Platform, SystemErrorsAreSaidInFrench) {
    for (auto [numero, texte] : std::vector<std::pair<int, const char*>>{
             {EACCES, "permission refusée"}, {ENOENT, "fichier ou dossier introuvable"},
             {ENOSPC, "plus de place sur le disque"}, {EROFS, "système de fichiers en lecture seule"}})
        EXPECT_EQ(AnsiVersUtf8(TexteErreurSysteme(numero)), texte);
    // A read refused by the system names the file, then the reason in French.
    DossierTemp d;
    try {
        LireFichier(d.Fichier("absent"));
        FAIL();
    } catch (const RunTimeError& e) {
        EXPECT_EQ(AnsiVersUtf8(e.what()), "Impossible de lire le fichier " + d.Fichier("absent") +
                                              " : fichier ou dossier introuvable");
    }
}

TEST(Platform, ExistingFilesAreFoundWithoutRegardToCase) {
    DossierTemp d;
    Creer(d.Fichier("demo.qor"));
    Creer(d.Fichier("Autre.Nom"));
    EXPECT_EQ(TrouverFichier(d.Fichier("DEMO.QOR")), d.Fichier("demo.qor"));
    EXPECT_EQ(TrouverFichier(d.Fichier("demo.qor")), d.Fichier("demo.qor"));
    EXPECT_EQ(TrouverFichier(d.Fichier("AUTRE.NOM")), d.Fichier("Autre.Nom"));
    EXPECT_EQ(TrouverFichier(d.Fichier("NEUF.QOR")), d.Fichier("NEUF.QOR")) << "a new file keeps its exact name";
    EXPECT_EQ(TrouverFichier(Joindre(d.Fichier("absent"), "X.QOR")), Joindre(d.Fichier("absent"), "X.QOR"));
    EXPECT_TRUE(FichierExiste(d.Fichier("Demo.Qor")));
    EXPECT_FALSE(FichierExiste(d.Fichier("DEMO.QO")));
    fs::create_directory(d.Fichier("DOSSIER"));
    EXPECT_FALSE(FichierExiste(d.Fichier("dossier"))) << "a folder is not a file";
    // The exact name wins over another case.
    Creer(d.Fichier("DEMO.QOR"));
    EXPECT_EQ(TrouverFichier(d.Fichier("DEMO.QOR")), d.Fichier("DEMO.QOR"));
    EXPECT_EQ(Joindre("rep", "nom"), "rep/nom");
    EXPECT_EQ(Joindre("rep/", "nom"), "rep/nom");
    EXPECT_EQ(Joindre("", "nom"), "nom");
}

namespace {

using TempDuTest = test::TmpdirDuTest;

// Another process holds the lock of the file.
bool Verrouille(const std::string& f) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool pris = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return pris;
}

using test::Vieillir;

} // namespace

TEST(Platform, TemporaryFilesAreNewPrivateAndInAFolderOfTheProgramsOwn) {
    TempDuTest temp;
    std::set<std::string> noms;
    for (int i = 0; i < 3; ++i) {
        std::string n = NomFichierTemp();
        noms.insert(n);
        EXPECT_EQ(fs::path(n).parent_path().string(), temp.Programme());
        EXPECT_EQ(fs::path(n).filename().string().substr(0, 3), "QOR");
        struct stat st;
        ASSERT_EQ(::stat(n.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        // Held while in use; deleted with its lock.
        EXPECT_TRUE(Verrouille(n));
        EXPECT_GE(DescripteurFichierTemp(n), 0);
    }
    EXPECT_EQ(noms.size(), 3u);
    struct stat st;
    ASSERT_EQ(::lstat(temp.Programme().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    for (const auto& n : noms) {
        EXPECT_EQ(SupprimerFichierTemp(n), 0);
        EXPECT_FALSE(fs::exists(n));
        EXPECT_EQ(DescripteurFichierTemp(n), -1);
    }
    // Written through the atomic write (a new file under its name), it still goes.
    const std::string n = NomFichierTemp();
    EcrireFichierAtomique(n, "texte", Durabilite::Cache);
    EXPECT_EQ(SupprimerFichierTemp(n), 0);
    EXPECT_FALSE(fs::exists(n));
    // Moved to its ".MSG" name, its lock goes with it.
    const std::string m = NomFichierTemp();
    EcrireFichierAtomique(m, "To: a@b.c\r\n", Durabilite::Cache);
    DeplacerFichierTemp(m, m + ".MSG");
    EXPECT_FALSE(fs::exists(m));
    EXPECT_EQ(DescripteurFichierTemp(m), -1);
    EXPECT_TRUE(Verrouille(m + ".MSG"));
    EXPECT_EQ(SupprimerFichierTemp(m + ".MSG"), 0);
    EXPECT_FALSE(fs::exists(m + ".MSG"));
    EXPECT_THROW(DeplacerFichierTemp(m, m + ".MSG"), RunTimeError);
}

// A temporary file filled in place (its own descriptor holds its lock) moves
// with the lock it has; a move that cannot be made says why.
TEST(Platform, MovedTemporaryFileKeepsItsLockAndAFailedMoveSaysWhy) {
    TempDuTest temp;
    const std::string n = NomFichierTemp();
    const int fd = DescripteurFichierTemp(n);
    ASSERT_GE(fd, 0);
    Creer(n, "To: a@b.c\r\n"); // in place: the same file
    ASSERT_NO_THROW(DeplacerFichierTemp(n, n + ".MSG"));
    EXPECT_FALSE(fs::exists(n));
    EXPECT_EQ(LireFichier(n + ".MSG"), "To: a@b.c\r\n");
    EXPECT_EQ(DescripteurFichierTemp(n), -1);
    EXPECT_EQ(DescripteurFichierTemp(n + ".MSG"), fd);
    EXPECT_TRUE(Verrouille(n + ".MSG"));
    EXPECT_EQ(SupprimerFichierTemp(n + ".MSG"), 0);

    struct Cas {
        const char* nom;
        std::function<int(const std::string&)> preparer; // a descriptor to close after, or -1
        const char* raison;
    };
    const Cas cas[] = {
        {"gone", [](const std::string& f) { ::unlink(f.c_str()); return -1; }, "fichier ou dossier introuvable"},
        {"held by another program",
         [](const std::string& f) {
             // Replaced through the atomic write, then locked by someone else.
             EcrireFichierAtomique(f, "x", Durabilite::Cache);
             const int autre = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
             ::flock(autre, LOCK_EX | LOCK_NB);
             return autre;
         },
         "un autre programme le tient verrouillé"},
    };
    for (const Cas& c : cas) {
        const std::string f = NomFichierTemp();
        const int autre = c.preparer(f);
        try {
            DeplacerFichierTemp(f, f + ".MSG");
            ADD_FAILURE() << c.nom << ": moved";
        } catch (const RunTimeError& e) {
            EXPECT_NE(AnsiVersUtf8(e.what()).find(c.raison), std::string::npos) << c.nom << ": " << e.what();
        }
        EXPECT_FALSE(fs::exists(f + ".MSG")) << c.nom;
        if (autre >= 0) ::close(autre);
        SupprimerFichierTemp(f);
    }
    // Into a folder that does not exist: that folder is named, and the file stays,
    // held, under its name.
    const std::string f = NomFichierTemp();
    const std::string absent = Joindre(temp.Programme(), "absent");
    try {
        DeplacerFichierTemp(f, Joindre(absent, NomDe(f) + ".MSG"));
        ADD_FAILURE() << "moved";
    } catch (const RunTimeError& e) {
        EXPECT_EQ(AnsiVersUtf8(e.what()),
                  "Impossible de renommer le fichier " + f + " : le dossier " + absent + " est introuvable");
    }
    EXPECT_TRUE(Verrouille(f));
    EXPECT_GE(DescripteurFichierTemp(f), 0);
    EXPECT_EQ(SupprimerFichierTemp(f), 0);
}

// The program's folder is used only when it is a folder of the user's: never
// through a link, never a file, never another user's folder.
TEST(Platform, TemporaryFolderIsUsedOnlyWhenItIsTheUsersOwn) {
    struct Cas {
        const char* nom;
        std::function<void(const std::string& dossier, const std::string& ailleurs)> preparer;
        bool utilise;
    };
    const bool root = ::geteuid() == 0;
    const Cas cas[] = {
        {"lien vers un dossier", [](const std::string& d, const std::string& a) { fs::create_directory_symlink(a, d); },
         false},
        {"fichier", [](const std::string& d, const std::string&) { Creer(d); }, false},
        {"dossier ouvert aux autres", [](const std::string& d, const std::string&) { ::mkdir(d.c_str(), 0777); ::chmod(d.c_str(), 0777); },
         true},
        {"dossier d'un autre utilisateur",
         [root](const std::string& d, const std::string&) {
             ::mkdir(d.c_str(), 0700);
             if (root) (void)::chown(d.c_str(), 65534, 65534);
         },
         !root},
    };
    for (const auto& c : cas) {
        TempDuTest temp;
        DossierTemp ailleurs;
        c.preparer(temp.Programme(), ailleurs.Chemin());
        std::string n;
        try {
            n = NomFichierTemp();
        } catch (const RunTimeError& e) {
            EXPECT_NE(std::string(e.what()).find(A("n'est pas un dossier de l'utilisateur")), std::string::npos)
                << c.nom << " " << e.what();
        }
        EXPECT_EQ(!n.empty(), c.utilise) << c.nom;
        EXPECT_TRUE(fs::is_empty(ailleurs.Chemin())) << c.nom;
        if (c.utilise) {
            struct stat st;
            ASSERT_EQ(::lstat(temp.Programme().c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0700u) << c.nom;
            SupprimerFichierTemp(n);
        }
        // The sweep does not look into such a folder either.
        SupprimerTemporairesOublies(std::time(nullptr) + 10, {".MSG"});
    }
}

// The start-up sweep takes the leftovers of runs that have ended, and nothing a
// running program still uses: the temporary files of a running instance (its
// print, map or world paragraph) stay as long as it runs.
TEST(Platform, StartUpSweepLeavesTheTemporaryFilesOfARunningInstance) {
    TempDuTest temp;
    int tube[2], retour[2];
    ASSERT_EQ(::pipe(tube), 0);
    ASSERT_EQ(::pipe(retour), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The other instance: two temporary files in use, until told to end.
        ::close(tube[0]);
        ::close(retour[1]);
        std::string noms;
        try {
            noms = NomFichierTemp() + "\n" + NomFichierTemp() + "\n";
        } catch (...) {
        }
        if (::write(tube[1], noms.data(), noms.size()) != static_cast<ssize_t>(noms.size())) ::_exit(1);
        ::close(tube[1]);
        char c;
        (void)::read(retour[0], &c, 1);
        ::_exit(0);
    }
    ::close(tube[1]);
    ::close(retour[0]);
    std::string lu;
    char buf[512];
    for (ssize_t n; (n = ::read(tube[0], buf, sizeof buf)) > 0;) lu.append(buf, static_cast<size_t>(n));
    ::close(tube[0]);
    const std::vector<std::string> fichiers = LignesTexte(lu);
    ASSERT_EQ(fichiers.size(), 2u) << lu;
    // A leftover of a run that ended, and the user's own files in the system's
    // temporary folder, whatever their names.
    const std::string reste = Joindre(temp.Programme(), "QORab12Cd"), aMoi = temp.d.Fichier("QORmine01");
    Creer(reste);
    Creer(aMoi);
    Creer(temp.d.Fichier("QORab12Cd.MSG"));
    for (const auto& f : {fichiers[0], fichiers[1], reste, aMoi, temp.d.Fichier("QORab12Cd.MSG")}) Vieillir(f);
    SupprimerTemporairesOublies(std::time(nullptr), {".MSG"});
    for (const auto& f : fichiers) EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_FALSE(fs::exists(reste));
    EXPECT_TRUE(fs::exists(aMoi));
    EXPECT_TRUE(fs::exists(temp.d.Fichier("QORab12Cd.MSG")));
    // Once that instance has ended without deleting them, they are leftovers.
    ::close(retour[1]);
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    SupprimerTemporairesOublies(std::time(nullptr), {".MSG"});
    for (const auto& f : fichiers) EXPECT_FALSE(fs::exists(f)) << f;
    EXPECT_TRUE(fs::exists(aMoi));
}

TEST(Platform, AtomicWriteReplacesTheWholeFileAndKeepsItsMode) {
    // Flushed to the disk or left to the system's cache, the file is replaced
    // whole the same way.
    for (Durabilite durabilite : {Durabilite::Disque, Durabilite::Cache}) {
        SCOPED_TRACE(durabilite == Durabilite::Disque ? "Disque" : "Cache");
        DossierTemp d;
        std::string f = d.Fichier("JEU.QOR");
        EcrireFichierAtomique(f, std::string("abc\0def", 7), durabilite);
        EXPECT_EQ(LireFichier(f), std::string("abc\0def", 7));
        ::chmod(f.c_str(), 0640);
        EcrireFichierAtomique(f, "court", durabilite);
        EXPECT_EQ(LireFichier(f), "court");
        struct stat st;
        ASSERT_EQ(::stat(f.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        int n = 0;
        for (const auto& e : fs::directory_iterator(d.Chemin())) {
            ++n;
            EXPECT_EQ(e.path().filename().string(), "JEU.QOR");
        }
        EXPECT_EQ(n, 1);
        // A missing folder or file is a run-time error.
        EXPECT_THROW(EcrireFichierAtomique(Joindre(d.Fichier("absent"), "X"), "x", durabilite), RunTimeError);
        EXPECT_THROW(LireFichier(d.Fichier("absent")), RunTimeError);
    }
}

// The atomic write never writes through a symbolic link: the link is replaced by
// the new file, and the file it pointed at stays as it was. Written piece by piece,
// nothing shows under the name before Valider, and an abandoned write leaves no trace.
TEST(Platform, AtomicWriteReplacesALinkAndShowsNothingBeforeItIsDone) {
    DossierTemp d;
    Creer(d.Fichier("AUTRE"), "intact");
    ::chmod(d.Fichier("AUTRE").c_str(), 0600);
    fs::create_symlink(d.Fichier("AUTRE"), d.Fichier("HELDOR.LOG"));
    EcrireFichierAtomique(d.Fichier("HELDOR.LOG"), "journal");
    EXPECT_EQ(LireFichier(d.Fichier("AUTRE")), "intact");
    EXPECT_FALSE(fs::is_symlink(d.Fichier("HELDOR.LOG")));
    EXPECT_EQ(LireFichier(d.Fichier("HELDOR.LOG")), "journal");

    ::chmod(d.Fichier("HELDOR.LOG").c_str(), 0604);
    {
        TFichierAtomique f;
        f.Ouvrir(d.Fichier("HELDOR.LOG"));
        f.Ecrire("ligne 1\r\n");
        f.Ecrire("ligne 2\r\n");
        EXPECT_EQ(LireFichier(d.Fichier("HELDOR.LOG")), "journal");
        f.Valider();
    }
    EXPECT_EQ(LireFichier(d.Fichier("HELDOR.LOG")), "ligne 1\r\nligne 2\r\n");
    struct stat st;
    ASSERT_EQ(::stat(d.Fichier("HELDOR.LOG").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    {
        TFichierAtomique f;
        f.Ouvrir(d.Fichier("HELDOR.LOG"));
        f.Ecrire("perdu");
    } // destroyed before Valider
    EXPECT_EQ(LireFichier(d.Fichier("HELDOR.LOG")), "ligne 1\r\nligne 2\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(d.Chemin()), fs::directory_iterator()), 2);
}

// Files brought to the disk together, then put in place each by a rename only
// (the caller flushes the folder): each replaces its name whole, an existing file
// as a link (never written through), and nothing of the batch is left beside.
TEST(Platform, FilesMadeDurableTogetherArePutInPlaceWhole) {
    DossierTemp d;
    Creer(d.Fichier("ANCIEN"), "ancien");
    Creer(d.Fichier("CIBLE"), "intact");
    fs::create_symlink(d.Fichier("CIBLE"), d.Fichier("LIEN"));
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"ANCIEN", "nouveau"}, {"LIEN", "fichier"}, {"NEUF", std::string(200000, 'n')}};
    std::vector<std::unique_ptr<TFichierAtomique>> fichiers;
    std::vector<TFichierAtomique*> lot;
    for (const auto& [nom, contenu] : cas) {
        fichiers.push_back(std::make_unique<TFichierAtomique>());
        fichiers.back()->Ouvrir(d.Fichier(nom));
        fichiers.back()->Ecrire(contenu);
        lot.push_back(fichiers.back().get());
    }
    RendreDurables(lot);
    EXPECT_EQ(LireFichier(d.Fichier("ANCIEN")), "ancien");
    for (auto& f : fichiers) f->Valider(Durabilite::Cache);
    for (const auto& [nom, contenu] : cas) EXPECT_EQ(LireFichier(d.Fichier(nom)), contenu) << nom;
    EXPECT_FALSE(fs::is_symlink(d.Fichier("LIEN")));
    EXPECT_EQ(LireFichier(d.Fichier("CIBLE")), "intact");
    EXPECT_EQ(std::distance(fs::directory_iterator(d.Chemin()), fs::directory_iterator()), 4);
}

// Pieces are gathered and written in blocks: small and large pieces, across the
// blocks, reach the file whole and in their order, flushed to the disk or not.
TEST(Platform, AtomicWriteKeepsItsPiecesInOrderAcrossBlocks) {
    for (Durabilite durabilite : {Durabilite::Disque, Durabilite::Cache}) {
        DossierTemp d;
        std::string attendu;
        TFichierAtomique f;
        f.Ouvrir(d.Fichier("R.TXT"));
        for (int i = 0; i < 12000; ++i) {
            const std::string ligne = "ligne " + std::to_string(i) + "\r\n";
            f.Ecrire(ligne);
            attendu += ligne;
            if (i == 5000) {
                const std::string gros(100000, static_cast<char>('a' + i % 26));
                f.Ecrire(gros);
                attendu += gros;
            }
        }
        EXPECT_FALSE(FichierExiste(d.Fichier("R.TXT")));
        f.Valider(durabilite);
        EXPECT_EQ(LireFichier(d.Fichier("R.TXT")), attendu);
        EXPECT_THROW(f.Ecrire("x"), RunTimeError); // no longer open
    }
}

// Only regular files are read: a FIFO is refused at once (never waited on), and so
// are a link to a device and a folder; a file above the bound is refused too.
TEST(Platform, OnlyRegularFilesAreReadWithinTheirBound) {
    DossierTemp d;
    ASSERT_EQ(::mkfifo(d.Fichier("FIFO").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", d.Fichier("ZERO"));
    fs::create_directory(d.Fichier("DOSSIER"));
    for (const char* nom : {"FIFO", "ZERO", "DOSSIER"}) {
        try {
            LireFichier(d.Fichier(nom));
            ADD_FAILURE() << nom << " was read";
        } catch (const RunTimeError& e) {
            EXPECT_NE(std::string(e.what()).find("n'est pas un fichier ordinaire"), std::string::npos) << e.what();
        }
    }
    Creer(d.Fichier("DIX"), "0123456789");
    EXPECT_EQ(LireFichier(d.Fichier("DIX"), 10), "0123456789");
    EXPECT_THROW(LireFichier(d.Fichier("DIX"), 9), RunTimeError);
    fs::create_symlink(d.Fichier("DIX"), d.Fichier("LIEN"));
    EXPECT_EQ(LireFichier(d.Fichier("LIEN")), "0123456789") << "a link to a regular file is read";
    EXPECT_TRUE(NomExiste(d.Fichier("fifo")));
    EXPECT_FALSE(FichierExiste(d.Fichier("fifo")));
    EXPECT_FALSE(NomExiste(d.Fichier("ABSENT")));
    Creer(d.Fichier("dix"));
    EXPECT_EQ(TrouverFichiers(d.Fichier("Dix")), (std::vector<std::string>{d.Fichier("DIX"), d.Fichier("dix")}));
}

// One reader for the lines of every text file: CR LF, LF and a lone CR end a line.
TEST(Platform, TextLinesEndAtCrLfLfOrCr) {
    struct Cas { std::string texte; std::vector<std::string> lignes; };
    for (const Cas& c : std::vector<Cas>{
             {"", {}},
             {"a", {"a"}},
             {"a\r\nb\r\n", {"a", "b"}},
             {"a\nb", {"a", "b"}},
             {"a\rb\r", {"a", "b"}},
             {"a\r\rb", {"a", "", "b"}},
             {"a\n\nb\n", {"a", "", "b"}},
             {"a\n\r\nb", {"a", "", "b"}},
             {"\r\n", {""}},
         }) {
        EXPECT_EQ(LignesTexte(c.texte), c.lignes) << c.texte;
    }
}

// A file that opens but fails while being read is a run-time error, never a short
// text; an empty file reads as an empty text. (/proc/self/mem opens but cannot be
// read from its start.)
TEST(Platform, ReadErrorsAreNotSwallowed) {
    DossierTemp d;
    Creer(d.Fichier("VIDE"), "");
    EXPECT_EQ(LireFichier(d.Fichier("VIDE")), "");
    std::string gros(200000, 'z');
    Creer(d.Fichier("GROS"), gros);
    EXPECT_EQ(LireFichier(d.Fichier("GROS")), gros);
    if (!std::ifstream("/proc/self/mem")) GTEST_SKIP() << "no unreadable file to point at here";
    EXPECT_THROW(LireFichier("/proc/self/mem"), RunTimeError);
}

// Paths are UTF-8 on this system and messages ANSI: a path goes into a message
// converted, and a name that is not UTF-8 byte for byte.
TEST(Platform, PathsInMessagesAreShownInTheMessagesCodePage) {
    EXPECT_EQ(CheminAffiche("/jeux/Été/DEMO.QOR"), A("/jeux/Été/DEMO.QOR"));
    EXPECT_EQ(CheminAffiche("/jeux/plain"), "/jeux/plain");
    EXPECT_EQ(CheminAffiche("/jeux/\xE9t\xE9"), "/jeux/\xE9t\xE9");
    DialoguesEnregistres dialogues;
    DossierTemp d;
    EXPECT_FALSE(LireTour(nullptr, nullptr, nullptr, nullptr, nullptr, Joindre(d.Fichier("Année"), "JEU"), 0));
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_EQ(AnsiVersUtf8(dialogues.messages[0]),
              "Erreur : la partie n'est pas stocké dans le fichier " + d.Fichier("Année") + "/JEU.QOR");
    try {
        LireFichier(d.Fichier("Année"));
        ADD_FAILURE();
    } catch (const RunTimeError& e) {
        EXPECT_NE(AnsiVersUtf8(e.what()).find(d.Fichier("Année")), std::string::npos) << e.what();
    }
}

TEST(Platform, ProgramDirectoryHoldsTheRunningProgram) {
    std::string r = RepertoireProgramme();
    ASSERT_FALSE(r.empty());
    EXPECT_NE(r.back(), '/');
    EXPECT_EQ(fs::canonical("/proc/self/exe").parent_path().string(), r);
}

TEST(Platform, RandomGeneratorIsPinnedBySeedAndStaysInRange) {
    AleatoireStandard a(42), b(42);
    for (int i = 0; i < 200; ++i) {
        int x = a.Random(7);
        EXPECT_EQ(x, b.Random(7));
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 7);
        long double r = a.RandomReel();
        EXPECT_EQ(r, b.RandomReel());
        EXPECT_GE(r, 0.0L);
        EXPECT_LT(r, 1.0L);
    }
    EXPECT_EQ(a.Random(0), 0);
    EXPECT_EQ(a.Random(-3), 0);
    EXPECT_EQ(a.Random(1), 0);
    a.Graine(5);
    b.Graine(5);
    EXPECT_EQ(a.Random(1000000), b.Random(1000000));
    // Every value of a small range comes up.
    std::set<int> vus;
    for (int i = 0; i < 500; ++i) vus.insert(a.Random(10));
    EXPECT_EQ(vus.size(), 10u);
}

TEST(Platform, InstalledImplementationsReceiveTheCalls) {
    {
        AleatoireScripte s;
        s.entiers = {3, 0};
        s.reels = {0.25L};
        EXPECT_EQ(Random(5), 3);
        EXPECT_EQ(Random(2), 0);
        EXPECT_EQ(RandomReel(), 0.25L);
        Randomize(); // a scripted source stays pinned
        s.entiers = {9};
        EXPECT_THROW(Random(5), std::logic_error);
        EXPECT_EQ(s.bornes, (std::vector<int>{5, 2, 5}));
    }
    {
        // Without the bounds kept, the draws are the same and nothing grows with them.
        std::vector<int> gardes, seuls;
        {
            AleatoireScripte s(7);
            for (int k = 0; k < 1000; ++k) gardes.push_back(Random(100));
            EXPECT_EQ(s.bornes.size(), 1000u);
        }
        {
            AleatoireScripte s(7);
            s.garderBornes = false;
            for (int k = 0; k < 1000; ++k) seuls.push_back(Random(100));
            EXPECT_TRUE(s.bornes.empty());
            EXPECT_EQ(s.bornes.capacity(), 0u);
        }
        EXPECT_EQ(gardes, seuls);
    }
    {
        DialoguesEnregistres d;
        d.reponses = {Reponse::Oui};
        ShowMessage("un");
        EXPECT_EQ(Dialogues().Question("q1", Boutons::OuiNon), Reponse::Oui);
        EXPECT_EQ(Dialogues().Question("q2", Boutons::OuiNon), Reponse::Non);
        EXPECT_EQ(d.messages, (std::vector<std::string>{"un"}));
        EXPECT_EQ(d.questions, (std::vector<std::string>{"q1", "q2"}));
    }
    // Without a window, questions get the answer that changes nothing.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Dialogues().Question(A("Écraser ?"), Boutons::OuiNonAnnuler), Reponse::Non);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Écraser ?\n");
    {
        ProgressionEnregistree p;
        EtapeEval("Combats");
        TitreEval("Tour 3");
        EXPECT_EQ(p.appels, (std::vector<std::string>{"Etape Combats", "Titre Tour 3"}));
    }
    EtapeEval("rien"); // the silent default
}
