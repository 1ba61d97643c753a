/*
 * Computes per-player figures from one turn's data and ranks players by any one of them. Most
 * figures are sums over the worlds or fleets a player owns, gathered in a long long and returned
 * as int32_t. World and fleet counts are clamped to the table sizes before each loop. Compound
 * figures reuse the simple ones: CalcVaisseaux adds CalcVC and CalcVT, and CalcPop adds the
 * population carried by fleets. ClasserStat then orders the players by a list of such values,
 * largest first, for display.
 */
#include "calcstat.h"

#include <functional>

namespace qorvel {

namespace {

// Clamps n to the range 0 to max: Borne(-1, 1024) is 0, so a loop runs no times, and Borne(2000,
// 1024) is 1024.
int Borne(int n, int max) { return n < 0 ? 0 : (n > max ? max : n); }

// Sum over p's worlds (or any world the test keeps) of a value.
int32_t SommeMondes(const TTour& t, const std::function<bool(const TMonde&)>& garde,
                    const std::function<long long(const TMonde&)>& valeur) {
    long long s = 0;
    // Worlds are numbered from 1, so slot 0 of the table is never read.
    for (int w = 1; w <= Borne(t.NbMondes, MaxMondes); ++w)
        if (garde(t.Mondes[w])) s += valeur(t.Mondes[w]);
    return static_cast<int32_t>(s);
}

// Counts only fleets whose Proprio is p; with a value of 1 per fleet, as in CalcFlottes, it gives
// the number of fleets.
int32_t SommeFlottes(const TTour& t, int p, const std::function<long long(const TFlotte&)>& valeur) {
    long long s = 0;
    for (int f = 1; f <= Borne(t.NbFlottes, MaxFlottes); ++f)
        if (t.Flottes[f].Proprio == p) s += valeur(t.Flottes[f]);
    return static_cast<int32_t>(s);
}

int32_t SurMondes(const TTour& t, int p, const std::function<long long(const TMonde&)>& valeur) {
    return SommeMondes(t, [p](const TMonde& m) { return m.Proprio == p; }, valeur);
}

int32_t Tech(const TTour& t, int p, int k) { return t.Joueurs[p].NiveauxTech[k]; }

} // namespace

// The player count, clamped to between 0 and MaxJoueurs.
int NbJoueursStat(const TTour& t) { return Borne(t.NbJoueurs, MaxJoueurs); }

int32_t CalcPoints(const TTour& t, int p) { return t.Joueurs[p].Score; }
// Warship strength includes the world protections VI plus VP, so CalcVaisseaux counts them as
// well.
int32_t CalcVC(const TTour& t, int p) { return CalcVProtec(t, p) + SommeFlottes(t, p, [](const TFlotte& f) { return f.VC; }); }
int32_t CalcVT(const TTour& t, int p) { return SommeFlottes(t, p, [](const TFlotte& f) { return f.VT; }); }
int32_t CalcVaisseaux(const TTour& t, int p) { return CalcVC(t, p) + CalcVT(t, p); }
int32_t CalcVI(const TTour& t, int p) { return SurMondes(t, p, [](const TMonde& m) { return m.VI; }); }
int32_t CalcVP(const TTour& t, int p) { return SurMondes(t, p, [](const TMonde& m) { return m.VP; }); }
int32_t CalcVProtec(const TTour& t, int p) {
    return SurMondes(t, p, [](const TMonde& m) { return static_cast<long long>(m.VI) + m.VP; });
}
int32_t CalcMondes(const TTour& t, int p) { return SurMondes(t, p, [](const TMonde&) { return 1; }); }
int32_t CalcFlottes(const TTour& t, int p) { return SommeFlottes(t, p, [](const TFlotte&) { return 1; }); }
int32_t CalcIndustries(const TTour& t, int p) { return SurMondes(t, p, [](const TMonde& m) { return m.Industries; }); }
// Reads IndLibres from the evaluation's per-world data, for the worlds that p owns in t.
int32_t CalcIndActives(const TTour& t, const TTourEv& ev, int p) {
    long long s = 0;
    for (int w = 1; w <= Borne(t.NbMondes, MaxMondes); ++w)
        if (t.Mondes[w].Proprio == p) s += ev.MondesTour[w].IndLibres;
    return static_cast<int32_t>(s);
}
int32_t CalcMP(const TTour& t, int p) { return SurMondes(t, p, [](const TMonde& m) { return m.MP; }); }
int32_t CalcCapMin(const TTour& t, int p) { return SurMondes(t, p, [](const TMonde& m) { return m.PlusMP; }); }
int32_t CalcPop(const TTour& t, int p) {
    return SurMondes(t, p, [](const TMonde& m) { return m.Pop; }) + CalcPopTransp(t, p);
}
// For example, a world owned by player 3 that holds 10 converts of player 5 adds 10 to player 5's
// total, not to player 3's.
int32_t CalcConvertis(const TTour& t, int p) {
    // Converts count for their owner, whoever owns the world.
    return SommeMondes(t, [p](const TMonde& m) { return m.ProprioConv == p; }, [](const TMonde& m) { return m.Conv; }) +
           CalcConvTransp(t, p);
}
// Converts that p has on other players' worlds are counted in CalcConvertis but not in CalcPop, so
// they are subtracted from p's population here.
int32_t CalcNonConvertis(const TTour& t, int p) { return CalcPop(t, p) - CalcConvertis(t, p); }
int32_t CalcRobots(const TTour& t, int p) {
    return SurMondes(t, p, [](const TMonde& m) { return m.Rob; }) + CalcRobTransp(t, p);
}
int32_t CalcMPTransp(const TTour& t, int p) { return SommeFlottes(t, p, [](const TFlotte& f) { return f.MP; }); }
int32_t CalcConvTransp(const TTour& t, int p) { return SommeFlottes(t, p, [](const TFlotte& f) { return f.Conv; }); }
int32_t CalcNConvTransp(const TTour& t, int p) { return SommeFlottes(t, p, [](const TFlotte& f) { return f.Pop; }); }
int32_t CalcPopTransp(const TTour& t, int p) { return CalcConvTransp(t, p) + CalcNConvTransp(t, p); }
int32_t CalcRobTransp(const TTour& t, int p) { return SommeFlottes(t, p, [](const TFlotte& f) { return f.Rob; }); }
int32_t CalcCargaison(const TTour& t, int p) {
    return CalcConvTransp(t, p) + CalcNConvTransp(t, p) + CalcRobTransp(t, p) + CalcMPTransp(t, p);
}
int32_t CalcDEP(const TTour& t, int p) { return Tech(t, p, DEP); }
int32_t CalcATT(const TTour& t, int p) { return Tech(t, p, ATT); }
int32_t CalcDEF(const TTour& t, int p) { return Tech(t, p, DEF); }
int32_t CalcRAD(const TTour& t, int p) { return Tech(t, p, RAD); }
int32_t CalcALI(const TTour& t, int p) { return Tech(t, p, ALI); }
int32_t CalcCAR(const TTour& t, int p) { return Tech(t, p, CAR); }
// Sums the levels at indices 1 to 6 of NiveauxTech; index 0 is not included.
int32_t CalcTechTot(const TTour& t, int p) {
    int32_t s = 0;
    for (int k = 1; k <= 6; ++k) s += Tech(t, p, k);
    return s;
}

// Player numbers are positions in valeurs counted from 1, so the first value belongs to player 1.
std::vector<RangStat> ClasserStat(const std::vector<int32_t>& valeurs, bool signe) {
    std::vector<int> ordre;
    for (size_t i = 0; i < valeurs.size(); ++i) ordre.push_back(static_cast<int>(i) + 1);
    // A bubble sort that swaps two neighbours only when the first is strictly
    // smaller: equal values keep the players' order.
    auto v = [&](int p) { return valeurs[static_cast<size_t>(p - 1)]; };
    // Each pass sinks the smallest remaining value to the end, so the next pass stops one place
    // earlier.
    for (size_t passe = 0; passe + 1 < ordre.size(); ++passe)
        for (size_t i = 0; i + 1 < ordre.size() - passe; ++i)
            if (v(ordre[i]) < v(ordre[i + 1])) std::swap(ordre[i], ordre[i + 1]);
    std::vector<RangStat> r;
    // A plus sign is added only when signe is set and the value is at least 1. With values {5, 9,
    // 5} and signe set, the result is (2, "+9"), (1, "+5"), (3, "+5"). A value of 0 gives "0" and
    // -4 gives "-4".
    for (int p : ordre) r.push_back({p, (signe && v(p) >= 1 ? "+" : "") + std::to_string(v(p))});
    return r;
}

} // namespace qorvel
