// What the economic phases share: constructions, population limit and industries,
// unloading, ship transfers and loading all read the current order the same way,
// reduce it the same way and change the stored quantities without ever taking one
// below 0 or past its field's bounds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "../data/etat.h"
#include "../data/ordres.h"
#include "moteur.h"

namespace qorvel {

// Word k (1..16) of the current order.
inline std::string MotOrdre(int k) { return OrdreCourant.Mots[k].str(); }

// Whether the current order's author is a player of the game; otherwise the order
// is refused with code 45 (an order outside any player's block).
inline bool AuteurValide() {
    const int j = OrdreCourant.Joueur;
    if (j >= 1 && j <= NbJoueurs && j <= MaxJoueurs) return true;
    OrdreEnErreur(45);
    return false;
}

// A world or a fleet of the game (numbers outside give false, never an index error).
inline bool MondeExiste(int m) { return m >= 1 && m <= NbMondes; }
inline bool FlotteExiste(int n) { return n >= 1 && n <= NbFlottes; }
inline bool PossedeMonde(int m, int j) { return MondeExiste(m) && int(Mondes[m].Proprio) == j; }
inline bool PossedeFlotte(int n, int j) { return FlotteExiste(n) && int(Flottes[n].Proprio) == j; }
// The world where fleet n stands, 0 when it stands on none of the game's worlds.
inline int MondeDeFlotte(int n) {
    if (!FlotteExiste(n)) return 0;
    const int w = Flottes[n].Localisation;
    return MondeExiste(w) ? w : 0;
}
inline bool FlotteSurMonde(int n, int m) { return MondeExiste(m) && MondeDeFlotte(n) == m; }

// Adds q to a 16-bit game value, saturating at the field's bounds.
inline void AjouterSature(Int16& champ, long long q) { champ.Sature(static_cast<long long>(int(champ)) + q); }
// The highest value of a 16-bit game value.
constexpr int MaxInt16 = 32767;
// The room left in a 16-bit game value before it saturates, counting what is
// already on its way to it.
inline long long Place(const Int16& champ, long long attendu = 0) {
    return std::max(0LL, MaxInt16 - int(champ) - attendu);
}
// An order would put more into a value than it can hold: q (parUnite units of the
// order for each unit received) is cut to the room left, with the order's code for
// a cut, so that nothing is taken from the source that the destination does not get.
inline int SelonPlace(long long place, int q, int code, int parUnite = 1) {
    if (q / parUnite <= place) return q;
    ReduireOrdre(code);
    return static_cast<int>(place * parUnite);
}
// Takes q from a game value, stopping at 0; a value already below 0 is left as it is.
inline void Retrancher(Int16& champ, long long q) {
    const long long v = int(champ);
    champ = std::max(v - q, std::min(v, 0LL));
}

// The cost of q units built on world m: q units of production capacity, of MP and
// of workers.
inline void PayerProduction(int m, long long q) {
    Retrancher(Mondes[m].MP, q);
    Retrancher(MondesTour[m].IndLibres, q);
    Retrancher(MondesTour[m].PopLibres, q);
}

// The production capacity left to world m, never below 0.
inline int IndustriesLibres(int m) { return std::max(0, int(MondesTour[m].IndLibres)); }

// Robots spent in a conversion: the world loses its owner with its last robot.
// Converting no robot changes nothing.
inline void DepenserRobots(int m, int q) {
    if (q <= 0) return;
    TMonde& monde = Mondes[m];
    Retrancher(monde.Rob, q);
    if (monde.Rob == 0) monde.Proprio = 0;
}

// Cost of one industry for a class: the Explorateur pays what every class but the
// Empereur pays.
inline int BaremeIndustrie(int classe) { return classe == Explorateur ? 5 : BaremeIndustrieClasse[classe]; }

} // namespace qorvel
