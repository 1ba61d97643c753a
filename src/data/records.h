// The stored records of a game: the turn main block and its parts, the statistics
// and turn work blocks, the map grid, the game file header and the order record.
// This header is the one place that knows byte offsets; every struct is followed by
// the checks of its size and field offsets.
#pragma once

#include <cstddef>

#include "types.h"

namespace qorvel {

// These bounds fix the sizes of the stored arrays; the static_asserts below check the resulting
// sizes and offsets, so a change here breaks the file layout.
constexpr int MaxJoueurs = 32;
constexpr int MaxMondes = 1024;
constexpr int MaxFlottes = 1024;
constexpr int MaxTresors = 200;
// PositionsTours is indexed 0..MaxTours, 51 entries of 4 bytes, which gives the header 31 + 2 + 2
// + 204 = 239 bytes.
constexpr int MaxTours = 50; // turns 0..50

// Technologies, in their fixed order.
enum Techno { DEP = 1, ATT = 2, DEF = 3, RAD = 4, ALI = 5, CAR = 6 };
// Classes.
enum Classe { Empereur = 1, Marchand, Pirate, Antiquaire, Robotron, Missionnaire, Explorateur };

// The layout has no padding: the static_asserts fix odd offsets such as 31 and 113, so the fields
// sit byte after byte.
struct TJoueur {
    ShortStr<30> Nom;         // OEM on disk, ANSI in memory
    ShortStr<30> Pseudo;      // OEM on disk, ANSI in memory
    ShortStr<50> Email;
    Int16 Classe;
    Int16 NbJihad;
    Int16 MondeDepart;
    Int16 CibleJihad;
    Int16 Score;
    // Indexed by Techno 1..6, two bytes each: 12 bytes, from 123 up to ProgresTech at 135.
    Arr<Int16, 1, 6> NiveauxTech;
    Arr<Int16, 1, 6> ProgresTech;
    Int16 CA;
    Int16 CD;
    Int16 PopTuees;
    Int16 MdesPilles;
    Int16 DifMdesPilles;
    ShortStr<49> Email2;
    uint8_t Inutilise[50];
};
// 207 + 50 reserved bytes gives the 257 bytes that every player slot takes in TTour.
static_assert(sizeof(TJoueur) == 257);
static_assert(offsetof(TJoueur, Pseudo) == 31 && offsetof(TJoueur, Email) == 62 && offsetof(TJoueur, Classe) == 113);
static_assert(offsetof(TJoueur, NbJihad) == 115 && offsetof(TJoueur, MondeDepart) == 117 &&
              offsetof(TJoueur, CibleJihad) == 119 && offsetof(TJoueur, Score) == 121);
static_assert(offsetof(TJoueur, NiveauxTech) == 123 && offsetof(TJoueur, ProgresTech) == 135 &&
              offsetof(TJoueur, CA) == 147 && offsetof(TJoueur, CD) == 149);
static_assert(offsetof(TJoueur, PopTuees) == 151 && offsetof(TJoueur, MdesPilles) == 153 &&
              offsetof(TJoueur, DifMdesPilles) == 155 && offsetof(TJoueur, Email2) == 157 &&
              offsetof(TJoueur, Inutilise) == 207);

// Sixteen bytes of Connexions (eight Int16) come first, which puts Duree at offset 16.
struct TMonde {
    Arr<Int16, 1, 8> Connexions;
    Byte Duree;
    Byte ProprioConv;
    Byte PlusMP;
    Byte Etat; // bits 0-2 TourPille, 3-5 NbPille, 6 TrouNoir, 7 Bombe
    Byte PC;
    Int16 Proprio;
    Int16 Industries;
    Int16 Pop;
    Int16 Conv;
    Int16 Rob;
    Int16 MaxPop;
    Int16 MP;
    Int16 VI;
    Int16 VP;
    Byte X;
    Byte Y;
    Byte NbExplorations;
    Byte NbExplorationsCM;
    Int16 NomIndex;
    uint8_t Inutilise[18];

    // Etat 0x1D (binary 00011101) reads as TourPille 5 and NbPille 3, with neither flag set.
    int TourPille() const { return Etat.v & 7; }
    int NbPille() const { return (Etat.v >> 3) & 7; }
    bool TrouNoir() const { return Etat.v & 0x40; }
    bool Bombe() const { return Etat.v & 0x80; }
    // Each mask clears only its own field (~7 bits 0-2, ~0x38 bits 3-5) before the new value goes
    // in, so the other counter and both flags are kept.
    void SetTourPille(int n) { Etat.v = static_cast<uint8_t>((Etat.v & ~7) | (Borner(n, 0, 7))); }
    void SetNbPille(int n) { Etat.v = static_cast<uint8_t>((Etat.v & ~0x38) | (Borner(n, 0, 7) << 3)); }
    // Sets or clears a single bit, leaving the pillage counters in bits 0-5 untouched.
    void SetTrouNoir(bool b) { Etat.v = static_cast<uint8_t>(b ? (Etat.v | 0x40) : (Etat.v & ~0x40)); }
    void SetBombe(bool b) { Etat.v = static_cast<uint8_t>(b ? (Etat.v | 0x80) : (Etat.v & ~0x80)); }
};
static_assert(sizeof(TMonde) == 63);
static_assert(offsetof(TMonde, Duree) == 16 && offsetof(TMonde, ProprioConv) == 17 && offsetof(TMonde, PlusMP) == 18 &&
              offsetof(TMonde, Etat) == 19 && offsetof(TMonde, PC) == 20 && offsetof(TMonde, Proprio) == 21);
static_assert(offsetof(TMonde, Industries) == 23 && offsetof(TMonde, Pop) == 25 && offsetof(TMonde, Conv) == 27 &&
              offsetof(TMonde, Rob) == 29 && offsetof(TMonde, MaxPop) == 31 && offsetof(TMonde, MP) == 33);
static_assert(offsetof(TMonde, VI) == 35 && offsetof(TMonde, VP) == 37 && offsetof(TMonde, X) == 39 &&
              offsetof(TMonde, Y) == 40 && offsetof(TMonde, NbExplorations) == 41 &&
              offsetof(TMonde, NbExplorationsCM) == 42 && offsetof(TMonde, NomIndex) == 43 &&
              offsetof(TMonde, Inutilise) == 45);

// Here Proprio is a single byte, unlike the Int16 of TMonde and TTresor; 36 bytes in all.
struct TFlotte {
    Int16 Localisation;
    Int16 VC;
    Int16 VT;
    Int16 MP;
    Int16 Pop;
    Int16 Conv;
    Int16 Rob;
    Byte Proprio;
    Byte Etat; // bit 0 EnPaix, bit 5 Exploration, bit 7 Bombe
    uint8_t Inutilise[20];

    // Flags of Etat: bit 0 EnPaix, bit 5 Exploration, bit 7 Bombe; the setters change only their
    // own bit.
    bool EnPaix() const { return Etat.v & 0x01; }
    bool Exploration() const { return Etat.v & 0x20; }
    bool Bombe() const { return Etat.v & 0x80; }
    void SetEnPaix(bool b) { Etat.v = static_cast<uint8_t>(b ? (Etat.v | 0x01) : (Etat.v & ~0x01)); }
    void SetExploration(bool b) { Etat.v = static_cast<uint8_t>(b ? (Etat.v | 0x20) : (Etat.v & ~0x20)); }
    void SetBombe(bool b) { Etat.v = static_cast<uint8_t>(b ? (Etat.v | 0x80) : (Etat.v & ~0x80)); }
};
static_assert(sizeof(TFlotte) == 36);
static_assert(offsetof(TFlotte, VC) == 2 && offsetof(TFlotte, VT) == 4 && offsetof(TFlotte, MP) == 6 &&
              offsetof(TFlotte, Pop) == 8 && offsetof(TFlotte, Conv) == 10 && offsetof(TFlotte, Rob) == 12 &&
              offsetof(TFlotte, Proprio) == 14 && offsetof(TFlotte, Etat) == 15 && offsetof(TFlotte, Inutilise) == 16);

// Three Int16 and 20 reserved bytes: 26 bytes per treasure.
struct TTresor {
    Int16 Proprio;
    Int16 Localisation; // world, or fleet when SurFlotte = 1; 0 = not in play
    Int16 SurFlotte;
    uint8_t Inutilise[20];
};
static_assert(sizeof(TTresor) == 26);
static_assert(offsetof(TTresor, Localisation) == 2 && offsetof(TTresor, SurFlotte) == 4 &&
              offsetof(TTresor, Inutilise) == 6);

using TMondes = Arr<TMonde, 1, MaxMondes>;
using TFlottes = Arr<TFlotte, 1, MaxFlottes>;
using TTresors = Arr<TTresor, 1, MaxTresors>;
// La Chose, the treasure that acts by itself each turn, is the one numbered 100.
constexpr int LaChose = 100;
using TJoueurs = Arr<TJoueur, 1, MaxJoueurs>;
using TEnsembles = Arr<TEnsembleJoueurs, 1, MaxJoueurs>;
// One byte per (technology 1..6, class 1..7): [t][c].
using TTableClasses = Arr<Arr<Byte, 1, 7>, 1, 6>;

// The arrays follow one another with no gap: Joueurs 19 + 32*257 = 8243 (Mondes), + 1024*63 =
// 72755 (Flottes), + 1024*36 = 109619 (Tresors), + 200*26 = 114819 (Contacts).
struct TTour {
    // These 11 bytes put TourFinal at offset 11.
    uint8_t Inutilise1[11];
    Int16 TourFinal;
    Int16 NbJoueurs;
    Int16 NbMondes;
    Int16 NbFlottes;
    TJoueurs Joueurs;
    TMondes Mondes;
    TFlottes Flottes;
    TTresors Tresors;
    // The three sets of sets sit 128 bytes apart, 32 entries each, so one TEnsembleJoueurs takes
    // four bytes.
    TEnsembles Contacts;
    TEnsembles Allies;
    TEnsembles Chargeurs;
    // Six technologies by seven classes, one byte each: 42 bytes, from 115203 up to TechMaxClasse
    // at 115245.
    TTableClasses TechCoutClasse;
    TTableClasses TechMaxClasse;
    ShortStr<30> ServeurMail;
    ShortStr<20> MotDePasse;
    ShortStr<30> NomArbitre;
    ShortStr<30> EmailArbitre;
    // 115401 + 910 = 116311, the size checked just below.
    uint8_t Inutilise2[910];
};
static_assert(sizeof(TTour) == 116311);
static_assert(offsetof(TTour, TourFinal) == 11 && offsetof(TTour, NbJoueurs) == 13 && offsetof(TTour, NbMondes) == 15 &&
              offsetof(TTour, NbFlottes) == 17 && offsetof(TTour, Joueurs) == 19);
static_assert(offsetof(TTour, Mondes) == 8243 && offsetof(TTour, Flottes) == 72755 && offsetof(TTour, Tresors) == 109619);
static_assert(offsetof(TTour, Contacts) == 114819 && offsetof(TTour, Allies) == 114947 &&
              offsetof(TTour, Chargeurs) == 115075 && offsetof(TTour, TechCoutClasse) == 115203 &&
              offsetof(TTour, TechMaxClasse) == 115245);
static_assert(offsetof(TTour, ServeurMail) == 115287 && offsetof(TTour, MotDePasse) == 115318 &&
              offsetof(TTour, NomArbitre) == 115339 && offsetof(TTour, EmailArbitre) == 115370 &&
              offsetof(TTour, Inutilise2) == 115401);

// Points takes 32 players * 30 categories * 4 bytes = 3840 bytes, from 8192 up to ObservePar at
// 12032.
constexpr int NbCategoriesPoints = 30;
constexpr int NbCategoriesStat = 10;

// Three per-world sets of 1024 * 4 = 4096 bytes each, plus 3840 bytes of Points: 16128.
struct TStats {
    Arr<TEnsembleJoueurs, 1, MaxMondes> ConnexionsVuesPar;
    Arr<TEnsembleJoueurs, 1, MaxMondes> CoordonneesVuesPar;
    Arr<Arr<Int32, 1, NbCategoriesPoints>, 1, MaxJoueurs> Points; // [p][k]
    Arr<TEnsembleJoueurs, 1, MaxMondes> ObservePar;
};
static_assert(sizeof(TStats) == 16128);
static_assert(offsetof(TStats, CoordonneesVuesPar) == 4096 && offsetof(TStats, Points) == 8192 &&
              offsetof(TStats, ObservePar) == 12032);

// Twelve Int16 per world, 24 bytes; 1024 of them open TTourEv.
struct TMondeTour {
    Int16 AncienProprio;
    Int16 Statut; // bit 0 captured, bit 1 pillaged, bit 2 given
    Int16 ActionVI;
    Int16 ActionVP;
    Int16 CibleVI;
    Int16 CibleVP;
    Int16 IndLibres;
    Int16 PopLibres;
    Int16 PopMortes;
    Int16 ConvMorts;
    Int16 RobMorts;
    Int16 PCDech;
};
static_assert(sizeof(TMondeTour) == 24);
static_assert(offsetof(TMondeTour, Statut) == 2 && offsetof(TMondeTour, ActionVI) == 4 &&
              offsetof(TMondeTour, ActionVP) == 6 && offsetof(TMondeTour, CibleVI) == 8 &&
              offsetof(TMondeTour, CibleVP) == 10 && offsetof(TMondeTour, IndLibres) == 12 &&
              offsetof(TMondeTour, PopLibres) == 14 && offsetof(TMondeTour, PopMortes) == 16 &&
              offsetof(TMondeTour, ConvMorts) == 18 && offsetof(TMondeTour, RobMorts) == 20 &&
              offsetof(TMondeTour, PCDech) == 22);

// Chemin holds nine Int16 from offset 10 to 27, which puts Pertes at 28; 20 reserved bytes
// complete the 52.
struct TFlotteTour {
    Int16 AncienProprio;
    Int16 OrdreExclusif;
    Int16 Cible;
    Int16 Statut; // bit 0 captured, 1 seized by a pirate, 2 given, 3 fired from ambush, 4 unloaded PC
    Int16 JoueurCible;
    Arr<Int16, 1, 9> Chemin;
    Int16 Pertes;
    Int16 RobotsLargues;
    uint8_t Inutilise[20];
};
static_assert(sizeof(TFlotteTour) == 52);
static_assert(offsetof(TFlotteTour, OrdreExclusif) == 2 && offsetof(TFlotteTour, Cible) == 4 &&
              offsetof(TFlotteTour, Statut) == 6 && offsetof(TFlotteTour, JoueurCible) == 8 &&
              offsetof(TFlotteTour, Chemin) == 10 && offsetof(TFlotteTour, Pertes) == 28 &&
              offsetof(TFlotteTour, RobotsLargues) == 30 && offsetof(TFlotteTour, Inutilise) == 32);

using TMondesTour = Arr<TMondeTour, 1, MaxMondes>;
using TFlottesTour = Arr<TFlotteTour, 1, MaxFlottes>;
using TNiveauxStat = Arr<Arr<Int16, 1, NbCategoriesStat>, 1, MaxJoueurs>; // [p][k]

// Offsets follow the sizes: 1024*24 = 24576, + 1024*52 = 77824, + 1024*4 = 81920, + 32*4 = 82048,
// + 32*10*2 = 82688.
struct TTourEv {
    TMondesTour MondesTour;
    TFlottesTour FlottesTour;
    Arr<TEnsembleJoueurs, 1, MaxMondes> PresenceMondes;
    TEnsembles Rencontres;
    TNiveauxStat NiveauxStat;
};
static_assert(sizeof(TTourEv) == 82688);
static_assert(offsetof(TTourEv, FlottesTour) == 24576 && offsetof(TTourEv, PresenceMondes) == 77824 &&
              offsetof(TTourEv, Rencontres) == 81920 && offsetof(TTourEv, NiveauxStat) == 82048);

// Four bytes per cell; the second Int16 only rounds it out.
struct TCellule {
    Int16 Monde; // 0 = empty
    Int16 Inutilise;
};
static_assert(sizeof(TCellule) == 4);

constexpr int MaxGrille = 32;

// 32*32 cells of 4 bytes = 4096, then 32*32*8 link bytes = 8192 up to offset 12288, then the two
// Int16 dimensions: 12292.
struct TGrilleUnivers {
    Arr<Arr<TCellule, 1, MaxGrille>, 1, MaxGrille> Cellules;      // [x][y]
    Arr<Arr<Arr<Byte, 1, 8>, 1, MaxGrille>, 1, MaxGrille> Liens; // [x][y][k]
    Int16 Largeur;
    Int16 Hauteur;
};
static_assert(sizeof(TGrilleUnivers) == 12292);
static_assert(offsetof(TGrilleUnivers, Liens) == 4096 && offsetof(TGrilleUnivers, Largeur) == 12288 &&
              offsetof(TGrilleUnivers, Hauteur) == 12290);

// The 30-character version text takes 31 bytes, which puts DernierTour at 31.
struct TEntetePartie {
    ShortStr<30> VersionFichier;
    Int16 DernierTour;
    Int16 TourVerrouille; // -1 = none
    Arr<Int32, 0, MaxTours> PositionsTours;
};
static_assert(sizeof(TEntetePartie) == 239);
static_assert(offsetof(TEntetePartie, DernierTour) == 31 && offsetof(TEntetePartie, TourVerrouille) == 33 &&
              offsetof(TEntetePartie, PositionsTours) == 35);

constexpr int NbListes = 21;
constexpr int NbMotsOrdre = 16;

// Args (eight Int16, 0..7) takes 16 bytes and the 16 words 9 bytes each (144), which puts Joueur
// at 160.
struct TOrdre {
    Arr<Int16, 0, 7> Args;
    Arr<ShortStr<8>, 1, NbMotsOrdre> Mots; // upper-cased
    Int16 Joueur;                           // author; 0 outside any block
    Int16 Erreur;                           // 0 = executed as written
    Int16 Liste;                            // 1..21; 0 = not an order
    Int16 Genre;                            // kind within the list
};
static_assert(sizeof(TOrdre) == 168);
static_assert(offsetof(TOrdre, Mots) == 16 && offsetof(TOrdre, Joueur) == 160 && offsetof(TOrdre, Erreur) == 162 &&
              offsetof(TOrdre, Liste) == 164 && offsetof(TOrdre, Genre) == 166);

// Game file layout.
constexpr long PosEntete = 4;
constexpr long PosGrille = 247;
// The grid starts at 247 and is 12292 bytes long: 247 + 12292 = 12539, where the first turn
// starts.
constexpr long PosPremierTour = 12539;
// Three stored records, each preceded by four bytes: 4 + 116311 + 4 + 16128 + 4 + 82688 = 215139.
constexpr long TailleTourStocke = 4 + sizeof(TTour) + 4 + sizeof(TStats) + 4 + sizeof(TTourEv); // 215139
static_assert(TailleTourStocke == 215139);

} // namespace qorvel
