// Storing the turn the evaluation produced.
#pragma once

namespace qorvel {

// Stores turn Tour with every order of the 21 lists, list by list, as one commit
// that ends the game's history at Tour. False when the store refused it (it has
// shown why).
bool SauverNouveauTour();

} // namespace qorvel
