// Emigration between linked worlds, unloading of population from fleets, and the
// settlement of what arrived.
#pragma once

#include <cstdint>

#include "../data/records.h"

namespace qorvel {

// What arrived at each world during the emigration phase, by the player it is
// counted for (row 0: converts that left a world without converts' owner; the
// settlement never reads it). Counts are 32-bit, so that many orders towards one
// world cannot overflow them.
struct TArrivees {
    Arr<Arr<int32_t, 1, MaxMondes>, 0, MaxJoueurs> Pop;  // non-converted population, for its sender
    Arr<Arr<int32_t, 1, MaxMondes>, 0, MaxJoueurs> Conv; // converts, for the owner of the converts
    Arr<Arr<int32_t, 1, MaxMondes>, 0, MaxJoueurs> Rob;  // robots, for their sender
    Arr<bool, 1, MaxMondes> Recu; // the world received an emigration or an unloading order
};

// Settles every world marked in arrivees.Recu, in world order: the arrivals join
// the world, robots and population fight, the winner owns the world, the dead are
// counted and scored, the treasures on a world that changed hands follow it.
void ResoudreImmigration(const TArrivees& arrivees);

} // namespace qorvel
