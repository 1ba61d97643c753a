// Phases of this unit that are not built yet do nothing.
#include "moteur.h"

namespace qorvel {

void EmigrationEtDechargement() {}

} // namespace qorvel
