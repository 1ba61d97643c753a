// The atomic write: a file is replaced whole or not at all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// Writes content to path through a temporary file in the same folder renamed over
// it, so that a failure never leaves a half-written file. Run-time error on failure.
// How long an atomic write waits for the disk. Disque: the file and its rename
// reach the disk before the call returns; for what nothing else can rebuild (the
// game file, the names file, the logs, the settings). Cache: the system writes
// them back when it will; a reader still never sees a half-written file, since
// the whole new file replaces the old one by a rename. For what the game file
// gives again at any time (reports, data files), where a flush per file would be
// most of the cost.
enum class Durabilite { Disque, Cache };
// The new file keeps the permission bits of the file it replaces; a symbolic link
// of that name is replaced by the file, never written through.
void EcrireFichierAtomique(const std::string& chemin, std::string_view contenu,
                           Durabilite durabilite = Durabilite::Disque);

// The same write, piece by piece: the pieces are gathered in memory and go to the
// temporary file in large blocks (a report or a log is thus written in a few calls,
// not one per line), and Valider puts it in place. Until then the file of that
// name stays as it was; a write abandoned (or destroyed before Valider) leaves no
// trace.
class TFichierAtomique {
public:
    TFichierAtomique() = default;
    ~TFichierAtomique();
    TFichierAtomique(const TFichierAtomique&) = delete;
    TFichierAtomique& operator=(const TFichierAtomique&) = delete;
    void Ouvrir(const std::string& chemin); // abandons a write still open
    bool Ouvert() const { return fd_ >= 0; }
    const std::string& Chemin() const { return chemin_; }
    void Ecrire(std::string_view octets);
    void Vider(); // writes to the temporary file what is gathered
    // Everything but the rename: the temporary file is whole (and, for Disque, on
    // the disk) and stays open until Valider or Abandonner. A run-time error when
    // it cannot be written.
    void Preparer(Durabilite durabilite = Durabilite::Disque);
    // The temporary file's path (empty when none is open).
    const std::string& Temporaire() const { return temp_; }
    // Run-time error when the file cannot be put in place. A file already made
    // durable (Preparer with Disque, or RendreDurables) and validated with Cache
    // is only renamed: its caller makes the folder durable once for all its files.
    void Valider(Durabilite durabilite = Durabilite::Disque);
    void Abandonner(); // nothing when none is open
    // Lets go of a temporary file that someone else has put in place or removed.
    void Oublier();
private:
    friend void RendreDurables(const std::vector<TFichierAtomique*>& fichiers);
    int fd_ = -1;
    bool prepare_ = false, durable_ = false;
    std::string chemin_, temp_, tampon_;
};
// Brings the temporary files of several prepared writes to the disk together: the
// write-back of every one is started before the first wait, so that they share
// the disk's round trips (on a journalling file system, mostly one commit for all
// in place of one per file). Their renames still wait for the folder. Run-time
// error when one cannot be written (the others stay prepared).
void RendreDurables(const std::vector<TFichierAtomique*>& fichiers);
// The temporary files of the atomic writes are named after their file, in a form
// nobody gives a file of his own: <name>.~qorvel-XXXXXX (six letters or digits).
// It takes that name only locked by its writer (CreerFichierTenu), who keeps the
// lock until it bears its file's name, so that a cleaner never takes a live one.
inline constexpr const char* MarqueTemporaire = ".~qorvel-";
bool EstNomTemporaire(const std::string& nom, std::string_view marque = MarqueTemporaire);
// The name of the file whose temporary file nom is ("" when nom is of no
// temporary form).
std::string CibleDuTemporaire(const std::string& nom, std::string_view marque = MarqueTemporaire);
// temporaire (a name, without folder) is the form of a temporary file of cible
// (marque: another form's mark, that of the earlier versions' ".tmp-").
bool EstTemporaireDe(const std::string& temporaire, const std::string& cible,
                     std::string_view marque = MarqueTemporaire);
} // namespace qorvel
