// The head of a player's turn report: who he is, whom he knows and met, the
// statistics blurred by his spy levels, his technologies and this turn's points.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "../data/codepage.h"
#include "../data/etat.h"
#include "../data/platform.h"
#include "../data/real48.h"
#include "imprime.h"

namespace qorvel {

namespace {

// Player numbers ordered by decreasing score, written by ClasserJoueurs. Only the first
// NbJoueursImpr entries are sorted; the rest keep their own index. ImprimerSituation reads it to
// list met players' scores from highest to lowest.
Arr<int, 1, MaxJoueurs> Classement;
// Values of the statistic being printed, one per player. ImprimerClassement blurs the other
// players' entries in place, so each statistic must be copied in afresh before it is printed.
Arr<long long, 1, MaxJoueurs> ValeursClassement;

// Error margin of the foreign values for spy levels 0 to 8.
long double MargeErreur(int niveau) {
    // Levels 0 and 8 have no margin. Level 0 still prints only the player's own value, and level 8
    // prints every value exact; levels 1 to 7 shrink the margin from one half to one hundredth.
    static const long double marges[9] = {0, Reel48(0.5L), Reel48(0.3L), Reel48(0.2L), Reel48(0.1L),
                                          Reel48(0.05L), Reel48(0.02L), Reel48(0.01L), 0};
    // Clamping makes a negative level read as 0 and a level above 8 read as 8, so the index stays
    // inside the nine-entry table.
    return marges[Borner(niveau, 0, 8)];
}

// Nearest whole number, halves to the even neighbour.
long long Arrondir(long double x) { return static_cast<long long>(std::nearbyintl(x)); }

// The stored player count is clamped to 0..MaxJoueurs, so every loop bounded by it stays inside
// the per-player arrays.
int NbJoueursImpr() { return static_cast<int>(Borner(TourImpr->NbJoueurs, 0, MaxJoueurs)); }
bool EstJoueur(int p) { return p >= 1 && p <= MaxJoueurs; }
bool Connait(int j, int p) { return DansEnsemble(TourImpr->Contacts[j], p); }

// Prints the names of the set's players in player-number order, then ends the line and adds a
// blank one. Bits above the clamped player count are ignored.
void ListeJoueurs(uint32_t ensemble) {
    int n = NbJoueursImpr();
    for (int p = 1; p <= n; ++p)
        if (DansEnsemble(ensemble, p)) Placer(NomJoueurCite(p) + " ", 1);
    FinLigne();
    FinLigne();
}

// One statistic: a value per owner, summed over worlds, fleets or treasures.
enum class Stat { Mines, Populations, Convertis, Robots, Cargaison, Mondes, Flottes, Industries, IndActives,
                  // Nombre is not a statistic; it is the count of the ones before it and sizes
                  // ValeursStats.
                  Vaisseaux, Tresors, Nombre };

// Every statistic of the printed turn, taken in one walk when the run ranks the
// players; each report copies the one it prints into ValeursClassement.
Arr<Arr<long long, 1, MaxJoueurs>, 0, int(Stat::Nombre) - 1> ValeursStats;

// Owners outside 1..MaxJoueurs, such as 0 for nobody, are dropped, so unowned worlds, fleets and
// treasures count for no one.
void AjouterValeur(Stat s, int proprio, long long v) {
    if (EstJoueur(proprio)) ValeursStats[int(s)][proprio] += v;
}

// Zeroes every total, then adds worlds, fleets and treasures in that order. Converts on a world go
// to ProprioConv, not to the world's owner. A fleet's converts count both in Populations and in
// Convertis.
void CalculerStats() {
    for (auto& stat : ValeursStats)
        for (auto& v : stat) v = 0;
    // The counts are clamped so that corrupt counts cannot index past the world and fleet arrays.
    int nbMondes = static_cast<int>(Borner(TourImpr->NbMondes, 0, MaxMondes));
    int nbFlottes = static_cast<int>(Borner(TourImpr->NbFlottes, 0, MaxFlottes));
    for (int w = 1; w <= nbMondes; ++w) {
        const TMonde& m = TourImpr->Mondes[w];
        int o = m.Proprio;
        AjouterValeur(Stat::Mines, o, m.PlusMP);
        AjouterValeur(Stat::Populations, o, m.Pop);
        AjouterValeur(Stat::Convertis, m.ProprioConv, m.Conv);
        AjouterValeur(Stat::Robots, o, m.Rob);
        AjouterValeur(Stat::Mondes, o, 1);
        AjouterValeur(Stat::Industries, o, m.Industries);
        AjouterValeur(Stat::IndActives, o, TourEvImpr->MondesTour[w].IndLibres);
        // The sum is widened to long long before the addition, so it is not computed in int.
        AjouterValeur(Stat::Vaisseaux, o, static_cast<long long>(m.VI) + m.VP);
    }
    for (int f = 1; f <= nbFlottes; ++f) {
        const TFlotte& fl = TourImpr->Flottes[f];
        int o = fl.Proprio;
        AjouterValeur(Stat::Populations, o, static_cast<long long>(fl.Pop) + fl.Conv);
        AjouterValeur(Stat::Convertis, o, fl.Conv);
        AjouterValeur(Stat::Robots, o, fl.Rob);
        AjouterValeur(Stat::Cargaison, o, static_cast<long long>(fl.MP) + fl.Pop + fl.Conv + fl.Rob);
        AjouterValeur(Stat::Flottes, o, 1);
        AjouterValeur(Stat::Vaisseaux, o, static_cast<long long>(fl.VC) + fl.VT);
    }
    // All MaxTresors slots are walked; a slot whose owner is not a player adds nothing.
    for (int t = 1; t <= MaxTresors; ++t) AjouterValeur(Stat::Tresors, TourImpr->Tresors[t].Proprio, 1);
}

// "(+progress/cost)" or "(cost)".
std::string PartCout(const TJoueur& j, int techno) {
    int classe = j.Classe;
    // A class outside 1..7 gives a cost of 0. Example: progress 3 and cost 10 give "(+3/10)"; with
    // no progress the result is "(10)".
    int cout = classe >= 1 && classe <= 7 ? int(TourImpr->TechCoutClasse[techno][classe]) : 0;
    std::string s = "(";
    if (j.ProgresTech[techno] > 0) s += "+" + std::to_string(int(j.ProgresTech[techno])) + "/";
    return s + std::to_string(cout) + ")";
}

bool SousMaximum(const TJoueur& j, int techno) {
    int classe = j.Classe;
    // A class outside 1..7 gives a maximum of 0, so the answer is false unless the level is
    // negative.
    int max = classe >= 1 && classe <= 7 ? int(TourImpr->TechMaxClasse[techno][classe]) : 0;
    return j.NiveauxTech[techno] < max;
}

} // namespace

// Must run before ImprimerSituation, which reads both Classement and the totals filled here. The
// bubble sort swaps only on a strictly lower score, so players with equal scores stay in
// player-number order. n - 1 passes suffice to sort n entries.
void ClasserJoueurs() {
    CalculerStats();
    int n = NbJoueursImpr();
    for (int i = 1; i <= MaxJoueurs; ++i) Classement[i] = i;
    for (int passe = 1; passe < n; ++passe)
        for (int i = 1; i < n; ++i)
            if (TourImpr->Joueurs[Classement[i]].Score < TourImpr->Joueurs[Classement[i + 1]].Score)
                std::swap(Classement[i], Classement[i + 1]);
}

long double FacteurErreur(int niveau) {
    // Returns 1 - m + 2m·r, with r from RandomReel. Example: at level 1 (m about 0.5) an r of 0.25
    // gives a factor of about 0.75.
    long double m = MargeErreur(niveau < 8 ? niveau : 8);
    return (1 - m) + 2 * m * RandomReel();
}

// Prints one statistic row for player j at the given spy level. Values are overwritten with their
// blurred form, and the row's mean is taken from those blurred values.
void ImprimerClassement(int j, int niveau) {
    if (niveau < 0) niveau = 0;
    int n = NbJoueursImpr();
    const long double marge = MargeErreur(niveau < 8 ? niveau : 8);
    // Every other player's value takes its draw; without a margin the factor is
    // exactly 1 and leaves the value as it is.
    const bool exact = marge == 0;
    // When j is outside 1..n, every player's value is blurred.
    for (int i = 1; i <= n; ++i)
        if (i != j) {
            const long double facteur = FacteurErreur(niveau);
            if (!exact) ValeursClassement[i] = Arrondir(facteur * ValeursClassement[i]);
        }
    // Level 0 shows the player's own value alone.
    if (niveau == 0) {
        // Guards the index; if j is not a listed player, only the line end is written.
        if (j >= 1 && j <= n) {
            PlacerNombre(ValeursClassement[j], 5);
            Placer("  ", 5);
        }
        FinLigne();
        return;
    }
    // Rank r holds ordre[r - 1]: the highest value first, equal values in the
    // players' order (an insertion keeps them so).
    std::array<int, MaxJoueurs> ordre;
    for (int r = 0; r < n; ++r) {
        const int p = r + 1;
        const long long v = ValeursClassement[p];
        int k = r;
        for (; k > 0 && ValeursClassement[ordre[static_cast<size_t>(k - 1)]] < v; --k)
            ordre[static_cast<size_t>(k)] = ordre[static_cast<size_t>(k - 1)];
        ordre[static_cast<size_t>(k)] = p;
    }
    for (int r = 1; r <= n; ++r) {
        int p = ordre[static_cast<size_t>(r - 1)];
        // Only rank 1, the last rank, the player's own rank and ranks of players he knows are
        // printed. For an unknown player at the first or last rank, the rank and value appear
        // without a name.
        if (r == 1 || r == n || p == j || Connait(j, p)) {
            PlacerNombre(r, 5);
            if (p == j || Connait(j, p)) Placer(":" + NomJoueurCite(p), 5);
            Placer(":", 5);
            PlacerNombre(ValeursClassement[p], 5);
            Placer("  ", 5);
        }
    }
    // The mean is taken over all n players, including those whose line was not printed. Example:
    // values 10 and 15 give 12.5, which rounds to the even 12; with n = 0 the mean printed is 0.
    long double somme = 0;
    for (int i = 1; i <= n; ++i) somme += ValeursClassement[i];
    Placer("M:", 5);
    PlacerNombre(n > 0 ? Arrondir(somme / n) : 0, 5);
    Placer(" [Erreur = ", 5);
    // The margin is shown as a percentage; a margin of 0.05 prints "[Erreur = 5%]".
    PlacerNombre(Arrondir(marge * 100), 5);
    Placer("%]", 5);
    FinLigne();
}

void ImprimerSituation() {
    // Reads the player, turn, events and points set for printing, and relies on ClasserJoueurs
    // having filled Classement and the statistics beforehand.
    const int j = JoueurImpr;
    const TJoueur& joueur = TourImpr->Joueurs[j];
    const int n = NbJoueursImpr();

    // 1-3. Title, player, score.
    if (!FinalImpr)
        EcrireBrut(A("Résultat du tour No. ") + std::to_string(TourNumImpr));
    else
        EcrireBrut(A("Résultat FINAL"));
    EcrireLigne(" de la partie " + CheminAffiche(PartieImpr));
    EcrireLigne("Joueur " + joueur.Nom.str() + ", " + NomClasse(joueur.Classe) + " " + NomJoueurCite(j) + ":" +
                std::to_string(j));
    EcrireLigne("Total des points obtenu : " + std::to_string(int(joueur.Score)));
    FinLigne();

    // 4-6. Relations.
    uint32_t contacts = TourImpr->Contacts[j];
    if (contacts != 0) {
        Placer("Vous connaissez de nom :", 1);
        FinLigne();
        for (int p = 1; p <= n; ++p)
            if (DansEnsemble(contacts, p)) {
                Placer(NomJoueurCite(p) + ":", 1);
                PlacerNombre(p, 1);
                Placer(" ", 1);
            }
        FinLigne();
        FinLigne();
    }
    if (uint32_t(TourImpr->Allies[j]) != 0) {
        Placer(A("Vos alliés :"), 1);
        FinLigne();
        ListeJoueurs(TourImpr->Allies[j]);
    }
    if (uint32_t(TourImpr->Chargeurs[j]) != 0) {
        Placer("Vos chargeurs :", 1);
        FinLigne();
        ListeJoueurs(TourImpr->Chargeurs[j]);
    }

    // 7. Jihad.
    if (joueur.CibleJihad != 0) {
        EcrireLigne(A("Vous avez proclamé le Jihad contre :"));
        EcrireLigne(NomJoueurCite(joueur.CibleJihad));
        FinLigne();
    }

    // 8. Players met this turn.
    uint32_t rencontres = TourEvImpr->Rencontres[j];
    // Met players are named without their numbers. Their scores are omitted from the final report.
    if (rencontres != 0) {
        Placer(A("Vous êtes en contact avec :"), 1);
        FinLigne();
        int nbRencontres = 0, rencontre = 0;
        for (int p = 1; p <= n; ++p)
            if (DansEnsemble(rencontres, p)) {
                Placer(NomJoueurCite(p) + " ", 1);
                ++nbRencontres;
                rencontre = p;
            }
        FinLigne();
        FinLigne();
        if (!FinalImpr) {
            // A single met player's score is printed directly. Several are printed in Classement
            // order, from highest to lowest, without names.
            if (nbRencontres == 1) {
                Placer("Son score :", 1);
                FinLigne();
                PlacerNombre(TourImpr->Joueurs[rencontre].Score, 1);
            } else {
                Placer(A("Leur score (par ordre décroissant) : "), 1);
                FinLigne();
                for (int i = 1; i <= n; ++i)
                    if (DansEnsemble(rencontres, Classement[i])) {
                        PlacerNombre(TourImpr->Joueurs[Classement[i]].Score, 1);
                        Placer("  ", 1);
                    }
            }
            FinLigne();
            FinLigne();
        }
    }

    // 9. Statistics.
    if (TourNumImpr >= 1) {
        struct Ligne {
            const char* libelle;
            Stat stat;
            // Any nonzero category selects the spy level from NiveauxStat for player j.
            int categorie; // spy level category, 0 = own value only
        };
        static const Ligne lignes[] = {
            {"Capacité minière : ", Stat::Mines, 1},       {"Populations : ", Stat::Populations, 2},
            {"Convertis : ", Stat::Convertis, 0},           {"Robots : ", Stat::Robots, 0},
            {"Cargaison transportée : ", Stat::Cargaison, 3}, {"Mondes : ", Stat::Mondes, 4},
            {"Flottes : ", Stat::Flottes, 5},               {"Industries : ", Stat::Industries, 6},
            {"Industries actives : ", Stat::IndActives, 9}, {"Vaisseaux : ", Stat::Vaisseaux, 7},
            {"Trésors : ", Stat::Tresors, 8},
        };
        Placer("Statistiques :", 1);
        FinLigne();
        for (const Ligne& l : lignes) {
            // A fresh copy is needed because ImprimerClassement blurs the values of the previous
            // statistic in place.
            ValeursClassement = ValeursStats[int(l.stat)];
            Placer(A(l.libelle), 2);
            ImprimerClassement(j, l.categorie ? int(TourEvImpr->NiveauxStat[j][l.categorie]) : 0);
        }
        FinLigne();
    }

    // 10. Technologies.
    Placer("Vos niveaux technologiques : ", 1);
    FinLigne();
    // Costs for ALI and CAR are always shown; the other technologies show their cost only while
    // below the class maximum.
    auto techno = [&](const char* libelle, int t, bool coutToujours, const std::string& suite) {
        Placer(libelle, 2);
        PlacerNombre(joueur.NiveauxTech[t], 2);
        if (coutToujours || SousMaximum(joueur, t)) Placer(PartCout(joueur, t), 2);
        if (!suite.empty()) Placer(suite, 2);
        FinLigne();
    };
    techno("DEPlacement : ", DEP, false, "");
    techno("ATTaque : ", ATT, false, ", Votre CA est de " + std::to_string(int(joueur.CA)));
    techno("DEFense : ", DEF, false, ", Votre CD est de " + std::to_string(int(joueur.CD)));
    techno("RADar : ", RAD, false, "");
    techno("Connaissance des ALIens : ", ALI, true, "");
    techno("CARgaison : ", CAR, true, "");

    // 11. What the aliens reveal.
    const int ali = joueur.NiveauxTech[ALI];
    // Returns known players other than j whose ALI level is below 3 or not above j's own. Example:
    // with j at 4, a player at 5 is left out and a player at 2 is kept.
    auto collectes = [&]() {
        std::vector<int> ps;
        for (int p = 1; p <= n; ++p) {
            if (p == j || !Connait(j, p)) continue;
            int aliP = TourImpr->Joueurs[p].NiveauxTech[ALI];
            if (aliP < 3 || aliP <= ali) ps.push_back(p);
        }
        return ps;
    };
    bool listeEcrite = false;
    auto liste = [&](const std::vector<int>& ps, bool ca) {
        for (int p : ps) {
            int v = ca ? int(TourImpr->Joueurs[p].CA) : int(TourImpr->Joueurs[p].CD);
            // Players whose CD or CA is zero are left out of the list.
            if (v > 0) {
                Placer(NomJoueurCite(p) + ":", 2);
                PlacerNombre(v, 2);
                Placer(" ", 2);
            }
        }
    };
    // Defence values are shown from ALI level 2, attack values only from level 3, both for the
    // same players.
    if (ali >= 2) {
        std::vector<int> ps = collectes();
        if (!ps.empty()) {
            FinLigne();
            Placer("Votre connaissance des aliens vous permet de connaitres les CD suivants :", 1);
            FinLigne();
            liste(ps, false);
            listeEcrite = true;
        }
    }
    if (ali >= 3) {
        std::vector<int> ps = collectes();
        if (!ps.empty()) {
            FinLigne();
            FinLigne();
            Placer("Votre connaissance des aliens vous permet de connaitres les CA suivants :", 1);
            FinLigne();
            liste(ps, true);
            listeEcrite = true;
        }
    }
    if (listeEcrite) FinLigne();

    // 12. Points of this turn.
    if (StatsImpr) {
        bool points = false;
        for (int c = 1; c <= NbCategoriesPoints; ++c)
            if (StatsImpr->Points[j][c] != 0) points = true;
        if (points) {
            FinLigne();
            Placer(A("Détail de votre score à ce tour"), 1);
            FinLigne();
            for (int c = 1; c <= NbCategoriesPoints; ++c) {
                int v = StatsImpr->Points[j][c];
                if (v == 0) continue;
                Placer(NomCategoriePoints(c) + " : ", 2);
                PlacerNombre(v, 2);
                Placer(" points", 2);
                FinLigne();
            }
        }
    }

    // 13.
    FinLigne();
}

} // namespace qorvel
