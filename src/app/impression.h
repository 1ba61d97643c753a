// Printing the players' reports on the program's printer, and the temporary
// report files of the report commands.
#pragma once

#include <string>
#include <vector>

#include "reports/consultation.h"

class QFont;
class QPrinter;
class QWidget;

namespace qorvel {

// A new temporary file, deleted when the object goes (quietly on an error path);
// Supprimer() deletes it at once and says when it cannot.
class FichierTemporaire {
public:
    FichierTemporaire();
    ~FichierTemporaire();
    FichierTemporaire(const FichierTemporaire&) = delete;
    FichierTemporaire& operator=(const FichierTemporaire&) = delete;
    const std::string& Chemin() const { return chemin_; }
    void Supprimer(); // run-time error when the file cannot be deleted
private:
    std::string chemin_;
};

// The program's printer, chosen in the printer set-up dialog and kept until the
// program ends.
QPrinter& Imprimante();

// F1 in the dialog opens the help page of the context.
void AideSurF1(QWidget* dialogue, int contexte);

// The print font: the font named in the settings, or the system's fixed-pitch font
// when this system has none of that name, at its size in points (10 when the size
// is not a positive number).
QFont PoliceImpression(const std::string& nom, int taille);

// Prints the reports of the players of turn tour of the game, each from a new
// page numbered from 1, as one print job titled titre. Returns the pages drawn,
// player after player. A printer that cannot start is a run-time error.
std::vector<PageImpr> ImprimerRapports(QPrinter& imprimante, const QFont& police, const std::string& partie, int tour,
                                       const std::string& repertoire, const std::vector<int>& joueurs,
                                       const std::string& titre);

} // namespace qorvel
