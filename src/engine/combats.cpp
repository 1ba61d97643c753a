// The combat phase: declarations, factors, fire, moves under fire, ground fights,
// robot and bomb drops, wrap-up.
#include "combats.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/platform.h"
#include "../data/progress.h"
#include "apipoints.h"
#include "moteur.h"
#include "parmonde.h"
#include "tirage.h"

namespace qorvel {

namespace {

std::unique_ptr<TTablesCombat> tables;

// Nearest whole number, a half going to the even neighbour.
long long AuPlusPres(long double x) { return EntierDeReel(std::nearbyint(x)); }

// The world where fleet f stands, 0 when it stands on none of the universe's worlds.
int MondeDe(int f) {
    const int w = Flottes[f].Localisation;
    return w >= 1 && w <= NbMondes ? w : 0;
}

// Words 3 (fleet forms) or 4 (world forms): "?" marks a conditional order.
bool Conditionnel(int mot) { return OrdreCourant.Mots[mot] == "?"; }

// An order without an author (player 0) owns nothing, not even what has no owner.

// Kinds 1, 2 and 4: fire of the VP of a world.
void DeclarerTirVP(int genre) {
    const int J = OrdreCourant.Joueur;
    const int m = ArgOrdre(0);
    TMonde& monde = Mondes[m];
    TMondeTour& mt = MondesTour[m];
    if (J < 1 || int(monde.Proprio) != J) return OrdreEnErreur(4);
    if (mt.ActionVP > 0) return OrdreEnErreur(19);
    if (monde.VP == 0) return OrdreEnErreur(8);
    const bool cond = Conditionnel(4);
    if (genre == 4) {
        const int n = ArgOrdre(1);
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
    const int m = ArgOrdre(0);
    const int n = ArgOrdre(1);
    TMonde& monde = Mondes[m];
    TMondeTour& mt = MondesTour[m];
    if (J < 1 || int(monde.Proprio) != J) return OrdreEnErreur(4);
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
    const int n = ArgOrdre(0);
    TFlotte& fl = Flottes[n];
    TFlotteTour& ft = FlottesTour[n];
    if (J < 1 || int(fl.Proprio) != J) return OrdreEnErreur(5);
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
        const int f = ArgOrdre(1);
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
        // Every robot dropped needs half a warship (q div 2 VC at least): a drop the
        // fleet cannot carry is cut to 2 x VC robots. Bringing them down costs
        // nearest(q / 2) VC later, which may be one more than the check asked; the
        // losses then take transports, as any loss does. Even a drop of nothing aims
        // at the world's owner.
        int q = ArgOrdre(1);
        if (fl.VC < q / 2) {
            ReduireOrdre(10);
            q = 2 * std::max(0, int(fl.VC));
        }
        ft.RobotsLargues = q;
        ft.JoueurCible = proprioMonde;
        if (q > 0) ft.OrdreExclusif = 5;
        break;
    }
    default: break;
    }
}

// Kind 11: a move along a path of linked worlds (carried out after the fire).
void DeclarerRetraite() {
    const int J = OrdreCourant.Joueur;
    const int n = ArgOrdre(0);
    TFlotte& fl = Flottes[n];
    if (J < 1 || int(fl.Proprio) != J) return OrdreEnErreur(5);
    // Only the first world of the path is checked here; a path without worlds
    // ("F n MM" alone) has nothing to check and keeps the fleet where it is.
    const int w = MondeDe(n);
    const int premier = ArgOrdre(1);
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

namespace {

// Counters of the turn records and of the players saturate at their 16-bit bounds.
void Ajouter(Int16& champ, long long v) { champ.Sature(static_cast<long long>(int(champ)) + v); }

int RestantsFlotte(int g) { return Flottes[g].VC + Flottes[g].VT - FlottesTour[g].Pertes; }
int RestantsVI(int w) { return Mondes[w].VI - TablesCombat().PertesVI[w]; }
int RestantsVP(int w) { return Mondes[w].VP - TablesCombat().PertesVP[w]; }
int Borne(int v, int haut) { return v < 0 ? 0 : (v > haut ? haut : v); }

// Fleet h aims at P or at a player P declared his ally.
bool ViseP(int h, int P) {
    const int c = FlottesTour[h].JoueurCible;
    return c == P || EstAllieDe(P, c);
}
bool Inconditionnel(int h) { return FlottesTour[h].OrdreExclusif < 128; }

// Some fleet of player `proprio` at world w, with an unconditional order, aims at P
// or an ally of P.
bool FlotteProvoque(int w, int proprio, int P) {
    for (int h = 1; h <= NbFlottes; ++h)
        if (int(Flottes[h].Localisation) == w && int(Flottes[h].Proprio) == proprio && Inconditionnel(h) &&
            ViseP(h, P))
            return true;
    return false;
}

// The VI (or VP) of world w fired at a fleet of P or of an ally of P.
bool MondeATireSur(int w, bool vi, int P) {
    const TMondeTour& mt = MondesTour[w];
    if ((vi ? mt.ActionVI : mt.ActionVP) != 3) return false;
    const int cible = Flottes[vi ? mt.CibleVI : mt.CibleVP].Proprio;
    return cible == P || EstAllieDe(P, cible);
}

// Fire of n VP or VI of world w at fleet g.
void TirMondeSurFlotte(int w, int vaisseaux, int g) {
    const int touches = Borne(TouchesFlotte(g, TirsMonde(w, vaisseaux)), RestantsFlotte(g));
    Ajouter(FlottesTour[g].Pertes, touches);
    PointsVaisseauxDetruits(Mondes[w].Proprio, Flottes[g].Proprio, touches);
}

void TirsDuMonde(int w) {
    TMonde& m = Mondes[w];
    TMondeTour& mt = MondesTour[w];
    const int O = m.Proprio;
    const int action = mt.ActionVP;
    if (action == 1) {
        // The VP fire at the converts.
        const int co = ProprioConvertis(w);
        const int s = Borne(TirsMonde(w, m.VP), m.Conv);
        m.Conv = m.Conv - s;
        m.Pop = m.Pop - s;
        Ajouter(mt.ConvMorts, s);
        if (O != 0) Ajouter(Joueurs[O].PopTuees, s);
        PointsPopulationsTuees(O, co, s);
        PointsMartyrs(O, co, s);
        if (m.Conv == 0) m.ProprioConv = 0;
    } else if (action == 2) {
        // The VP fire at the population that is not converted, or at the robots.
        int s = TirsMonde(w, m.VP);
        if (m.Pop > 0) {
            s = Borne(s, m.Pop - m.Conv);
            m.Pop = m.Pop - s;
            Ajouter(mt.PopMortes, s);
            if (O != 0) Ajouter(Joueurs[O].PopTuees, s);
            PointsPopulationsTuees(O, O, s);
        } else if (m.Rob > 0) {
            s = Borne(s, m.Rob);
            m.Rob = m.Rob - s;
            Ajouter(mt.RobMorts, s);
        }
    } else if (action == 3 || action == 131) {
        const int n = mt.CibleVP;
        if (action == 3 || FlotteProvoque(w, Flottes[n].Proprio, O)) {
            mt.ActionVP = 3;
            TirMondeSurFlotte(w, m.VP, n);
        }
    }
    const int actionVI = mt.ActionVI;
    if (actionVI == 3 || actionVI == 131) {
        const int n = mt.CibleVI;
        if (actionVI == 3 || FlotteProvoque(w, Flottes[n].Proprio, O)) {
            mt.ActionVI = 3;
            TirMondeSurFlotte(w, m.VI, n);
        }
    }
}

// Pass 2: fire at a fleet, attack on the VI and VP of the fleet's world.
void TirsDeFlotte(int f) {
    TFlotteTour& ft = FlottesTour[f];
    const int O = Flottes[f].Proprio;
    const int w = MondeDe(f);
    const int ordre = ft.OrdreExclusif;
    if (w == 0) return;
    if (ordre == 1 || ordre == 129) {
        const int g = ft.Cible;
        const int cible = Flottes[g].Proprio;
        const bool provoque = ordre == 1 || FlotteProvoque(w, cible, O) ||
                              (int(Mondes[w].Proprio) == cible && (MondeATireSur(w, true, O) || MondeATireSur(w, false, O)));
        if (!provoque) return;
        ft.OrdreExclusif = 1;
        const int touches = Borne(TouchesFlotte(g, TirsFlotte(f)), RestantsFlotte(g));
        Ajouter(FlottesTour[g].Pertes, touches);
        PointsVaisseauxDetruits(O, cible, touches);
    } else if (ordre == 2 || ordre == 130) {
        const bool provoque = ordre == 2 || MondeATireSur(w, true, O) || MondeATireSur(w, false, O) ||
                              FlotteProvoque(w, Mondes[w].Proprio, O);
        if (!provoque) return;
        ft.OrdreExclusif = 2;
        TTablesCombat& t = TablesCombat();
        const TMonde& m = Mondes[w];
        const int restVI = RestantsVI(w), restVP = RestantsVP(w);
        const int touches = Borne(TouchesMonde(w, TirsFlotte(f)), restVI + restVP);
        // Half the hits on the VI (all of them when they are fewer), the rest on
        // the VP, and what the VP could not take goes back to the VI.
        int partVI;
        if (restVI < touches * 0.5L) {
            partVI = restVI;
            t.PertesVI[w] = m.VI;
        } else {
            partVI = touches / 2;
            t.PertesVI[w] += partVI;
        }
        int places;
        if (restVP < touches - partVI) {
            t.PertesVP[w] = m.VP;
            places = partVI + restVP;
        } else {
            t.PertesVP[w] += touches - partVI;
            places = touches;
        }
        if (RestantsVI(w) > 0) t.PertesVI[w] = std::min<int32_t>(t.PertesVI[w] + (touches - places), m.VI);
        PointsVaisseauxDetruits(O, m.Proprio, touches);
    }
}

// A fleet of the world's owner at w aims at P whatever its order, or at an ally of P
// with an order that passes `accepte`.
bool FlotteDuProprioProvoque(int w, int P, const std::function<bool(int h)>& accepte, const TIndexMondes& index) {
    const int proprio = Mondes[w].Proprio;
    for (int h : index.FlottesAu(w)) {
        if (int(Flottes[h].Proprio) != proprio) continue;
        const int c = FlottesTour[h].JoueurCible;
        if (c == P || (EstAllieDe(P, c) && accepte(h))) return true;
    }
    return false;
}

// Pass 3: attacks on the population and on the industries of the fleet's world.
void AttaquesDeFlotte(int f, const TIndexMondes& index) {
    TFlotteTour& ft = FlottesTour[f];
    const int O = Flottes[f].Proprio;
    const int w = MondeDe(f);
    const int ordre = ft.OrdreExclusif;
    if (w == 0) return;
    TMonde& m = Mondes[w];
    TMondeTour& mt = MondesTour[w];
    TTablesCombat& t = TablesCombat();
    const int victime = m.Proprio;
    const bool mondeATire = MondeATireSur(w, true, O) || MondeATireSur(w, false, O);
    if (ordre == 3 || ordre == 131) {
        if (ordre == 131 && !mondeATire && !FlotteDuProprioProvoque(w, O, Inconditionnel, index)) return;
        ft.OrdreExclusif = 3;
        const bool robots = m.Rob > 0;
        const int cibles = robots ? int(m.Rob) : int(m.Pop);
        const int restVP = RestantsVP(w);
        const int touches = Borne(TouchesMonde(w, TirsFlotte(f)), restVP + cibles);
        // The VP take the hits first.
        int partVP;
        if (restVP < touches) {
            t.PertesVP[w] = m.VP;
            partVP = restVP;
        } else {
            partVP = touches;
            t.PertesVP[w] += touches;
        }
        PointsVaisseauxDetruits(O, victime, partVP);
        const int reste = touches - partVP;
        if (reste <= 0) return;
        if (robots) {
            m.Rob = m.Rob - reste;
            Ajouter(mt.RobMorts, reste);
            PointsVaisseauxDetruits(O, victime, reste);
        } else if (m.Pop > 0) {
            // Each death falls on a convert with the converts' share of the
            // population before the attack.
            const int popAvant = m.Pop;
            for (int i = 0; i < reste; ++i) {
                const long double r = RandomReel();
                if (static_cast<long double>(int(m.Conv)) / popAvant >= r && m.Conv > 0) {
                    Ajouter(mt.ConvMorts, 1);
                    m.Conv = m.Conv - 1;
                    PointsMartyrs(O, m.ProprioConv, 1);
                }
            }
            Ajouter(mt.PopMortes, reste);
            PointsPopulationsTuees(O, victime, reste);
            m.Pop = m.Pop - reste;
            if (O != 0) Ajouter(Joueurs[O].PopTuees, reste);
            // A world never keeps more converts than population: the surplus dies.
            if (m.Conv > m.Pop) {
                const int surplus = m.Conv - m.Pop;
                m.Conv = m.Pop;
                Ajouter(mt.ConvMorts, surplus);
                PointsMartyrs(O, m.ProprioConv, surplus);
            }
        }
    } else if (ordre == 4 || ordre == 132) {
        if (ordre == 132 && !mondeATire &&
            !FlotteDuProprioProvoque(w, O, [](int h) { return FlottesTour[h].OrdreExclusif < 3; }, index))
            return;
        ft.OrdreExclusif = 4;
        const int restVI = RestantsVI(w);
        const int touches = Borne(TouchesMonde(w, TirsFlotte(f)), restVI + m.Industries);
        // The VI take the hits first, the industries the rest.
        int partVI;
        if (restVI < touches) {
            t.PertesVI[w] = m.VI;
            partVI = restVI;
        } else {
            partVI = touches;
            t.PertesVI[w] += touches;
        }
        PointsVaisseauxDetruits(O, victime, touches);
        m.Industries = std::max(0, m.Industries - (touches - partVI));
    }
}

} // namespace

void ResolutionCombats() {
    for (int w = 1; w <= NbMondes; ++w) TirsDuMonde(w);
    for (int f = 1; f <= NbFlottes; ++f) TirsDeFlotte(f);
    // The attacks move no fleet: one index serves the whole pass.
    const TIndexMondes index;
    for (int f = 1; f <= NbFlottes; ++f) AttaquesDeFlotte(f, index);
}

namespace {

void RefuserOrdre(int code) { OrdreEnErreur(code); }

int VaisseauxDe(int f) { return Flottes[f].VC + Flottes[f].VT; }

// Fleet f passing through world cur loses `touches` ships at once, at most all it has.
void TirSurPassant(int f, int tireur, int touches) {
    touches = Borne(touches, VaisseauxDe(f));
    const int victime = Flottes[f].Proprio;
    PerdreVaisseaux(f, touches);
    PointsVaisseauxDetruits(tireur, victime, touches);
}

// The fleet of the move being processed makes step `etape` to world dest.
void EtapeDeplacement(int dest, int etape, bool pasPremier) {
    const int f = ArgOrdre(0);
    TFlotte& fl = Flottes[f];
    TFlotteTour& ft = FlottesTour[f];
    const int cur = MondeDe(f);
    if (VaisseauxDe(f) == 0) return RefuserOrdre(10);
    if (cur == 0 || !MondesConnectes(cur, dest)) return RefuserOrdre(6);
    if (pasPremier) {
        // The fleet leaves a world it passed through: the world's guns that carried
        // no other order and the fleets waiting there fire at it, at double strength.
        TMonde& m = Mondes[cur];
        TMondeTour& mt = MondesTour[cur];
        const int C = m.Proprio;
        const int P = fl.Proprio;
        if (P != C && !EstAllieDe(C, P) && SansMarqueZ(cur, C)) {
            if ((mt.ActionVP == 0 || mt.ActionVP == 4) && m.VP > 0) {
                TirSurPassant(f, C, TouchesFlotte(f, TirsMonde(cur, m.VP, true), true));
                mt.ActionVP = 4;
            }
            if ((mt.ActionVI == 0 || mt.ActionVI == 4) && m.VI > 0) {
                TirSurPassant(f, C, TouchesFlotte(f, TirsMonde(cur, m.VI, true), true));
                mt.ActionVI = 4;
            }
        }
        for (int h = 1; h <= NbFlottes; ++h) {
            const TFlotte& fh = Flottes[h];
            const int ph = fh.Proprio;
            if (int(fh.Localisation) != cur || ph == int(fl.Proprio) || FlottesTour[h].OrdreExclusif != 0 ||
                FlotteEnPaix(h) || EstAllieDe(ph, fl.Proprio) || !SansMarqueZ(cur, ph) || VaisseauxDe(h) <= 0)
                continue;
            TirSurPassant(f, ph, TouchesFlotte(f, TirsFlotte(h, true), true));
            FlottesTour[h].Statut = int(FlottesTour[h].Statut) | 8;
        }
    }
    if (VaisseauxDe(f) == 0) return RefuserOrdre(10);
    MarquerPresence(dest, fl.Proprio);
    ft.Chemin[etape] = cur;
    fl.Localisation = dest;
    if (!Mondes[dest].TrouNoir()) return;
    // A black hole throws the fleet to a random world that is not one, with the
    // loss of 1 to 100 per cent of its ships; the rest of the path is dropped.
    for (int k = etape; k <= 7; ++k) OrdreCourant.Args[k] = 0;
    bool sortie = false;
    for (int w = 1; w <= NbMondes && !sortie; ++w) sortie = !Mondes[w].TrouNoir();
    if (!sortie) return; // a universe of black holes only: the fleet stays in it
    int w;
    do {
        w = Random(NbMondes) + 1;
    } while (Mondes[w].TrouNoir());
    ft.Chemin[etape + 1] = dest;
    fl.Localisation = w;
    MarquerPresence(w, fl.Proprio);
    const int p = Random(100) + 1;
    const int vc = fl.VC, vt = fl.VT;
    const int L = static_cast<int>(AuPlusPres(p * (vc + vt) * 0.01L));
    if (vc < L) {
        fl.VT = vt - (L - vc);
        fl.VC = 0;
    } else {
        fl.VC = vc - L;
    }
}

void Deplacement() {
    if (OrdreCourant.Erreur != 0) return;
    const int f = ArgOrdre(0);
    // The losses of the fire are given up before the fleet leaves.
    PerdreVaisseaux(f, FlottesTour[f].Pertes);
    FlottesTour[f].Pertes = 0;
    const int dep = Joueurs[OrdreCourant.Joueur].NiveauxTech[DEP];
    int k = 1;
    for (; k <= 7 && dep >= k && ArgOrdre(k) > 0; ++k)
        if (OrdreCourant.Erreur == 0) EtapeDeplacement(ArgOrdre(k), k, k > 1);
    // A path longer than the DEP level: the fleet made the steps it could.
    if (k <= 7 && dep < k && ArgOrdre(k) > 0) OrdreEnErreur(38);
}

} // namespace

void DeplacementsApresCombat() {
    RembobinerListe(14);
    ParcourirListe(14, [](int genre) {
        if (genre == 11) Deplacement();
    });
}

namespace {

// Robots on a world by player (entry 0: those of a world without owner).
using TRobotsMonde = Arr<int32_t, 0, MaxJoueurs>;

// The robots present on world w fight its population.
void CombatAuSol(int w, TRobotsMonde& presents) {
    TMonde& m = Mondes[w];
    TMondeTour& mt = MondesTour[w];
    // A count below zero counts as none, so that neither side divides by nothing.
    presents[m.Proprio] += std::max(0, int(m.Rob));
    const TRobotsMonde avant = presents;
    long long S = 0;
    for (int p = 1; p <= NbJoueurs; ++p) S += presents[p];
    const int co = ProprioConvertis(w);
    const int pop = std::max(0, int(m.Pop));
    const long long L = (pop + 3) / 4; // a quarter of the population, up
    long long popMortes, convMorts, robMorts;
    if (S > L) {
        // The robots win: the world goes to a player drawn in proportion to his robots.
        const int i = TirerJoueurPondere(S, [&](int p) -> long long { return p <= NbJoueurs ? presents[p] : 0; });
        m.Proprio = i;
        if (m.Proprio != mt.AncienProprio) {
            m.Duree = 0;
            mt.Statut = int(mt.Statut) | 1;
        }
        for (int p = 1; p <= NbJoueurs; ++p)
            presents[p] -= static_cast<int32_t>(AuPlusPres(static_cast<long double>(presents[p]) * L / S));
        const long long ri = presents[i];
        // The winner keeps his robots less those left to the others.
        m.Rob.Sature((S - L) - ri < ri ? 2 * ri + L - S : 1);
        robMorts = S - m.Rob;
        popMortes = pop;
        convMorts = m.Conv;
        m.Pop = 0;
        m.Conv = 0;
        m.ProprioConv = 0;
    } else if (S < L) {
        // The population wins; four die for each robot.
        popMortes = 4 * S;
        convMorts = pop > 0 ? static_cast<long long>(m.Conv) * 4 * S / pop : 0;
        robMorts = S;
        m.Pop = pop - popMortes;
        m.Conv = m.Conv - convMorts;
        if (m.Proprio != 0) m.Rob = 0;
    } else {
        // Both sides die (a world with neither population nor robots included).
        const bool avaitProprio = m.Proprio != 0;
        m.Proprio = 0;
        m.ProprioConv = 0;
        popMortes = pop;
        convMorts = m.Conv;
        robMorts = S;
        m.Pop = 0;
        m.Conv = 0;
        if (avaitProprio) m.Rob = 0;
    }
    // Martyrs, unless the converts died under the robots of their owner's Jihad target.
    if (co >= 1) {
        bool cible = false;
        for (int p = 1; p <= NbJoueurs; ++p)
            if (presents[p] > 0 && int(Joueurs[co].CibleJihad) == p) cible = true;
        if (!cible) PointsMartyrs(-1, co, static_cast<int>(convMorts));
    }
    if (S > 0)
        for (int p = 1; p <= NbJoueurs; ++p)
            PointsPopulationsTuees(p, m.Proprio, static_cast<int>(AuPlusPres(static_cast<long double>(avant[p]) * popMortes / S)));
    Ajouter(mt.PopMortes, popMortes);
    Ajouter(mt.ConvMorts, convMorts);
    Ajouter(mt.RobMorts, robMorts);
    if (S > 0)
        for (int p = 1; p <= NbJoueurs; ++p)
            if (presents[p] > 0) Ajouter(Joueurs[p].PopTuees, presents[p] * popMortes / S);
}

} // namespace

void CombatsRobotsConvertisPop() {
    auto presents = std::make_unique<Arr<TRobotsMonde, 1, MaxMondes>>();
    for (auto& r : *presents) r = TRobotsMonde{};
    // Robot drops: two robots fewer for each ship lost in the fire; bringing them
    // down costs the fleet half as many warships (to the nearest, a half to even).
    for (int f = 1; f <= NbFlottes; ++f) {
        TFlotteTour& ft = FlottesTour[f];
        if (ft.OrdreExclusif != 5) continue;
        const int w = MondeDe(f);
        if (w == 0) continue;
        const int largues = std::max(0, ft.RobotsLargues - 2 * ft.Pertes);
        ft.RobotsLargues = largues;
        Ajouter(ft.Pertes, AuPlusPres(largues * 0.5L));
        (*presents)[w][Flottes[f].Proprio] += largues;
    }
    for (int w = 1; w <= NbMondes; ++w)
        if (!Mondes[w].TrouNoir()) CombatAuSol(w, (*presents)[w]);
    // Bomb drops, carried out at the wrap-up.
    for (int f = 1; f <= NbFlottes; ++f) {
        if (FlottesTour[f].OrdreExclusif != 6) continue;
        const int w = MondeDe(f);
        if (w == 0) continue;
        TablesCombat().Bombes[w][Flottes[f].Proprio] += 1;
        Flottes[f].SetBombe(false);
    }
}

void MiseAuPointCombats() {
    TTablesCombat& t = TablesCombat();
    // The VI and VP destroyed by the fleets are given up; a world left with neither
    // population nor robots has no owner.
    for (int w = 1; w <= NbMondes; ++w) {
        TMonde& m = Mondes[w];
        m.VI = std::max(0, m.VI - t.PertesVI[w]);
        m.VP = std::max(0, m.VP - t.PertesVP[w]);
        if (m.Pop == 0 && m.Rob == 0) {
            m.Proprio = 0;
            m.ProprioConv = 0;
        }
    }
    // Every fleet gives up the ships it lost (and the cargo it can no longer carry).
    for (int f = 1; f <= NbFlottes; ++f) PerdreVaisseaux(f, FlottesTour[f].Pertes);
    // The BOMBEs: the bombers share what dies in proportion to their bombs, and
    // the world is left with nothing but its links, position and name.
    for (int w = 1; w <= NbMondes; ++w) {
        long long B = 0;
        for (int p = 1; p <= NbJoueurs; ++p) B += t.Bombes[w][p];
        if (B <= 0) continue;
        TMonde& m = Mondes[w];
        TMondeTour& mt = MondesTour[w];
        const int O = m.Proprio;
        const int co = ProprioConvertis(w);
        const long long pop = m.Pop, conv = m.Conv, vaisseaux = pop + m.VP + m.VI;
        for (int p = 1; p <= NbJoueurs; ++p) {
            const long long b = t.Bombes[w][p];
            if (b <= 0) continue;
            const int detruits = static_cast<int>(AuPlusPres(static_cast<long double>(vaisseaux) * b / B));
            const int tues = static_cast<int>(AuPlusPres(static_cast<long double>(b) * pop / B));
            const int convertis = static_cast<int>(AuPlusPres(static_cast<long double>(b) * conv / B));
            PointsMartyrs(p, co, convertis);
            PointsPopulationsTuees(p, O, tues);
            PointsVaisseauxDetruits(p, O, detruits - tues);
            PointsLargageBombe(p, O);
            Ajouter(Joueurs[p].PopTuees, tues);
        }
        m.Etat = 128;
        Ajouter(mt.PopMortes, m.Pop);
        Ajouter(mt.ConvMorts, m.Conv);
        Ajouter(mt.RobMorts, m.Rob);
        m.Pop = 0;
        m.Conv = 0;
        m.Rob = 0;
        m.Industries = 0;
        m.MaxPop = 0;
        m.MP = 0;
        m.PlusMP = 0;
        m.PC = 0;
        m.VI = 0;
        m.VP = 0;
        m.ProprioConv = 0;
        m.Proprio = 0;
        m.Duree = 0;
    }
}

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
