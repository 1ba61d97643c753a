// The parameters dialog's rules that need no window: the games of a directory,
// the turn proposed for a game, the values kept on OK and what the main window
// does with them.
#pragma once

#include <string>
#include <vector>

namespace qorvel {

// The values exchanged between the main window and the parameters dialog. The
// game name and the directory are file-system names (UTF-8 here).
struct TParametres {
    std::string NomPartie;    // at most 6 characters
    std::string Tour;         // the turn as decimal text, at most 2 characters
    std::string Repertoire;   // game directory
    std::string EmailArbitre; // at most 80 characters
};

// The games of a directory: the names of its regular files ending in ".QOR"
// (in any case, as the store finds them), without the extension, sorted.
// A directory that cannot be read has none.
std::vector<std::string> ListerParties(const std::string& repertoire);

// The turn proposed for a game from its header: the first turn after the
// locked ones, or the last stored turn when every stored turn is locked.
int TourPropose(int dernierTour, int tourVerrouille);

// The turn of the running state from the dialog's text: 0 when the text is not
// a whole number of a stored turn's range (0..50).
int TourDeTexte(const std::string& texte);

// The values OK keeps from the dialog's edits: the name and the turn cut to 6
// and 2 characters, a directory that does not exist replaced by repertoireProgramme,
// the address cut to 80. The directory is never cut (a cut path names another folder).
TParametres ValeursConfirmees(const TParametres& saisie, const std::string& repertoireProgramme);

// What the main window does after the dialog was confirmed.
enum class SuiteParametres {
    Rien,        // same game, turn and directory while the game's submenus exist
    AutreTour,   // same game and directory, another turn: the ticks and the lock box
    AutrePartie, // another game or directory, or no submenus yet: the game is opened again
};
SuiteParametres DeciderSuiteParametres(const std::string& ancienNom, int ancienTour, const std::string& ancienRep,
                                       const std::string& nouveauNom, int nouveauTour, const std::string& nouveauRep,
                                       bool sousMenusRemplis);

} // namespace qorvel
