// The small platform layer of the core: message boxes and questions, the random
// generator, paths and files. The core never opens a window: the GUI
// installs its own implementations, tests install recording or scripted ones.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// ---- Messages and questions. Texts are ANSI; a '\r' breaks the line.
enum class Reponse { Oui, Non, Annuler, Ok };
enum class Boutons { Ok, OuiNon, OuiNonAnnuler };
// The kind of a box: an information, a question (Oui is its default button), or a
// warning, a question whose Oui destroys or loses something (its default button is
// Annuler when it has one, else Non, so that Enter never destroys).
enum class Genre { Information, Question, Avertissement };
// The answer of a question's default button (the one Enter presses).
Reponse ReponseParDefaut(Boutons boutons, Genre genre);

class IDialogues {
public:
    virtual ~IDialogues() = default;
    virtual void Message(const std::string& texte) = 0;
    virtual Reponse Question(const std::string& texte, Boutons boutons) = 0;
    // A question of a given kind. An implementation that shows no kind answers it
    // as the plain question.
    virtual Reponse Demander(const std::string& texte, Boutons boutons, Genre genre) {
        (void)genre;
        return Question(texte, boutons);
    }
};

// The installed implementation (by default one that writes to stderr and answers Non).
IDialogues& Dialogues();
void DefinirDialogues(IDialogues* d); // nullptr restores the default
// Shortcut for a plain message box.
void ShowMessage(const std::string& texte);

// Holds back the messages shown while it lives, so that they are shown once the
// game's lock is released: another program never meets the lock for as long as
// a box stays on the screen. Questions go through at once. It takes the place of
// the installed implementation and puts it back when destroyed.
class MessagesRetenus : public IDialogues {
public:
    MessagesRetenus();
    ~MessagesRetenus() override;
    MessagesRetenus(const MessagesRetenus&) = delete;
    MessagesRetenus& operator=(const MessagesRetenus&) = delete;
    void Message(const std::string& texte) override;
    Reponse Question(const std::string& texte, Boutons boutons) override;
    Reponse Demander(const std::string& texte, Boutons boutons, Genre genre) override;

    std::vector<std::string> messages; // in the order they came

private:
    IDialogues& avant_;
};

// What becomes of an error raised by the part of a command that holds the lock.
enum class ErreurSousVerrou {
    Relancee, // it goes on to the caller, once the held messages are shown
    Montree,  // its text is shown after the held messages, as the last of them
};

// Runs sousVerrou, the part of a command that takes the game's lock and releases
// it before it returns, with its messages held back (MessagesRetenus), then shows
// them in their order once the lock is released: another program never meets the
// lock while a box is on the screen. An error of sousVerrou comes after what was
// said before it: a std::exception is shown or raised again as `erreur` says;
// any other error is always raised again. dernierMot, when given, sees the
// messages (the error's text among them) just before they are shown and may
// change them. False when sousVerrou raised.
bool MessagesApresLeVerrou(const std::function<void()>& sousVerrou,
                           ErreurSousVerrou erreur = ErreurSousVerrou::Relancee,
                           const std::function<void(std::vector<std::string>&)>& dernierMot = {});

// ---- Random numbers: one seedable generator for all rule code.
class IAleatoire {
public:
    virtual ~IAleatoire() = default;
    virtual int Random(int n) = 0;         // 0..n-1 (0 when n <= 0)
    virtual long double RandomReel() = 0;  // uniform in [0, 1)
    virtual void Randomize() = 0;          // seeds from the clock (a pinned source ignores it)
};

// The default generator: a Mersenne twister; Graine() pins it.
class AleatoireStandard : public IAleatoire {
public:
    explicit AleatoireStandard(uint64_t graine = 1);
    int Random(int n) override;
    long double RandomReel() override;
    void Randomize() override;
    void Graine(uint64_t graine);
private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

IAleatoire& Aleatoire();
void DefinirAleatoire(IAleatoire* a); // nullptr restores the default
inline int Random(int n) { return Aleatoire().Random(n); }
inline long double RandomReel() { return Aleatoire().RandomReel(); }
inline void Randomize() { Aleatoire().Randomize(); }

// ---- Paths. Game files are named as "directory + \ + name": here a join with '/'.
std::string Joindre(const std::string& rep, const std::string& nom);
// The folder of a path ("." when it names none) and its last name.
std::string DossierDe(const std::string& chemin);
std::string NomDe(const std::string& chemin);
// An existing file whose name matches without regard to case (DEMO.QOR, demo.qor);
// when none exists, the path as given (new files get the exact names).
std::string TrouverFichier(const std::string& chemin);
bool FichierExiste(const std::string& chemin); // case-insensitive as above, regular files only
// True when anything bears the name (a file, a folder, a FIFO...), found as
// TrouverFichier finds it; a link to nothing is nothing.
bool NomExiste(const std::string& chemin);
// Every existing name that matches chemin without regard to case, sorted.
std::vector<std::string> TrouverFichiers(const std::string& chemin);
// The directory of the program's own file.
std::string RepertoireProgramme();
// Removes a file; one that is not there is no error, any other failure is a
// run-time error.
void EffacerFichier(const std::string& chemin);
// Makes the names of a folder (a rename, a removal) durable; a folder that cannot
// be opened is passed over, since what was written stays whole.
void SynchroniserDossier(const std::string& dossier);
// The run-time error of a failed file operation: what failed (UTF-8 text), the
// path and the system's reason, in French.
[[noreturn]] void ErreurFichier(const std::string& quoi, const std::string& chemin, int err);
// A path as a message shows it: the file system's names are UTF-8 here, messages
// are ANSI; a name that is not valid UTF-8 is shown byte for byte.
std::string CheminAffiche(const std::string& chemin);
// Reads a whole file; run-time error when it cannot be read. Only a regular file
// is read (a FIFO, a device or a folder is refused before any read, and the open
// never waits), and one above tailleMax bytes is refused.
// With marge, the text has room for that many more bytes, so that a caller that
// appends them to a large file never holds two copies of it at once.
std::string LireFichier(const std::string& chemin);
std::string LireFichier(const std::string& chemin, unsigned long long tailleMax, size_t marge = 0);
// The lines of a text file's content: a line ends at CR LF, at LF or at a lone CR;
// a last line without its end counts as a line.
std::vector<std::string> LignesTexte(const std::string& contenu);

// A game name is 1 to 6 characters, without path separators, control characters
// or a name made only of dots. Returns an empty text when valid, otherwise the
// reason (ANSI) to show.
std::string ValiderNomPartie(const std::string& nom);

// ---- Names counted in characters. A file-system name (a game name, a folder) is
// UTF-8 here; a name that is not well-formed UTF-8 came from an ANSI text and has
// one character per byte. Every "n characters" rule on a name counts this way.
bool EstUtf8(const std::string& s);
size_t NombreCaracteres(const std::string& nom);
// The first n characters of a name (the whole name when it is shorter): a
// character is never halved.
std::string DebutNom(const std::string& nom, size_t n);

// ---- The system's error texts, in French for the usual errno values (ANSI);
// any other value gives the system's own text.
std::string TexteErreurSysteme(int numero);

} // namespace qorvel
