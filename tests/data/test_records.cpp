// The stored layout of every record: a field set through its typed interface lands
// on the bytes that the file format gives it, little-endian, and on no other byte.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "data/records.h"

using namespace qorvel;

namespace {

// One expectation for a record: the field name printed on failure, the first byte the field owns,
// the exact bytes it must hold there, and a setter that writes the value through the record's
// typed interface.
struct Cas {
    const char* champ;
    size_t offset;
    std::vector<uint8_t> octets; // expected bytes at offset
    std::function<void(uint8_t*)> poser;
};

// Checks that record type R has the stored size taille and that each case's setter changes only
// the bytes it declares. A failed size check is reported, but the byte checks still run because
// EXPECT_EQ does not abort the test.
template <class R>
void Verifier(const char* record, size_t taille, const std::vector<Cas>& cas) {
    EXPECT_EQ(sizeof(R), taille) << record;
    for (const auto& c : cas) {
        // Each case gets its own fresh record, so a write from an earlier case cannot show up in a
        // later one. The check assumes a newly value-initialized R has every byte zero, so any
        // nonzero byte outside the declared window counts as a stray write.
        auto bloc = std::unique_ptr<R>(new R());
        auto* octets = reinterpret_cast<uint8_t*>(bloc.get());
        c.poser(octets);
        for (size_t i = 0; i < sizeof(R); ++i) {
            uint8_t attendu = 0;
            // Bytes inside the window must equal the case's octets, and every other byte must stay
            // zero. For example, Classe at offset 113 with I16 expects 0x34 at byte 113, 0x12 at
            // byte 114, and 0 everywhere else.
            if (i >= c.offset && i < c.offset + c.octets.size()) attendu = c.octets[i - c.offset];
            if (octets[i] != attendu) {
                ADD_FAILURE() << record << "." << c.champ << ": byte " << i << " is " << int(octets[i])
                              << ", expected " << int(attendu);
                // Only the first wrong byte is reported, so one misplaced field gives a single
                // failure line instead of one for every shifted byte.
                break;
            }
        }
    }
}

// Views the raw buffer as R, so a setter can assign through the real field types and accessors
// rather than writing bytes directly.
template <class R>
R& Rec(uint8_t* p) {
    return *reinterpret_cast<R*>(p);
}

// These are little-endian images with the low byte first. Their bytes all differ, so a byte-order
// swap or a one-byte shift fails the check.
const std::vector<uint8_t> I16{0x34, 0x12};             // 0x1234
const std::vector<uint8_t> I32{0x78, 0x56, 0x34, 0x12}; // 0x12345678

} // namespace

// Arrays are mostly 1-based here: element k of an array that starts at base with stride s lies at
// base + s*(k-1). Strings are stored as a length byte followed by the characters, so "Ab" becomes
// {2,'A','b'}.
TEST(Records, EveryFieldLiesAtItsStoredOffset) {
    using T = TTour;
    // The arrays follow one another without gaps. 32 players of 257 bytes starting at 19 end at 19
    // + 8224 = 8243, where Mondes starts. Then 1024 worlds of 63 bytes end at 72755, 1024 fleets
    // of 36 bytes end at 109619, and 200 treasures of 26 bytes end at 114819, where Contacts
    // starts.
    Verifier<T>("TTour", 116311,
                {
                    {"TourFinal", 11, I16, [](uint8_t* p) { Rec<T>(p).TourFinal = 0x1234; }},
                    {"NbJoueurs", 13, I16, [](uint8_t* p) { Rec<T>(p).NbJoueurs = 0x1234; }},
                    {"NbMondes", 15, I16, [](uint8_t* p) { Rec<T>(p).NbMondes = 0x1234; }},
                    {"NbFlottes", 17, I16, [](uint8_t* p) { Rec<T>(p).NbFlottes = 0x1234; }},
                    {"Joueurs[1].Nom", 19, {2, 'A', 'b'}, [](uint8_t* p) { Rec<T>(p).Joueurs[1].Nom = "Ab"; }},
                    {"Joueurs[2].Score", 19 + 257 + 121, I16, [](uint8_t* p) { Rec<T>(p).Joueurs[2].Score = 0x1234; }},
                    {"Joueurs[32].Email2", 19 + 257 * 31 + 157, {1, 'x'},
                     [](uint8_t* p) { Rec<T>(p).Joueurs[32].Email2 = "x"; }},
                    {"Mondes[3].X", 8243 + 63 * 2 + 39, {7}, [](uint8_t* p) { Rec<T>(p).Mondes[3].X = 7; }},
                    {"Mondes[1024].NomIndex", 8243 + 63 * 1023 + 43, I16,
                     [](uint8_t* p) { Rec<T>(p).Mondes[1024].NomIndex = 0x1234; }},
                    {"Flottes[5].Proprio", 72755 + 36 * 4 + 14, {9}, [](uint8_t* p) { Rec<T>(p).Flottes[5].Proprio = 9; }},
                    {"Tresors[200].SurFlotte", 109619 + 26 * 199 + 4, I16,
                     [](uint8_t* p) { Rec<T>(p).Tresors[200].SurFlotte = 0x1234; }},
                    {"Contacts[1]", 114819, I32, [](uint8_t* p) { Rec<T>(p).Contacts[1] = 0x12345678u; }},
                    {"Allies[2]", 114947 + 4, I32, [](uint8_t* p) { Rec<T>(p).Allies[2] = 0x12345678u; }},
                    {"Chargeurs[32]", 115075 + 124, I32, [](uint8_t* p) { Rec<T>(p).Chargeurs[32] = 0x12345678u; }},
                    {"TechCoutClasse[3][5]", 115203 + 7 * 2 + 4, {11},
                     [](uint8_t* p) { Rec<T>(p).TechCoutClasse[3][5] = 11; }},
                    {"TechMaxClasse[6][7]", 115245 + 41, {12}, [](uint8_t* p) { Rec<T>(p).TechMaxClasse[6][7] = 12; }},
                    {"ServeurMail", 115287, {1, 'r'}, [](uint8_t* p) { Rec<T>(p).ServeurMail = "r"; }},
                    {"MotDePasse", 115318, {1, 'm'}, [](uint8_t* p) { Rec<T>(p).MotDePasse = "m"; }},
                    {"NomArbitre", 115339, {1, 'n'}, [](uint8_t* p) { Rec<T>(p).NomArbitre = "n"; }},
                    {"EmailArbitre", 115370, {1, 'e'}, [](uint8_t* p) { Rec<T>(p).EmailArbitre = "e"; }},
                });

    using J = TJoueur;
    // TJoueur is the 257-byte stride used for TTour::Joueurs above. Email2 at 157 here matches
    // Joueurs[32].Email2 at 19 + 257*31 + 157 in TTour.
    Verifier<J>("TJoueur", 257,
                {
                    {"Pseudo", 31, {1, 'p'}, [](uint8_t* p) { Rec<J>(p).Pseudo = "p"; }},
                    {"Email", 62, {1, 'e'}, [](uint8_t* p) { Rec<J>(p).Email = "e"; }},
                    {"Classe", 113, I16, [](uint8_t* p) { Rec<J>(p).Classe = 0x1234; }},
                    {"MondeDepart", 117, I16, [](uint8_t* p) { Rec<J>(p).MondeDepart = 0x1234; }},
                    {"NiveauxTech[DEP]", 123, I16, [](uint8_t* p) { Rec<J>(p).NiveauxTech[DEP] = 0x1234; }},
                    {"ProgresTech[CAR]", 135 + 10, I16, [](uint8_t* p) { Rec<J>(p).ProgresTech[CAR] = 0x1234; }},
                    {"CA", 147, I16, [](uint8_t* p) { Rec<J>(p).CA = 0x1234; }},
                    {"CD", 149, I16, [](uint8_t* p) { Rec<J>(p).CD = 0x1234; }},
                    {"DifMdesPilles", 155, I16, [](uint8_t* p) { Rec<J>(p).DifMdesPilles = 0x1234; }},
                    {"Email2", 157, {1, 'f'}, [](uint8_t* p) { Rec<J>(p).Email2 = "f"; }},
                });

    using M = TMonde;
    // Byte 19 packs several values. Bit 7 is Bombe, bit 6 is TrouNoir, the low three bits hold
    // TourPille, and NbPille sits at bit 3 and upward, below the two flag bits.
    Verifier<M>("TMonde", 63,
                {
                    {"Connexions[8]", 14, I16, [](uint8_t* p) { Rec<M>(p).Connexions[8] = 0x1234; }},
                    {"Duree", 16, {3}, [](uint8_t* p) { Rec<M>(p).Duree = 3; }},
                    {"TrouNoir", 19, {0x40}, [](uint8_t* p) { Rec<M>(p).SetTrouNoir(true); }},
                    {"Bombe", 19, {0x80}, [](uint8_t* p) { Rec<M>(p).SetBombe(true); }},
                    {"NbPille/TourPille", 19, {(5 << 3) | 6}, [](uint8_t* p) {
                         // Both setters run in the same case, which shows neither one clears the
                         // other's bits: (5 << 3) | 6 = 40 + 6 = 46 in byte 19.
                         Rec<M>(p).SetNbPille(5);
                         Rec<M>(p).SetTourPille(6);
                     }},
                    {"Proprio", 21, I16, [](uint8_t* p) { Rec<M>(p).Proprio = 0x1234; }},
                    {"Pop", 25, I16, [](uint8_t* p) { Rec<M>(p).Pop = 0x1234; }},
                    {"MP", 33, I16, [](uint8_t* p) { Rec<M>(p).MP = 0x1234; }},
                    {"VP", 37, I16, [](uint8_t* p) { Rec<M>(p).VP = 0x1234; }},
                    {"Y", 40, {4}, [](uint8_t* p) { Rec<M>(p).Y = 4; }},
                    {"NbExplorationsCM", 42, {2}, [](uint8_t* p) { Rec<M>(p).NbExplorationsCM = 2; }},
                    {"NomIndex", 43, I16, [](uint8_t* p) { Rec<M>(p).NomIndex = 0x1234; }},
                });

    using F = TFlotte;
    // Proprio takes the single byte 14, so 32 is stored as {32}. Byte 15 holds flag bits: EnPaix
    // is bit 0 (0x01), Exploration is bit 5 (0x20), and Bombe is bit 7 (0x80).
    Verifier<F>("TFlotte", 36,
                {
                    {"Localisation", 0, I16, [](uint8_t* p) { Rec<F>(p).Localisation = 0x1234; }},
                    {"VT", 4, I16, [](uint8_t* p) { Rec<F>(p).VT = 0x1234; }},
                    {"Rob", 12, I16, [](uint8_t* p) { Rec<F>(p).Rob = 0x1234; }},
                    {"Proprio", 14, {32}, [](uint8_t* p) { Rec<F>(p).Proprio = 32; }},
                    {"EnPaix", 15, {0x01}, [](uint8_t* p) { Rec<F>(p).SetEnPaix(true); }},
                    {"Exploration", 15, {0x20}, [](uint8_t* p) { Rec<F>(p).SetExploration(true); }},
                    {"Bombe", 15, {0x80}, [](uint8_t* p) { Rec<F>(p).SetBombe(true); }},
                });

    using R = TTresor;
    Verifier<R>("TTresor", 26,
                {
                    {"Proprio", 0, I16, [](uint8_t* p) { Rec<R>(p).Proprio = 0x1234; }},
                    {"Localisation", 2, I16, [](uint8_t* p) { Rec<R>(p).Localisation = 0x1234; }},
                    {"SurFlotte", 4, I16, [](uint8_t* p) { Rec<R>(p).SurFlotte = 0x1234; }},
                });

    using S = TStats;
    // Blocks of 4096 bytes, each holding 1024 four-byte entries, start at 0 and 4096. Points then
    // has 32 rows of 120 bytes (30 entries each) starting at 8192, which ends at 12032.
    // ObservePar[1024] is the last entry, ending exactly at 16128.
    Verifier<S>("TStats", 16128,
                {
                    {"ConnexionsVuesPar[2]", 4, I32, [](uint8_t* p) { Rec<S>(p).ConnexionsVuesPar[2] = 0x12345678u; }},
                    {"CoordonneesVuesPar[1]", 4096, I32,
                     [](uint8_t* p) { Rec<S>(p).CoordonneesVuesPar[1] = 0x12345678u; }},
                    {"Points[3][7]", 8192 + 120 * 2 + 4 * 6, I32, [](uint8_t* p) { Rec<S>(p).Points[3][7] = 0x12345678; }},
                    {"ObservePar[1024]", 12032 + 4 * 1023, I32,
                     [](uint8_t* p) { Rec<S>(p).ObservePar[1024] = 0x12345678u; }},
                });

    using E = TTourEv;
    // The layout is 1024 world entries of 24 bytes, then 1024 fleet entries of 52 bytes starting
    // at 24576. After them come 4096 bytes from 77824, 32 four-byte entries from 81920, and 32
    // rows of 20 bytes from 82048, which ends at 82688.
    Verifier<E>("TTourEv", 82688,
                {
                    {"MondesTour[2].PCDech", 24 + 22, I16, [](uint8_t* p) { Rec<E>(p).MondesTour[2].PCDech = 0x1234; }},
                    {"MondesTour[1].CibleVP", 10, I16, [](uint8_t* p) { Rec<E>(p).MondesTour[1].CibleVP = 0x1234; }},
                    {"FlottesTour[3].Chemin[9]", 24576 + 52 * 2 + 10 + 16, I16,
                     [](uint8_t* p) { Rec<E>(p).FlottesTour[3].Chemin[9] = 0x1234; }},
                    {"FlottesTour[1].RobotsLargues", 24576 + 30, I16,
                     [](uint8_t* p) { Rec<E>(p).FlottesTour[1].RobotsLargues = 0x1234; }},
                    {"PresenceMondes[5]", 77824 + 16, I32, [](uint8_t* p) { Rec<E>(p).PresenceMondes[5] = 0x12345678u; }},
                    {"Rencontres[32]", 81920 + 124, I32, [](uint8_t* p) { Rec<E>(p).Rencontres[32] = 0x12345678u; }},
                    {"NiveauxStat[2][10]", 82048 + 20 + 18, I16,
                     [](uint8_t* p) { Rec<E>(p).NiveauxStat[2][10] = 0x1234; }},
                });

    using G = TGrilleUnivers;
    // Cellules has 32 rows of 32 four-byte cells, so Cellules[3][5] is at 2*128 + 4*4. Liens uses
    // single bytes with strides 256 and 8 and fills 4096 to 12288, so Largeur and Hauteur come
    // right after it.
    Verifier<G>("TGrilleUnivers", 12292,
                {
                    {"Cellules[3][5]", 128 * 2 + 4 * 4, I16, [](uint8_t* p) { Rec<G>(p).Cellules[3][5].Monde = 0x1234; }},
                    {"Liens[2][3][4]", 4096 + 256 + 16 + 3, {1}, [](uint8_t* p) { Rec<G>(p).Liens[2][3][4] = 1; }},
                    {"Largeur", 12288, I16, [](uint8_t* p) { Rec<G>(p).Largeur = 0x1234; }},
                    {"Hauteur", 12290, I16, [](uint8_t* p) { Rec<G>(p).Hauteur = 0x1234; }},
                });

    using H = TEntetePartie;
    // The version string takes 31 bytes, so DernierTour starts at 31. TourVerrouille = -1 is
    // stored in two's complement as 0xFF 0xFF. PositionsTours is 0-based here: entries 0 through
    // 50 are 51 four-byte slots from 35 to 239.
    Verifier<H>("TEntetePartie", 239,
                {
                    {"VersionFichier", 0, {4, '2', '.', '4', '6'}, [](uint8_t* p) { Rec<H>(p).VersionFichier = "2.46"; }},
                    {"DernierTour", 31, I16, [](uint8_t* p) { Rec<H>(p).DernierTour = 0x1234; }},
                    {"TourVerrouille", 33, {0xFF, 0xFF}, [](uint8_t* p) { Rec<H>(p).TourVerrouille = -1; }},
                    {"PositionsTours[0]", 35, I32, [](uint8_t* p) { Rec<H>(p).PositionsTours[0] = 0x12345678; }},
                    {"PositionsTours[50]", 35 + 200, I32, [](uint8_t* p) { Rec<H>(p).PositionsTours[50] = 0x12345678; }},
                });

    using O = TOrdre;
    // Mots holds 16 strings of 9 bytes each (a length byte plus 8 characters) starting at 16,
    // filling up to 160. Four 2-byte fields follow and end at 168.
    Verifier<O>("TOrdre", 168,
                {
                    {"Args[7]", 14, I16, [](uint8_t* p) { Rec<O>(p).Args[7] = 0x1234; }},
                    {"Mots[1]", 16, {2, 'F', '1'}, [](uint8_t* p) { Rec<O>(p).Mots[1] = "F1"; }},
                    {"Mots[16]", 16 + 9 * 15, {1, 'Z'}, [](uint8_t* p) { Rec<O>(p).Mots[16] = "Z"; }},
                    {"Joueur", 160, I16, [](uint8_t* p) { Rec<O>(p).Joueur = 0x1234; }},
                    {"Erreur", 162, I16, [](uint8_t* p) { Rec<O>(p).Erreur = 0x1234; }},
                    {"Liste", 164, I16, [](uint8_t* p) { Rec<O>(p).Liste = 0x1234; }},
                    {"Genre", 166, I16, [](uint8_t* p) { Rec<O>(p).Genre = 0x1234; }},
                });

    // These sizes are the strides assumed above: 24 for MondesTour, 52 for FlottesTour, and 4 for
    // Cellules.
    EXPECT_EQ(sizeof(TMondeTour), 24u);
    EXPECT_EQ(sizeof(TFlotteTour), 52u);
    EXPECT_EQ(sizeof(TCellule), 4u);
}
