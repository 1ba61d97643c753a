// What a stored turn may not hold whatever typed or damaged it: counts outside
// the arrays, a player of the game without a class, a world or fleet count below
// zero, an owner of a world, its converts or a fleet outside the players' records. The evaluation refuses such a turn before its first phase; the integrity
// check names the same values to the master.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace qorvel {

// One message per forbidden value (ANSI), in the order players, worlds, fleets:
// "Le joueur 5 n'a pas de classe (0)", "Le monde 12 a une valeur négative : Rob = -1",
// "La flotte 3 a un propriétaire hors de 0..32 : Proprio = 40".
// Counts above the arrays are named and the records are walked up to the arrays.
std::vector<std::string> ValeursInterdites(const TTour& t);

// The messages as one text, a line each (carriage return), the first `max` of
// them followed by how many more there are.
std::string ListeValeursInterdites(const std::vector<std::string>& messages, size_t max = 10);

} // namespace qorvel
