/*
 * Converts between the six-byte real and long double. VersReel puts the 39 stored fraction bits
 * under an implied leading bit and scales the 40-bit integer by the biased exponent. VersReal48
 * splits x with frexp, rounds to 40 bits and packs exponent, fraction and sign, raising run-time
 * errors for NaN and overflow. Reel48 chains the two to give the value a six-byte store would
 * keep.
 */
#include "real48.h"

#include <cmath>

#include "codepage.h"
#include "types.h"

namespace qorvel {

namespace {
constexpr long double Deux39 = 549755813888.0L; // 2^39
constexpr long double Deux40 = 1099511627776.0L; // 2^40
} // namespace

long double VersReel(const Real48& r) {
    if (r.b[0] == 0) return 0.0L;
    uint64_t frac = (static_cast<uint64_t>(r.b[5] & 0x7F) << 32) | (static_cast<uint64_t>(r.b[4]) << 24) |
                    (static_cast<uint64_t>(r.b[3]) << 16) | (static_cast<uint64_t>(r.b[2]) << 8) | r.b[1];
    uint64_t sig = (uint64_t{1} << 39) | frac;
    // The significand is a 40-bit integer, so the scale is the exponent minus the bias 129 minus
    // 39 more places; b[0]=129 with a zero fraction gives 2^39 * 2^-39 = 1.
    long double v = std::ldexp(static_cast<long double>(sig), static_cast<int>(r.b[0]) - 129 - 39);
    return (r.b[5] & 0x80) ? -v : v;
}

Real48 VersReal48(long double x) {
    Real48 r{};
    // An invalid result (0/0, inf - inf) traps like an overflow instead of passing as 0.
    if (std::isnan(x)) throw RunTimeError(A("Erreur d'exécution : opération réelle invalide"));
    if (x == 0.0L) return r;
    if (std::isinf(x)) throw RunTimeError(A("Erreur d'exécution : débordement de réel"));
    bool negatif = x < 0;
    int e = 0;
    long double m = std::frexp(std::fabs(x), &e); // |x| = m * 2^e, m in [0.5, 1)
    long double s = std::floor(m * Deux40 + 0.5L); // 40 significant bits, half away from zero
    // Rounding can carry out of 40 bits: with m = 1 - 2^-42, floor(m*2^40 + 0.5) is 2^40, so the
    // significand becomes 2^39 one exponent higher.
    if (s >= Deux40) {
        s = Deux39;
        ++e;
    }
    // frexp's m lies one binary place below the format's 1.f, hence 128 rather than 129: x = 1
    // gives m = 0.5 and e = 1, so the stored exponent is 129.
    int biais = e + 128;
    if (biais > 255) throw RunTimeError(A("Erreur d'exécution : débordement de réel"));
    if (biais < 1) return r; // too small for the format: zero
    // Removes the implied leading bit; 39 bits remain for bytes 1..5.
    uint64_t frac = static_cast<uint64_t>(s - Deux39);
    r.b[0] = static_cast<uint8_t>(biais);
    for (int i = 1; i <= 4; ++i) r.b[i] = static_cast<uint8_t>(frac >> (8 * (i - 1)));
    r.b[5] = static_cast<uint8_t>(((frac >> 32) & 0x7F) | (negatif ? 0x80 : 0));
    return r;
}

long double Reel48(long double x) { return VersReel(VersReal48(x)); }

} // namespace qorvel
