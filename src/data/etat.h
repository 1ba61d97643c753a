// The shared game state, the vocabulary tables and the small rule helpers.
//
// The rule code and the report writer work on these globals. Whoever loads a turn
// and then calls shared code aims them at its own blocks first (the evaluation, a
// report run, the map, the turn editor); the last one to set them owns them.
#pragma once

#include <string>

#include "real48.h"
#include "records.h"

namespace qorvel {

using TEnsemblesMondes = Arr<TEnsembleJoueurs, 0, MaxMondes>; // per world, slot 0 unused

extern PtrArr<TMondes> Mondes;
extern PtrArr<TFlottes> Flottes;
extern PtrArr<TTresors> Tresors;
extern PtrArr<TMondesTour> MondesTour;
extern PtrArr<TFlottesTour> FlottesTour;
extern TJoueurs Joueurs; // a copy, names in ANSI
extern TEnsembles Contacts;
extern TEnsembles ContactsAvant;
extern TEnsembles Allies;
extern TEnsembles Chargeurs;
extern TTableClasses TechCoutClasse; // [t][c]
extern TTableClasses TechMaxClasse;  // [t][c]
extern PtrArr<TEnsemblesMondes> PresenceMondes; // only during an evaluation
extern PtrArr<TEnsemblesMondes> MarquesZ;       // only during an evaluation

// Aims the shared pointers at the arrays of a loaded turn and copies its players,
// relation sets and class tables (Mondes, Flottes, Tresors from tour; MondesTour,
// FlottesTour from tourEv when given).
void DefinirEtatPartage(TTour& tour, TTourEv* tourEv);
// Aims the five shared array pointers at nothing (their owner is about to free
// the blocks): a later use is a run-time error, never a read of freed memory.
void OublierEtatPartage();

// ---- Vocabulary (ANSI texts).
const std::string& NomClasse(int c);       // 1..7; empty text outside
const std::string& NomCategoriePoints(int k); // 1..30; 29 is the empty text
std::string NomTresor(int n);               // 1..200
// Checked like every array: the table has classes 1..6 only, so a class 7 index is
// a run-time error, never a read past the table.
inline constexpr Arr<int, 1, 6> BaremeIndustrieClasse{{4, 5, 5, 5, 5, 5}};
struct TDirection { int dx, dy; };
inline constexpr Arr<TDirection, 1, 8> Directions{{{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}};
// Combat weights of VT ships: the six-byte reals nearest to 0.3 and 0.7.
extern const Real48 CoefTirVTReel;
extern const Real48 CoefDefenseVTReel;
long double CoefTirVT();
long double CoefDefenseVT();

// ---- Rule helpers (players, worlds, fleets by number; player 0 is in no set).
// The rule code asks these for every world and player: they are inline.
inline uint32_t Bit(int n) {
    if (n < 0) return 0;
    return uint32_t{1} << (n % 32);
}
inline bool DansEnsemble(uint32_t ensemble, int joueur) { return joueur >= 1 && (ensemble & Bit(joueur - 1)); }
// Ceiling of x handed over as a six-byte real.
int Plafond(long double x);
// V grown by a tenth with random rounding, capped at Max (one draw of Random(10)).
int Accroissement(int v, int max);
void OrdreEnErreur(int code);
bool MondesConnectes(int a, int b);
void MarquerPresence(int w, int p);
inline bool EstPresent(int w, int p) { return DansEnsemble(PresenceMondes[w], p); }
inline bool SansMarqueZ(int w, int p) { return !DansEnsemble(MarquesZ[w], p); }
bool FlotteEnPaix(int f);
bool EstAllieDe(int a, int b);
bool EstChargeurDe(int a, int b);
bool ConnaitJoueur(int a, int b);
int CapaciteFlotte(int f);
int ChargeFlotte(int f);
// The owner of world w's converts: ProprioConv while the world holds converts
// (Conv > 0), otherwise nobody. Every rule reads it through here: a ProprioConv
// left on a world without converts is ignored.
inline int ProprioConvertis(int w) {
    const TMonde& m = Mondes[w];
    return m.Conv > 0 ? int(m.ProprioConv) : 0;
}

} // namespace qorvel
