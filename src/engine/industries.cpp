// Phases of this unit that are not built yet do nothing.
#include "moteur.h"

namespace qorvel {

void AugmentationLimitePopulation() {}
void ConstructionsIndustries() {}
void TransformationVIEnIndustries() {}

} // namespace qorvel
