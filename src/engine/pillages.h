// The handlers of order list 18 (the phase itself is Pillages). Both act on the
// current order: its author pillages or names world m, or the order is refused.
#pragma once

namespace qorvel {

// Refused with 4 (not the author's world), 23 (already pillaged this turn) or 24
// (still recovering from a pillage); 42 or 45 when the world or the author is
// not of the game.
void PillerMonde(int m);
// The world takes name number k of the world-names file (any k); refused with 4
// when the world is not the author's.
void NommerMonde(int m, int k);

} // namespace qorvel
