/*
 * Raises the run-time errors for overflowing values and out-of-range indexes, and turns a real
 * into a 64-bit integer, raising those errors where the conversion would otherwise be undefined.
 */
#include "types.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "codepage.h"

namespace qorvel {

void ErreurDebordement(long long value, long long lo, long long hi) {
    throw RunTimeError(A("Erreur d'exécution : débordement arithmétique (") + std::to_string(value) + A(" hors de ") +
                       std::to_string(lo) + ".." + std::to_string(hi) + ")");
}

void ErreurIntervalle(long long index, long long lo, long long hi) {
    throw RunTimeError(A("Erreur d'exécution : indice hors limites (") + std::to_string(index) + A(" hors de ") +
                       std::to_string(lo) + ".." + std::to_string(hi) + ")");
}

long long EntierDeReel(long double x) {
    if (std::isnan(x)) throw RunTimeError(A("Erreur d'exécution : opération réelle invalide"));
    // -2^63 is exact in every floating type; 2^63 is the first value beyond the type.
    constexpr long double Borne = 9223372036854775808.0L;
    // Values below -2^63 report INT64_MIN and values from 2^63 up report INT64_MAX. -2^63 itself
    // passes, and the cast then drops the fraction toward zero, so -2.7 gives -2.
    if (x < -Borne) ErreurDebordement(INT64_MIN, INT64_MIN, INT64_MAX);
    if (x >= Borne) ErreurDebordement(INT64_MAX, INT64_MIN, INT64_MAX);
    return static_cast<long long>(x);
}

} // namespace qorvel
