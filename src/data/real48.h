// The six-byte real of the rule code: byte 0 the exponent biased by 129 (0 means
// zero), bytes 1..5 the fraction, least significant byte first, with an implied
// leading 1, and bit 7 of byte 5 the sign. Significand: 40 bits.
//
// Rule arithmetic runs in x87 extended precision (long double) on the exact values
// of these reals; a value "kept as a six-byte real" goes through Reel48().
#pragma once

#include <cfloat>
#include <cstdint>

namespace qorvel {

static_assert(LDBL_MANT_DIG == 64, "rule arithmetic needs x87 extended precision");

struct Real48 {
    uint8_t b[6];
};
static_assert(sizeof(Real48) == 6);

// The exact value of a six-byte real.
long double VersReel(const Real48& r);
// The six-byte real nearest to x (40 significant bits, a half rounded away from
// zero). A value too large for the format, or not a number, is a run-time error; one
// too small is 0.
Real48 VersReal48(long double x);
// x as it comes back once stored into a six-byte real.
long double Reel48(long double x);

} // namespace qorvel
