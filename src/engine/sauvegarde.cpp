// Storing the new turn and its orders.
#include "sauvegarde.h"

#include <memory>

#include "../data/atomique.h"
#include "../data/codepage.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "../data/store.h"
#include "differees.h"
#include "moteur.h"

namespace qorvel {

bool SauverNouveauTour(const TEmpreintePartie* attendue, std::string* avertissement) {
    EtapeEval(A("Sauvegarde du nouveau tour"));
    const std::string fichier = Joindre(RepertoirePartie, NomPartie);
    auto tour = std::make_unique<TTour>();
    auto stats = std::make_unique<TStats>();
    auto tourEv = std::make_unique<TTourEv>();

    // The previous turn's main block brings the bytes the evaluation does not
    // compute: the first unused bytes, the mail settings and the unused tail.
    if (!LireTour(tour.get(), nullptr, nullptr, nullptr, nullptr, fichier, Tour - 1)) return false;

    tourEv->MondesTour = *MondesTour;
    tourEv->FlottesTour = *FlottesTour;
    for (int w = 1; w <= MaxMondes; ++w) tourEv->PresenceMondes[w] = PresenceMondes[w];
    tourEv->Rencontres = Rencontres;
    tourEv->NiveauxStat = NiveauxStat;

    tour->TourFinal = TourFinal;
    tour->NbJoueurs = NbJoueurs;
    tour->NbMondes = NbMondes;
    tour->NbFlottes = NbFlottes;
    tour->Joueurs = Joueurs;
    tour->Mondes = *Mondes;
    tour->Flottes = *Flottes;
    tour->Tresors = *Tresors;
    tour->Contacts = Contacts;
    tour->Allies = Allies;
    tour->Chargeurs = Chargeurs;
    tour->TechCoutClasse = TechCoutClasse;
    tour->TechMaxClasse = TechMaxClasse;

    *stats = Stats;

    // The three blocks and the orders, list 1 to 21, each in its present order,
    // are committed together.
    for (int l = 1; l <= NbListes; ++l) RembobinerListe(l);
    const std::vector<TOrdre> ordres = TousLesOrdres();
    if (!EcrituresTour) return EcrireTourEvaluation(*tour, *stats, *tourEv, ordres, fichier, Tour, attendue);
    // A game file already changed is refused before the other files are written.
    if (attendue) {
        TEmpreintePartie presente;
        if (!EmpreintePartie(fichier, presente) || !(presente == *attendue))
            return EcrireTourEvaluation(*tour, *stats, *tourEv, ordres, fichier, Tour, attendue);
    }
    // The names file, the messages and the logs are written beside their files,
    // the game file is replaced, then they take their places: the game file
    // decides whether a run stopped on the way happened.
    TValidationPartie validation(CheminPartie(fichier));
    EcrituresTour->Preparer(validation);
    ConfierJournaux(validation);
    const bool stocke = EcrireTourEvaluation(*tour, *stats, *tourEv, ordres, fichier, Tour, attendue,
                                             [&](const std::string& contenu, TFichierAtomique& partie) {
                                                 validation.Annoncer(contenu, &partie);
                                             });
    if (stocke) {
        const std::string erreurs = validation.Achever();
        if (avertissement) *avertissement = erreurs;
    } else
        validation.Abandonner();
    return stocke;
}

} // namespace qorvel
