// The program's temporary files. They lie in a folder of the program's own in
// the system's temporary directory, the user's alone (mode 0700), so that nothing
// of the user's is ever taken for one of them. Each is held locked (flock) from
// its making until it is deleted, by this run and by a program it is handed to,
// so that the start-up sweep of another run never takes a file still in use.
//
// The lock's life cycle, for these files as for the temporary files of the atomic
// writes: a file is made under its name, then locked; a cleaner takes a file only
// once it holds its lock and the name is still that file's, so a maker that finds
// its name gone (or the lock taken) after locking makes another. From then on the
// lock is held while the file is in use: it moves with the file to a new name,
// and it is let go only once the name is gone (deleted, or renamed over its
// target).
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace qorvel {

// The system's temporary directory ($TMPDIR, else /tmp).
std::string DossierTemporaire();
// The program's folder in it, "qorvel-" and the user's number, made when missing.
// Run-time error when that name is not a real folder of the user's (a link, a file,
// another user's folder); one of the user's open to others is closed to them.
std::string DossierTemporaireProgramme();
// A new, empty file in that folder, prefix "QOR", mode 0600, held locked until
// SupprimerFichierTemp deletes it.
std::string NomFichierTemp();
// Moves a temporary file of this run to a new name in that folder (a message to
// the mail layer's name), its lock with it: a file filled in place keeps the
// descriptor that holds it, one replaced through the atomic write is locked under
// its old name before it is moved. Run-time error, with the reason, when it cannot
// be moved or held.
void DeplacerFichierTemp(const std::string& de, const std::string& vers);
// The locked descriptor of a temporary file this run holds (-1 when none), closed
// on exec: a program started on the file is given it, so that the lock lasts while
// either runs.
int DescripteurFichierTemp(const std::string& chemin);
// Deletes a temporary file and lets go of its lock. 0, or the system's error code;
// a file already gone is no error.
int SupprimerFichierTemp(const std::string& chemin);
// At start-up: removes from the program's folder the temporary files earlier runs
// left there (a killed run, a mail program that outlived its run): the names the
// program makes, bare or with one of suffixes (the forms other layers give them,
// as the mail layer's message name), and their atomic writes' temporary files;
// the user's own regular files only, last written before debut and held by no
// running program. Nothing outside that folder is looked at.
void SupprimerTemporairesOublies(std::time_t debut, const std::vector<std::string>& suffixes);

// Makes a new file from a mkstemp template (its last six characters "XXXXXX",
// replaced by the name made) and takes its lock, by the life cycle above: a file
// a cleaner took before the lock is replaced by another. The locked descriptor
// (opened with drapeaux, as mkostemp takes them), or -1 with errno: EAGAIN when
// it gave up, every file it made having been taken before its lock.
int CreerFichierTenu(std::string& modele, int drapeaux);
// The run-time error of a CreerFichierTenu that failed with errno err, making a
// file in the folder dossier: quoi and chemin, then the reason. Its giving up
// says that another program keeps removing the program's temporary files there.
[[noreturn]] void ErreurFichierTenu(const std::string& quoi, const std::string& chemin, const std::string& dossier,
                                    int err);

// The cleaner's side of that life cycle: removes the entry nom of the folder
// dossier (an open folder, or AT_FDCWD for a path) when it is a regular file
// (never followed through a link) that prendre accepts, as it was seen, and that
// nobody holds locked, and only while the name is still that file's once its lock
// is taken. True when it was removed.
bool RetirerSiLibre(int dossier, const std::string& nom, const std::function<bool(const struct stat&)>& prendre);

} // namespace qorvel
