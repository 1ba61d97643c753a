// The player view: what one player may know of a turn. It is the whole content of
// a player's data file and the model of the star map. The layout is fixed byte for
// byte (packed, little-endian, 16-bit fields at odd offsets); every field type has
// an alignment of one byte, as in the stored records.
#pragma once

#include <cstddef>

#include "../data/records.h"

namespace qorvel {

// Unsigned 16-bit integer, little-endian, alignment 1; assigning a value outside
// 0..65535 (a negative world number, say) is a run-time error.
struct Word16 {
    uint8_t b[2];
    constexpr operator int() const { return b[0] | (b[1] << 8); }
    Word16& operator=(long long v) {
        if (v < 0 || v > 65535) ErreurDebordement(v, 0, 65535);
        b[0] = static_cast<uint8_t>(v & 0xFF);
        b[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        return *this;
    }
};
static_assert(sizeof(Word16) == 2 && alignof(Word16) == 1);

constexpr int SignaturePlan = 233;

struct TPlanMonde {
    Arr<Word16, 1, 8> Connexions; // linked worlds, in the order of the world's links
    Byte DirectionsLiens;         // bit k-1: a link leaves in grid direction k
    Byte X;                       // 0: position unknown
    Byte Y;
    Byte Proprio;
    Int16 Industries;
    Byte TrouNoir;
    Int16 VI;
    Int16 VP;
};
static_assert(sizeof(TPlanMonde) == 27);
static_assert(offsetof(TPlanMonde, DirectionsLiens) == 16 && offsetof(TPlanMonde, X) == 17 &&
              offsetof(TPlanMonde, Y) == 18 && offsetof(TPlanMonde, Proprio) == 19 &&
              offsetof(TPlanMonde, Industries) == 20 && offsetof(TPlanMonde, TrouNoir) == 22 &&
              offsetof(TPlanMonde, VI) == 23 && offsetof(TPlanMonde, VP) == 25);

struct TPlanFlotte {
    Word16 Localisation; // 0: fleet not visible
    Word16 Proprio;
    Int16 VC;
    Int16 VT;
};
static_assert(sizeof(TPlanFlotte) == 8);
static_assert(offsetof(TPlanFlotte, Proprio) == 2 && offsetof(TPlanFlotte, VC) == 4 &&
              offsetof(TPlanFlotte, VT) == 6);

struct TPlanTresor {
    Int16 Monde;  // 0: not visible
    Int16 Flotte; // 0: lies on the world
    Byte Proprio;
};
static_assert(sizeof(TPlanTresor) == 5);
static_assert(offsetof(TPlanTresor, Flotte) == 2 && offsetof(TPlanTresor, Proprio) == 4);

struct TPlan {
    Int16 Signature; // always 233
    ShortStr<6> NomPartie;
    Byte Joueur;
    Arr<ShortStr<30>, 1, MaxJoueurs> Pseudos;
    Byte Tour;
    Int16 MondeDepart;
    Byte Classe;
    Byte NiveauRadar;
    Byte NiveauDep;
    Int16 NbMondes;
    Int16 Largeur;
    Int16 Hauteur;
    Arr<TPlanMonde, 1, MaxMondes> Mondes;
    Arr<TPlanFlotte, 1, MaxFlottes> Flottes;
    Arr<TPlanTresor, 1, MaxTresors> Tresors;
};
static_assert(sizeof(TPlan) == 37854);
static_assert(offsetof(TPlan, NomPartie) == 2 && offsetof(TPlan, Joueur) == 9 && offsetof(TPlan, Pseudos) == 10 &&
              offsetof(TPlan, Tour) == 1002 && offsetof(TPlan, MondeDepart) == 1003 &&
              offsetof(TPlan, Classe) == 1005 && offsetof(TPlan, NiveauRadar) == 1006 &&
              offsetof(TPlan, NiveauDep) == 1007 && offsetof(TPlan, NbMondes) == 1008 &&
              offsetof(TPlan, Largeur) == 1010 && offsetof(TPlan, Hauteur) == 1012);
static_assert(offsetof(TPlan, Mondes) == 1014 && offsetof(TPlan, Flottes) == 28662 &&
              offsetof(TPlan, Tresors) == 36854);

} // namespace qorvel
