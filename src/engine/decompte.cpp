// The points count: class scores for the holdings of the turn, the potential
// end-of-game bonus in the statistics and the logs, and the end of the game at
// its last turn.
#include "decompte.h"

#include <functional>
#include <string>

#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/platform.h"
#include "apipoints.h"
#include "moteur.h"

namespace qorvel {

const Arr<int, 1, 7> FamilleFavorite = {{1, 2, 4, 0, 5, 3, 6}};

namespace {

constexpr int CategorieBonus = 30;

int Famille(int t) { return (t - 1) / 10; }
int Position(int t) { return (t - 1) % 10 + 1; }

bool DeClasse(int p, int classe) { return int(Joueurs[p].Classe) == classe; }

// A player of the class named is paid v in category k of the turn and in his
// score; a player of any other class is paid 0.
void Payer(int p, int k, long long v, int classe) {
    if (p == 0) return;
    AjouterPoints(p, k, DeClasse(p, classe) ? v : 0);
}

void AjouterCategorie(int p, int k, long long v) {
    Int32& total = Stats.Points[p][k];
    total = Borner(static_cast<long long>(int32_t(total)) + v, INT32_MIN, INT32_MAX);
}

long long SommeMondes(int p, const std::function<long long(const TMonde&)>& valeur) {
    long long s = 0;
    for (int w = 1; w <= NbMondes; ++w)
        if (Mondes[w].Proprio == p) s += valeur(Mondes[w]);
    return s;
}

long long SommeFlottes(int p, const std::function<long long(const TFlotte&)>& valeur) {
    long long s = 0;
    for (int f = 1; f <= NbFlottes; ++f)
        if (Flottes[f].Proprio == p) s += valeur(Flottes[f]);
    return s;
}

// Worlds of p that hold 12 treasures or more. A treasure counts for the world
// whose number its place holds, whether it lies on a world or aboard a fleet.
int Musees(int p) {
    Arr<int, 0, MaxMondes> nombre{};
    for (int t = 1; t <= MaxTresors; ++t) {
        const int lieu = Tresors[t].Localisation;
        if (lieu >= 1 && lieu <= MaxMondes) ++nombre[lieu];
    }
    int musees = 0;
    for (int w = 1; w <= NbMondes; ++w)
        if (Mondes[w].Proprio == p && nombre[w] >= 12) ++musees;
    return musees;
}

} // namespace

int8_t ValeurTresor(int t, int c) {
    const bool antiquaire = c == Antiquaire;
    if (t >= 91 && t <= 99) {
        static const int base[] = {-30, -15, 20, 10, 0, 0, 0, 0, 0};
        const int v = base[t - 91];
        if (antiquaire) return v != 0 ? 30 : 15;
        return static_cast<int8_t>(v);
    }
    if (t >= 100 && t <= 110) return 0;
    const int F = FamilleFavorite[c];
    const bool famille = Famille(t) == F, position = Position(t) == F + 1;
    int v = (famille ? 5 : 0) + (position ? 5 : 0) + (famille && position ? 5 : 0);
    if (antiquaire) return static_cast<int8_t>(v == 0 ? 15 : (v == 5 ? 30 : 90));
    if (Position(t) == 10) v -= 10;
    return static_cast<int8_t>(v);
}

void PointsPopulations(int p) {
    const long long s = SommeMondes(p, [](const TMonde& m) { return static_cast<long long>(m.Pop); }) +
                        SommeFlottes(p, [](const TFlotte& f) { return static_cast<long long>(f.Pop) + f.Conv; });
    Payer(p, 1, s / 10, Empereur);
}

void PointsIndustries(int p) {
    Payer(p, 2, SommeMondes(p, [](const TMonde& m) { return static_cast<long long>(m.Industries); }), Empereur);
}

void PointsCapacitesMinieres(int p) {
    Payer(p, 3, SommeMondes(p, [](const TMonde& m) { return static_cast<long long>(m.PlusMP); }), Empereur);
}

void PointsFlottes(int p) { Payer(p, 4, 5 * SommeFlottes(p, [](const TFlotte&) { return 1LL; }), Pirate); }

void PointsMondes(int p) { Payer(p, 5, 5 * SommeMondes(p, [](const TMonde&) { return 1LL; }), Missionnaire); }

void PointsMondesConvertis(int p) {
    Payer(p, 6, 5 * SommeMondes(p, [](const TMonde& m) { return m.Conv == m.Pop && m.Conv > 0 ? 1LL : 0LL; }),
          Missionnaire);
}

void PointsConvertis(int p) {
    if (p == 0) return;
    // Converts count for their owner wherever they live; a world without
    // converts has no converts' owner.
    long long s = 0;
    for (int w = 1; w <= NbMondes; ++w)
        if (ProprioConvertis(w) == p) s += Mondes[w].Conv;
    s += SommeFlottes(p, [](const TFlotte& f) { return static_cast<long long>(f.Conv); });
    Payer(p, 7, s / 10, Missionnaire);
}

void PointsMondesRobotises(int p) {
    Payer(p, 8, 10 * SommeMondes(p, [](const TMonde& m) { return m.Rob > 0 ? 1LL : 0LL; }), Robotron);
}

void PointsTresors(int p) {
    if (p == 0) return;
    const int classe = Joueurs[p].Classe;
    long long total = 0;
    for (int t = 1; t <= MaxTresors; ++t) {
        if (Tresors[t].Proprio != p) continue;
        const int v = ValeurTresor(t, classe);
        total += v;
        AjouterCategorie(p, v >= 0 ? 9 : 10, v);
    }
    if (classe == Antiquaire) {
        const int musees = Musees(p);
        for (int i = 0; i < musees; ++i) {
            total += 100;
            AjouterCategorie(p, 28, 100);
        }
    }
    Joueurs[p].Score.Sature(static_cast<long long>(Joueurs[p].Score) + total);
}

int32_t BonusFinDePartie(int p) {
    if (p == 0) return 0;
    const int classe = Joueurs[p].Classe;
    const int F = FamilleFavorite[classe];
    const bool antiquaire = classe == Antiquaire;
    int tomes = 0, familleAP = 0, familleEnJeu = 0, positionAP = 0, positionEnJeu = 0;
    for (int t = 1; t <= MaxTresors; ++t) {
        const TTresor& tr = Tresors[t];
        const bool aP = tr.Proprio == p, enJeu = tr.Localisation > 0;
        if (t >= 95 && t <= 99 && aP) ++tomes;
        if (t > 90) continue;
        if (Famille(t) == F) {
            familleAP += aP;
            familleEnJeu += enJeu;
        }
        if (Position(t) == F + 1) {
            positionAP += aP;
            positionEnJeu += enJeu;
        }
    }
    int32_t bonus = tomes == 5 ? 1500 : tomes == 4 ? 1000 : tomes == 3 ? 500 : 0;
    // A family or a position none of whose treasures is in play is complete.
    if (familleAP == familleEnJeu) bonus += antiquaire ? 1500 : 500;
    if (positionAP == positionEnJeu) bonus += antiquaire ? 1500 : 500;
    if (antiquaire) bonus += 1000 * Musees(p);
    return bonus;
}

void AjouterBonusFinDePartie() {
    for (int p = 1; p <= NbJoueurs; ++p)
        Joueurs[p].Score.Sature(static_cast<long long>(Joueurs[p].Score) + BonusFinDePartie(p));
}

void DecompteDesPoints() {
    for (int p = 1; p <= NbJoueurs; ++p) {
        PointsPopulations(p);
        PointsIndustries(p);
        PointsCapacitesMinieres(p);
        PointsFlottes(p);
        PointsMondes(p);
        PointsMondesConvertis(p);
        PointsConvertis(p);
        PointsMondesRobotises(p);
        PointsTresors(p);
        const int32_t b = BonusFinDePartie(p);
        if (b != 0) Stats.Points[p][CategorieBonus] = b;
    }
    const bool fin = Tour == TourFinal;
    EcrireLog("\r\n");
    EcrireLog(A("Etat des bonus de fin de partie en l'état des choses :"));
    for (int p = 1; p <= NbJoueurs; ++p) {
        const int32_t b = BonusFinDePartie(p);
        // "%30s : %4d" and a bare carriage return; the pseudonym is only data.
        if (b != 0) EcrireLog(Cadrer(Joueurs[p].Pseudo.str(), 30, ' ') + " : " + Cadrer(std::to_string(b), 4, ' ') + "\r");
    }
    if (fin) {
        AjouterBonusFinDePartie();
        ShowMessage(A("La partie est terminée. Voir stat."));
    }
}

} // namespace qorvel
