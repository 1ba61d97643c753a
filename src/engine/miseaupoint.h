// The end-of-turn upkeep's own routines (the phase itself is MiseAuPoint).
#pragma once

namespace qorvel {

class TIndexMondes;

// The production capacity of world w for the next turn's constructions (never
// below 0): industries, MP and workforce, lowered by hostile ships stronger
// than the world's defence.
int CapaciteProduction(int w);
int CapaciteProduction(int w, const TIndexMondes& index);
// a and b met this turn (nothing when one is 0 or both are the same).
void NoterRencontre(int a, int b);
// Each of these three finds the fleets and treasures of a world in the index it is
// given (a phase's walks share one), otherwise in an index it takes itself.
// The upkeep of one world: workforce, pillage recovery, duration and mining
// capacity, mining and growth, production capacity, encounter of its owners and
// the owner of the treasures lying on it.
void MiseAuPointMonde(int w);
void MiseAuPointMonde(int w, const TIndexMondes& index);
// The upkeep of one fleet: encounters where it lies, the owner of the treasures
// aboard, cargo beyond capacity jettisoned.
void MiseAuPointFlotte(int f);
void MiseAuPointFlotte(int f, const TIndexMondes& index);
// Sorts every order list by kind and subject, keeping the list order of equal
// orders, appends a blank order to list 21 and puts every cursor at its head.
void TrierOrdres();

} // namespace qorvel
