// The world-names file and the utilities of the data subsystem.
#include "noms.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "atomique.h"
#include "codepage.h"
#include "etat.h"
#include "platform.h"
#include "real48.h"

namespace qorvel {

namespace {

constexpr size_t LongueurLigneMax = 255;
constexpr const char* FinLigne = "\r\n";

// The names file of a game; it must exist.
std::string FichierNomsExistant(const std::string& nomFichier) {
    std::string chemin = CheminNoms(nomFichier);
    if (!FichierExiste(chemin)) throw RunTimeError(A("Fichier des noms introuvable : ") + CheminAffiche(chemin));
    return chemin;
}

void VerifierEcriture(const std::string& chemin) {
    if (access(chemin.c_str(), W_OK) != 0)
        throw RunTimeError(A("Impossible d'écrire le fichier des noms : ") + CheminAffiche(chemin));
}

// The lines of a text: ended by CR LF (a lone LF is accepted too); a last line
// without end counts as a line.
std::vector<std::string> Lignes(const std::string& texte) {
    std::vector<std::string> lignes;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find('\n', debut);
        size_t suite = fin == std::string::npos ? texte.size() : fin + 1;
        if (fin == std::string::npos) fin = texte.size();
        size_t n = fin - debut;
        if (n > 0 && texte[debut + n - 1] == '\r') --n;
        lignes.push_back(texte.substr(debut, n));
        debut = suite;
    }
    return lignes;
}

// The number of lines of a text, as Lignes() counts them.
size_t NombreLignes(const std::string& texte) {
    size_t n = 0;
    const char* p = texte.data();
    const char* fin = p + texte.size();
    while (const void* q = std::memchr(p, '\n', static_cast<size_t>(fin - p))) {
        ++n;
        p = static_cast<const char*>(q) + 1;
    }
    return n + (!texte.empty() && texte.back() != '\n');
}

} // namespace

std::string CheminNoms(const std::string& nomFichier) { return TrouverFichier(nomFichier + ".NOM"); }

std::string MarqueurTour(int t) {
    char tampon[32];
    std::snprintf(tampon, sizeof tampon, "@Tour %.2d", t);
    return tampon;
}

namespace {

// The copy of the names file that LireNom answers from while a NomsFiges lives.
struct CopieNoms {
    int niveaux = 0; // NomsFiges alive
    bool lue = false;
    std::string partie; // the game path it was read for
    std::string texte;
    std::vector<size_t> debuts; // where each line of texte starts, read with it
} copieNoms;

const std::string& TexteNoms(const std::string& nomFichier, std::string& propre) {
    CopieNoms& c = copieNoms;
    if (c.niveaux > 0 && c.lue && c.partie == nomFichier) return c.texte;
    const std::string chemin = FichierNomsExistant(nomFichier);
    if (c.niveaux == 0) return propre = LireFichier(chemin);
    c.lue = false;
    c.texte = LireFichier(chemin);
    c.debuts.assign(1, 0);
    for (const char* q = c.texte.data(); (q = static_cast<const char*>(std::memchr(
                                               q, '\n', static_cast<size_t>(c.texte.data() + c.texte.size() - q))));)
        c.debuts.push_back(static_cast<size_t>(++q - c.texte.data()));
    c.partie = nomFichier;
    c.lue = true;
    return c.texte;
}

void OublierCopieNoms() {
    copieNoms.lue = false;
    copieNoms.texte.clear();
    copieNoms.debuts.clear();
}

} // namespace

NomsFiges::NomsFiges() { ++copieNoms.niveaux; }
NomsFiges::~NomsFiges() {
    if (--copieNoms.niveaux == 0) OublierCopieNoms();
}

std::string LireNom(int n, const std::string& nomFichier) {
    // Found by scanning for the line ends, without splitting the whole file.
    std::string propre;
    const std::string& texte = TexteNoms(nomFichier, propre);
    if (n <= 0) return {};
    const char* p = texte.data();
    const char* fin = p + texte.size();
    // The held copy knows where its lines start.
    if (&texte == &copieNoms.texte) {
        if (static_cast<size_t>(n) > copieNoms.debuts.size()) return {};
        p += copieNoms.debuts[static_cast<size_t>(n) - 1];
        n = 1;
    }
    for (int ligne = 1; ligne < n; ++ligne) {
        const void* q = std::memchr(p, '\n', static_cast<size_t>(fin - p));
        if (!q) return {};
        p = static_cast<const char*>(q) + 1;
    }
    if (p >= fin) return {};
    const void* q = std::memchr(p, '\n', static_cast<size_t>(fin - p));
    size_t longueur = static_cast<size_t>((q ? static_cast<const char*>(q) : fin) - p);
    if (longueur > 0 && p[longueur - 1] == '\r') --longueur;
    return std::string(p, longueur > LongueurLigneMax ? LongueurLigneMax : longueur);
}

int AjouterNom(const std::string& nom, const std::string& nomFichier) {
    OublierCopieNoms();
    const std::string chemin = FichierNomsExistant(nomFichier);
    VerifierEcriture(chemin);
    std::string contenu = LireFichier(chemin);
    const size_t avant = NombreLignes(contenu);
    // The number of the new name must fit a 16-bit field.
    if (avant + 1 > 32767) ErreurDebordement(static_cast<long long>(avant) + 1, -32768, 32767);
    // A last line without its end would otherwise swallow the new name.
    if (!contenu.empty() && contenu.back() != '\n') contenu += FinLigne;
    contenu += nom;
    contenu += FinLigne;
    EcrireFichierAtomique(chemin, contenu);
    return static_cast<int>(NombreLignes(contenu));
}

void CouperNoms(int noTour, const std::string& nomFichier) {
    OublierCopieNoms();
    const std::string chemin = FichierNomsExistant(nomFichier);
    VerifierEcriture(chemin);
    const std::vector<std::string> lignes = Lignes(LireFichier(chemin));
    const std::string marqueur = MarqueurTour(noTour);
    std::string contenu;
    for (const std::string& ligne : lignes) {
        if (ligne == marqueur) {
            EcrireFichierAtomique(chemin, contenu);
            return;
        }
        contenu += ligne;
        contenu += FinLigne;
    }
    // Without the marker the file stays as it is.
}

TNomsEvaluation::TNomsEvaluation(const std::string& nomFichier, int tour)
    : chemin_(FichierNomsExistant(nomFichier)), tour_(tour) {
    const std::string texte = LireFichier(chemin_);
    const std::string marqueur = MarqueurTour(tour);
    bool coupe = false;
    for (const std::string& ligne : Lignes(texte)) {
        if (ligne == marqueur) {
            coupe = true;
            break;
        }
        contenu_ += ligne;
        contenu_ += FinLigne;
    }
    // Without the marker the file stays as it is; a last line without its end
    // would otherwise swallow the marker.
    if (!coupe) {
        contenu_ = texte;
        if (!contenu_.empty() && contenu_.back() != '\n') contenu_ += FinLigne;
    }
    const size_t avant = NombreLignes(contenu_);
    if (avant + 1 > 32767) ErreurDebordement(static_cast<long long>(avant) + 1, -32768, 32767);
    contenu_ += marqueur;
    contenu_ += FinLigne;
    lignes_ = static_cast<int>(avant) + 1;
}

int TNomsEvaluation::Ajouter(const std::string& nom) {
    const int numero = lignes_ + 1;
    const int marqueursAVenir = tour_ < MaxTours ? MaxTours - tour_ : 0;
    if (static_cast<long long>(numero) + marqueursAVenir > 32767) return 0;
    contenu_ += nom;
    contenu_ += FinLigne;
    lignes_ = numero;
    return numero;
}

// ---- Utilities.

std::string Cadrer(const std::string& s, int largeur, char c) {
    if (largeur <= 0 || s.size() >= static_cast<size_t>(largeur)) return s;
    return std::string(static_cast<size_t>(largeur) - s.size(), c) + s;
}

bool EstNombre(const std::string& s) {
    if (s.empty()) return false;
    long long v = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return false;
        v = v * 10 + (ch - '0');
        if (v > INT32_MAX) return false;
    }
    return v != 0;
}

int Arrondi(long double x) {
    const long double r = Reel48(x);
    const long double t = std::trunc(r);
    long double n;
    if (r - t == 0.5L) {
        n = t + 1;
    } else {
        // Nearest whole number, a half going to the even neighbour.
        const long double f = std::floor(r);
        const long double d = r - f;
        if (d > 0.5L)
            n = f + 1;
        else if (d < 0.5L)
            n = f;
        else
            n = std::fmod(f, 2.0L) == 0 ? f : f + 1;
    }
    if (n < INT32_MIN || n > INT32_MAX) ErreurDebordement(static_cast<long long>(n), INT32_MIN, INT32_MAX);
    return static_cast<int>(n);
}

namespace {

int Pourcentage(int niveau, long double depart, long double facteur) {
    const int n = niveau > 100 ? 100 : niveau;
    long double x = depart;
    for (int i = 2; i <= n; ++i) x = Reel48(x * facteur);
    return Arrondi(x);
}

} // namespace

int CalculerCA(int niveau) { return Pourcentage(niveau, 50, 1.1L); }
int CalculerCD(int niveau) { return Pourcentage(niveau, 100, 0.9L); }

void DechargerSurplus(int f) {
    const int l = ChargeFlotte(f);
    const int c = CapaciteFlotte(f);
    if (l <= c) return;
    TFlotte& fl = Flottes[f];
    Int16* sortes[4] = {&fl.MP, &fl.Pop, &fl.Conv, &fl.Rob};
    for (int i = 0; i < l - c; ++i) {
        const int t = ChargeFlotte(f);
        // Nothing is ever jettisoned below 0: the unit drawn comes from a kind
        // aboard, by default the last kind aboard.
        Int16* dernier = nullptr;
        for (Int16* sorte : sortes)
            if (*sorte > 0) dernier = sorte;
        if (t <= 0 || !dernier) return;
        const long double r = RandomReel();
        Int16* perd = dernier;
        long long s = 0;
        for (Int16* sorte : sortes) {
            s += *sorte;
            if (r * t < s) {
                perd = sorte;
                break;
            }
        }
        if (*perd <= 0) perd = dernier;
        --*perd;
    }
}

} // namespace qorvel
