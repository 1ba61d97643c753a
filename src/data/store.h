// The game file store: the header, the map grid, the turns with their three blocks
// and their orders sections. Refusals are shown through ShowMessage() in French and
// return false; any other failure of a file operation is a RunTimeError. A save
// never leaves a half-written game file: the new content is written to a temporary
// file in the game's folder and renamed over the old one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records.h"

namespace qorvel {

class TFichierAtomique;

// The game file's extension: a game's name is its file's name without it.
inline constexpr const char* ExtensionPartie = ".QOR";

// nomFichier: game directory joined with the game name, without extension; the
// store appends ExtensionPartie (and finds an existing file without regard to case).
std::string CheminPartie(const std::string& nomFichier);
// The game's name a file name holds: the name without the game file's extension
// (in any case), or "" when it does not end with it or has nothing before it.
std::string NomDePartie(const std::string& nomFichier);

// Reads the wanted parts (nullptr = not wanted) of turn noTour. With only entete
// given, reads the header alone.
bool LireTour(TTour* tour, TStats* stats, TTourEv* tourEv, TGrilleUnivers* grille, TEntetePartie* entete,
              const std::string& nomFichier, int noTour);

// Writes the given blocks as turn noTour, the grid when given, and the header. A
// save of a stored turn rewrites it in place and keeps the later turns. With no
// turn block given it is a header-only save (the lock). Every save holds the
// game's lock (TVerrouPartie) and is refused, changing nothing, when another
// program holds it.
bool EcrireTour(const TTour* tour, const TStats* stats, const TTourEv* tourEv, const TGrilleUnivers* grille,
                const TEntetePartie* entete, const std::string& nomFichier, int noTour);

// What tells a game file's state apart between the start of an evaluation and its
// save: the last stored turn, the lock and the file's size.
struct TEmpreintePartie {
    int DernierTour = -1;
    int TourVerrouille = -1;
    long long Taille = -1;
    bool operator==(const TEmpreintePartie&) const = default;
};
// The game file's present state; false (nothing shown) when it cannot be read.
bool EmpreintePartie(const std::string& nomFichier, TEmpreintePartie& empreinte);

// The evaluation's save of turn T: its three blocks and its orders section,
// committed as a whole; the history ends at T (later turns are forgotten). With
// attendue, the save is refused with a message, changing nothing, when the game
// file is no longer in that state (another copy restored, another program
// writing it since the evaluation read it). annoncer, when given, gets the game
// file's new content once nothing can refuse the save any more, with the
// temporary file that holds it (whole, not yet on the disk), just before the file
// is replaced.
bool EcrireTourEvaluation(const TTour& tour, const TStats& stats, const TTourEv& tourEv,
                          const std::vector<TOrdre>& ordres, const std::string& nomFichier, int noTour,
                          const TEmpreintePartie* attendue = nullptr,
                          const std::function<void(const std::string&, TFichierAtomique&)>& annoncer = {});

// Writing the orders section of the last stored turn: open, one call per order,
// close (which commits).
bool OuvrirOrdresTour(const std::string& nomFichier, int noTour);
void EcrireOrdre(const TOrdre& o);
void FermerOrdresTour();

// Reading back the orders section of a turn: count, then at most that many reads.
int OuvrirLectureOrdres(const std::string& nomFichier, int noTour);
void LireOrdre(TOrdre& o);
void FermerLectureOrdres();

// Convenience for readers: all stored orders of a turn (empty when refused).
std::vector<TOrdre> LireOrdresTour(const std::string& nomFichier, int noTour);

} // namespace qorvel
