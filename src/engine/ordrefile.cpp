// Reading the order file: words, forms, numbers and their checks.
#include "ordrefile.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "../data/codepage.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "differees.h"
#include "moteur.h"

namespace qorvel {

namespace {

constexpr int ErreurSyntaxe = 21;
constexpr int ErreurMonde = 42;
constexpr int ErreurFlotte = 43;
constexpr int ErreurTresor = 44;
constexpr int ErreurJoueur = 45;
constexpr size_t LongueurMot = 8;
constexpr size_t LongueurLigneMax = 255;
constexpr int QuantiteMax = 32767;

const std::string DebutBloc = "@Begin Player ";
const std::string FinBloc = "@End";

bool EstSeparateur(char c) { return c == ' ' || c == '_' || c == '\t'; }

// What each byte of a line is to the cut into words, and its upper-case form
// (only a to z change).
enum class GenreCar : uint8_t { Lettre, Separateur, Commentaire };
struct TTableCars {
    GenreCar Genre[256];
    char Majuscule[256];
    TTableCars() {
        for (int i = 0; i < 256; ++i) {
            const char c = static_cast<char>(i);
            Genre[i] = c == ';' || c == '#' ? GenreCar::Commentaire
                       : EstSeparateur(c)   ? GenreCar::Separateur
                                            : GenreCar::Lettre;
            Majuscule[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
    }
};
const TTableCars TableCars;

// ---- Cutting a line into words.

// The first LongueurMot bytes of a text, zero-padded, as one number: two words
// are equal when their lengths and their keys are.
uint64_t CleMot(std::string_view texte) {
    char octets[sizeof(uint64_t)] = {};
    if (!texte.empty()) std::memcpy(octets, texte.data(), std::min(texte.size(), sizeof octets));
    uint64_t cle;
    std::memcpy(&cle, octets, sizeof cle);
    return cle;
}
static_assert(LongueurMot == sizeof(uint64_t));

// A word of a line, upper-cased and cut to LongueurMot characters; the bytes
// after its length stay zero.
struct TMotLigne {
    char Ch[LongueurMot] = {};
    size_t Len = 0;
    bool empty() const { return Len == 0; }
    std::string_view Texte() const { return {Ch, Len}; }
    uint64_t Cle() const {
        uint64_t cle;
        std::memcpy(&cle, Ch, sizeof cle);
        return cle;
    }
};

struct TDecoupe {
    std::array<TMotLigne, NbMotsOrdre + 1> Mots; // 1..16
    bool Refuse = false;   // a 17th word, or a naming order without its quotes
    bool Nommage = false;  // the line is a naming order
    std::string Nom;       // the name between the quotes
};

// The line is read as if a blank stood before and after it.
TDecoupe Decouper(std::string_view ligne) {
    TDecoupe d;
    const size_t taille = ligne.size() + 2;
    auto car = [&](size_t i) { return i == 0 || i == taille - 1 ? ' ' : ligne[i - 1]; };
    int separateurs = 0;
    bool dansSeparateur = false;
    for (size_t i = 0; i < taille; ++i) {
        const auto c = static_cast<unsigned char>(car(i));
        const GenreCar genre = TableCars.Genre[c];
        if (genre == GenreCar::Commentaire) break; // a comment ends the line
        if (genre == GenreCar::Separateur) {
            if (dansSeparateur) continue;
            dansSeparateur = true;
            ++separateurs;
            if (separateurs == 4 && d.Mots[1].Texte() == "M" && EstNombre(std::string(d.Mots[2].Texte())) &&
                d.Mots[3].Texte() == "=") {
                // The naming order: the rest of the raw line holds the name in quotes.
                d.Nommage = true;
                size_t j = i;
                while (j < taille && EstSeparateur(car(j))) ++j;
                const std::string_view reste =
                    j >= 1 && j - 1 < ligne.size() ? ligne.substr(j - 1) : std::string_view();
                const size_t fin = reste.empty() || reste[0] != '"' ? std::string_view::npos : reste.find('"', 1);
                if (fin == std::string_view::npos)
                    d.Refuse = true;
                else
                    d.Nom = std::string(reste.substr(1, fin - 1));
                return d;
            }
            if (separateurs > NbMotsOrdre) {
                // Only the blank put after the line may start a 17th word.
                if (i + 1 < taille) d.Refuse = true;
                return d;
            }
            continue;
        }
        dansSeparateur = false;
        TMotLigne& mot = d.Mots[static_cast<size_t>(separateurs)];
        if (mot.Len < LongueurMot) mot.Ch[mot.Len++] = TableCars.Majuscule[c];
    }
    return d;
}

// ---- Numbers: optional sign, then decimal digits or "$" and hexadecimal digits.

std::optional<long long> LireNombre(std::string_view mot) {
    size_t i = 0;
    bool negatif = false;
    if (i < mot.size() && (mot[i] == '+' || mot[i] == '-')) negatif = mot[i++] == '-';
    int base = 10;
    if (i < mot.size() && mot[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= mot.size()) return std::nullopt;
    long long v = 0;
    for (; i < mot.size(); ++i) {
        const char c = mot[i];
        int chiffre;
        if (c >= '0' && c <= '9')
            chiffre = c - '0';
        else if (base == 16 && c >= 'A' && c <= 'F')
            chiffre = c - 'A' + 10;
        else if (base == 16 && c >= 'a' && c <= 'f')
            chiffre = c - 'a' + 10;
        else
            return std::nullopt;
        v = v * base + chiffre; // at most 8 characters: no overflow
    }
    return negatif ? -v : v;
}

// ---- The forms.

// What a word of a form stands for.
enum class TypeMot {
    MotCle,    // the keyword itself
    Etoile,    // "*" or "?"
    Monde,     // m, x
    MondeOuZero, // the world of Z: 0 stands for every world
    Flotte,    // n, f
    Tresor,    // t
    Joueur,    // j
    Quantite,  // q, k
    Absente,   // an optional quantity that is not there: Args gets 0, no word
};

struct TMotForme {
    TypeMot Type;
    std::string Texte;
    uint64_t Cle = CleMot(Texte); // a keyword matches a word of its length and key
};

// The words of a form that a line's word must equal: a keyword, or "*" / "?".
struct TControle {
    size_t Mot; // 1..16 in the line
    TypeMot Type;
    size_t Len;
    uint64_t Cle;
};

struct TForme {
    std::vector<TMotForme> Mots;
    int Liste;
    int Genre;
    size_t NbMots = 0;                 // its words in a line (an absent quantity has none)
    std::vector<TControle> Controles; // in the order of its words
};

TMotForme MotDeForme(const std::string& t) {
    if (t == "m" || t == "x") return {TypeMot::Monde, t};
    if (t == "z") return {TypeMot::MondeOuZero, t};
    if (t == "n" || t == "f") return {TypeMot::Flotte, t};
    if (t == "t") return {TypeMot::Tresor, t};
    if (t == "j") return {TypeMot::Joueur, t};
    if (t == "q" || t == "k") return {TypeMot::Quantite, t};
    if (t == "X") return {TypeMot::Etoile, t};
    if (t == "-") return {TypeMot::Absente, t};
    return {TypeMot::MotCle, t};
}

// A form written as its words separated by blanks: lower-case letters are the
// numbers, "X" is "*" or "?", "[q]" an optional quantity.
void AjouterForme(std::vector<TForme>& formes, const std::string& texte, int liste, int genre) {
    std::vector<std::string> mots;
    size_t i = 0;
    while (i < texte.size()) {
        size_t j = texte.find(' ', i);
        if (j == std::string::npos) j = texte.size();
        mots.push_back(texte.substr(i, j - i));
        i = j + 1;
    }
    for (size_t k = 0; k < mots.size(); ++k) {
        if (mots[k] == "[q]") {
            std::vector<std::string> avec = mots, sans = mots;
            avec[k] = "q";
            sans[k] = "-";
            auto joindre = [](const std::vector<std::string>& v) {
                std::string r;
                for (const std::string& m : v) r += (r.empty() ? "" : " ") + m;
                return r;
            };
            AjouterForme(formes, joindre(avec), liste, genre);
            AjouterForme(formes, joindre(sans), liste, genre);
            return;
        }
    }
    TForme f{{}, liste, genre, 0, {}};
    for (const std::string& m : mots) {
        const TMotForme mot = MotDeForme(m);
        f.Mots.push_back(mot);
        if (mot.Type == TypeMot::Absente) continue;
        ++f.NbMots;
        if (mot.Type == TypeMot::MotCle || mot.Type == TypeMot::Etoile)
            f.Controles.push_back({f.NbMots, mot.Type, mot.Texte.size(), mot.Cle});
    }
    formes.push_back(f);
}

std::vector<TForme> ConstruireFormes() {
    std::vector<TForme> f;
    struct Ligne { const char* texte; int liste, genre; };
    static const Ligne table[] = {
        {"A : j", 1, 1}, {"E : j", 1, 2}, {"C : j", 1, 3}, {"N : j", 1, 4}, {"J : j", 1, 5},
        {"Z", 1, 6}, {"Z z", 1, 6}, {"F n P", 1, 7}, {"F n G", 1, 8},
        {"VI M m S M x", 2, 1}, {"VP M m S M x", 2, 2}, {"F n S M m", 2, 3},
        {"M m C q VC F n", 3, 1}, {"M m C q VI", 3, 2}, {"M m C q VP", 3, 3}, {"M m C q R", 3, 4},
        {"M m C q E k", 3, 5}, {"M m T q R VI", 3, 6}, {"M m T q R VP", 3, 7},
        {"M m C q DEP", 3, 8}, {"M m C q ATT", 3, 9}, {"M m C q DEF", 3, 10}, {"M m C q RAD", 3, 11},
        {"M m C q ALI", 3, 12}, {"M m C q CAR", 3, 13}, {"M m C q VT F n", 3, 14}, {"M m T q R F n", 3, 15},
        {"M m C q P", 4, 0},
        {"M m E q P M x", 5, 1}, {"M m E q C M x", 5, 2}, {"M m E q N M x", 5, 3}, {"M m E q R M x", 5, 4},
        {"F n D [q] N", 5, 5}, {"F n D [q] C", 5, 6}, {"F n D [q] R", 5, 7}, {"F n D [q] P", 5, 8},
        {"M m C q I", 6, 0}, {"M m T q R I", 6, 1},
        {"VI M m C q I", 7, 0},
        {"F n D [q] MP", 8, 0},
        {"F n D [q] PC", 9, 0},
        {"T t M", 10, 0},
        {"M m T q VI VP", 11, 1}, {"M m T q VP VI", 11, 2}, {"M m T q VI F n", 11, 3}, {"M m T q VP F n", 11, 4},
        {"F n T q VC VI", 11, 5}, {"F n T q VC VP", 11, 6}, {"F n T q VC F f", 11, 7}, {"F n T q VT F f", 11, 8},
        {"F n T q VC VT", 11, 9}, {"F n T q VC VT F f", 11, 10}, {"M m T q VI VT F n", 11, 11},
        {"M m T q VP VT F n", 11, 12},
        {"F n C [q] MP", 12, 0}, {"F n C [q] N", 12, 1}, {"F n C [q] C", 12, 2}, {"F n C [q] R", 12, 3},
        {"F n C [q] P", 12, 4},
        {"T t F n", 13, 0}, {"F n E q VC P", 13, 1}, {"F n E q VC CM", 13, 2},
        {"VP M m X C", 14, 1}, {"VP M m X N", 14, 2}, {"VI M m X F n", 14, 3}, {"VP M m X F n", 14, 4},
        {"F n X I", 14, 5}, {"F n X P", 14, 6}, {"F n X M", 14, 7}, {"F n X F f", 14, 8},
        {"F n L BOMBE", 14, 9}, {"F n T q R", 14, 10},
        {"F n C BOMBE", 15, 0},
        {"M m P", 18, 0},
        {"F n C : j", 20, 1}, {"M m C : j", 20, 2},
    };
    for (const Ligne& l : table) AjouterForme(f, l.texte, l.liste, l.genre);
    // Moves: F n M m1 up to M m7, and F n MM followed by up to seven worlds.
    std::string deplacement = "F n M m";
    for (int k = 1; k <= 7; ++k, deplacement += " M m") AjouterForme(f, deplacement, 14, 11);
    std::string mm = "F n MM";
    for (int k = 0; k <= 7; ++k, mm += " m") AjouterForme(f, mm, 14, 11);
    return f;
}

const std::vector<TForme>& Formes() {
    static const std::vector<TForme> formes = ConstruireFormes();
    return formes;
}

// The forms a line may match, in their order. A form matches only a line with as
// many words before its first empty one as the form has words, and whose first
// word, when the form's first is a keyword, is that keyword; nor a line whose
// third word differs from the form's third when that one is a keyword. The forms
// are filed so, and Correspond checks the rest of each.
struct TFormesDuTroisieme {
    size_t Len;
    uint64_t Cle;
    std::vector<size_t> Formes; // those with this keyword third, or no keyword there
};
struct TFormesDuMotCle {
    size_t Len;
    uint64_t Cle;
    std::vector<TFormesDuTroisieme> ParTroisieme;
    std::vector<size_t> Formes; // for any other third word: those without a keyword there
};

// The keyword a form has as its third word in a line, if any.
const TControle* TroisiemeMotCle(const TForme& forme) {
    for (const TControle& c : forme.Controles)
        if (c.Mot == 3 && c.Type == TypeMot::MotCle) return &c;
    return nullptr;
}

// Files the forms of `liste` (in their order) by the keyword of their third word.
TFormesDuMotCle ParTroisiemeMot(size_t len, uint64_t cle, const std::vector<size_t>& liste) {
    const std::vector<TForme>& formes = Formes();
    TFormesDuMotCle x{len, cle, {}, {}};
    for (size_t i : liste) {
        const TControle* t = TroisiemeMotCle(formes[i]);
        if (!t) continue;
        bool connu = false;
        for (const TFormesDuTroisieme& g : x.ParTroisieme) connu = connu || (g.Len == t->Len && g.Cle == t->Cle);
        if (!connu) x.ParTroisieme.push_back({t->Len, t->Cle, {}});
    }
    for (size_t i : liste) {
        const TControle* t = TroisiemeMotCle(formes[i]);
        if (!t) x.Formes.push_back(i);
        for (TFormesDuTroisieme& g : x.ParTroisieme)
            if (!t || (g.Len == t->Len && g.Cle == t->Cle)) g.Formes.push_back(i);
    }
    return x;
}
struct TIndexFormes {
    std::array<std::vector<TFormesDuMotCle>, NbMotsOrdre + 1> parMotCle; // a dozen keywords at most
    std::array<std::vector<size_t>, NbMotsOrdre + 1> autres;            // first word not a keyword
};

const TIndexFormes& IndexFormes() {
    static const TIndexFormes index = [] {
        std::array<std::map<std::string, std::vector<size_t>>, NbMotsOrdre + 1> parMotCle;
        TIndexFormes x;
        const std::vector<TForme>& formes = Formes();
        for (size_t i = 0; i < formes.size(); ++i) {
            size_t mots = 0;
            const TMotForme* premier = nullptr;
            for (const TMotForme& m : formes[i].Mots)
                if (m.Type != TypeMot::Absente && mots++ == 0) premier = &m;
            if (mots > static_cast<size_t>(NbMotsOrdre)) continue; // never matches
            if (premier && premier->Type == TypeMot::MotCle)
                parMotCle[mots][premier->Texte].push_back(i);
            else
                x.autres[mots].push_back(i);
        }
        for (size_t k = 0; k <= static_cast<size_t>(NbMotsOrdre); ++k)
            for (auto& [mot, liste] : parMotCle[k]) {
                liste.insert(liste.end(), x.autres[k].begin(), x.autres[k].end());
                std::sort(liste.begin(), liste.end());
                x.parMotCle[k].push_back(ParTroisiemeMot(mot.size(), CleMot(mot), liste));
            }
        return x;
    }();
    return index;
}

// The words of a line before its first empty one.
size_t NombreDeMots(const TDecoupe& d) {
    size_t mots = 0;
    while (mots < static_cast<size_t>(NbMotsOrdre) && !d.Mots[mots + 1].empty()) ++mots;
    return mots;
}

const std::vector<size_t>& FormesPossibles(const TDecoupe& d, size_t mots) {
    const TIndexFormes& index = IndexFormes();
    const TMotLigne& premier = d.Mots[1];
    const uint64_t cle = premier.Cle();
    for (const TFormesDuMotCle& f : index.parMotCle[mots]) {
        if (f.Len != premier.Len || f.Cle != cle) continue;
        const TMotLigne& troisieme = d.Mots[3];
        const uint64_t cle3 = troisieme.Cle();
        for (const TFormesDuTroisieme& g : f.ParTroisieme)
            if (g.Len == troisieme.Len && g.Cle == cle3) return g.Formes;
        return f.Formes;
    }
    return index.autres[mots];
}

// A line of `mots` words matches a form of as many words (nothing may follow
// its last one) whose keywords and stars stand in their places.
bool Correspond(const TForme& forme, const TDecoupe& d, size_t mots) {
    if (forme.NbMots != mots) return false;
    for (const TControle& c : forme.Controles) {
        const TMotLigne& w = d.Mots[c.Mot];
        const bool egal = c.Type == TypeMot::MotCle ? w.Len == c.Len && w.Cle() == c.Cle
                                                    : w.Len == 1 && (w.Ch[0] == '*' || w.Ch[0] == '?');
        if (!egal) return false;
    }
    return true;
}

// The code a checked number gets (0 when it is in range), from its full value.
int CodeNombre(TypeMot type, long long v, const TContexteOrdres& ctx) {
    switch (type) {
    case TypeMot::MondeOuZero:
        if (v == 0) return 0;
        [[fallthrough]];
    case TypeMot::Monde: return v >= 1 && v <= ctx.NbMondes ? 0 : ErreurMonde;
    case TypeMot::Flotte: return v >= 1 && v <= ctx.NbFlottes ? 0 : ErreurFlotte;
    case TypeMot::Tresor: return v >= 1 && v <= MaxTresors ? 0 : ErreurTresor;
    case TypeMot::Joueur: return v >= 1 && v <= ctx.NbJoueurs && v <= MaxJoueurs ? 0 : ErreurJoueur;
    case TypeMot::Quantite: return v >= 0 && v <= QuantiteMax ? 0 : ErreurSyntaxe;
    default: return 0;
    }
}

// Reads the numbers of a matched form into Args and returns the error of the
// line: 21 when a number cannot be read (or a quantity is outside 0..32767),
// otherwise the code of the subject, otherwise that of the last wrong number.
int LireNombres(const TForme& forme, const TDecoupe& d, TOrdre& o, const TContexteOrdres& ctx) {
    bool illisible = false;
    int codeSujet = 0, dernierCode = 0;
    int mot = 1, arg = 0;
    for (const TMotForme& m : forme.Mots) {
        if (m.Type == TypeMot::MotCle || m.Type == TypeMot::Etoile) {
            ++mot;
            continue;
        }
        const int index = arg++;
        if (m.Type == TypeMot::Absente) {
            o.Args[index] = 0;
            continue;
        }
        const std::optional<long long> v = LireNombre(d.Mots[static_cast<size_t>(mot++)].Texte());
        if (!v) {
            illisible = true;
            continue;
        }
        o.Args[index].Brut(static_cast<int16_t>(static_cast<uint16_t>(*v & 0xFFFF))); // its low 16 bits
        const int code = CodeNombre(m.Type, *v, ctx);
        if (code == ErreurSyntaxe) illisible = true;
        if (code == 0) continue;
        if (index == 0) codeSujet = code;
        dernierCode = code;
    }
    if (illisible) return ErreurSyntaxe;
    return codeSujet ? codeSujet : dernierCode;
}

bool EstMarqueurTour(const std::string& nom) {
    return nom.size() == 8 && nom.compare(0, 6, "@Tour ") == 0 && nom[6] >= '0' && nom[6] <= '9' && nom[7] >= '0' &&
           nom[7] <= '9';
}

void Refuser(TOrdre& o, int code) {
    o.Liste = 21;
    o.Genre = 0;
    o.Erreur = code;
}

// The value of the leading digits of a text after its leading blanks (0 if none).
long long ChiffresDeTete(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Both start with "@", which order lines seldom do.
bool EstDebutBloc(std::string_view ligne) {
    return !ligne.empty() && ligne[0] == '@' && ligne.starts_with(DebutBloc);
}
bool EstFinBloc(std::string_view ligne) { return !ligne.empty() && ligne[0] == '@' && ligne.starts_with(FinBloc); }

// The player of a block line, from characters 15-16; when they are not wholly a
// number, the value of their leading digits, and the line is not readable.
int JoueurDuBloc(std::string_view ligne, bool& lisible) {
    const std::string numero(ligne.substr(DebutBloc.size(), 2));
    size_t debut = 0;
    while (debut < numero.size() && numero[debut] == ' ') ++debut;
    const std::optional<long long> v = LireNombre(numero.substr(debut));
    lisible = v.has_value();
    return static_cast<int>(v ? *v : ChiffresDeTete(numero));
}

// Calls f on every non-empty line of the file's content: a line ends at CR LF, LF
// or CR and keeps at most 255 characters.
template <class F>
void PourChaqueLigne(const std::string& contenu, F f) {
    size_t i = 0;
    while (i < contenu.size()) {
        size_t fin = i;
        // Most bytes are above CR: one comparison each.
        for (; fin < contenu.size(); ++fin) {
            const auto c = static_cast<unsigned char>(contenu[fin]);
            if (c <= '\r' && (c == '\r' || c == '\n')) break;
        }
        const std::string_view ligne = std::string_view(contenu).substr(i, std::min(fin - i, LongueurLigneMax));
        i = fin;
        if (i < contenu.size() && contenu[i] == '\r') ++i;
        if (i < contenu.size() && contenu[i] == '\n') ++i;
        if (!ligne.empty()) f(ligne);
    }
}

// What one turn may store, far above what the players of a full game send: a
// file beyond it is refused whole before any line is parsed, so that nothing
// (not even a name) comes of it.
void VerifierVolumeOrdres(const std::string& contenu) {
    // A block: opened by a block line (its player and line number), by the start
    // of the file (player 1) or by a closing line (no player).
    struct Bloc {
        enum { Debut, Joueur, SansJoueur } genre = Debut;
        int joueur = 1;
        long long ligne = 0, lignes = 0;
    };
    Bloc courant, refuse;
    bool trop = false;
    long long numero = 0, total = 0;
    auto fermer = [&] {
        if (!trop && courant.lignes > LignesOrdresMaxParBloc) {
            refuse = courant;
            trop = true;
        }
    };
    PourChaqueLigne(contenu, [&](std::string_view ligne) {
        ++numero;
        if (EstDebutBloc(ligne)) {
            fermer();
            bool lisible = true;
            courant = {Bloc::Joueur, JoueurDuBloc(ligne, lisible), numero, 0};
            if (lisible) return; // an unreadable block line is stored as a refused order
        } else if (EstFinBloc(ligne)) {
            fermer();
            courant = {Bloc::SansJoueur, 0, numero, 0};
            return;
        }
        ++courant.lignes;
        ++total;
    });
    fermer();
    if (trop) {
        const std::string nom =
            refuse.genre == Bloc::Debut    ? A("le bloc du début du fichier (joueur 1)")
            : refuse.genre == Bloc::Joueur ? A("le bloc du joueur ") + std::to_string(refuse.joueur) + A(" (ligne ") +
                                                 std::to_string(refuse.ligne) + ")"
                                           : A("le bloc sans joueur après la ligne ") + std::to_string(refuse.ligne);
        throw RunTimeError(A("Fichier d'ordres refusé : ") + nom + A(" compte ") + std::to_string(refuse.lignes) +
                           A(" lignes d'ordres, au plus ") + std::to_string(LignesOrdresMaxParBloc) + A(" par bloc"));
    }
    if (total > LignesOrdresMaxParTour)
        throw RunTimeError(A("Fichier d'ordres refusé : il compte ") + std::to_string(total) +
                           A(" lignes d'ordres, au plus ") + std::to_string(LignesOrdresMaxParTour) + A(" par tour"));
}

} // namespace

TOrdre AnalyserLigneOrdre(std::string_view ligne, int& joueurCourant, const TContexteOrdres& ctx) {
    TOrdre o;
    std::memset(&o, 0, sizeof o);
    const TDecoupe d = Decouper(ligne);

    // A heading such as "Joueur 3" is not an order.
    if (d.Mots[1].Texte().substr(0, 2) == "JO") return o;

    // Block lines.
    if (EstDebutBloc(ligne)) {
        bool lisible = true;
        joueurCourant = JoueurDuBloc(ligne, lisible);
        if (!lisible) {
            o.Joueur = joueurCourant >= 1 && joueurCourant <= ctx.NbJoueurs ? joueurCourant : 0;
            Refuser(o, ErreurSyntaxe);
        }
        return o;
    }
    if (EstFinBloc(ligne)) {
        joueurCourant = 0;
        return o;
    }

    // Only a player of the game may give orders.
    const bool auteurValide = joueurCourant >= 1 && joueurCourant <= ctx.NbJoueurs && joueurCourant <= MaxJoueurs;
    o.Joueur = auteurValide ? joueurCourant : 0;
    // The order was zero-filled and a word's bytes after its length are zero: all
    // eight are copied.
    for (int k = 1; k <= NbMotsOrdre; ++k) {
        const TMotLigne& mot = d.Mots[static_cast<size_t>(k)];
        ShortStr<8>& dans = o.Mots[k];
        dans.Len = static_cast<uint8_t>(mot.Len);
        std::memcpy(dans.Ch, mot.Ch, sizeof dans.Ch);
    }

    if (d.Refuse) {
        Refuser(o, ErreurSyntaxe);
        return o;
    }

    if (d.Nommage) {
        // M m = "name": the name goes to the names file at once, whatever becomes
        // of the order (so that every name of the turn gets the same line number
        // whoever gave it); its line number is the fourth word. A name equal to a
        // turn marker would break the cut of the names file at a later evaluation.
        if (EstMarqueurTour(d.Nom)) {
            Refuser(o, ErreurSyntaxe);
            return o;
        }
        const int numero = ctx.Noms ? ctx.Noms->Ajouter(d.Nom) : AjouterNom(d.Nom, ctx.NomFichier);
        if (numero == 0) {
            Refuser(o, ErreurSyntaxe);
            return o;
        }
        o.Mots[4] = std::to_string(numero);
        o.Args[1] = numero;
        const long long monde = *LireNombre(d.Mots[2].Texte());
        o.Args[0].Brut(static_cast<int16_t>(static_cast<uint16_t>(monde & 0xFFFF)));
        if (!auteurValide) {
            Refuser(o, ErreurJoueur);
            return o;
        }
        if (CodeNombre(TypeMot::Monde, monde, ctx) != 0) {
            Refuser(o, ErreurMonde);
            return o;
        }
        o.Liste = 18;
        o.Genre = 1;
        return o;
    }

    bool vide = true;
    for (int k = 1; k <= NbMotsOrdre; ++k) vide = vide && d.Mots[static_cast<size_t>(k)].empty();
    if (vide) return o;

    const size_t mots = NombreDeMots(d);
    const std::vector<TForme>& formes = Formes();
    for (size_t i : FormesPossibles(d, mots)) {
        const TForme& forme = formes[i];
        if (!Correspond(forme, d, mots)) continue;
        int code = LireNombres(forme, d, o, ctx);
        if (code != ErreurSyntaxe && !auteurValide) code = ErreurJoueur;
        if (code != 0) {
            Refuser(o, code);
        } else {
            o.Liste = forme.Liste;
            o.Genre = forme.Genre;
        }
        return o;
    }
    Refuser(o, ErreurSyntaxe);
    return o;
}

std::string FichierOrdres(const std::string& repertoire, const std::string& nomPartie, int tour) {
    char tt[16];
    std::snprintf(tt, sizeof tt, "%.2d", tour);
    return TrouverFichier(Joindre(repertoire, nomPartie + tt + ".DOC"));
}

void LireFichierOrdres(const std::string& chemin, const TContexteOrdres& ctx) {
    ViderListes();
    // Only a regular file is read, within its bound; anything else of that name is
    // a run-time error with its reason.
    if (NomExiste(chemin)) {
        const std::string contenu = LireFichier(chemin, TailleMaxFichierOrdres);
        VerifierVolumeOrdres(contenu);
        EtapeEval(A("Transcription des ordres ..."));
        int joueurCourant = 1;
        PourChaqueLigne(contenu, [&](std::string_view ligne) {
            const TOrdre o = AnalyserLigneOrdre(ligne, joueurCourant, ctx);
            if (o.Liste >= 1) AjouterOrdre(o);
        });
    }
    EtapeEval(A("Tri ..."));
    TOrdre blanc;
    std::memset(&blanc, 0, sizeof blanc);
    blanc.Liste = 21;
    AjouterOrdre(blanc);
    for (int l = 1; l <= NbListes; ++l) RembobinerListe(l);
}

void TranscrireOrdres() {
    TContexteOrdres ctx;
    ctx.NbJoueurs = NbJoueurs;
    ctx.NbMondes = NbMondes;
    ctx.NbFlottes = NbFlottes;
    ctx.NomFichier = Joindre(RepertoirePartie, NomPartie);
    ctx.Noms = NomsTour;
    LireFichierOrdres(FichierOrdres(RepertoirePartie, NomPartie, Tour), ctx);
}

} // namespace qorvel
