// The example game's turn 0 damaged field by field: each 6-byte record of the
// input names a field of a player, world, fleet or treasure record, of the class
// tables or of a world's or fleet's turn facts, the object (one of the game's,
// or any of the arrays'), and the value (raw, or one of the extremes: 16-bit
// bounds, counts at and beyond their maxima). The damaged turn is stored as the
// turn editor would store it, then goes through the map model, the integrity
// check, every report, the data files and the evaluation of turn 1. A damaged
// turn may be refused with a message (a run-time error); nothing may crash, hang
// or read outside its arrays.
#include <cstddef>
#include <memory>

#include "app/integrite.h"
#include "commun.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "map/modele.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

using namespace qorvel;

namespace {

enum Objets { Aucun, DesJoueurs, DesMondes, DesFlottes, DesTresors, DesClasses };
enum Bloc { DuTour, DuTourEv };

struct Champ {
    Bloc bloc;
    Objets objets;
    size_t base, pas, offset;
    int largeur; // 1 or 2 bytes
};

constexpr size_t J = offsetof(TTour, Joueurs), M = offsetof(TTour, Mondes), F = offsetof(TTour, Flottes),
                 T = offsetof(TTour, Tresors), MT = offsetof(TTourEv, MondesTour),
                 FT = offsetof(TTourEv, FlottesTour);
constexpr size_t SJ = sizeof(TJoueur), SM = sizeof(TMonde), SF = sizeof(TFlotte), ST = sizeof(TTresor),
                 SMT = sizeof(TMondeTour), SFT = sizeof(TFlotteTour);

const Champ Champs[] = {
    // Header counts and the last turn.
    {DuTour, Aucun, 0, 0, offsetof(TTour, TourFinal), 2},
    {DuTour, Aucun, 0, 0, offsetof(TTour, NbJoueurs), 2},
    {DuTour, Aucun, 0, 0, offsetof(TTour, NbMondes), 2},
    {DuTour, Aucun, 0, 0, offsetof(TTour, NbFlottes), 2},
    // Players.
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, Classe), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NbJihad), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, MondeDepart), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, CibleJihad), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, Score), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NiveauxTech) + 0, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NiveauxTech) + 2, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NiveauxTech) + 4, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NiveauxTech) + 6, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NiveauxTech) + 8, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, NiveauxTech) + 10, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, ProgresTech) + 0, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, ProgresTech) + 10, 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, CA), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, CD), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, PopTuees), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, MdesPilles), 2},
    {DuTour, DesJoueurs, J, SJ, offsetof(TJoueur, DifMdesPilles), 2},
    // Worlds.
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Connexions) + 0, 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Connexions) + 2, 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Connexions) + 14, 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Duree), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, ProprioConv), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, PlusMP), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Etat), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, PC), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Proprio), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Industries), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Pop), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Conv), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Rob), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, MaxPop), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, MP), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, VI), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, VP), 2},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, X), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, Y), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, NbExplorations), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, NbExplorationsCM), 1},
    {DuTour, DesMondes, M, SM, offsetof(TMonde, NomIndex), 2},
    // Fleets.
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, Localisation), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, VC), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, VT), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, MP), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, Pop), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, Conv), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, Rob), 2},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, Proprio), 1},
    {DuTour, DesFlottes, F, SF, offsetof(TFlotte, Etat), 1},
    // Treasures.
    {DuTour, DesTresors, T, ST, offsetof(TTresor, Proprio), 2},
    {DuTour, DesTresors, T, ST, offsetof(TTresor, Localisation), 2},
    {DuTour, DesTresors, T, ST, offsetof(TTresor, SurFlotte), 2},
    // Class tables, one byte per technology and class.
    {DuTour, DesClasses, offsetof(TTour, TechCoutClasse), 1, 0, 1},
    {DuTour, DesClasses, offsetof(TTour, TechMaxClasse), 1, 0, 1},
    // The facts of the turn.
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, AncienProprio), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, Statut), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, ActionVI), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, ActionVP), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, CibleVI), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, CibleVP), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, IndLibres), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, PopLibres), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, PopMortes), 2},
    {DuTourEv, DesMondes, MT, SMT, offsetof(TMondeTour, PCDech), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, AncienProprio), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, OrdreExclusif), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, Cible), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, Statut), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, JoueurCible), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, Chemin), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, Pertes), 2},
    {DuTourEv, DesFlottes, FT, SFT, offsetof(TFlotteTour, RobotsLargues), 2},
};
constexpr size_t NbChamps = sizeof Champs / sizeof Champs[0];

struct Blocs {
    std::unique_ptr<TTour> tour = std::make_unique<TTour>();
    std::unique_ptr<TStats> stats = std::make_unique<TStats>();
    std::unique_ptr<TTourEv> tourEv = std::make_unique<TTourEv>();
};

// Turn 0 of the example, read once.
const Blocs& Intacts() {
    static const Blocs b = [] {
        Blocs r;
        fuzz::EcrireTexte("DEMO.QOR", fuzz::FichiersExemple().qor);
        if (!LireTour(r.tour.get(), r.stats.get(), r.tourEv.get(), nullptr, nullptr,
                      fuzz::Dossier().Fichier("DEMO"), 0))
            std::abort();
        return r;
    }();
    return b;
}

// The value of a record: raw, or one of the extremes around the game's counts.
int Valeur(const uint8_t* e, const TTour& intact) {
    const int brut = static_cast<int16_t>(static_cast<uint16_t>(e[4] | (e[5] << 8)));
    if (e[3] & 1) return brut;
    const int nbJ = intact.NbJoueurs, nbM = intact.NbMondes, nbF = intact.NbFlottes;
    const int extremes[] = {0,    1,     -1,   2,    7,    8,      31,     32,    33,  100,    127,
                            128,  255,   256,  200,  201,  1023,   1024,   1025,  nbJ, nbJ + 1, nbM,
                            nbM + 1, nbF, nbF + 1, 32766, 32767, -32768, -32767, 4, 5,  6};
    return extremes[e[4] % (sizeof extremes / sizeof extremes[0])];
}

// The object a record names: most often one of the game's, else any of the array's.
int Objet(const uint8_t* e, Objets objets, const TTour& intact) {
    const unsigned n = e[1] | ((e[2] & 0x7F) << 8);
    const bool tous = e[2] & 0x80;
    auto parmi = [&](int enJeu, int max) {
        const int k = tous || enJeu < 1 ? max : enJeu;
        return static_cast<int>(n % static_cast<unsigned>(k)) + 1;
    };
    switch (objets) {
    case DesJoueurs: return parmi(intact.NbJoueurs, MaxJoueurs);
    case DesMondes: return parmi(intact.NbMondes, MaxMondes);
    case DesFlottes: return parmi(intact.NbFlottes, MaxFlottes);
    case DesTresors: return parmi(MaxTresors, MaxTresors);
    case DesClasses: return parmi(42, 42);
    case Aucun: break;
    }
    return 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Blocs& intacts = Intacts();
    const std::string& dossier = fuzz::Dossier().Chemin();
    const std::string partie = fuzz::Dossier().Fichier("DEMO");
    Blocs b;
    *b.tour = *intacts.tour;
    *b.stats = *intacts.stats;
    *b.tourEv = *intacts.tourEv;
    for (size_t i = 0; i + 6 <= size && i < 6 * 64; i += 6) {
        const uint8_t* e = data + i;
        const Champ& c = Champs[e[0] % NbChamps];
        const int objet = Objet(e, c.objets, *intacts.tour);
        uint8_t* octets = c.bloc == DuTour ? reinterpret_cast<uint8_t*>(b.tour.get())
                                           : reinterpret_cast<uint8_t*>(b.tourEv.get());
        uint8_t* champ = octets + c.base + c.pas * static_cast<size_t>(objet - 1) + c.offset;
        const int v = Valeur(e, *intacts.tour);
        champ[0] = static_cast<uint8_t>(v & 0xFF);
        if (c.largeur == 2) champ[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }

    // Stored as the turn editor stores a turn, beside the example's names and orders.
    fuzz::EcrireTexte("DEMO.QOR", fuzz::FichiersExemple().qor);
    fuzz::EcrireTexte("DEMO.NOM", fuzz::FichiersExemple().noms);
    fuzz::EcrireTexte("DEMO01.DOC", fuzz::FichiersExemple().ordres);
    if (!EcrireTour(b.tour.get(), b.stats.get(), b.tourEv.get(), nullptr, nullptr, partie, 0)) std::abort();

    // A damaged turn is refused with a message at worst: a run-time error.
    try {
        TModelePlan plan;
        plan.ChargerPlan(partie, 0);
    } catch (const RunTimeError&) {
    }
    {
        auto copie = std::make_unique<TTour>(*b.tour);
        const ResultatIntegrite r = TesterIntegrite(*copie);
        (void)MessageFinIntegrite(r, false);
        (void)MessageValeursInterdites(r);
    }
    try {
        ImprimerTour("DEMO", 0, 0, dossier, fuzz::Dossier().Fichier("DEMO00.TXT"), ImprCreer);
    } catch (const RunTimeError&) {
    }
    try {
        GenererFichiersDonnees("DEMO", dossier, 0, 0, false);
    } catch (const RunTimeError&) {
    }
    test::AleatoireScripte aleatoire(20261216);
    (void)EvaluerTour("DEMO", 1, dossier);
    return 0;
}
