/*
 * Draws a player by cumulative shares over one uniform real, with six-byte rounding at each step.
 */
#include "tirage.h"

#include "../data/platform.h"
#include "../data/real48.h"
#include "../data/records.h"

namespace qorvel {

int TirerJoueurPondere(long long total, const std::function<long long(int p)>& part) {
    if (total <= 0) return 0;
    int dernier = 0;
    // The last non-zero player is found first, so that a rounded-short sum still picks a real
    // player and no real is drawn when there is none.
    for (int p = 1; p <= MaxJoueurs; ++p)
        if (part(p) != 0) dernier = p;
    if (dernier == 0) return 0;
    const long double r = Reel48(RandomReel());
    long double somme = 0;
    for (int p = 1; p <= MaxJoueurs; ++p) {
        const long long x = part(p);
        if (x == 0) continue;
        somme = Reel48(somme + static_cast<long double>(x) / static_cast<long double>(total));
        if (somme > r) return p;
    }
    return dernier;
}

} // namespace qorvel
