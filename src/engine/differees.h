// The files an evaluation writes besides the game file: the names file and the
// received-messages files. While the run lasts they are held in memory; they are
// committed with the game file (TValidationPartie), so that a run stopped or
// refused anywhere leaves every file of the game as it found it, and a stored turn
// always comes with its names and messages.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../data/acces.h"
#include "../data/noms.h"

namespace qorvel {

class TEcrituresDifferees {
public:
    // The file chemin gets contenu, or is deleted, at the commit.
    void Ecrire(const std::string& chemin, const std::string& contenu);
    void Effacer(const std::string& chemin);
    // The file as the run sees it (what it wrote or deleted, otherwise the file
    // itself, found without regard to case); false when there is none.
    bool Lire(const std::string& chemin, std::string& contenu) const;
    // Hands the last change of each file, in the order of its first one, to the
    // commit; deleting a file that does not exist is no change.
    void Preparer(TValidationPartie& validation) const;

private:
    // In the order of the calls; the last one for a path wins.
    std::vector<std::pair<std::string, std::optional<std::string>>> changements_;
    const std::optional<std::string>* Trouver(const std::string& chemin) const;
};

// Set by the evaluation run while it lasts (nullptr outside a run: a phase tested
// alone then writes its files at once).
extern TEcrituresDifferees* EcrituresTour;
// The run's names file, in memory (nullptr outside a run).
extern TNomsEvaluation* NomsTour;

// The write or deletion of a file by a phase: held until the commit during a run,
// at once outside one.
void EcrireFichierTour(const std::string& chemin, const std::string& contenu);
void EffacerFichierTour(const std::string& chemin);
// The content of a file as the run sees it; false when there is none.
bool LireFichierTour(const std::string& chemin, std::string& contenu);
// Hands the run's two logs to the commit (evaluation.cpp).
void ConfierJournaux(TValidationPartie& validation);

} // namespace qorvel
