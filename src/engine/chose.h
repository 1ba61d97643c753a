// La Chose's own routines (the phase itself is ActionChose).
#pragma once

namespace qorvel {

// A world drawn uniformly in 1..NbMondes, drawn again while it is a black hole;
// 0, without drawing, when every world is a black hole or there is none.
int MondeLibreAuHasard();

} // namespace qorvel
