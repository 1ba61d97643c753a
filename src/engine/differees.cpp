// The files of a run held until its turn is committed.
#include "differees.h"

#include "../data/atomique.h"
#include "../data/platform.h"

namespace qorvel {

TEcrituresDifferees* EcrituresTour = nullptr;
TNomsEvaluation* NomsTour = nullptr;

// Searched from the end, so the latest change for a path is found; an empty optional means the
// file was deleted.
const std::optional<std::string>* TEcrituresDifferees::Trouver(const std::string& chemin) const {
    for (auto i = changements_.rbegin(); i != changements_.rend(); ++i)
        if (i->first == chemin) return &i->second;
    return nullptr;
}

void TEcrituresDifferees::Ecrire(const std::string& chemin, const std::string& contenu) {
    changements_.emplace_back(chemin, contenu);
}

void TEcrituresDifferees::Effacer(const std::string& chemin) { changements_.emplace_back(chemin, std::nullopt); }

// The exact path is looked up first, then the name TrouverFichier finds on disk, so a change
// recorded under either spelling is seen; the disk is read only when neither was recorded.
bool TEcrituresDifferees::Lire(const std::string& chemin, std::string& contenu) const {
    const std::optional<std::string>* c = Trouver(chemin);
    if (!c) {
        const std::string trouve = TrouverFichier(chemin);
        c = Trouver(trouve);
        if (!c) {
            if (!NomExiste(trouve)) return false;
            contenu = LireFichier(trouve);
            return true;
        }
    }
    // A recorded deletion reads as no file.
    if (!*c) return false;
    contenu = **c;
    return true;
}

// A path is handed once, at its first change, with the content of its last change from Trouver.
void TEcrituresDifferees::Preparer(TValidationPartie& validation) const {
    std::vector<std::string> vus;
    for (const auto& changement : changements_) {
        const std::string& chemin = changement.first;
        bool vu = false;
        for (const std::string& v : vus) vu = vu || v == chemin;
        if (vu) continue;
        vus.push_back(chemin);
        const std::optional<std::string>& contenu = *Trouver(chemin);
        if (contenu)
            validation.Ecrire(chemin, *contenu);
        else if (TrouverFichier(chemin) == chemin && NomExiste(chemin))
            validation.Effacer(chemin);
    }
}

// Outside a run the file is written at once, atomically.
void EcrireFichierTour(const std::string& chemin, const std::string& contenu) {
    if (EcrituresTour)
        EcrituresTour->Ecrire(chemin, contenu);
    else
        EcrireFichierAtomique(chemin, contenu);
}

void EffacerFichierTour(const std::string& chemin) {
    if (EcrituresTour)
        EcrituresTour->Effacer(chemin);
    else
        EffacerFichier(chemin);
}

bool LireFichierTour(const std::string& chemin, std::string& contenu) {
    if (EcrituresTour) return EcrituresTour->Lire(chemin, contenu);
    const std::string trouve = TrouverFichier(chemin);
    if (!NomExiste(trouve)) return false;
    contenu = LireFichier(trouve);
    return true;
}

} // namespace qorvel
