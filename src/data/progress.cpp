// The progress of long operations: by default nothing is shown.
#include "progress.h"

namespace qorvel {

namespace {

// Implements every pure method as doing nothing, so Progression() always has an object to return;
// Patienter, PermettreAnnulation and Annulee keep the base defaults, so a run is never cancelled.
class ProgressionMuette : public IProgression {
public:
    void Demarrer(const std::string&, int, int, int) override {}
    void AfficherEtape(const std::string&) override {}
    void Avancer() override {}
    void Terminer() override {}
    void DefinirTitre(const std::string&) override {}
};

ProgressionMuette progressionMuette;
// Not owned: whatever is installed must outlive its use, until DefinirProgression(nullptr) brings
// back the silent default.
IProgression* progressionInstallee = nullptr;

} // namespace

IProgression& Progression() { return progressionInstallee ? *progressionInstallee : progressionMuette; }
void DefinirProgression(IProgression* p) { progressionInstallee = p; }

void EtapeEval(const std::string& texte) { Progression().AfficherEtape(texte); }
void TitreEval(const std::string& texte) { Progression().DefinirTitre(texte); }

} // namespace qorvel
