// The shared game state, the vocabulary tables and the small rule helpers.
#include "etat.h"

#include <cmath>
#include <cstdint>

#include "codepage.h"
#include "ordres.h"
#include "platform.h"

namespace qorvel {

// These pointers are aimed at a turn's records by DefinirEtatPartage, and the rule helpers below
// read through them. They must be set before any helper is called.
PtrArr<TMondes> Mondes;
PtrArr<TFlottes> Flottes;
PtrArr<TTresors> Tresors;
PtrArr<TMondesTour> MondesTour;
PtrArr<TFlottesTour> FlottesTour;
// Assigned from the turn by DefinirEtatPartage rather than pointed at, and left as they are by
// OublierEtatPartage.
TJoueurs Joueurs{};
TEnsembles Contacts{};
// ContactsAvant, PresenceMondes and MarquesZ are set neither by DefinirEtatPartage nor by
// OublierEtatPartage.
TEnsembles ContactsAvant{};
TEnsembles Allies{};
TEnsembles Chargeurs{};
TTableClasses TechCoutClasse{};
TTableClasses TechMaxClasse{};
PtrArr<TEnsemblesMondes> PresenceMondes;
PtrArr<TEnsemblesMondes> MarquesZ;

// Clears only the five pointer globals. Joueurs, the sets and the class tables keep the values of
// the last turn given.
void OublierEtatPartage() {
    Mondes = nullptr;
    Flottes = nullptr;
    Tresors = nullptr;
    MondesTour = nullptr;
    FlottesTour = nullptr;
}

void DefinirEtatPartage(TTour& tour, TTourEv* tourEv) {
    Mondes = &tour.Mondes;
    Flottes = &tour.Flottes;
    Tresors = &tour.Tresors;
    // From here on Joueurs and the other values are assigned from this turn, unlike the pointers
    // above.
    Joueurs = tour.Joueurs;
    Contacts = tour.Contacts;
    Allies = tour.Allies;
    Chargeurs = tour.Chargeurs;
    TechCoutClasse = tour.TechCoutClasse;
    TechMaxClasse = tour.TechMaxClasse;
    // Without a turn work block the per-turn pointers are cleared rather than left
    // aimed at the blocks of a previous owner, which may have been freed.
    if (tourEv) {
        MondesTour = &tourEv->MondesTour;
        FlottesTour = &tourEv->FlottesTour;
    } else {
        MondesTour = nullptr;
        FlottesTour = nullptr;
    }
}

// ---- Vocabulary.

namespace {

// A static empty string, so a name asked for out of range can still be returned by const
// reference.
const std::string& Vide() {
    static const std::string vide;
    return vide;
}

// Each array is indexed from 1 with slot 0 left empty, except noms, which starts at 0 because it
// is indexed by the tens digit of a treasure number.
struct Vocabulaire {
    std::string classes[8];
    std::string points[31];
    std::string noms[9];        // 0..8
    std::string adjectifs[11];  // 1..10
    std::string statmuche[11];  // 1..10
    std::string uniques[11];    // 91..100 at 1..10

    Vocabulaire() {
        const char* c[] = {"Empereur", "Marchand", "Pirate", "Antiquaire", "Robotron", "Missionnaire", "Explorateur"};
        for (int i = 0; i < 7; ++i) classes[i + 1] = A(c[i]);

        const char* p[] = {"Populations",
                           "Industries",
                           "Capacités minières",
                           "Flottes",
                           "Mondes",
                           "Mondes convertis",
                           "Convertis",
                           "Mondes robotisés",
                           "Trésors",
                           "Trésors maudits",
                           "Pillages",
                           "Martyrs",
                           "Populations tuées",
                           "Vaisseaux détruits",
                           "Largage de bombe",
                           "LA Chose",
                           "MP Déchargées",
                           "PC Déchargés",
                           "Malus Vaisseaux détruits",
                           "Malus Populations tuées",
                           "Nouvelles rencontres",
                           "Mondes localisés",
                           "Bonus 1er à localiser un monde",
                           "Mondes observés",
                           "Bonus 1er à observer un monde",
                           "Exploration",
                           "Localisations de mondes de départ",
                           "Musées",
                           "",
                           "(Bonus potentiel de fin de partie)"};
        // Category 29 has an empty name.
        for (int i = 0; i < 30; ++i) points[i + 1] = A(p[i]);

        const char* n[] = {"La statue", "La couronne", "La monnaie", "La croix", "L'épée",
                           "La machine", "L'arche", "La potion", "La serpe"};
        for (int i = 0; i < 9; ++i) noms[i] = A(n[i]);

        const char* a[] = {"ancienne", "royale", "d'or", "sacrée", "brillante",
                           "noire", "perdue", "magique", "précieuse", "maudite"};
        for (int i = 0; i < 10; ++i) adjectifs[i + 1] = A(a[i]);

        const char* s[] = {"minière", "populaire", "matérielle", "mondiale", "flottante",
                           "industrielle", "guerrière", "précieuse", "active", "maudite"};
        for (int i = 0; i < 10; ++i) statmuche[i + 1] = A(s[i]);

        const char* u[] = {"Le Grand mangeur de points",   "Le Petit mangeur de points",   "Le Grand Diamant",
                           "Le Petit Diamant",             "1001 Sorts Magiques, Tome I",  "1001 Sorts Magiques, Tome II",
                           "1001 Sorts Magiques, Tome III", "1001 Sorts Magiques, Tome IV", "1001 Sorts Magiques, Tome V",
                           "La Chose"};
        for (int i = 0; i < 10; ++i) uniques[i + 1] = A(u[i]);
    }
};

// The names pass through A() into ANSI only once, on the first call.
const Vocabulaire& Voc() {
    static const Vocabulaire v;
    return v;
}

} // namespace

const std::string& NomClasse(int c) {
    if (c < 1 || c > 7) return Vide();
    return Voc().classes[c];
}

const std::string& NomCategoriePoints(int k) {
    if (k < 1 || k > NbCategoriesPoints) return Vide();
    return Voc().points[k];
}

// Treasure numbers 1 to 90 combine a noun chosen by the tens and an adjective chosen by the units.
// For example 37 gives d = 7 and e = 3, which is "La croix perdue", and 90 gives d = 10 and e = 8,
// "La serpe maudite". Numbers 91 to 100 have their own names, and above that each group of ten has
// one noun, where units digit 9 names a single object.
std::string NomTresor(int n) {
    // A number outside 1..MaxTresors is passed to ErreurIntervalle before any array is indexed.
    if (n < 1 || n > MaxTresors) ErreurIntervalle(n, 1, MaxTresors);
    const Vocabulaire& v = Voc();
    if (n >= 91 && n <= 100) return v.uniques[n - 90];
    const int d = (n - 1) % 10 + 1;
    const int e = (n - d) / 10;
    const std::string& adj = v.adjectifs[d];
    if (n <= 90) return v.noms[e] + " " + adj;
    if (n <= 110) return A("La statmuche ") + v.statmuche[d];
    if (n <= 120) return d == 9 ? A("La corne d'abondance") : A("La corne ") + adj;
    if (n <= 130) return A("La pierre ") + adj;
    if (n <= 140) return d == 9 ? A("L'armure de Thorak") : A("L'armure ") + adj;
    if (n <= 150) return A("La bague ") + adj;
    if (n <= 160) return A("La baguette ") + adj;
    if (n <= 170) return d == 9 ? A("L'arme de Knoptère") : A("L'arme ") + adj;
    if (n <= 180) return A("La ceinture ") + adj;
    if (n <= 190) return d == 9 ? A("La perle de Miranda") : A("La perle ") + adj;
    return d == 9 ? A("La gemme de vision") : A("La gemme ") + adj;
}

const Real48 CoefTirVTReel{{0x7F, 0x9A, 0x99, 0x99, 0x99, 0x19}};
const Real48 CoefDefenseVTReel{{0x80, 0x33, 0x33, 0x33, 0x33, 0x33}};

// Both coefficients are converted from their stored six-byte form by VersReel on each call.
long double CoefTirVT() { return VersReel(CoefTirVTReel); }
long double CoefDefenseVT() { return VersReel(CoefDefenseVTReel); }

// ---- Rule helpers.

int Plafond(long double x) {
    // Works on the value given back by Reel48, not on x itself.
    const long double r = Reel48(x);
    const long double t = std::trunc(r);
    long long n = EntierDeReel(t);
    if (n < INT32_MIN || n > INT32_MAX) ErreurDebordement(n, INT32_MIN, INT32_MAX);
    // Rounds up only when a fraction is left over: 2.3 gives 2 then 3, and -2.3 gives -2, whose
    // remainder of -0.3 adds nothing.
    if (r - t > 0) ++n;
    // Checked a second time because adding 1 to INT32_MAX overflows.
    if (n > INT32_MAX) ErreurDebordement(n, INT32_MIN, INT32_MAX);
    return static_cast<int>(n);
}

int Accroissement(int v, int max) {
    // The draw is always made, so that a phase draws the same number of times
    // whatever the values.
    const int tirage = Random(10);
    // Grows v by a tenth, with the remainder of the tenth added by chance. For v = 47 the result
    // is 47 + 4 = 51, plus 1 when the draw is below 7, and it is then capped at max.
    long long r = static_cast<long long>(v) + v / 10;
    if (tirage < v % 10) ++r;
    if (r > max) r = max;
    return static_cast<int>(r);
}

// Records the error code on the current order and marks that order as refused.
void OrdreEnErreur(int code) {
    OrdreCourant.Erreur = code;
    OrdreValide = false;
}

bool MondesConnectes(int a, int b) {
    // World 0 is no world: a fleet lying nowhere (location 0) is linked to
    // nothing, and an empty link slot links to nothing. An order naming them is
    // refused, never an index error that would stop the turn.
    if (a == 0 || b == 0) return false;
    const TMonde& m = Mondes[a];
    // Only link slots 1 to 8 are searched. A non-zero a is used as an index into Mondes with no
    // range check.
    for (int k = 1; k <= 8; ++k)
        if (m.Connexions[k] == b) return true;
    return false;
}

// Player p sets bit p - 1, so p must be 1 or more.
void MarquerPresence(int w, int p) { PresenceMondes[w] |= Bit(p - 1); }

bool FlotteEnPaix(int f) {
    const TFlotte& fl = Flottes[f];
    // An unowned fleet is never at peace, whatever its own flag says.
    return fl.Proprio != 0 && fl.EnPaix();
}

bool EstAllieDe(int a, int b) {
    if (a == 0 || b == 0) return false;
    return DansEnsemble(Allies[a], b);
}

bool EstChargeurDe(int a, int b) {
    if (a == 0 || b == 0) return false;
    return DansEnsemble(Chargeurs[a], b);
}

// Only a is tested against 0, and a b of 0 is looked up in the set like any other player.
bool ConnaitJoueur(int a, int b) {
    if (a == 0) return false;
    return DansEnsemble(Contacts[a], b);
}

int CapaciteFlotte(int f) {
    const TFlotte& fl = Flottes[f];
    long long c = fl.VC + fl.VT;
    // An unowned fleet counts each VT once. An owned fleet multiplies VT by its owner's CAR level,
    // in long long so that the product cannot overflow. For example VC 10, VT 5 and CAR 3 give 25.
    if (fl.Proprio != 0) c = fl.VC + static_cast<long long>(fl.VT) * Joueurs[fl.Proprio].NiveauxTech[CAR];
    // A CAR level made negative (la Chose can lower it) leaves a capacity of 0,
    // never a negative one.
    return static_cast<int>(Borner(c, 0, INT32_MAX));
}

int ChargeFlotte(int f) {
    const TFlotte& fl = Flottes[f];
    // The load is the sum of the four cargo fields, added as int.
    return fl.MP + fl.Pop + fl.Conv + fl.Rob;
}

} // namespace qorvel
