// The small platform layer of the core: message boxes and questions, the random
// generator, paths and temporary files. The core never opens a window: the GUI
// installs its own implementations, tests install recording or scripted ones.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qorvel {

// ---- Messages and questions. Texts are ANSI; a '\r' breaks the line.
enum class Reponse { Oui, Non, Annuler, Ok };
enum class Boutons { Ok, OuiNon, OuiNonAnnuler };

class IDialogues {
public:
    virtual ~IDialogues() = default;
    virtual void Message(const std::string& texte) = 0;
    virtual Reponse Question(const std::string& texte, Boutons boutons) = 0;
};

// The installed implementation (by default one that writes to stderr and answers Non).
IDialogues& Dialogues();
void DefinirDialogues(IDialogues* d); // nullptr restores the default
// Shortcut for a plain message box.
void ShowMessage(const std::string& texte);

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
// An existing file whose name matches without regard to case (DEMO.QOR, demo.qor);
// when none exists, the path as given (new files get the exact names).
std::string TrouverFichier(const std::string& chemin);
bool FichierExiste(const std::string& chemin); // case-insensitive as above
// A new, empty file in the system's temporary directory, prefix "QOR", mode 0600.
std::string NomFichierTemp();
// The directory of the program's own file.
std::string RepertoireProgramme();
// How long an atomic write waits for the disk. Disque: the file and its rename
// reach the disk before the call returns; for what nothing else can rebuild (the
// game file, the names file, the settings). Cache: the system writes them back
// when it will; a reader still never sees a half-written file, since the whole
// new file replaces the old one by a rename. For what the game file gives again
// at any time (reports, data files), where a flush per file is most of the cost.
enum class Durabilite { Disque, Cache };
// Writes content to path through a temporary file in the same folder renamed over
// it, so that a failure never leaves a half-written file. Run-time error on failure.
void EcrireFichierAtomique(const std::string& chemin, const std::string& contenu,
                           Durabilite durabilite = Durabilite::Disque);
// A path as a message shows it: the file system's names are UTF-8 here, messages
// are ANSI; a name that is not valid UTF-8 is shown byte for byte.
std::string CheminAffiche(const std::string& chemin);
// Reads a whole file; run-time error when it cannot be read. The text has room
// for marge more bytes, so that a caller that appends that much to a large file
// never holds two copies of it at once.
std::string LireFichier(const std::string& chemin, size_t marge = 0);

// A game name is 1 to 6 characters, without path separators, control characters
// or a name made only of dots. Returns an empty text when valid, otherwise the
// reason (ANSI) to show.
std::string ValiderNomPartie(const std::string& nom);

} // namespace qorvel
