// Storing the turn the evaluation produced.
#pragma once

namespace qorvel {

struct TEmpreintePartie;

// Stores turn Tour with every order of the 21 lists, list by list, as one commit
// that ends the game's history at Tour. False when the store refused it (it has
// shown why). With attendue, refused when the game file is no longer in the state
// the run read it in. During a run, the run's other files (EcrituresTour) are put
// in place just before the game file, and put back when it is not stored.
bool SauverNouveauTour(const TEmpreintePartie* attendue = nullptr);

} // namespace qorvel
