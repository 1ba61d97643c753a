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
    // Called again and again while a long wait runs (a mail transfer in a thread of
    // its own, a mail program taking a message): the window handles what is pending.
    virtual void Patienter() {}
    // Whether the master may stop the run that follows, until Terminer; and whether
    // he asked for it since. A run that can stop checks between two steps.
    virtual void PermettreAnnulation(bool permise) { (void)permise; }
    virtual bool Annulee() const { return false; }
};

IProgression& Progression();
void DefinirProgression(IProgression* p); // nullptr restores the silent default

// Shortcuts used by the engine.
void EtapeEval(const std::string& texte); // AfficherEtape
void TitreEval(const std::string& texte); // caption

} // namespace qorvel
