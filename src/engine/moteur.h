// The engine's state during an evaluation run, the two logs and the 24 phases.
// Everything here is meaningless outside a run (the shared state of etat.h comes in
// addition). Each phase is one function in the file of its unit.
#pragma once

#include <cstdint>
#include <string>

#include "../data/etat.h"
#include "../data/ordres.h"
#include "../data/records.h"

namespace qorvel {

extern int NbJoueurs, NbMondes, NbFlottes;
extern int Tour;          // the turn being produced
extern std::string Tour2; // Tour in two digits
extern std::string NomPartie;
extern std::string RepertoirePartie;
extern int TourFinal;
extern TStats Stats;
extern TEnsembles Rencontres;
extern Arr<Arr<int, 1, NbCategoriesStat>, 1, MaxJoueurs> InvestissementsStat;
extern TNiveauxStat NiveauxStat;

// The set of the game's players 1..NbJoueurs (a loaded turn never holds more than
// the 32 a set can name).
inline uint32_t JoueursDeLaPartie() {
    return NbJoueurs >= 32 ? ~uint32_t{0} : NbJoueurs <= 0 ? 0 : (uint32_t{1} << NbJoueurs) - 1;
}

// Argument i of the current order, read as an unsigned 16-bit number.
inline int ArgOrdre(int i) { return static_cast<uint16_t>(int(OrdreCourant.Args[i])); }
// Records the code and lets the order go on with a smaller quantity.
inline void ReduireOrdre(int code) {
    OrdreEnErreur(code);
    OrdreValide = true;
}

// The logs HELDOR.LOG (ANSI) and HELDOR2.LOG (the same text in OEM). Texts are ANSI.
void EcrireLog(const std::string& texte);   // no line end; flushes both
void EcrireLogLn(const std::string& texte); // followed by CR LF

// The 24 phases, in their order.
void Declarations();                  // 1  list 1
void Sondages();                      // 2  list 2
void Constructions();                 // 3  list 3
void AugmentationLimitePopulation();  // 4  list 4
void EmigrationEtDechargement();      // 5  list 5
void ConstructionsIndustries();       // 6  list 6
void TransformationVIEnIndustries();  // 7  list 7
void DechargementMp();                // 8  list 8
void DechargementPC();                // 9  list 9
void DechargementTresors();           // 10 list 10
void TransfertsVaisseaux();           // 11 list 11
void ChargementTresorsExploration();  // 12 list 13
void ChargementMPPopulations();       // 13 list 12
void NoterCadeaux();                  // 14 list 20, first walk
void PhaseCombats();                  // 15 list 14
void ConstructionBombe();             // 16 list 15
void ActionChose();                   // 17
void Conversion();                    // 18
void Capture();                       // 19
void Pillages();                      // 20 list 18
void Piratages();                     // 21
void Cadeaux();                       // 22 list 20, second walk
void MiseAuPoint();                   // 23
void DecompteDesPoints();             // 24

} // namespace qorvel
