// Progress of a long operation (the evaluation, the mail runs): a caption, a step
// text and a bar that advances once per step. The GUI's progress dialog implements
// it; by default nothing is shown.
#pragma once

#include <string>

namespace qorvel {

class IProgression {
public:
    virtual ~IProgression() = default;
    // Empties the caption, shows texte as the step, sets the bar's range and step,
    // puts the bar at min and shows the window.
    virtual void Demarrer(const std::string& texte, int min, int max, int pas) = 0;
    // Step text: "Progression : " + texte.
    virtual void AfficherEtape(const std::string& texte) = 0;
    virtual void Avancer() = 0;
    virtual void Terminer() = 0;
    virtual void DefinirTitre(const std::string& titre) = 0;
};

IProgression& Progression();
void DefinirProgression(IProgression* p); // nullptr restores the silent default

// Shortcuts used by the engine.
void EtapeEval(const std::string& texte); // AfficherEtape
void TitreEval(const std::string& texte); // caption

} // namespace qorvel
