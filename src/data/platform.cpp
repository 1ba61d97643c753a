// The platform layer: default dialogs, the random generator, paths, temporary
// files and the atomic file write.
#include "platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "codepage.h"
#include "dossiers.h"
#include "types.h"

namespace qorvel {

// ---------------------------------------------------------------- dialogs

namespace {

// Without a window: every message goes to the error stream, every question is
// answered Non (the safe answer: nothing is lost or overwritten).
class DialoguesConsole : public IDialogues {
public:
    void Message(const std::string& texte) override { Ecrire(texte); }
    Reponse Question(const std::string& texte, Boutons) override {
        Ecrire(texte);
        return Reponse::Non;
    }

private:
    static void Ecrire(const std::string& texte) {
        std::string s = AnsiVersUtf8(texte);
        std::replace(s.begin(), s.end(), '\r', '\n');
        std::cerr << s << '\n';
    }
};

DialoguesConsole dialoguesConsole;
IDialogues* dialoguesInstalles = nullptr;

} // namespace

Reponse ReponseParDefaut(Boutons boutons, Genre genre) {
    if (boutons == Boutons::Ok) return Reponse::Ok;
    if (genre != Genre::Avertissement) return Reponse::Oui;
    // A warning's Non may lose something too (a reload drops what was typed):
    // only Annuler changes nothing.
    return boutons == Boutons::OuiNonAnnuler ? Reponse::Annuler : Reponse::Non;
}

IDialogues& Dialogues() { return dialoguesInstalles ? *dialoguesInstalles : dialoguesConsole; }
void DefinirDialogues(IDialogues* d) { dialoguesInstalles = d; }
void ShowMessage(const std::string& texte) { Dialogues().Message(texte); }

MessagesRetenus::MessagesRetenus() : avant_(Dialogues()) { DefinirDialogues(this); }
MessagesRetenus::~MessagesRetenus() { DefinirDialogues(&avant_); }
void MessagesRetenus::Message(const std::string& texte) { messages.push_back(texte); }
Reponse MessagesRetenus::Question(const std::string& texte, Boutons boutons) { return avant_.Question(texte, boutons); }
Reponse MessagesRetenus::Demander(const std::string& texte, Boutons boutons, Genre genre) {
    return avant_.Demander(texte, boutons, genre);
}

bool MessagesApresLeVerrou(const std::function<void()>& sousVerrou, ErreurSousVerrou erreur,
                           const std::function<void(std::vector<std::string>&)>& dernierMot) {
    std::vector<std::string> messages;
    std::exception_ptr aRelancer;
    bool fait = true;
    {
        MessagesRetenus retenus;
        try {
            sousVerrou();
        } catch (const std::exception& e) {
            fait = false;
            if (erreur == ErreurSousVerrou::Montree)
                retenus.messages.push_back(e.what());
            else
                aRelancer = std::current_exception();
        } catch (...) {
            fait = false;
            aRelancer = std::current_exception();
        }
        messages = std::move(retenus.messages);
    }
    if (dernierMot) dernierMot(messages);
    for (const std::string& m : messages) ShowMessage(m);
    if (aRelancer) std::rethrow_exception(aRelancer);
    return fait;
}

// ---------------------------------------------------------------- random numbers

struct AleatoireStandard::Impl {
    std::mt19937_64 gen;
};

AleatoireStandard::AleatoireStandard(uint64_t graine) : impl_(std::make_shared<Impl>()) { impl_->gen.seed(graine); }

long double AleatoireStandard::RandomReel() {
    // 53 random bits make a multiple of 2^-53 in [0, 1).
    return static_cast<long double>(impl_->gen() >> 11) * (1.0L / 9007199254740992.0L);
}

int AleatoireStandard::Random(int n) {
    if (n <= 0) return 0;
    int r = static_cast<int>(std::floor(RandomReel() * n));
    return r >= n ? n - 1 : r;
}

void AleatoireStandard::Randomize() {
    auto t = std::chrono::system_clock::now().time_since_epoch().count();
    auto s = std::chrono::steady_clock::now().time_since_epoch().count();
    impl_->gen.seed(static_cast<uint64_t>(t) ^ (static_cast<uint64_t>(s) << 1));
}

void AleatoireStandard::Graine(uint64_t graine) { impl_->gen.seed(graine); }

namespace {
AleatoireStandard aleatoireStandard;
IAleatoire* aleatoireInstalle = nullptr;
} // namespace

IAleatoire& Aleatoire() { return aleatoireInstalle ? *aleatoireInstalle : aleatoireStandard; }
void DefinirAleatoire(IAleatoire* a) { aleatoireInstalle = a; }

// ---------------------------------------------------------------- paths and files

namespace {

bool Existe(const std::string& chemin) {
    struct stat st;
    return ::stat(chemin.c_str(), &st) == 0;
}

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

} // namespace

void ErreurFichier(const std::string& quoi, const std::string& chemin, int err) {
    throw RunTimeError(A(quoi) + " " + CheminAffiche(chemin) + " : " + TexteErreurSysteme(err));
}

std::string DossierDe(const std::string& chemin) {
    auto p = chemin.find_last_of('/');
    if (p == std::string::npos) return ".";
    if (p == 0) return "/";
    return chemin.substr(0, p);
}

std::string NomDe(const std::string& chemin) {
    auto p = chemin.find_last_of('/');
    return p == std::string::npos ? chemin : chemin.substr(p + 1);
}

std::string Joindre(const std::string& rep, const std::string& nom) {
    if (rep.empty()) return nom;
    if (rep.back() == '/') return rep + nom;
    return rep + "/" + nom;
}

std::string TrouverFichier(const std::string& chemin) {
    if (Existe(chemin)) return chemin;
    // The same choice every time: the first of the sorted matches.
    const std::vector<std::string> trouves = TrouverFichiers(chemin);
    return trouves.empty() ? chemin : trouves.front();
}

bool NomExiste(const std::string& chemin) { return Existe(TrouverFichier(chemin)); }

std::vector<std::string> TrouverFichiers(const std::string& chemin) {
    // One matching rule for one name as for several.
    return TrouverFichiersDUnDossier({chemin}).front();
}

bool FichierExiste(const std::string& chemin) {
    struct stat st;
    return ::stat(TrouverFichier(chemin).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
// with ".MSG" or not, or the temporary file of an atomic write of one.
bool NomDeFichierTemp(const std::string& nom) {
    if (nom.size() < 9 || nom.compare(0, 3, "QOR") != 0 ||
        !std::all_of(nom.begin() + 3, nom.begin() + 9, [](unsigned char c) { return std::isalnum(c); }))
        return false;
    std::string cible = nom.substr(0, 9);
    if (nom.compare(9, 4, ".MSG") == 0) cible += ".MSG";
    return nom == cible || EstTemporaireDe(nom, cible);
}

} // namespace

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
    for (int essai = 0;; ++essai) {
        std::string modele = Joindre(dossier, "QORXXXXXX");
        std::vector<char> buf(modele.begin(), modele.end());
        buf.push_back('\0');
        const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
        if (fd < 0) ErreurFichier("Impossible de créer un fichier temporaire dans", dossier, errno);
        ::fchmod(fd, 0600);
        const std::string chemin(buf.data());
        // Another run's sweep may have taken the new file before its lock: then
        // another name.
        if (Verrouiller(fd) && NommeEncore(chemin, fd)) {
            std::lock_guard<std::mutex> l(Tenus().verrou);
            Tenus().tenus[chemin] = fd;
            return chemin;
        }
        ::close(fd);
        if (essai == 10) ErreurFichier("Impossible de créer un fichier temporaire dans", dossier, EAGAIN);
    }
}

void DeplacerFichierTemp(const std::string& de, const std::string& vers) {
    if (::rename(de.c_str(), vers.c_str()) != 0) ErreurFichier("Impossible de renommer le fichier", de, errno);
    // The lock follows the file to its new name; another run's sweep that took it
    // meanwhile is said here, never found later by the program it is meant for.
    const int fd = ::open(vers.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ErreurFichier("Impossible d'ouvrir le fichier", vers, errno);
    if (!Verrouiller(fd) || !NommeEncore(vers, fd)) {
        ::close(fd);
        ErreurFichier("Impossible de garder le fichier", vers, ENOENT);
    }
    std::lock_guard<std::mutex> l(Tenus().verrou);
    auto& tenus = Tenus().tenus;
    if (auto i = tenus.find(de); i != tenus.end()) {
        ::close(i->second);
        tenus.erase(i);
    }
    auto [i, nouveau] = tenus.emplace(vers, fd);
    if (!nouveau) {
        ::close(i->second);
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

void SupprimerTemporairesOublies(std::time_t debut) {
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
        if (NomDeFichierTemp(e->d_name)) noms.emplace_back(e->d_name);
    ::closedir(d);
    for (const std::string& nom : noms) {
        const int fd = ::openat(dossier, nom.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st, nomme;
        // A file a running program holds (its own run, or the mail program it was
        // handed to) is locked: it stays. A report or a world paragraph written into
        // a temporary file through the atomic write is a new, unlocked file under
        // the name until its reader deletes it a moment later: a file without
        // ".MSG" goes only when it has not changed for a while before the start.
        const bool simple = nom.size() == 9;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_mtime < debut &&
            (!simple || st.st_mtime < debut - AgeTemporaireOublie) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstatat(dossier, nom.c_str(), &nomme, AT_SYMLINK_NOFOLLOW) == 0 &&
            MemeFichier(st, nomme))
            ::unlinkat(dossier, nom.c_str(), 0);
        ::close(fd);
    }
    ::close(dossier);
}

std::string RepertoireProgramme() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string chemin(buf.data(), static_cast<size_t>(n));
    return DossierDe(chemin);
}

namespace {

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
    std::string modele = Joindre(DossierDe(chemin), NomDe(chemin) + MarqueTemporaire + "XXXXXX");
    std::vector<char> buf(modele.begin(), modele.end());
    buf.push_back('\0');
    int fd = ::mkstemp(buf.data());
    if (fd < 0) ErreurFichier("Impossible de créer un fichier temporaire pour", chemin, errno);
    // Marks the file as being written (a file system without locks only loses
    // that mark).
    ::flock(fd, LOCK_EX | LOCK_NB);
    fd_ = fd;
    prepare_ = durable_ = false;
    chemin_ = chemin;
    temp_ = buf.data();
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

void EffacerFichier(const std::string& chemin) {
    if (::unlink(chemin.c_str()) != 0 && errno != ENOENT) ErreurFichier("Impossible d'effacer le fichier", chemin, errno);
}

void SynchroniserDossier(const std::string& dossier) {
    int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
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

bool EstTemporaireDe(const std::string& temporaire, const std::string& cible, std::string_view marque) {
    return EstNomTemporaire(temporaire, marque) && temporaire.size() == cible.size() + marque.size() + 6 &&
           temporaire.compare(0, cible.size(), cible) == 0;
}

void EcrireFichierAtomique(const std::string& chemin, std::string_view contenu, Durabilite durabilite) {
    TFichierAtomique f;
    f.Ouvrir(chemin);
    f.Ecrire(contenu);
    f.Valider(durabilite);
}

std::string CheminAffiche(const std::string& chemin) { return EstUtf8(chemin) ? Utf8VersAnsi(chemin) : chemin; }

std::string LireFichier(const std::string& chemin) { return LireFichier(chemin, ~0ULL); }

std::string LireFichier(const std::string& chemin, unsigned long long tailleMax, size_t marge) {
    // Opened without waiting (a FIFO would block an ordinary open until a writer
    // comes), then refused unless it is a regular file.
    int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ErreurFichier("Impossible de lire le fichier", chemin, errno);
    struct Fermeture {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) ErreurFichier("Impossible de lire le fichier", chemin, errno);
    if (!S_ISREG(st.st_mode))
        throw RunTimeError(A("Le fichier ") + CheminAffiche(chemin) + A(" n'est pas un fichier ordinaire"));
    auto tropGrand = [&](unsigned long long n) {
        throw RunTimeError(A("Le fichier ") + CheminAffiche(chemin) + A(" est trop grand : ") + std::to_string(n) +
                           A(" octets pour au plus ") + std::to_string(tailleMax));
    };
    const auto taille = static_cast<unsigned long long>(st.st_size);
    if (taille > tailleMax) tropGrand(taille);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read in blocks so that a read error reaches us instead of a short text.
    std::string contenu;
    contenu.reserve(static_cast<size_t>(taille) + marge);
    char bloc[65536];
    for (;;) {
        ssize_t n = ::read(fd, bloc, sizeof bloc);
        if (n < 0) {
            if (errno == EINTR) continue;
            ErreurFichier("Erreur de lecture du fichier", chemin, errno);
        }
        if (n == 0) break;
        contenu.append(bloc, static_cast<size_t>(n));
        // A file that grows while it is read is held to the same bound.
        if (contenu.size() > tailleMax) tropGrand(contenu.size());
    }
    return contenu;
}

std::vector<std::string> LignesTexte(const std::string& contenu) {
    std::vector<std::string> lignes;
    size_t i = 0;
    const size_t n = contenu.size();
    while (i < n) {
        size_t fin = contenu.find_first_of("\r\n", i);
        if (fin == std::string::npos) fin = n;
        lignes.push_back(contenu.substr(i, fin - i));
        i = fin;
        if (i < n && contenu[i] == '\r') {
            ++i;
            if (i < n && contenu[i] == '\n') ++i;
        } else if (i < n) {
            ++i; // LF
        }
    }
    return lignes;
}

// ---------------------------------------------------------------- game names

std::string ValiderNomPartie(const std::string& nom) {
    if (nom.empty()) return A("Le nom de la partie est vide.");
    if (NombreCaracteres(nom) > 6) return A("Le nom de la partie ne peut pas dépasser 6 caractères.");
    for (char c : nom) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            return A("Le nom de la partie ne peut pas contenir de séparateur de chemin (/ ou \\).");
        // The mail program's list of attachments separates the file names by ';'.
        if (c == ';') return A("Le nom de la partie ne peut pas contenir de point-virgule (;).");
        if (u < 32 || u == 127) return A("Le nom de la partie ne peut pas contenir de caractère de contrôle.");
    }
    if (nom.find_first_not_of('.') == std::string::npos)
        return A("Le nom de la partie ne peut pas être fait seulement de points.");
    return {};
}

// ---------------------------------------------------------------- names in characters

namespace {

// Length of the UTF-8 character that starts with byte c (0: no character starts so).
size_t LongueurUtf8(unsigned char c) {
    return c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
}

} // namespace

bool EstUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = LongueurUtf8(static_cast<unsigned char>(s[i]));
        if (n == 0 || n > s.size() - i) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

size_t NombreCaracteres(const std::string& nom) {
    if (!EstUtf8(nom)) return nom.size();
    size_t n = 0;
    for (unsigned char c : nom) n += (c & 0xC0) != 0x80;
    return n;
}

std::string DebutNom(const std::string& nom, size_t n) {
    if (!EstUtf8(nom)) return nom.substr(0, std::min(n, nom.size()));
    size_t i = 0;
    for (size_t k = 0; k < n && i < nom.size(); ++k) i += LongueurUtf8(static_cast<unsigned char>(nom[i]));
    return nom.substr(0, i);
}

// ---------------------------------------------------------------- system error texts

std::string TexteErreurSysteme(int numero) {
    switch (numero) {
    case EACCES: return A("permission refusée");
    case EPERM: return A("opération non permise");
    case ENOENT: return A("fichier ou dossier introuvable");
    case EEXIST: return A("le fichier existe déjà");
    case ENOTDIR: return A("un élément du chemin n'est pas un dossier");
    case EISDIR: return A("c'est un dossier");
    case ENOTEMPTY: return A("le dossier n'est pas vide");
    case EROFS: return A("système de fichiers en lecture seule");
    case ENOSPC: return A("plus de place sur le disque");
    case EDQUOT: return A("quota de disque dépassé");
    case EFBIG: return A("fichier trop grand");
    case ENAMETOOLONG: return A("nom de fichier trop long");
    case ELOOP: return A("trop de liens symboliques");
    case EBUSY: return A("périphérique ou ressource occupé");
    case ETXTBSY: return A("fichier en cours d'utilisation");
    case EMFILE: return A("trop de fichiers ouverts par le programme");
    case ENFILE: return A("trop de fichiers ouverts sur le système");
    case EIO: return A("erreur d'entrée-sortie");
    case ENXIO: return A("périphérique absent");
    case ENODEV: return A("périphérique inexistant");
    case EXDEV: return A("lien entre deux systèmes de fichiers impossible");
    case EINVAL: return A("argument invalide");
    case ENOMEM: return A("mémoire insuffisante");
    case EAGAIN: return A("ressource momentanément indisponible");
    case EINTR: return A("appel système interrompu");
    case EBADF: return A("descripteur de fichier invalide");
    case ESTALE: return A("fichier réseau périmé");
    case ETIMEDOUT: return A("délai d'attente dépassé");
    case ECONNREFUSED: return A("connexion refusée");
    case EHOSTUNREACH: return A("hôte injoignable");
    case ENETUNREACH: return A("réseau injoignable");
    default: break;
    }
    return A("erreur système ") + std::to_string(numero) + " (" + Utf8VersAnsi(std::strerror(numero)) + ")";
}

} // namespace qorvel
