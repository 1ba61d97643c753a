#include "integrite.h"

#include "data/codepage.h"
#include "data/controle.h"

namespace qorvel {

namespace {

int Borne(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

} // namespace

ResultatIntegrite TesterIntegrite(TTour& t) {
    ResultatIntegrite r;
    const int nbMondes = Borne(t.NbMondes, MaxMondes);
    const int nbFlottes = Borne(t.NbFlottes, MaxFlottes);

    // Links: each must be found again from the other side.
    for (int w = 1; w <= nbMondes; ++w) {
        for (int k = 1; k <= 8; ++k) {
            int v = t.Mondes[w].Connexions[k];
            if (v == 0) continue;
            bool mutuel = false;
            if (v >= 1 && v <= nbMondes)
                for (int j = 1; j <= 8 && !mutuel; ++j) mutuel = t.Mondes[v].Connexions[j] == w;
            if (!mutuel)
                r.Connexions.push_back(A("Pb de connexion entre les monde ") + std::to_string(w) + A(" et ") +
                                       std::to_string(v));
        }
    }

    // Fleets: converts below zero are taken from the population, then nothing
    // stays below zero.
    for (int f = 1; f <= nbFlottes; ++f) {
        TFlotte& fl = t.Flottes[f];
        long long pop = fl.Pop;
        if (fl.Conv < 0) {
            pop += fl.Conv;
            fl.Conv = 0;
            r.Repare = true;
        }
        if (pop < 0) {
            pop = 0;
            r.Repare = true;
        }
        fl.Pop = pop;
        if (fl.Rob < 0) {
            fl.Rob = 0;
            r.Repare = true;
        }
    }

    // Converts on worlds belong to a Missionnaire; the population stays. An owner
    // outside the players' records is no player at all: it is named below with
    // its world and value, as the evaluation refuses it, rather than cleared
    // under the converts' repair.
    for (int w = 1; w <= nbMondes; ++w) {
        TMonde& m = t.Mondes[w];
        if (m.Conv < 1) continue;
        int p = m.ProprioConv;
        if (p < 0 || p > MaxJoueurs) continue;
        bool missionnaire = p >= 1 && t.Joueurs[p].Classe == Missionnaire;
        if (!missionnaire) {
            m.Conv = 0;
            r.Repare = true;
        }
    }

    // What no repair above mends is named for the master to correct.
    r.Valeurs = ValeursInterdites(t);
    return r;
}

std::string MessageNombreConnexions(size_t n) {
    if (n == 0) return "";
    return std::to_string(n) + A(" pbs de connexion ont été trouvés");
}

std::string MessageValeursInterdites(const ResultatIntegrite& r) {
    if (r.Valeurs.empty()) return "";
    return A("Valeurs que l'évaluation refuse (à corriger dans l'éditeur de tour) :\r") +
           ListeValeursInterdites(r.Valeurs, 30);
}

std::string MessageFinIntegrite(const ResultatIntegrite& r, bool sauve) {
    if (r.Repare) {
        if (sauve) return A("Des problèmes concernant les convertis ont\n\rété détectée. Ils sont maintenant réparés");
        return A("Des problèmes concernant les convertis ont\n\rété détectée. Mais il y a eu une erreur lors de la\n\r"
                 "sauvegarde du fichier corrigé (Tour verrouillé ?)");
    }
    if (r.Connexions.empty() && r.Valeurs.empty()) return A("Aucun problème n'a été détecté");
    return "";
}

} // namespace qorvel
