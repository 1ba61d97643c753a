// Reading a turn's order file into the 21 order lists: cutting each line into
// words, recognising its form, reading and checking its numbers.
#pragma once

#include <string>
#include <string_view>

#include "../data/noms.h"
#include "../data/records.h"

namespace qorvel {

// What the parsing of a line needs to know about the game.
struct TContexteOrdres {
    int NbJoueurs = 0;
    int NbMondes = 0;
    int NbFlottes = 0;
    // Game path without extension (directory joined with the game name): the
    // naming order appends its name to this game's names file.
    std::string NomFichier;
    // During an evaluation: the names file of the run, in memory; the naming
    // order appends its name there instead (refused with error 21 when no room is
    // left for the markers of the later turns).
    TNomsEvaluation* Noms = nullptr;
};

// An order file above this size is refused (a whole game's orders make about
// 100 KB).
constexpr unsigned long long TailleMaxFichierOrdres = 16ULL * 1024 * 1024;
// Nor may it hold more order lines than one turn stores (a full-size turn makes
// about 3,000): per block of a player, and in all. Blank lines and the block
// lines themselves do not count.
constexpr long long LignesOrdresMaxParBloc = 10000;
constexpr long long LignesOrdresMaxParTour = 100000;

// Parses one line of the order file (ANSI, without its line end). joueurCourant
// is the player of the block being read (1 at the start of a file); block lines
// change it. The order returned has Liste 0 when the line is not an order (block
// lines, "JO" headings, blank or comment-only lines), 21 when it is refused (with
// its Erreur), otherwise its list and kind. Orders of a block whose player is not
// 1..NbJoueurs are refused with error 45 and keep Joueur 0. A naming order whose
// author is valid appends its name to the names file at once.
TOrdre AnalyserLigneOrdre(std::string_view ligne, int& joueurCourant, const TContexteOrdres& ctx);

// The order file of a turn: game name + the turn in two digits + ".DOC" in the
// game directory, found without regard to case.
std::string FichierOrdres(const std::string& repertoire, const std::string& nomPartie, int tour);

// Empties the 21 lists and reads the order file chemin into them (a missing file
// means nobody gave orders), then appends the blank order of list 21 and puts
// every cursor on its head. Shows the step texts of the reading. A file beyond
// the bounds above is a run-time error naming the block (or the whole file) and
// its count, raised before any line is parsed.
void LireFichierOrdres(const std::string& chemin, const TContexteOrdres& ctx);

// The evaluation's reading of the orders of turn Tour, from the engine state.
void TranscrireOrdres();

} // namespace qorvel
