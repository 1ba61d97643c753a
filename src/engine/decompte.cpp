// The points count: class scores for the holdings of the turn, the potential
// end-of-game bonus in the statistics and the logs, and the end of the game at
// its last turn.
#include "decompte.h"

#include <algorithm>
#include <string>
#include <vector>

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

// What each player holds, as the class scores count it, summed in one walk of
// the worlds and one of the fleets. The sums are exact, so the order of the walk
// does not matter.
struct TAvoirs {
    long long PopMondes = 0, Industries = 0, PlusMP = 0, Mondes = 0, MondesConvertis = 0, MondesRobotises = 0;
    long long ConvertisMondes = 0; // converts of the player's own, wherever they live
    long long PopFlottes = 0, Flottes = 0, ConvertisFlottes = 0;
};

// Index 1..MaxJoueurs; an owner outside them is nobody's.
std::vector<TAvoirs> Avoirs() {
    std::vector<TAvoirs> a(static_cast<size_t>(MaxJoueurs) + 1);
    auto joueur = [](int p) { return p >= 1 && p <= MaxJoueurs ? static_cast<size_t>(p) : size_t{0}; };
    for (int w = 1; w <= NbMondes; ++w) {
        const TMonde& m = Mondes[w];
        if (const size_t c = joueur(ProprioConvertis(w))) a[c].ConvertisMondes += m.Conv;
        const size_t p = joueur(m.Proprio);
        if (p == 0) continue;
        TAvoirs& x = a[p];
        x.PopMondes += m.Pop;
        x.Industries += m.Industries;
        x.PlusMP += m.PlusMP;
        ++x.Mondes;
        if (m.Conv == m.Pop && m.Conv > 0) ++x.MondesConvertis;
        if (m.Rob > 0) ++x.MondesRobotises;
    }
    for (int f = 1; f <= NbFlottes; ++f) {
        const TFlotte& fl = Flottes[f];
        const size_t p = joueur(fl.Proprio);
        if (p == 0) continue;
        TAvoirs& x = a[p];
        x.PopFlottes += static_cast<long long>(fl.Pop) + fl.Conv;
        ++x.Flottes;
        x.ConvertisFlottes += fl.Conv;
    }
    return a;
}

// The class scores of p from his holdings (player 0 changes nothing).
void PayerPopulations(int p, const TAvoirs& a) { Payer(p, 1, (a.PopMondes + a.PopFlottes) / 10, Empereur); }
void PayerIndustries(int p, const TAvoirs& a) { Payer(p, 2, a.Industries, Empereur); }
void PayerCapacitesMinieres(int p, const TAvoirs& a) { Payer(p, 3, a.PlusMP, Empereur); }
void PayerFlottes(int p, const TAvoirs& a) { Payer(p, 4, 5 * a.Flottes, Pirate); }
void PayerMondes(int p, const TAvoirs& a) { Payer(p, 5, 5 * a.Mondes, Missionnaire); }
void PayerMondesConvertis(int p, const TAvoirs& a) { Payer(p, 6, 5 * a.MondesConvertis, Missionnaire); }
void PayerConvertis(int p, const TAvoirs& a) { Payer(p, 7, (a.ConvertisMondes + a.ConvertisFlottes) / 10, Missionnaire); }
void PayerMondesRobotises(int p, const TAvoirs& a) { Payer(p, 8, 10 * a.MondesRobotises, Robotron); }

const TAvoirs& AvoirsDe(const std::vector<TAvoirs>& a, int p) {
    static const TAvoirs rien;
    return p >= 1 && p <= MaxJoueurs ? a[static_cast<size_t>(p)] : rien;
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

void PointsPopulations(int p) { PayerPopulations(p, AvoirsDe(Avoirs(), p)); }
void PointsIndustries(int p) { PayerIndustries(p, AvoirsDe(Avoirs(), p)); }
void PointsCapacitesMinieres(int p) { PayerCapacitesMinieres(p, AvoirsDe(Avoirs(), p)); }
void PointsFlottes(int p) { PayerFlottes(p, AvoirsDe(Avoirs(), p)); }
void PointsMondes(int p) { PayerMondes(p, AvoirsDe(Avoirs(), p)); }
void PointsMondesConvertis(int p) { PayerMondesConvertis(p, AvoirsDe(Avoirs(), p)); }
void PointsConvertis(int p) { PayerConvertis(p, AvoirsDe(Avoirs(), p)); }
void PointsMondesRobotises(int p) { PayerMondesRobotises(p, AvoirsDe(Avoirs(), p)); }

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
    // Paying changes only the points and the scores: the holdings and the bonus,
    // taken before, stay right for every player.
    const std::vector<TAvoirs> avoirs = Avoirs();
    std::vector<int32_t> bonus(static_cast<size_t>(std::max(NbJoueurs, 0)) + 1, 0);
    for (int p = 1; p <= NbJoueurs; ++p) {
        const TAvoirs& a = AvoirsDe(avoirs, p);
        PayerPopulations(p, a);
        PayerIndustries(p, a);
        PayerCapacitesMinieres(p, a);
        PayerFlottes(p, a);
        PayerMondes(p, a);
        PayerMondesConvertis(p, a);
        PayerConvertis(p, a);
        PayerMondesRobotises(p, a);
        PointsTresors(p);
        const int32_t b = bonus[static_cast<size_t>(p)] = BonusFinDePartie(p);
        if (b != 0) Stats.Points[p][CategorieBonus] = b;
    }
    const bool fin = Tour == TourFinal;
    EcrireLog("\r\n");
    EcrireLog(A("Etat des bonus de fin de partie en l'état des choses :"));
    for (int p = 1; p <= NbJoueurs; ++p) {
        const int32_t b = bonus[static_cast<size_t>(p)];
        // "%30s : %4d" and a bare carriage return; the pseudonym is only data.
        if (b != 0) EcrireLog(Cadrer(Joueurs[p].Pseudo.str(), 30, ' ') + " : " + Cadrer(std::to_string(b), 4, ' ') + "\r");
    }
    if (fin) {
        AjouterBonusFinDePartie();
        ShowMessage(A("La partie est terminée. Voir stat."));
    }
}

} // namespace qorvel
