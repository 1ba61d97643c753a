// The fleets and the treasures of each world, taken once for a phase that walks
// every world (or every fleet) and needs, at each, only what lies there.
#pragma once

#include <span>
#include <vector>

namespace qorvel {

// Built from the engine's state (fleets 1..NbFlottes, treasures 1..MaxTresors,
// worlds 1..NbMondes); each list is in increasing number, the order in which a
// walk of every fleet or treasure meets them. It stays right while no fleet and
// no treasure changes place; owners and cargo may change. A number outside the
// worlds (or the fleets) has an empty list.
class TIndexMondes {
public:
    TIndexMondes();
    std::span<const int> FlottesAu(int w) const { return Liste(flottes_, w); }
    std::span<const int> TresorsAu(int w) const { return Liste(tresorsAuSol_, w); } // lying on world w
    std::span<const int> TresorsSur(int f) const { return Liste(tresorsABord_, f); } // aboard fleet f

    // Members of key k in increasing number: debut[k] to debut[k + 1] of membres.
    struct Table {
        std::vector<int> debut, membres;
    };

private:
    static std::span<const int> Liste(const Table& t, int k);
    Table flottes_, tresorsAuSol_, tresorsABord_;
};

} // namespace qorvel
