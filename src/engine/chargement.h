// Loading the previous turn into the engine state and preparing it for the turn.
#pragma once

namespace qorvel {

// Copies turn Tour - 1 of the game into the engine and shared state (whose arrays
// the run has allocated). A refused load leaves the state zero; the store has
// shown why.
void LireFichiers();
// Prepares the loaded state for turn Tour: previous owners, cleared facts of the
// turn, presence, treasure owners, deaths of overpopulation.
void InitialiserTour();

} // namespace qorvel
