// A whole evaluation of turn 1 of the example game with any order file, then
// every player's report and data file of the stored turn. A player's text never
// stops the turn: the one way out is the refusal of a file beyond what a turn
// stores; the turn it stores is always reported.
#include <cstdlib>

#include "commun.h"
#include "data/codepage.h"
#include "engine/evaluation.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

using namespace qorvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Exemple& exemple = fuzz::FichiersExemple();
    const std::string& dossier = fuzz::Dossier().Chemin();
    fuzz::EcrireTexte("DEMO.QOR", exemple.qor);
    fuzz::EcrireTexte("DEMO.NOM", exemple.noms);
    fuzz::EcrireEntree("DEMO01.DOC", data, size);
    // The same draws for the same input.
    test::AleatoireScripte aleatoire(20261216);
    const TResultatEvaluation r = EvaluerTour("DEMO", 1, dossier);
    if (r.Issue == IssueEvaluation::Echec && r.Message.rfind(A("Fichier d'ordres refusé : "), 0) == 0) return 0;
    if (!r.Stocke()) std::abort();
    try {
        for (int p = 1; p <= 7; ++p)
            ImprimerTour("DEMO", 1, p, dossier, NomFichierRapport(dossier, "DEMO", p, 1), ImprCreer);
        GenererFichiersDonnees("DEMO", dossier, 1, 0, false);
    } catch (const RunTimeError&) {
        std::abort(); // a turn the evaluation stored must be reportable
    }
    return 0;
}
