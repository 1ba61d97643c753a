// Phases of this unit that are not built yet do nothing.
#include "moteur.h"

namespace qorvel {

void DechargementMp() {}
void DechargementPC() {}
void DechargementTresors() {}

} // namespace qorvel
