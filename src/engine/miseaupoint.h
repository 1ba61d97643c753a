// The end-of-turn upkeep's own routines (the phase itself is MiseAuPoint).
#pragma once

namespace qorvel {

// The production capacity of world w for the next turn's constructions (never
// below 0): industries, MP and workforce, lowered by hostile ships stronger
// than the world's defence.
int CapaciteProduction(int w);
// a and b met this turn (nothing when one is 0 or both are the same).
void NoterRencontre(int a, int b);
// The upkeep of one world: workforce, pillage recovery, duration and mining
// capacity, mining and growth, production capacity, encounter of its owners and
// the owner of the treasures lying on it.
void MiseAuPointMonde(int w);
// The upkeep of one fleet: encounters where it lies, the owner of the treasures
// aboard, cargo beyond capacity jettisoned.
void MiseAuPointFlotte(int f);
// Sorts every order list by kind and subject, keeping the list order of equal
// orders, appends a blank order to list 21 and puts every cursor at its head.
void TrierOrdres();

} // namespace qorvel
