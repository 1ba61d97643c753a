// The program's temporary files: their folder and its checks, the files this run
// holds, their moves and removal, and the start-up sweep of the ones earlier runs
// left.
#include "temporaires.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include "atomique.h"
#include "codepage.h"
#include "platform.h"
#include "types.h"

namespace qorvel {

std::string DossierTemporaire() {
    const char* t = std::getenv("TMPDIR");
    std::string d = (t && *t) ? t : "/tmp";
    while (d.size() > 1 && d.back() == '/') d.pop_back();
    return d;
}

namespace {

// The temporary files this run holds, each with its locked descriptor.
struct FichiersTemp {
    std::mutex verrou;
    std::map<std::string, int> tenus;
};
FichiersTemp& Tenus() {
    static FichiersTemp* t = new FichiersTemp; // lives until the very end (the last clean-ups use it)
    return *t;
}

bool MemeFichier(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The descriptor fd still is the file that the name designates.
bool NommeEncore(const std::string& chemin, int fd) {
    struct stat ouvert, nomme;
    return ::fstat(fd, &ouvert) == 0 && ::lstat(chemin.c_str(), &nomme) == 0 && MemeFichier(ouvert, nomme);
}

// Takes the lock of a file just opened: false when another holds it. A file
// system without locks only loses that protection.
bool Verrouiller(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK; }

// The program's folder, opened, after the checks that make it safe to use: a
// folder (never through a link), the user's own, open to him alone. -1 with errno
// (0 for a folder that is not the user's) otherwise.
int OuvrirDossierProgramme(const std::string& chemin, bool creer) {
    if (creer && ::mkdir(chemin.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    const int d = ::open(chemin.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (d < 0) {
        if (errno == ELOOP || errno == ENOTDIR || errno == EACCES) errno = 0;
        return -1;
    }
    struct stat st;
    if (::fstat(d, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        ((st.st_mode & 07777) != 0700 && ::fchmod(d, 0700) != 0)) {
        ::close(d);
        errno = 0;
        return -1;
    }
    return d;
}

int OuvrirDossierProgramme(bool creer) {
    return OuvrirDossierProgramme(Joindre(DossierTemporaire(), "qorvel-" + std::to_string(::geteuid())), creer);
}

// A name the program gives its temporary files: "QOR" and six letters or digits,
// bare or with one of suffixes, or the temporary file of an atomic write of one.
bool NomDeFichierTemp(const std::string& nom, const std::vector<std::string>& suffixes) {
    if (nom.size() < 9 || nom.compare(0, 3, "QOR") != 0 ||
        !std::all_of(nom.begin() + 3, nom.begin() + 9, [](unsigned char c) { return std::isalnum(c); }))
        return false;
    auto forme = [&nom](const std::string& cible) { return nom == cible || EstTemporaireDe(nom, cible); };
    const std::string base = nom.substr(0, 9);
    return forme(base) ||
           std::any_of(suffixes.begin(), suffixes.end(), [&](const std::string& s) { return forme(base + s); });
}

} // namespace

int CreerFichierTenu(std::string& modele, int drapeaux) {
    for (int essai = 0;; ++essai) {
        std::vector<char> buf(modele.begin(), modele.end());
        buf.push_back('\0');
        const int fd = ::mkostemp(buf.data(), drapeaux);
        if (fd < 0) return -1;
        const std::string chemin(buf.data());
        // A cleaner that came before the lock may have taken the new file (or holds
        // it at this instant, to take it): then another name.
        if (Verrouiller(fd) && NommeEncore(chemin, fd)) {
            modele = chemin;
            return fd;
        }
        if (NommeEncore(chemin, fd)) ::unlink(chemin.c_str());
        ::close(fd);
        if (essai == 10) {
            errno = EAGAIN;
            return -1;
        }
    }
}

void ErreurFichierTenu(const std::string& quoi, const std::string& chemin, const std::string& dossier, int err) {
    if (err != EAGAIN) ErreurFichier(quoi, chemin, err);
    throw RunTimeError(A(quoi) + " " + CheminAffiche(chemin) +
                       A(" : un autre programme retire sans cesse les fichiers temporaires de ce programme ") +
                       (chemin == dossier ? A("dans ce dossier") : A("dans le dossier ") + CheminAffiche(dossier)));
}

bool RetirerSiLibre(int dossier, const std::string& nom, const std::function<bool(const struct stat&)>& prendre) {
    struct stat vu, ouvert, encore;
    if (::fstatat(dossier, nom.c_str(), &vu, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(vu.st_mode) || !prendre(vu))
        return false;
    const int fd = ::openat(dossier, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    // Locked, it is still in use; once the lock is taken, the name must still be
    // that file's: its writer keeps the lock until it has renamed or deleted it.
    const bool retire = ::fstat(fd, &ouvert) == 0 && MemeFichier(vu, ouvert) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                        ::fstatat(dossier, nom.c_str(), &encore, AT_SYMLINK_NOFOLLOW) == 0 &&
                        MemeFichier(vu, encore) && ::unlinkat(dossier, nom.c_str(), 0) == 0;
    ::close(fd);
    return retire;
}

std::string DossierTemporaireProgramme() {
    const std::string chemin = Joindre(DossierTemporaire(), "qorvel-" + std::to_string(::geteuid()));
    const int d = OuvrirDossierProgramme(chemin, true);
    if (d < 0 && errno != 0) ErreurFichier("Impossible de créer le dossier temporaire", chemin, errno);
    if (d < 0)
        throw RunTimeError(A("Le dossier temporaire ") + CheminAffiche(chemin) +
                           A(" n'est pas un dossier de l'utilisateur : le programme n'y crée aucun fichier"));
    ::close(d);
    return chemin;
}

std::string NomFichierTemp() {
    const std::string dossier = DossierTemporaireProgramme();
    std::string chemin = Joindre(dossier, "QORXXXXXX");
    const int fd = CreerFichierTenu(chemin, O_CLOEXEC);
    if (fd < 0) ErreurFichierTenu("Impossible de créer un fichier temporaire dans", dossier, dossier, errno);
    ::fchmod(fd, 0600);
    std::lock_guard<std::mutex> l(Tenus().verrou);
    Tenus().tenus[chemin] = fd;
    return chemin;
}

void DeplacerFichierTemp(const std::string& de, const std::string& vers) {
    // The descriptor that holds the file: this run's own while the name is still
    // its file (one filled in place: a second lock on it would be refused), else
    // the file an atomic write put under the name, locked before it moves, so that
    // no sweep finds it unlocked under its new name.
    int fd = -1;
    {
        std::lock_guard<std::mutex> l(Tenus().verrou);
        auto i = Tenus().tenus.find(de);
        if (i != Tenus().tenus.end() && NommeEncore(de, i->second)) fd = i->second;
    }
    const bool nouveau = fd < 0;
    if (nouveau) {
        fd = ::open(de.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) ErreurFichier("Impossible d'ouvrir le fichier", de, errno);
        const bool verrouille = Verrouiller(fd), encore = verrouille && NommeEncore(de, fd);
        if (!encore) {
            ::close(fd);
            throw RunTimeError(A("Impossible de garder le fichier ") + CheminAffiche(de) +
                               (verrouille ? A(" : un autre programme l'a retiré ou remplacé entre-temps")
                                           : A(" : un autre programme le tient verrouillé")));
        }
    }
    if (::rename(de.c_str(), vers.c_str()) != 0) {
        const int e = errno;
        if (nouveau) ::close(fd);
        // The file is still there: what is missing is the folder it goes to.
        struct stat st;
        if (e == ENOENT && ::lstat(de.c_str(), &st) == 0)
            throw RunTimeError(A("Impossible de renommer le fichier ") + CheminAffiche(de) + A(" : le dossier ") +
                               CheminAffiche(DossierDe(vers)) + A(" est introuvable"));
        ErreurFichier("Impossible de renommer le fichier", de, e);
    }
    std::lock_guard<std::mutex> l(Tenus().verrou);
    auto& tenus = Tenus().tenus;
    if (auto i = tenus.find(de); i != tenus.end()) {
        if (i->second != fd) ::close(i->second);
        tenus.erase(i);
    }
    auto [i, place] = tenus.emplace(vers, fd);
    if (!place) {
        if (i->second != fd) ::close(i->second);
        i->second = fd;
    }
}

int DescripteurFichierTemp(const std::string& chemin) {
    std::lock_guard<std::mutex> l(Tenus().verrou);
    auto i = Tenus().tenus.find(chemin);
    return i == Tenus().tenus.end() ? -1 : i->second;
}

int SupprimerFichierTemp(const std::string& chemin) {
    int fd = -1;
    {
        std::lock_guard<std::mutex> l(Tenus().verrou);
        auto i = Tenus().tenus.find(chemin);
        if (i != Tenus().tenus.end()) {
            fd = i->second;
            Tenus().tenus.erase(i);
        }
    }
    // Removed before its lock goes, so that no sweep sees it unlocked. (Its content
    // may have been written through an atomic write, which puts a new file under
    // the name: the name is what goes.)
    const int r = ::unlink(chemin.c_str()) != 0 && errno != ENOENT ? errno : 0;
    if (fd >= 0) ::close(fd);
    return r;
}

namespace {
constexpr std::time_t AgeTemporaireOublie = 60; // seconds
} // namespace

void SupprimerTemporairesOublies(std::time_t debut, const std::vector<std::string>& suffixes) {
    const int dossier = OuvrirDossierProgramme(false);
    if (dossier < 0) return;
    const int lecture = ::dup(dossier);
    DIR* d = lecture >= 0 ? ::fdopendir(lecture) : nullptr;
    if (!d) {
        if (lecture >= 0) ::close(lecture);
        ::close(dossier);
        return;
    }
    std::vector<std::string> noms;
    while (dirent* e = ::readdir(d))
        if (NomDeFichierTemp(e->d_name, suffixes)) noms.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string& nom : noms) {
        // A file a running program holds (its own run, or the mail program it was
        // handed to) is locked: it stays. A report or a world paragraph written into
        // a temporary file through the atomic write is a new, unlocked file under
        // the name until its reader deletes it a moment later: a bare name goes
        // only when it has not changed for a while before the start.
        const bool simple = nom.size() == 9;
        RetirerSiLibre(dossier, nom, [&](const struct stat& st) {
            return st.st_uid == ::geteuid() && st.st_mtime < debut &&
                   (!simple || st.st_mtime < debut - AgeTemporaireOublie);
        });
    }
    ::close(dossier);
}

} // namespace qorvel
