// The star map's model.
#include "modele.h"

#include <cstring>

#include "data/acces.h"
#include "data/etat.h"
#include "data/grille.h"
#include "data/platform.h"
#include "data/store.h"
#include "reports/imprime.h"

namespace qorvel {

namespace {

// Slots 1 to 25 count through the levels 0, 128, 255 of red, green and blue (blue
// fastest) without black and white; 26 to 32 use the level 64.
constexpr Arr<TCouleurRVB, 0, MaxJoueurs> Initiales{{
    {0, 0, 0},       {0, 0, 128},     {0, 0, 255},     {0, 128, 0},     {0, 128, 128},   {0, 128, 255},
    {0, 255, 0},     {0, 255, 128},   {0, 255, 255},   {128, 0, 0},     {128, 0, 128},   {128, 0, 255},
    {128, 128, 0},   {128, 128, 128}, {128, 128, 255}, {128, 255, 0},   {128, 255, 128}, {128, 255, 255},
    {255, 0, 0},     {255, 0, 128},   {255, 0, 255},   {255, 128, 0},   {255, 128, 128}, {255, 128, 255},
    {255, 255, 0},   {255, 255, 128}, {0, 0, 64},      {0, 64, 0},      {64, 0, 0},      {0, 64, 64},
    {64, 0, 64},     {64, 64, 0},     {64, 64, 64},
}};

bool EstMonde(int w, int nbMondes) { return w >= 1 && w <= nbMondes; }

} // namespace

Arr<TCouleurRVB, 0, MaxJoueurs> CouleursJoueurs = Initiales;

const Arr<TCouleurRVB, 0, MaxJoueurs>& CouleursInitiales() { return Initiales; }

bool TexteBlancSur(TCouleurRVB c) {
    bool sombre = c.r <= 128 && c.v <= 128 && c.b <= 128;
    bool rouge = c.r == 255 && c.v == 0 && c.b <= 128;
    bool bleu = c.r <= 128 && c.v <= 128 && c.b == 255;
    return sombre || rouge || bleu;
}

void RemplirPlanArbitre(TPlan& plan, const TTour& t, const TGrilleUnivers& g) {
    std::memset(static_cast<void*>(&plan), 0, sizeof plan);
    // A damaged grid size is a run-time error of GrilleUtilisable; no grid: no map.
    const bool grille = GrilleUtilisable(g);
    const int w = grille ? int(g.Largeur) : 0, h = grille ? int(g.Hauteur) : 0;
    plan.Largeur = w;
    plan.Hauteur = h;
    const int nbMondes = static_cast<int>(Borner(t.NbMondes, 0, MaxMondes));
    plan.NbMondes = nbMondes;
    for (int n = 1; n <= nbMondes; ++n) {
        TPlanMonde& e = plan.Mondes[n];
        const TMonde& m = t.Mondes[n];
        e.TrouNoir = m.TrouNoir() ? 1 : 0;
        const int proprio = m.Proprio;
        e.Proprio = proprio >= 0 && proprio <= MaxJoueurs ? proprio : 0;
        e.Industries = m.Industries;
        e.VI = m.VI;
        e.VP = m.VP;
        for (int k = 1; k <= 8; ++k) {
            const int lien = m.Connexions[k];
            e.Connexions[k] = lien >= 0 && lien <= MaxMondes ? lien : 0;
        }
        // A world is on the map only at a cell of the grid.
        if (m.X < 1 || m.X > w || m.Y < 1 || m.Y > h) continue;
        e.X = m.X;
        e.Y = m.Y;
        for (int k = 1; k <= 8; ++k)
            if (g.Liens[m.X][m.Y][k] != 0 && MondeDansDirection(g, m.X, m.Y, k) >= 1)
                e.DirectionsLiens.v = static_cast<uint8_t>(e.DirectionsLiens.v | (1u << (k - 1)));
    }
}

void CalculerInfos(TInfosPlan& infos, const TTour& t, const TTourEv& tourEv) {
    for (auto& i : infos) i = TInfoMonde{};
    const int nbMondes = static_cast<int>(Borner(t.NbMondes, 0, MaxMondes));
    const int nbFlottes = static_cast<int>(Borner(t.NbFlottes, 0, MaxFlottes));
    for (int f = 1; f <= nbFlottes; ++f) {
        const TFlotte& fl = t.Flottes[f];
        const int l = fl.Localisation;
        if (!EstMonde(l, nbMondes)) continue;
        TInfoMonde& i = infos[l];
        // At an unowned world the unowned fleets count as the owner's.
        if (int(fl.Proprio) == int(t.Mondes[l].Proprio)) {
            ++i.NbFlottesProprio;
            i.ForceProprio += fl.VC + fl.VT;
        } else {
            ++i.NbFlottesAutres;
            i.ForceAutres += fl.VC + fl.VT;
        }
    }
    for (int w = 1; w <= nbMondes; ++w) {
        const TMonde& m = t.Mondes[w];
        TInfoMonde& i = infos[w];
        i.MP = m.MP;
        i.PlusMP = m.PlusMP;
        i.Industries = m.Industries;
        i.IndLibres = tourEv.MondesTour[w].IndLibres;
        i.PopRob = m.Pop + m.Rob;
        i.TourPille = m.TourPille();
        i.ForceProprio += m.VI + m.VP;
    }
    for (int n = 1; n <= MaxTresors; ++n) {
        const TTresor& r = t.Tresors[n];
        const int l = r.Localisation;
        if (r.SurFlotte == 0 && EstMonde(l, nbMondes)) {
            ++infos[l].NbTresors;
        } else if (r.SurFlotte == 1 && l >= 1 && l <= nbFlottes) {
            const int lieu = t.Flottes[l].Localisation;
            if (EstMonde(lieu, nbMondes)) ++infos[lieu].NbTresors;
        }
    }
}

TModelePlan::TModelePlan()
    : plan_(new TPlan()), tour_(new TTour()), tourEv_(new TTourEv()), grille_(new TGrilleUnivers()),
      infos_(new TInfosPlan()) {}

TModelePlan::~TModelePlan() {
    // Nobody may go on reading blocks that are about to be freed: the shared state and
    // the report writer's borrowed turn forget them (a later user aims them again).
    if (Mondes.p == &tour_->Mondes) OublierEtatPartage();
    if (TourImpr == tour_.get()) {
        TourImpr = nullptr;
        TourEvImpr = nullptr;
    }
}

bool TModelePlan::ChargerPlan(const std::string& gamePath, int tour) {
    NoTour = tour;
    GamePath = gamePath;
    auto barre = gamePath.find_last_of('/');
    Repertoire = barre == std::string::npos ? std::string() : gamePath.substr(0, barre);
    Partie = barre == std::string::npos ? gamePath : gamePath.substr(barre + 1);
    bool lu = false;
    // What a stopped evaluation left (the names the popup shows) is finished or
    // undone before the game is read.
    RemettreEnOrdre(gamePath);
    try {
        lu = LireTour(tour_.get(), nullptr, tourEv_.get(), grille_.get(), nullptr, gamePath, tour);
    } catch (const RunTimeError& e) {
        ShowMessage(e.what()); // a file that cannot be read: said, and the map is empty
    }
    if (!lu) {
        // The store has said why; what it may have read is not used.
        std::memset(static_cast<void*>(tour_.get()), 0, sizeof(TTour));
        std::memset(static_cast<void*>(tourEv_.get()), 0, sizeof(TTourEv));
        std::memset(static_cast<void*>(grille_.get()), 0, sizeof(TGrilleUnivers));
    }
    try {
        Construire();
    } catch (const RunTimeError& e) {
        ShowMessage(e.what());
        std::memset(static_cast<void*>(grille_.get()), 0, sizeof(TGrilleUnivers));
        Construire();
        lu = false;
    }
    PointerEtatPartage();
    return lu;
}

void TModelePlan::Construire() {
    RemplirPlanArbitre(*plan_, *tour_, *grille_);
    CalculerInfos(*infos_, *tour_, *tourEv_);
    depart_.fill(false);
    const int nbJoueurs = static_cast<int>(Borner(tour_->NbJoueurs, 0, MaxJoueurs));
    for (int p = 1; p <= nbJoueurs; ++p) {
        const int d = tour_->Joueurs[p].MondeDepart;
        if (d >= 1 && d <= MaxMondes) depart_[static_cast<size_t>(d)] = true;
    }
    places_.clear();
    for (auto& ligne : occupation_) ligne.fill(0);
    const int nbMondes = plan_->NbMondes;
    for (int w = 1; w <= nbMondes; ++w) {
        const TPlanMonde& e = plan_->Mondes[w];
        if (e.X == 0 || e.Y == 0) continue;
        places_.push_back(w);
        occupation_[static_cast<size_t>(int(e.X))][static_cast<size_t>(int(e.Y))] = static_cast<int16_t>(w);
    }
}

int TModelePlan::Occupant(int x, int y) const {
    if (x < 1 || x > MaxGrille || y < 1 || y > MaxGrille) return 0;
    return occupation_[static_cast<size_t>(x)][static_cast<size_t>(y)];
}

void TModelePlan::PointerEtatPartage() { DefinirEtatPartage(*tour_, tourEv_.get()); }

} // namespace qorvel
