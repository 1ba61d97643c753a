// Treasure loading, exploration by the warships of the Explorateurs, and the
// construction of the BOMBE.
#include <algorithm>
#include <memory>

#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "apipoints.h"
#include "moteur.h"
#include "parcours.h"

namespace qorvel {

namespace {

// Every world allows 4 successful explorations of both kinds together in a game.
constexpr int ExplorationsParMonde = 4;
// Warships sent by each player to each world in this turn and not yet resolved.
using TableExplorateurs = Arr<Arr<int32_t, 0, MaxJoueurs>, 0, MaxMondes>;
struct TExplorateurs {
    TableExplorateurs P;  // exploring for population
    TableExplorateurs CM; // exploring for mining capacity
};

// The turn work bit that shows the fleet explored in this turn.
constexpr int StatutExploration = 0x20;

int Auteur() { return OrdreCourant.Joueur; }

int ClasseDe(int j) { return Joueurs[j].Classe; }

// T t F n: treasure t goes aboard fleet n, at the treasure's world.
void ChargerTresor(int t, int n) {
    const int J = Auteur();
    TTresor& tr = Tresors[t];
    const int L = tr.Localisation;
    if (int(tr.Proprio) != J) return OrdreEnErreur(15);
    const TFlotte& f = Flottes[n];
    // A treasure that is not in play, or a fleet on no world, is at no common world.
    if (L < 1 || f.Localisation < 1) return OrdreEnErreur(11);
    const bool surFlotte = tr.SurFlotte != 0;
    const int monde = surFlotte ? int(Flottes[L].Localisation) : L;
    if (int(f.Localisation) != monde) return OrdreEnErreur(11);
    // Others pick a treasure up from a world into their own fleets or hand it to an
    // Antiquaire; an Antiquaire moves his treasures into any fleet.
    if (ClasseDe(J) != Antiquaire) {
        const int O = f.Proprio;
        if (O == 0) return OrdreEnErreur(25);
        if (O != J && ClasseDe(O) != Antiquaire) return OrdreEnErreur(25);
        if (surFlotte && ClasseDe(O) != Antiquaire) return OrdreEnErreur(25);
    }
    tr.SurFlotte = 1;
    tr.Localisation = n;
}

// F n E q VC P and F n E q VC CM: q warships of fleet n explore its world.
void NoterExploration(TableExplorateurs& table, int n, long long q) {
    const int J = Auteur();
    TFlotte& f = Flottes[n];
    const int w = f.Localisation;
    const bool surMonde = w >= 1 && w <= NbMondes;
    // The limit is checked on the count before this turn's explorations; several
    // orders may together send more, the resolution caps the successes.
    if (surMonde) {
        const long long reste = ExplorationsParMonde - int(Mondes[w].NbExplorations);
        if (reste < q) {
            ReduireOrdre(46);
            q = reste;
        }
    }
    if (f.VC < q) {
        ReduireOrdre(37);
        q = f.VC;
    }
    if (q < 0) q = 0;
    if (ClasseDe(J) != Explorateur) return OrdreEnErreur(2);
    if (int(f.Proprio) != J) return OrdreEnErreur(5);
    if (!surMonde) return OrdreEnErreur(11);
    if (q > 0) {
        int32_t& entree = table[w][J];
        entree = static_cast<int32_t>(entree + q);
        // The warships are used up whether or not they find anything.
        f.VC -= q;
        f.SetExploration(true);
        FlottesTour[n].Statut = int(FlottesTour[n].Statut) | StatutExploration;
    }
}

// Pop x (1 + 0.05 x found), to the nearest whole number with a half going to the
// even neighbour, computed exactly as Pop x (20 + found) / 20.
long long PopulationExploree(long long pop, long long trouves) {
    const long long produit = pop * (20 + trouves);
    long long q = produit / 20;
    const long long r = produit % 20;
    if (r > 10 || (r == 10 && q % 2 != 0)) ++q;
    return q;
}

void ResoudreExplorationsMonde(TExplorateurs& e, int w) {
    long long total = 0;
    for (int p = 1; p <= NbJoueurs; ++p) total += static_cast<long long>(e.P[w][p]) + e.CM[w][p];
    if (total == 0) return;
    // Each player scores s x s / total for the s ships he sent.
    for (int p = 1; p <= NbJoueurs; ++p) {
        const long double s = static_cast<long double>(e.P[w][p]) + e.CM[w][p];
        PointsExploration(p, s * s / static_cast<long double>(total));
    }
    TMonde& m = Mondes[w];
    const long long k = std::max(0LL, std::min<long long>(total, ExplorationsParMonde - int(m.NbExplorations)));
    long long trouves = 0;
    // Each success is drawn in proportion to the ships still in the pool; a ship
    // that succeeds leaves it.
    for (long long i = 0; i < k; ++i) {
        if (total > INT32_MAX) ErreurDebordement(total, 0, INT32_MAX);
        const long long x = static_cast<long long>(Random(static_cast<int>(total))) + 1;
        long long somme = 0;
        for (int p = 1; p <= NbJoueurs; ++p) {
            somme += e.P[w][p];
            if (somme >= x) {
                --e.P[w][p];
                m.NbExplorations.Sature(m.NbExplorations + 1);
                ++trouves;
                break;
            }
            somme += e.CM[w][p];
            if (somme >= x) {
                --e.CM[w][p];
                m.NbExplorations.Sature(m.NbExplorations + 1);
                m.NbExplorationsCM.Sature(m.NbExplorationsCM + 1);
                const int s = m.Duree + 2 * m.NbExplorationsCM;
                if (s % 7 == 0 || s % 7 == 1) m.PlusMP.Sature(m.PlusMP + 1);
                break;
            }
        }
        --total;
    }
    if (trouves > 0) m.Pop.Sature(PopulationExploree(m.Pop, trouves));
}

} // namespace

void ChargementTresorsExploration() {
    auto explorateurs = std::make_unique<TExplorateurs>();
    ParcourirListeEtCloturer(
        13,
        [&](int genre) {
            switch (genre) {
            case 0: ChargerTresor(ArgOrdre(0), ArgOrdre(1)); break;
            case 1: NoterExploration(explorateurs->P, ArgOrdre(0), ArgOrdre(1)); break;
            case 2: NoterExploration(explorateurs->CM, ArgOrdre(0), ArgOrdre(1)); break;
            default: break;
            }
        },
        [&] {
            for (int w = 1; w <= NbMondes; ++w) ResoudreExplorationsMonde(*explorateurs, w);
            // Fleets that sent warships away may carry more than they can hold now.
            for (int f = 1; f <= NbFlottes; ++f) DechargerSurplus(f);
        });
}

// F n C BOMBE: 25 warships of fleet n become the BOMBE the fleet carries. Every
// such order costs its 25 VC, though a fleet carries one BOMBE at most: a second
// order pays again for the same BOMBE.
void ConstructionBombe() {
    ParcourirListeSansValider(15, [](int) {
        const int J = Auteur();
        const int n = ArgOrdre(0);
        TFlotte& f = Flottes[n];
        if (int(f.Proprio) != J) return OrdreEnErreur(5);
        if (f.VC < 25) return OrdreEnErreur(37);
        f.VC -= 25;
        f.SetBombe(true);
        DechargerSurplus(n);
    });
}

} // namespace qorvel
