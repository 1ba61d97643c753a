// The points count of the last phase (DecompteDesPoints): every class paid each
// turn for what it holds, the table of what each treasure is worth to each class,
// and the end-of-game bonus for collections of treasures.
#pragma once

#include <cstdint>

#include "../data/types.h"

namespace qorvel {

// The favourite family of each class (1..7), for the treasure values and the bonus.
extern const Arr<int, 1, 7> FamilleFavorite;

// Worth of treasure t (1..200) to a player of class c (1..7).
int8_t ValeurTresor(int t, int c);

// The class scores of player p, in the order the points count pays them (it pays
// every player from one walk of the worlds and fleets; these reckon p's holdings
// on their own). Each adds its value to p's points of the turn in its category,
// and to his score when he has the class named (the value is 0 for the others).
// Player 0 changes nothing.
void PointsPopulations(int p);      // Empereur, 1
void PointsIndustries(int p);       // Empereur, 2
void PointsCapacitesMinieres(int p); // Empereur, 3
void PointsFlottes(int p);          // Pirate, 4
void PointsMondes(int p);           // Missionnaire, 5
void PointsMondesConvertis(int p);  // Missionnaire, 6
void PointsConvertis(int p);        // Missionnaire, 7
void PointsMondesRobotises(int p);  // Robotron, 8
void PointsTresors(int p);          // every class, 9 / 10, museums 28

// The bonus p would receive if the game ended now (0 or more); reads only.
int32_t BonusFinDePartie(int p);
// Adds every player's bonus to his score (saturated); the points of the turn are
// not touched.
void AjouterBonusFinDePartie();

} // namespace qorvel
