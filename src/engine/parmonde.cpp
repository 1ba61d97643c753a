/*
 * Groups the fleets and treasures by world, or by fleet for the treasures aboard, with one
 * counting sort per grouping. Each grouping is one flat array of members plus the start offset of
 * each key. A lookup is then a slice of that array.
 */
#include "parmonde.h"

#include <algorithm>

#include "../data/etat.h"
#include "moteur.h"

namespace qorvel {

namespace {

// A counting sort of the members 1..n by their key (1..nbCles, 0 for none): the
// members of a key keep their increasing order.
template <class Cle>
TIndexMondes::Table Indexer(int n, int nbCles, Cle cle) {
    TIndexMondes::Table t;
    nbCles = std::max(nbCles, 0);
    // debut has nbCles + 2 entries. The count of key k goes into debut[k + 1], so the running sum
    // below turns debut[k] into the start of key k.
    t.debut.assign(static_cast<size_t>(nbCles) + 2, 0);
    std::vector<int> cles(static_cast<size_t>(std::max(n, 0)) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int k = cle(i);
        // A key outside 1..nbCles is left at 0 in cles, and the second pass skips it.
        if (k < 1 || k > nbCles) continue;
        cles[static_cast<size_t>(i)] = k;
        ++t.debut[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 1; k < t.debut.size(); ++k) t.debut[k] += t.debut[k - 1];
    t.membres.resize(static_cast<size_t>(t.debut.back()));
    // Next free slot per key. Example: keys 2, 0, 2 for members 1..3 with nbCles 2 give debut
    // [0,0,0,2], and membres becomes [1,3] for key 2.
    std::vector<int> place(t.debut.begin(), t.debut.end() - 1);
    for (int i = 1; i <= n; ++i) {
        const size_t k = static_cast<size_t>(cles[static_cast<size_t>(i)]);
        if (k != 0) t.membres[static_cast<size_t>(place[k]++)] = i;
    }
    return t;
}

} // namespace

TIndexMondes::TIndexMondes() {
    flottes_ = Indexer(NbFlottes, NbMondes, [](int f) { return int(Flottes[f].Localisation); });
    tresorsAuSol_ = Indexer(MaxTresors, NbMondes, [](int t) {
        const TTresor& tr = Tresors[t];
        return tr.SurFlotte == 0 ? int(tr.Localisation) : 0;
    });
    tresorsABord_ = Indexer(MaxTresors, NbFlottes, [](int t) {
        const TTresor& tr = Tresors[t];
        return tr.SurFlotte == 1 ? int(tr.Localisation) : 0;
    });
}

std::span<const int> TIndexMondes::Liste(const Table& t, int k) {
    // A k above nbCles, where debut[k + 1] would not exist, gets an empty list like k below 1.
    if (k < 1 || static_cast<size_t>(k) + 1 >= t.debut.size()) return {};
    const size_t debut = static_cast<size_t>(t.debut[static_cast<size_t>(k)]);
    const size_t fin = static_cast<size_t>(t.debut[static_cast<size_t>(k) + 1]);
    return std::span<const int>(t.membres).subspan(debut, fin - debut);
}

} // namespace qorvel
