// Points scored at the moment an event happens during an evaluation.
//
// Each routine decides from the players' classes what the event is worth, adds it
// to the player's cumulative score (TJoueur.Score, saturated at its 16-bit bounds)
// and to his points of this turn in one score category (Stats.Points). Player 0
// (nobody) changes nothing.
#pragma once

#include "../data/types.h"

namespace qorvel {

// Worth of the first, second, ... fifth-or-later pillage of a world.
extern const Arr<int, 1, 5> BaremePillage;
// Worth of PC unloaded on a world that received PC in n earlier turns (n read as
// an unsigned 16-bit number): 10, 8, 5, 3, then 1.
int ValeurPC(int n);

// The one way points are given: v to player j (nothing when j is 0) in category
// k (1..30). The category adds in 32 bits, the score saturates at -32768..32767.
void AjouterPoints(int j, int categorie, long long v);

void PointsPillage(int pilleur, int n);                          // 11
void PointsMartyrs(int tueur, int victime, int n);               // 12 (tueur -1: nobody)
void PointsPopulationsTuees(int tueur, int victime, int n);      // 13 / 20
void PointsVaisseauxDetruits(int destructeur, int victime, int n); // 14 / 19
void PointsLargageBombe(int lanceur, int victime);               // 15
void PointsChose(int joueur, int v);                             // 16
void PointsMPDechargees(int joueur, int monde, int q);           // 17
void PointsPCDecharges(int joueur, int monde);                   // 18
void PointsNouvelleRencontre(int a, int b);                      // 21
void PointsMondeLocalise(int joueur, int monde, int n);          // 22, 27, 23
void PointsMondeObserve(int joueur, int monde, int n);           // 24, 25
// r: the exploration's ratio, kept as a six-byte real; r x 15 to the nearest
// integer, a half to the even neighbour.
void PointsExploration(int joueur, long double r);               // 26

} // namespace qorvel
