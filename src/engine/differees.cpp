// The files of a run held until its turn is committed.
#include "differees.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../data/codepage.h"
#include "../data/platform.h"
#include "../data/types.h"

namespace qorvel {

TEcrituresDifferees* EcrituresTour = nullptr;
TNomsEvaluation* NomsTour = nullptr;

namespace {

void Supprimer(const std::string& chemin) {
    if (::unlink(chemin.c_str()) != 0 && errno != ENOENT)
        throw RunTimeError(A("Impossible d'effacer le fichier ") + CheminAffiche(chemin) + " : " +
                           TexteErreurSysteme(errno));
}

// A file of that exact name: its content (only a regular file is read).
std::optional<std::string> Contenu(const std::string& chemin) {
    if (TrouverFichier(chemin) != chemin || !NomExiste(chemin)) return std::nullopt;
    return LireFichier(chemin);
}

} // namespace

const std::optional<std::string>* TEcrituresDifferees::Trouver(const std::string& chemin) const {
    for (auto i = changements_.rbegin(); i != changements_.rend(); ++i)
        if (i->first == chemin) return &i->second;
    return nullptr;
}

void TEcrituresDifferees::Ecrire(const std::string& chemin, const std::string& contenu) {
    changements_.emplace_back(chemin, contenu);
}

void TEcrituresDifferees::Effacer(const std::string& chemin) { changements_.emplace_back(chemin, std::nullopt); }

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
    if (!*c) return false;
    contenu = **c;
    return true;
}

void TEcrituresDifferees::Appliquer() {
    anciens_.clear();
    // The last change of each path, in the order of the first one.
    std::vector<std::pair<std::string, std::optional<std::string>>> finals;
    for (const auto& [chemin, contenu] : changements_) {
        bool vu = false;
        for (const auto& f : finals) vu = vu || f.first == chemin;
        if (!vu) finals.emplace_back(chemin, *Trouver(chemin));
    }
    // What every file holds is read before anything changes: a file that cannot
    // be read stops the commit with nothing changed.
    std::vector<std::optional<std::string>> avant;
    for (const auto& f : finals) avant.push_back(Contenu(f.first));
    try {
        for (size_t i = 0; i < finals.size(); ++i) {
            const auto& [chemin, contenu] = finals[i];
            if (!contenu && !avant[i]) continue;
            anciens_.emplace_back(chemin, avant[i]);
            if (contenu)
                EcrireFichierAtomique(chemin, *contenu);
            else
                Supprimer(chemin);
        }
    } catch (...) {
        Retablir();
        throw;
    }
}

std::string TEcrituresDifferees::Retablir() {
    std::string erreurs;
    for (auto i = anciens_.rbegin(); i != anciens_.rend(); ++i) {
        try {
            if (i->second)
                EcrireFichierAtomique(i->first, *i->second);
            else
                Supprimer(i->first);
        } catch (const std::exception& e) {
            if (!erreurs.empty()) erreurs += "\r";
            erreurs += e.what();
        }
    }
    anciens_.clear();
    return erreurs;
}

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
        Supprimer(chemin);
}

bool LireFichierTour(const std::string& chemin, std::string& contenu) {
    if (EcrituresTour) return EcrituresTour->Lire(chemin, contenu);
    const std::string trouve = TrouverFichier(chemin);
    if (!NomExiste(trouve)) return false;
    contenu = LireFichier(trouve);
    return true;
}

} // namespace qorvel
