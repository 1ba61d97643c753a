#include "types.h"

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

} // namespace qorvel
