// The platform layer: default dialogs, the random generator, paths, file reads
// and the system's error texts. (The atomic write and the program's temporary
// files have files of their own.)
#include "platform.h"

#include <fcntl.h>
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
    // The buttons offered are ignored: the console answer is Non for every question.
    Reponse Question(const std::string& texte, Boutons) override {
        Ecrire(texte);
        return Reponse::Non;
    }

private:
    // The texts are ANSI: converted to UTF-8 for the terminal, with each CR turned into a line end
    // so a multi-line message prints on separate lines.
    static void Ecrire(const std::string& texte) {
        std::string s = AnsiVersUtf8(texte);
        std::replace(s.begin(), s.end(), '\r', '\n');
        std::cerr << s << '\n';
    }
};

DialoguesConsole dialoguesConsole;
// Null until DefinirDialogues installs something; Dialogues() then falls back to the console
// object.
IDialogues* dialoguesInstalles = nullptr;

} // namespace

// Buttons Ok give Ok; any other question that is not a warning gives Oui; a warning gives Annuler
// when it is offered, otherwise Non.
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

// Saves the dialogs in use and installs itself; the destructor reinstalls the saved ones, so
// nested instances unwind like a stack when destroyed in reverse order.
MessagesRetenus::MessagesRetenus() : avant_(Dialogues()) { DefinirDialogues(this); }
MessagesRetenus::~MessagesRetenus() { DefinirDialogues(&avant_); }
// Messages are only collected here, while questions go on to the previous dialogs so the user is
// still asked.
void MessagesRetenus::Message(const std::string& texte) { messages.push_back(texte); }
Reponse MessagesRetenus::Question(const std::string& texte, Boutons boutons) { return avant_.Question(texte, boutons); }
Reponse MessagesRetenus::Demander(const std::string& texte, Boutons boutons, Genre genre) {
    return avant_.Demander(texte, boutons, genre);
}

// Returns false when sousVerrou throws; the held messages are shown only after the block, once the
// previous dialogs are back in place.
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
            // With Montree, a standard exception becomes one more message and is not rethrown;
            // otherwise it is kept to be rethrown after the messages.
            if (erreur == ErreurSousVerrou::Montree)
                retenus.messages.push_back(e.what());
            else
                aRelancer = std::current_exception();
        } catch (...) {
            fait = false;
            aRelancer = std::current_exception();
        }
        // Taken out before retenus is destroyed; ShowMessage below then reaches the restored
        // dialogs instead of being collected again.
        messages = std::move(retenus.messages);
    }
    // dernierMot may add, remove or reorder the messages before they are shown.
    if (dernierMot) dernierMot(messages);
    for (const std::string& m : messages) ShowMessage(m);
    // Rethrown only after every message has been shown.
    if (aRelancer) std::rethrow_exception(aRelancer);
    return fait;
}

// ---------------------------------------------------------------- random numbers

struct AleatoireStandard::Impl {
    std::mt19937_64 gen;
};

// impl_ is a shared_ptr, so copies of one AleatoireStandard draw from the same generator.
AleatoireStandard::AleatoireStandard(uint64_t graine) : impl_(std::make_shared<Impl>()) { impl_->gen.seed(graine); }

// The shift keeps the top 53 of 64 bits, and 9007199254740992 is 2^53, so the largest value is
// (2^53 - 1) / 2^53, below 1.
long double AleatoireStandard::RandomReel() {
    // 53 random bits make a multiple of 2^-53 in [0, 1).
    return static_cast<long double>(impl_->gen() >> 11) * (1.0L / 9007199254740992.0L);
}

// Result in 0..n-1, and 0 for n <= 0; for example, n = 10 and a draw of 0.37 give 3. The clamp
// keeps r below n even if rounding brings the product up to n.
int AleatoireStandard::Random(int n) {
    if (n <= 0) return 0;
    int r = static_cast<int>(std::floor(RandomReel() * n));
    return r >= n ? n - 1 : r;
}

void AleatoireStandard::Randomize() {
    auto t = std::chrono::system_clock::now().time_since_epoch().count();
    auto s = std::chrono::steady_clock::now().time_since_epoch().count();
    // The steady-clock count is shifted before the XOR so that two equal clock counts do not
    // cancel to 0.
    impl_->gen.seed(static_cast<uint64_t>(t) ^ (static_cast<uint64_t>(s) << 1));
}

// Reseeding with the same value replays the same sequence of draws.
void AleatoireStandard::Graine(uint64_t graine) { impl_->gen.seed(graine); }

namespace {
AleatoireStandard aleatoireStandard;
IAleatoire* aleatoireInstalle = nullptr;
} // namespace

IAleatoire& Aleatoire() { return aleatoireInstalle ? *aleatoireInstalle : aleatoireStandard; }
void DefinirAleatoire(IAleatoire* a) { aleatoireInstalle = a; }

// ---------------------------------------------------------------- paths and files

namespace {

// True for any entry stat can reach (a directory, a device), not only a regular file.
bool Existe(const std::string& chemin) {
    struct stat st;
    return ::stat(chemin.c_str(), &st) == 0;
}

} // namespace

// Always throws: the message is the action text, the path as shown to the user, and the French
// system error text.
void ErreurFichier(const std::string& quoi, const std::string& chemin, int err) {
    throw RunTimeError(A(quoi) + " " + CheminAffiche(chemin) + " : " + TexteErreurSysteme(err));
}

// Examples: "a/b/c" gives "a/b", "c" gives ".", "/c" gives "/".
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

// Adds a '/' only when rep does not already end with one; an empty rep gives nom alone.
std::string Joindre(const std::string& rep, const std::string& nom) {
    if (rep.empty()) return nom;
    if (rep.back() == '/') return rep + nom;
    return rep + "/" + nom;
}

// The exact path wins when it exists; otherwise the first match; with no match at all the path
// comes back unchanged, so a later open fails on the asked name.
std::string TrouverFichier(const std::string& chemin) {
    if (Existe(chemin)) return chemin;
    // The same choice every time: the first of the sorted matches.
    const std::vector<std::string> trouves = TrouverFichiers(chemin);
    return trouves.empty() ? chemin : trouves.front();
}

bool NomExiste(const std::string& chemin) { return Existe(TrouverFichier(chemin)); }

// TrouverFichiersDUnDossier returns one list of matches per name asked; the list for the single
// name given here is taken.
std::vector<std::string> TrouverFichiers(const std::string& chemin) {
    // One matching rule for one name as for several.
    return TrouverFichiersDUnDossier({chemin}).front();
}

// Only a regular file counts, so a directory of that name gives false.
bool FichierExiste(const std::string& chemin) {
    struct stat st;
    return ::stat(TrouverFichier(chemin).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Resolved through /proc/self/exe; if the link cannot be read the program's directory is taken to
// be ".".
std::string RepertoireProgramme() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string chemin(buf.data(), static_cast<size_t>(n));
    return DossierDe(chemin);
}

void EffacerFichier(const std::string& chemin) {
    // A file that is already missing is not an error; any other failure throws.
    if (::unlink(chemin.c_str()) != 0 && errno != ENOENT) ErreurFichier("Impossible d'effacer le fichier", chemin, errno);
}

// fsync on the directory makes creations and renames inside it durable; a directory that cannot be
// opened is skipped without an error.
void SynchroniserDossier(const std::string& dossier) {
    int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

// A path that is valid UTF-8 is converted to ANSI for messages; any other path is shown byte for
// byte.
std::string CheminAffiche(const std::string& chemin) { return EstUtf8(chemin) ? Utf8VersAnsi(chemin) : chemin; }

// ~0ULL as the bound: no size limit.
std::string LireFichier(const std::string& chemin) { return LireFichier(chemin, ~0ULL); }

// marge is extra capacity reserved beyond the file's size, so a caller can append that much
// without the string growing again.
std::string LireFichier(const std::string& chemin, unsigned long long tailleMax, size_t marge) {
    // Opened without waiting (a FIFO would block an ordinary open until a writer
    // comes), then refused unless it is a regular file.
    int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) ErreurFichier("Impossible de lire le fichier", chemin, errno);
    // Closes the descriptor on every way out, exceptions included.
    struct Fermeture {
        int fd;
        ~Fermeture() { ::close(fd); }
    } fermeture{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0) ErreurFichier("Impossible de lire le fichier", chemin, errno);
    // Directories, FIFOs and devices are refused before anything is read.
    if (!S_ISREG(st.st_mode))
        throw RunTimeError(A("Le fichier ") + CheminAffiche(chemin) + A(" n'est pas un fichier ordinaire"));
    auto tropGrand = [&](unsigned long long n) {
        throw RunTimeError(A("Le fichier ") + CheminAffiche(chemin) + A(" est trop grand : ") + std::to_string(n) +
                           A(" octets pour au plus ") + std::to_string(tailleMax));
    };
    const auto taille = static_cast<unsigned long long>(st.st_size);
    // The size from fstat is checked before reading, so an oversized file is refused without being
    // loaded.
    if (taille > tailleMax) tropGrand(taille);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Read in blocks so that a read error reaches us instead of a short text.
    std::string contenu;
    contenu.reserve(static_cast<size_t>(taille) + marge);
    char bloc[65536];
    for (;;) {
        ssize_t n = ::read(fd, bloc, sizeof bloc);
        if (n < 0) {
            // A read interrupted by a signal is simply retried.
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

// CR LF, a lone CR and a lone LF each end a line; a final line end adds no empty line, and an
// empty text gives no lines. Example: "a\r\rb\n" gives "a", "", "b".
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
    // Returns the French reason for rejecting the name, or an empty text when the name is
    // acceptable.
    if (nom.empty()) return A("Le nom de la partie est vide.");
    // The limit is counted in characters, so a UTF-8 name of six accented letters passes even
    // though it has more than six bytes.
    if (NombreCaracteres(nom) > 6) return A("Le nom de la partie ne peut pas dépasser 6 caractères.");
    for (char c : nom) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\')
            return A("Le nom de la partie ne peut pas contenir de séparateur de chemin (/ ou \\).");
        // The mail program's list of attachments separates the file names by ';'.
        if (c == ';') return A("Le nom de la partie ne peut pas contenir de point-virgule (;).");
        if (u < 32 || u == 127) return A("Le nom de la partie ne peut pas contenir de caractère de contrôle.");
    }
    // Rejects names such as "." and "..", which would name a directory.
    if (nom.find_first_not_of('.') == std::string::npos)
        return A("Le nom de la partie ne peut pas être fait seulement de points.");
    return {};
}

// ---------------------------------------------------------------- names in characters

namespace {

// Length of the UTF-8 character that starts with byte c (0: no character starts so).
size_t LongueurUtf8(unsigned char c) {
    // Continuation bytes (0x80..0xBF), 0xC0, 0xC1 and 0xF5 and above start no character and give
    // 0.
    return c < 0x80 ? 1 : (c >= 0xC2 && c <= 0xDF) ? 2 : (c >= 0xE0 && c <= 0xEF) ? 3 : (c >= 0xF0 && c <= 0xF4) ? 4 : 0;
}

} // namespace

bool EstUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const size_t n = LongueurUtf8(static_cast<unsigned char>(s[i]));
        // A sequence cut short by the end of the text makes the whole text invalid.
        if (n == 0 || n > s.size() - i) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

size_t NombreCaracteres(const std::string& nom) {
    // For a text that is not UTF-8, every byte counts as one character.
    if (!EstUtf8(nom)) return nom.size();
    size_t n = 0;
    // Counts the bytes that are not continuation bytes, that is one per character.
    for (unsigned char c : nom) n += (c & 0xC0) != 0x80;
    return n;
}

// Cuts after n characters without splitting one; a text that is not UTF-8 is cut after n bytes.
std::string DebutNom(const std::string& nom, size_t n) {
    if (!EstUtf8(nom)) return nom.substr(0, std::min(n, nom.size()));
    size_t i = 0;
    for (size_t k = 0; k < n && i < nom.size(); ++k) i += LongueurUtf8(static_cast<unsigned char>(nom[i]));
    return nom.substr(0, i);
}

// ---------------------------------------------------------------- system error texts

std::string TexteErreurSysteme(int numero) {
    // Common error numbers get a fixed French text; any other falls through to its number plus the
    // system's text.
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
    // The system's text is converted from UTF-8 to ANSI, like the rest of the program's messages.
    return A("erreur système ") + std::to_string(numero) + " (" + Utf8VersAnsi(std::strerror(numero)) + ")";
}

} // namespace qorvel
