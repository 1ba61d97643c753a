// What a stored turn may not hold whatever typed or damaged it: counts outside
// the arrays, a player of the game without a class, a world or fleet count below
// zero, an owner of a world, its converts or a fleet outside the players' records,
// and every other stored number the rules take as an index of an array: a Jihad
// target outside the players' records, a link beyond the worlds' array, a fleet
// or a treasure in play placed outside the worlds' or the fleets' array, la Chose
// taking the owner of a fleet that has no player's record. The evaluation refuses
// such a turn before its first phase; the integrity check names the same values
// to the master. What the rules read safely is let through: a fleet on no world
// (0), a place or a link beyond the game's counts but inside the arrays.
#pragma once

#include <string>
#include <vector>

#include "records.h"

namespace qorvel {

// One message per forbidden value (ANSI), in the order players, worlds, fleets,
// treasures: "Le joueur 5 n'a pas de classe (0)", "Le monde 12 a une valeur
// négative : Rob = -1", "La flotte 3 a un propriétaire hors de 0..32 : Proprio = 40",
// "La flotte 3 a un monde hors de 0..1024 : Localisation = 2000".
// Counts above the arrays are named and the records are walked up to the arrays.
std::vector<std::string> ValeursInterdites(const TTour& t);

// The messages as one text, a line each (carriage return), the first `max` of
// them followed by how many more there are.
std::string ListeValeursInterdites(const std::vector<std::string>& messages, size_t max = 10);

} // namespace qorvel
