// The atomic write: the temporary file beside its target, written in blocks,
// made durable alone or with others, then renamed over the target.
#include "atomique.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "codepage.h"
#include "platform.h"
#include "temporaires.h"
#include "types.h"

namespace qorvel {

namespace {

void EcrireTout(int fd, std::string_view contenu, const std::string& chemin) {
    const char* p = contenu.data();
    size_t reste = contenu.size();
    while (reste > 0) {
        ssize_t n = ::write(fd, p, reste);
        if (n < 0) {
            if (errno == EINTR) continue;
            ErreurFichier("Erreur d'écriture du fichier", chemin, errno);
        }
        p += n;
        reste -= static_cast<size_t>(n);
    }
}

// The permission bits a new file of that name gets: those of the regular file it
// replaces, otherwise the default of a new file.
mode_t ModeRemplacement(const std::string& chemin) {
    struct stat st;
    if (::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
    mode_t masque = ::umask(0);
    ::umask(masque);
    return 0666 & ~masque;
}

} // namespace

TFichierAtomique::~TFichierAtomique() { Abandonner(); }

void TFichierAtomique::Ouvrir(const std::string& chemin) {
    Abandonner();
    // A regular file that may not be written stays as it is, as an in-place write
    // would. A symbolic link is not followed: the new file takes its place.
    struct stat st;
    if (::lstat(chemin.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(chemin.c_str(), W_OK) != 0)
        ErreurFichier("Impossible d'écrire le fichier", chemin, errno);
    // The temporary file lies in the same folder (a rename never crosses file
    // systems) and its name ends in random letters, never in the game's extension.
    // Locked from the moment it is made, by the one life cycle of the temporary
    // files: every clean-up in the folder (this game's or another's, another
    // program's) leaves it, and its name, once the note of a commit names it, is
    // the file's for good. The lock marks the file as being written (a file system
    // without locks only loses that mark).
    std::string temp = Joindre(DossierDe(chemin), NomDe(chemin) + MarqueTemporaire + "XXXXXX");
    const int fd = CreerFichierTenu(temp, O_CLOEXEC);
    if (fd < 0) ErreurFichierTenu("Impossible de créer un fichier temporaire pour", chemin, DossierDe(chemin), errno);
    fd_ = fd;
    prepare_ = durable_ = false;
    chemin_ = chemin;
    temp_ = temp;
}

namespace {
constexpr size_t TailleBlocEcriture = 1 << 16;
} // namespace

void TFichierAtomique::Ecrire(std::string_view octets) {
    if (fd_ < 0) throw RunTimeError(A("Écriture dans un fichier qui n'est pas ouvert"));
    if (tampon_.size() + octets.size() > TailleBlocEcriture) Vider();
    if (octets.size() >= TailleBlocEcriture)
        EcrireTout(fd_, octets, chemin_);
    else
        tampon_ += octets;
}

void TFichierAtomique::Vider() {
    if (tampon_.empty()) return;
    EcrireTout(fd_, tampon_, chemin_);
    tampon_.clear();
}

void TFichierAtomique::Preparer(Durabilite durabilite) {
    if (fd_ < 0 || (prepare_ && (durable_ || durabilite == Durabilite::Cache))) return;
    try {
        if (!prepare_) {
            Vider();
            ::fchmod(fd_, ModeRemplacement(chemin_));
        }
        if (durabilite == Durabilite::Disque && ::fsync(fd_) != 0)
            ErreurFichier("Erreur d'écriture du fichier", chemin_, errno);
    } catch (...) {
        Abandonner();
        throw;
    }
    prepare_ = true;
    durable_ = durabilite == Durabilite::Disque;
}

void RendreDurables(const std::vector<TFichierAtomique*>& fichiers) {
    for (TFichierAtomique* f : fichiers) f->Preparer(Durabilite::Cache);
#ifdef SYNC_FILE_RANGE_WRITE
    for (TFichierAtomique* f : fichiers)
        if (f->fd_ >= 0 && !f->durable_) ::sync_file_range(f->fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    for (TFichierAtomique* f : fichiers) f->Preparer(Durabilite::Disque);
}

void TFichierAtomique::Valider(Durabilite durabilite) {
    if (fd_ < 0) return;
    Preparer(durabilite);
    // The file's lock is kept until it bears its name: a cleaner that comes between
    // the close and the rename would take the temporary file for a leftover. A
    // second descriptor of the same opening keeps it while the first is closed
    // (the close is where a late write error shows, before the file is in place).
    const int garde = ::dup(fd_);
    try {
        int r = ::close(fd_);
        fd_ = garde;
        if (r != 0) ErreurFichier("Erreur d'écriture du fichier", chemin_, errno);
        if (::rename(temp_.c_str(), chemin_.c_str()) != 0)
            ErreurFichier("Impossible de remplacer le fichier", chemin_, errno);
    } catch (...) {
        Abandonner();
        throw;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    temp_.clear();
    prepare_ = durable_ = false;
    // Makes the rename itself durable; a failure here changes nothing written.
    if (durabilite == Durabilite::Cache) return;
    SynchroniserDossier(DossierDe(chemin_));
}

void TFichierAtomique::Abandonner() {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    Oublier();
}

void TFichierAtomique::Oublier() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    prepare_ = durable_ = false;
    tampon_.clear();
    temp_.clear();
}

bool EstNomTemporaire(const std::string& nom, std::string_view marque) {
    if (nom.size() < marque.size() + 7) return false;
    const size_t p = nom.size() - 6 - marque.size();
    if (nom.compare(p, marque.size(), marque) != 0) return false;
    for (size_t i = nom.size() - 6; i < nom.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(nom[i]))) return false;
    return true;
}

std::string CibleDuTemporaire(const std::string& nom, std::string_view marque) {
    return EstNomTemporaire(nom, marque) ? nom.substr(0, nom.size() - marque.size() - 6) : std::string();
}

bool EstTemporaireDe(const std::string& temporaire, const std::string& cible, std::string_view marque) {
    return !cible.empty() && CibleDuTemporaire(temporaire, marque) == cible;
}

void EcrireFichierAtomique(const std::string& chemin, std::string_view contenu, Durabilite durabilite) {
    TFichierAtomique f;
    f.Ouvrir(chemin);
    f.Ecrire(contenu);
    f.Valider(durabilite);
}

} // namespace qorvel
