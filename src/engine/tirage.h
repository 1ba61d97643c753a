// The weighted random choice of a player, shared by the settlement, the ground
// fights and the conversion.
#pragma once

#include <functional>

namespace qorvel {

// Picks a player in proportion to his count part(p) out of total: one real r is
// drawn uniformly in [0, 1); the players are taken in number order from 1 to 32,
// each adding part(p) / total to a running sum; the first whose running sum exceeds
// r is picked, so ties fall to the lower number. The sum and r are kept as six-byte
// reals. When rounding (or a share that belongs to no player) leaves the sum at or
// below r after the last player, the last player with a non-zero count is picked.
// Returns 0 without drawing when total is 0 or below, or when no player has a count.
int TirerJoueurPondere(long long total, const std::function<long long(int p)>& part);

} // namespace qorvel
