// The players' data files: one player view (TPlan) per file, written for the
// current turn of a game.
#pragma once

#include <array>
#include <string>

#include "../data/records.h"
#include "plan.h"

namespace qorvel {

// directory / first four characters of the game name + player and turn in two
// digits + ".HLD".
std::string NomFichierDonnees(const std::string& repertoire, const std::string& partie, int joueur, int tour);

// Fills plan with what player joueur (1..32) may know of the loaded turn. A value
// that does not fit its field is a run-time error.
void RemplirPlan(TPlan& plan, int joueur, const std::string& partie, int tour, const TTour& t, const TStats& stats,
                 const TGrilleUnivers& grille, const TTourEv& tourEv);

// Fills plan for player joueur and writes it as his data file (replaced when it
// exists; never left half-written).
void EcrireFichierDonnees(int joueur, TPlan& plan, const std::string& partie, const std::string& repertoire, int tour,
                          const TTour& t, const TStats& stats, const TGrilleUnivers& grille, const TTourEv& tourEv);

// For each player 1..32 (index 0 unused): whether his data file was written.
using TFichiersEcrits = std::array<bool, MaxJoueurs + 1>;

// Writes the data files of turn tour of the game repertoire/partie: joueur 0 for
// every player of the turn, 1..32 for one player; 33 (a selection) is refused.
// With messages set, the closing message is shown ("... effectuée" or "... a
// échoué"). A file that cannot be written is a run-time error; the files written
// before it stay.
TFichiersEcrits GenererFichiersDonnees(const std::string& partie, const std::string& repertoire, int tour, int joueur,
                                       bool messages);

} // namespace qorvel
