// The combat phase: declarations, factors, fire, moves under fire, ground fights,
// robot and bomb drops, wrap-up.
#include "combats.h"

#include <cmath>

#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "apipoints.h"
#include "moteur.h"
#include "tirage.h"

namespace qorvel {

namespace {

std::unique_ptr<TTablesCombat> tables;

// Arguments are read as unsigned 16-bit numbers.
int Arg(int i) { return static_cast<uint16_t>(int(OrdreCourant.Args[i])); }

// Nearest whole number, a half going to the even neighbour.
long long AuPlusPres(long double x) { return static_cast<long long>(std::nearbyint(x)); }

// The world where fleet f stands, 0 when it stands on none of the universe's worlds.
int MondeDe(int f) {
    const int w = Flottes[f].Localisation;
    return w >= 1 && w <= NbMondes ? w : 0;
}

// Words 3 (fleet forms) or 4 (world forms): "?" marks a conditional order.
bool Conditionnel(int mot) { return OrdreCourant.Mots[mot] == "?"; }

// Kinds 1, 2 and 4: fire of the VP of a world.
void DeclarerTirVP(int genre) {
    const int J = OrdreCourant.Joueur;
    const int m = Arg(0);
    TMonde& monde = Mondes[m];
    TMondeTour& mt = MondesTour[m];
    if (int(monde.Proprio) != J) return OrdreEnErreur(4);
    if (mt.ActionVP > 0) return OrdreEnErreur(19);
    if (monde.VP == 0) return OrdreEnErreur(8);
    const bool cond = Conditionnel(4);
    if (genre == 4) {
        const int n = Arg(1);
        if (int(Flottes[n].Localisation) != m) return OrdreEnErreur(11);
        mt.ActionVP = cond ? 131 : 3;
        mt.CibleVP = n;
        return;
    }
    // A conditional fire at converts or population has nothing that could provoke
    // it: it is refused rather than accepted and never carried out.
    if (cond) return OrdreEnErreur(21);
    mt.ActionVP = genre == 1 ? 1 : 2;
}

// Kind 3: fire of the VI of a world at a fleet.
void DeclarerTirVI() {
    const int J = OrdreCourant.Joueur;
    const int m = Arg(0);
    const int n = Arg(1);
    TMonde& monde = Mondes[m];
    TMondeTour& mt = MondesTour[m];
    if (int(monde.Proprio) != J) return OrdreEnErreur(4);
    if (mt.ActionVI > 0) return OrdreEnErreur(19);
    if (monde.VI == 0) return OrdreEnErreur(7);
    if (int(Flottes[n].Localisation) != m) return OrdreEnErreur(11);
    MondesTour[m].ActionVI = Conditionnel(4) ? 131 : 3;
    MondesTour[m].CibleVI = n;
}

// A fleet takes one exclusive order a turn; a gift announcement gives way to it.
bool OrdreExclusifLibre(int n) {
    const int o = FlottesTour[n].OrdreExclusif;
    return o <= 0 || o == 8;
}

// Kinds 5 to 10: the fleet's exclusive combat order.
void DeclarerAttaqueFlotte(int genre) {
    const int J = OrdreCourant.Joueur;
    const int n = Arg(0);
    TFlotte& fl = Flottes[n];
    TFlotteTour& ft = FlottesTour[n];
    if (int(fl.Proprio) != J) return OrdreEnErreur(5);
    if (!OrdreExclusifLibre(n)) return OrdreEnErreur(20);
    // Every one of these orders acts on the fleet's world.
    const int w = MondeDe(n);
    if (w == 0) return OrdreEnErreur(11);
    const int proprioMonde = Mondes[w].Proprio;
    const int marque = genre <= 8 && Conditionnel(3) ? 128 : 0;
    switch (genre) {
    case 5: ft.OrdreExclusif = 4 + marque; ft.JoueurCible = proprioMonde; break;
    case 6: ft.OrdreExclusif = 3 + marque; ft.JoueurCible = proprioMonde; break;
    case 7: ft.OrdreExclusif = 2 + marque; ft.JoueurCible = proprioMonde; break;
    case 8: {
        const int f = Arg(1);
        if (int(Flottes[f].Localisation) != w) return OrdreEnErreur(11);
        ft.OrdreExclusif = 1 + marque;
        ft.JoueurCible = Flottes[f].Proprio;
        ft.Cible = f;
        break;
    }
    case 9:
        if (!fl.Bombe()) return OrdreEnErreur(22);
        ft.OrdreExclusif = 6;
        ft.JoueurCible = proprioMonde;
        break;
    case 10: {
        if (int(Joueurs[J].Classe) != Robotron) return OrdreEnErreur(2);
        // Carrying q robots down costs nearest(q / 2) warships: the fleet must have
        // them, so a drop the fleet cannot pay for is cut to 2 x VC robots.
        int q = Arg(1);
        if (AuPlusPres(q * 0.5L) > fl.VC) {
            OrdreEnErreur(10);
            OrdreValide = true;
            q = 2 * fl.VC;
        }
        ft.RobotsLargues = q;
        if (q > 0) {
            ft.OrdreExclusif = 5;
            ft.JoueurCible = proprioMonde;
        }
        break;
    }
    default: break;
    }
}

// Kind 11: a move along a path of linked worlds (carried out after the fire).
void DeclarerRetraite() {
    const int J = OrdreCourant.Joueur;
    const int n = Arg(0);
    TFlotte& fl = Flottes[n];
    if (int(fl.Proprio) != J) return OrdreEnErreur(5);
    // Only the first world of the path is checked here; a path without worlds
    // ("F n MM" alone) has nothing to check and keeps the fleet where it is.
    const int w = MondeDe(n);
    const int premier = Arg(1);
    if (w == 0 || (premier != 0 && !MondesConnectes(w, premier))) return OrdreEnErreur(6);
    if (!OrdreExclusifLibre(n)) return OrdreEnErreur(20);
    if (fl.VC + fl.VT == 0) return OrdreEnErreur(10);
    FlottesTour[n].OrdreExclusif = 7;
}

} // namespace

TTablesCombat& TablesCombat() {
    if (!tables) throw RunTimeError("Pointeur nil");
    return *tables;
}

TablesCombatActives::TablesCombatActives() { tables.reset(new TTablesCombat()); }
TablesCombatActives::~TablesCombatActives() { tables.reset(); }

void DeclarerCombats() {
    ParcourirListe(14, [](int genre) {
        switch (genre) {
        case 1:
        case 2:
        case 4: DeclarerTirVP(genre); break;
        case 3: DeclarerTirVI(); break;
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
        case 10: DeclarerAttaqueFlotte(genre); break;
        case 11: DeclarerRetraite(); break;
        default: break;
        }
    });
}

// ---- Factors, shots and hits.

long double FacteurAttaqueFlotte(int f) {
    const int p = Flottes[f].Proprio;
    if (p == 0) return 0.5L;
    return Reel48(Joueurs[p].CA * 0.01L);
}

long double FacteurAttaqueMonde(int w) {
    const int p = Mondes[w].Proprio;
    if (p == 0) return 0.5L;
    return Reel48(Joueurs[p].CA * 0.01L);
}

long double FacteurDefenseMonde(int w) {
    const int p = Mondes[w].Proprio;
    if (p == 0) return 1.0L;
    return Reel48(Joueurs[p].CD * 0.01L);
}

long double FacteurDefenseFlotte(int f) {
    const TFlotte& fl = Flottes[f];
    const int p = fl.Proprio;
    const int vc = fl.VC, vt = fl.VT;
    long double facteur = 1.0L;
    if (p != 0 && vc + vt > 0) {
        // A loaded fleet takes up to twice the hits of the same fleet empty; a fleet
        // that can carry nothing (CAR level 0 or below) counts as empty.
        const int capacite = CapaciteFlotte(f);
        const long double charge =
            capacite > 0 ? static_cast<long double>(ChargeFlotte(f)) / capacite : 0.0L;
        facteur = Reel48((CoefDefenseVT() * vt + Joueurs[p].CD * 0.01L * vc) / (vc + vt) * (charge + 1.0L));
    }
    // A moving fleet takes half the hits.
    if (FlottesTour[f].OrdreExclusif == 7) facteur = Reel48(facteur * 0.5L);
    return facteur;
}

int TirsMonde(int w, int vaisseaux, bool double_) {
    const long double x = FacteurAttaqueMonde(w) * vaisseaux;
    return Plafond(double_ ? x * 2.0L : x);
}

int TirsFlotte(int f, bool double_) {
    const TFlotte& fl = Flottes[f];
    const long double x = FacteurAttaqueFlotte(f) * int(fl.VC) + CoefTirVT() * int(fl.VT);
    return Plafond(double_ ? x * 2.0L : x);
}

int TouchesFlotte(int g, int tirs, bool double_) {
    const long double x = FacteurDefenseFlotte(g) * tirs;
    const int t = Plafond(double_ ? x * 2.0L : x);
    return t > 0 ? t : 0;
}

int TouchesMonde(int w, int tirs) {
    const int t = Plafond(FacteurDefenseMonde(w) * tirs);
    return t > 0 ? t : 0;
}

void PerdreVaisseaux(int f, int n) {
    TFlotte& fl = Flottes[f];
    const int vc = fl.VC, vt = fl.VT;
    if (n > vc + vt) {
        fl.VC = 0;
        fl.VT = 0;
        fl.Proprio = 0;
    } else if (n > vc) {
        fl.VT = vt - (n - vc);
        fl.VC = 0;
    } else {
        fl.VC = vc - n;
    }
    DechargerSurplus(f);
}

// ---- The steps of the fight.

void ResolutionCombats() {}

void DeplacementsApresCombat() {}

void CombatsRobotsConvertisPop() {}

void MiseAuPointCombats() {}

void PhaseCombats() {
    TablesCombatActives actives;
    DeclarerCombats();
    EtapeEval(A("Résolution des combats"));
    ResolutionCombats();
    EtapeEval(A("Combats, déplacements"));
    DeplacementsApresCombat();
    EtapeEval(A("Combats, robots + convertis + pop..."));
    CombatsRobotsConvertisPop();
    EtapeEval(A("Combats, mise au point"));
    MiseAuPointCombats();
}

} // namespace qorvel
