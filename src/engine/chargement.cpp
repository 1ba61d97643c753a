// Loading turn T-1 and initialising turn T.
#include "chargement.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../data/codepage.h"
#include "../data/controle.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "../data/store.h"
#include "moteur.h"

namespace qorvel {

void LireFichiers() {
    EtapeEval(A("Lecture des fichiers"));
    auto tour = std::make_unique<TTour>();
    auto stats = std::make_unique<TStats>();
    auto tourEv = std::make_unique<TTourEv>();
    // A refused load is not an error here: the store has said why, and the run goes
    // on with zero blocks.
    LireTour(tour.get(), stats.get(), tourEv.get(), nullptr, nullptr, Joindre(RepertoirePartie, NomPartie), Tour - 1);
    // A value that no rule can work with (typed in the turn editor or damaged)
    // stops the run here, before any phase, naming where it lies.
    const std::vector<std::string> interdites = ValeursInterdites(*tour);
    if (!interdites.empty())
        throw RunTimeError(A("Le tour ") + std::to_string(Tour - 1) + A(" ne peut pas être évalué :\r") +
                           ListeValeursInterdites(interdites));

    *MondesTour = tourEv->MondesTour;
    *FlottesTour = tourEv->FlottesTour;
    for (int w = 1; w <= MaxMondes; ++w) (*PresenceMondes)[w] = tourEv->PresenceMondes[w];
    Rencontres = tourEv->Rencontres;
    *Mondes = tour->Mondes;
    *Flottes = tour->Flottes;
    *Tresors = tour->Tresors;
    Joueurs = tour->Joueurs;
    Contacts = tour->Contacts;
    Allies = tour->Allies;
    Chargeurs = tour->Chargeurs;
    TechCoutClasse = tour->TechCoutClasse;
    TechMaxClasse = tour->TechMaxClasse;
    TourFinal = tour->TourFinal;
    NbJoueurs = tour->NbJoueurs;
    NbMondes = tour->NbMondes;
    NbFlottes = tour->NbFlottes;
    Stats = *stats;
    for (int p = 1; p <= MaxJoueurs; ++p)
        for (int k = 1; k <= NbCategoriesStat; ++k) NiveauxStat[p][k] = 0;
}

void InitialiserTour() {
    for (TEnsembleJoueurs& e : *PresenceMondes) e = 0u;

    EtapeEval(A("Initialisation des flottes"));
    for (int f = 1; f <= NbFlottes; ++f) {
        TFlotteTour& ft = FlottesTour[f];
        ft.AncienProprio = static_cast<int>(Flottes[f].Proprio);
        ft.OrdreExclusif = 0;
        ft.Cible = 0;
        ft.Statut = 0;
        ft.JoueurCible = 0;
        for (Int16& c : ft.Chemin) c = 0;
        ft.Pertes = 0;
        ft.RobotsLargues = 0;
    }

    EtapeEval(A("Initialisation des mondes"));
    for (int w = 1; w <= NbMondes; ++w) {
        TMonde& m = Mondes[w];
        if (m.TrouNoir()) {
            m.Rob = 0;
            m.Conv = 0;
            m.Proprio = 0;
            m.ProprioConv = 0;
        }
        TMondeTour& mt = MondesTour[w];
        mt.AncienProprio = static_cast<int>(m.Proprio);
        mt.Statut = 0;
        mt.ActionVI = 0;
        mt.ActionVP = 0;
        mt.CibleVI = 0;
        mt.CibleVP = 0;
        mt.PopMortes = 0;
        mt.ConvMorts = 0;
        mt.RobMorts = 0;
        mt.PCDech = 0;
        mt.PopLibres = m.Rob > 0 ? static_cast<int>(m.Rob) : static_cast<int>(m.Pop);
        PresenceMondes[w] = 0u;
        MarquesZ[w] = 0u;
        MarquerPresence(w, m.Proprio);
        MarquerPresence(w, ProprioConvertis(w));
    }

    EtapeEval(A("Initialisation, touche finale"));
    for (int t = 1; t <= MaxTresors; ++t) {
        TTresor& tr = Tresors[t];
        if (tr.Localisation < 1) continue;
        tr.Proprio = tr.SurFlotte != 0 ? static_cast<int>(Flottes[tr.Localisation].Proprio)
                                       : static_cast<int>(Mondes[tr.Localisation].Proprio);
    }
    for (int f = 1; f <= NbFlottes; ++f) MarquerPresence(Flottes[f].Localisation, Flottes[f].Proprio);

    for (TEnsembleJoueurs& e : Rencontres) e = 0u;
    for (int p = 1; p <= MaxJoueurs; ++p)
        for (int k = 1; k <= NbCategoriesPoints; ++k) Stats.Points[p][k] = 0;

    // Overpopulation: each unit above the limit dies with one chance in two, and
    // converts die in proportion.
    for (int w = 1; w <= NbMondes; ++w) {
        TMonde& m = Mondes[w];
        const int pop = m.Pop;
        if (pop <= m.MaxPop || pop <= 0) continue;
        // No more die than live, whatever the limit says.
        int morts = 0;
        for (int u = pop - std::max(0, int(m.MaxPop)); u > 0; --u)
            if (Random(2) == 0) ++morts;
        const int convMorts = static_cast<int>(static_cast<long long>(m.Conv) * morts / pop);
        m.Pop -= morts;
        m.Conv -= convMorts;
        MondesTour[w].PopMortes += morts;
        MondesTour[w].ConvMorts += convMorts;
    }

    ContactsAvant = Contacts;
}

} // namespace qorvel
