// The combat phase (order list 14): the declarations of the fight, then its four
// steps (fire, moves under fire, ground fights with robot and bomb drops, wrap-up).
//
// PhaseCombats (moteur.h) runs everything; the pieces below are open so that each
// step can be run on its own.
#pragma once

#include <cstdint>
#include <memory>

#include "../data/records.h"

namespace qorvel {

// Work tables of the phase: created at its start, all zero, released at its end.
struct TTablesCombat {
    Arr<int32_t, 1, MaxMondes> PertesVI; // VI destroyed by fleet attacks, given up at the wrap-up
    Arr<int32_t, 1, MaxMondes> PertesVP; // VP destroyed by fleet attacks, given up at the wrap-up
    Arr<Arr<int32_t, 1, MaxJoueurs>, 1, MaxMondes> Bombes; // [world][player]: BOMBEs dropped this turn
};
// The tables of the running phase; using them outside the phase is a run-time error.
TTablesCombat& TablesCombat();
// Creates the tables (all zero) for as long as the object lives.
class TablesCombatActives {
public:
    TablesCombatActives();
    ~TablesCombatActives();
    TablesCombatActives(const TablesCombatActives&) = delete;
    TablesCombatActives& operator=(const TablesCombatActives&) = delete;
};

// Walks list 14 and writes each accepted order as a declaration in the turn
// records of its world or fleet; nothing is fought here.
void DeclarerCombats();

// Factors, each kept as a six-byte real. The attack factor scales the shots fired,
// the defence factor the hits taken.
long double FacteurAttaqueFlotte(int f);
long double FacteurDefenseFlotte(int f);
long double FacteurAttaqueMonde(int w);
long double FacteurDefenseMonde(int w);

// Shots and hits; double = true for the fire at a passing fleet, which doubles
// both products.
int TirsMonde(int w, int vaisseaux, bool double_ = false); // fire of n VP or VI of world w
int TirsFlotte(int f, bool double_ = false);
int TouchesFlotte(int g, int tirs, bool double_ = false); // never below 0
int TouchesMonde(int w, int tirs);                         // never below 0

// Fleet f loses n ships, warships first; a fleet that loses more ships than it has
// loses its owner. The cargo beyond the new capacity is then thrown away.
void PerdreVaisseaux(int f, int n);

// The four steps of the fight, in their order.
void ResolutionCombats();
void DeplacementsApresCombat();
void CombatsRobotsConvertisPop();
void MiseAuPointCombats();

} // namespace qorvel
