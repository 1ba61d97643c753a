// Unloading: MP put on the world where the fleet stands, consumer goods (PC)
// delivered to its converts, treasures set down on it.
#include <vector>

#include "../data/platform.h"
#include "apipoints.h"
#include "constructions.h"
#include "parcours.h"

namespace qorvel {

namespace {

// The quantity of an unloading order: the whole hold when the order names none
// (its fourth word is the goods' word), else the one given.
int QuantiteDechargee(int n, const char* marchandise) {
    return MotOrdre(4) == marchandise ? std::max(0, int(Flottes[n].MP)) : ArgOrdre(1);
}

// A hold holding less than asked gives what it holds, with code 14.
int SelonCale(int n, int q) {
    const int cale = std::max(0, int(Flottes[n].MP));
    if (cale < q) {
        ReduireOrdre(14);
        return cale;
    }
    return q;
}

// MP unloaded during the phase, per world and player. The counters are wide enough
// for the holds of every fleet of a player put together.
using TMPDechargees = std::vector<Arr<long long, 1, MaxJoueurs>>;

void DechargerMP(TMPDechargees& MPDechargees, int J, int n) {
    if (!PossedeFlotte(n, J)) return OrdreEnErreur(5);
    const int w = MondeDeFlotte(n);
    if (w == 0) return OrdreEnErreur(11);
    // No right on the world is needed: MP may be unloaded on any world, as far as
    // its stock has room.
    const int q = SelonPlace(Place(Mondes[w].MP), SelonCale(n, QuantiteDechargee(n, "MP")), 14);
    AjouterSature(Mondes[w].MP, q);
    MPDechargees[w][J] += q;
    Retrancher(Flottes[n].MP, q);
}

// Points for the MP unloaded, on each player's total per world, against the
// worlds' owners and industries after all the unloading. Nothing unloaded is
// worth nothing: those pairs are passed over.
void PointsMP(const TMPDechargees& MPDechargees) {
    for (int p = 1; p <= NbJoueurs; ++p)
        for (int w = 1; w <= NbMondes; ++w)
            if (const long long q = MPDechargees[w][p]; q != 0)
                PointsMPDechargees(p, w, static_cast<int>(std::min<long long>(q, INT32_MAX)));
}

// Each unit of PC delivered turns a convert back into ordinary population with one
// chance in two (one draw per unit, whether converts remain or not).
void DechargerPC(int J, int n) {
    if (!PossedeFlotte(n, J)) return OrdreEnErreur(5);
    const int w = MondeDeFlotte(n);
    if (w == 0) return OrdreEnErreur(11);
    const int q = SelonCale(n, QuantiteDechargee(n, "PC"));
    if (q == 0) return;
    PointsPCDecharges(J, w);
    AjouterSature(MondesTour[w].PCDech, 1);
    Retrancher(Flottes[n].MP, q);
    Int16& statut = FlottesTour[n].Statut;
    statut = int(statut) | 0x10;
    TMonde& monde = Mondes[w];
    for (int i = 0; i < q; ++i)
        if (Random(2) == 0 && monde.Conv > 0) monde.Conv -= 1;
    if (monde.Conv <= 0) monde.ProprioConv = 0;
}

// One count per turn in which a world received PC, however many orders.
void CompterPC() {
    for (int w = 1; w <= NbMondes; ++w)
        if (MondesTour[w].PCDech > 0) Mondes[w].PC.Sature(int(Mondes[w].PC) + 1);
}

// The treasure leaves its fleet for the fleet's world and goes to the world's owner
// (nobody when the world has none).
void DechargerTresor(int J, int t) {
    if (t < 1 || t > MaxTresors || int(Tresors[t].Proprio) != J) return OrdreEnErreur(15);
    TTresor& tresor = Tresors[t];
    if (tresor.SurFlotte == 0 || !FlotteExiste(tresor.Localisation)) return OrdreEnErreur(16);
    const int w = MondeDeFlotte(tresor.Localisation);
    if (w == 0) return OrdreEnErreur(11);
    tresor.SurFlotte = 0;
    tresor.Localisation = w;
    tresor.Proprio = int(Mondes[w].Proprio);
}

} // namespace

void DechargementMp() {
    TMPDechargees MPDechargees(static_cast<size_t>(NbMondes) + 1, Arr<long long, 1, MaxJoueurs>{});
    ParcourirListeEtCloturer(
        8, [&](int) { if (AuteurValide()) DechargerMP(MPDechargees, OrdreCourant.Joueur, ArgOrdre(0)); },
        [&] { PointsMP(MPDechargees); });
}

void DechargementPC() {
    ParcourirListeEtCloturer(
        9, [](int) { if (AuteurValide()) DechargerPC(OrdreCourant.Joueur, ArgOrdre(0)); }, CompterPC);
}

void DechargementTresors() {
    ParcourirListe(10, [](int) { if (AuteurValide()) DechargerTresor(OrdreCourant.Joueur, ArgOrdre(0)); });
}

} // namespace qorvel
