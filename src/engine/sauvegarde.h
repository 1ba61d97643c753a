// Storing the turn the evaluation produced.
#pragma once

#include <string>

namespace qorvel {

struct TEmpreintePartie;

// Stores turn Tour with every order of the 21 lists, list by list, as one commit
// that ends the game's history at Tour. False when the store refused it (it has
// shown why). With attendue, refused when the game file is no longer in the state
// the run read it in. During a run, the run's other files (EcrituresTour) and its
// logs are committed with the game file: in place once it is stored, untouched
// when it is not.
// avertissement gets the text of the files that could not follow a stored turn.
bool SauverNouveauTour(const TEmpreintePartie* attendue = nullptr, std::string* avertissement = nullptr);

} // namespace qorvel
