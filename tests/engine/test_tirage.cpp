#include <gtest/gtest.h>

#include <array>

#include "engine/tirage.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

struct CasTirage {
    const char* nom;
    std::array<long long, 5> comptes; // players 1..5
    long long total;
    long double r; // the draw (none when attendu is 0 and no draw is expected)
    bool tire;
    int attendu;
};

TEST(TirageJoueurPondere, PremierDontLaSommeDepasseLeTirage) {
    const CasTirage cas[] = {
        {"premier", {3, 1, 0, 0, 0}, 4, 0.0L, true, 1},
        {"juste sous la part du premier", {1, 1, 0, 0, 0}, 2, 0.49L, true, 1},
        {"egalite a la somme: le suivant", {1, 1, 0, 0, 0}, 2, 0.5L, true, 2},
        {"sans compte jamais choisi", {1, 0, 1, 0, 0}, 2, 0.75L, true, 3},
        // A third of the total belongs to nobody: the sum stops at 2/3.
        {"part de personne: le dernier avec un compte", {1, 0, 0, 1, 0}, 3, 0.9L, true, 4},
        // Three thirds kept as six-byte reals sum to just under 1.
        {"arrondi sous 1", {1, 1, 1, 0, 0}, 3, 0.9999999999L, true, 3},
        {"total nul: pas de tirage", {0, 0, 0, 0, 0}, 0, 0, false, 0},
        {"aucun compte: pas de tirage", {0, 0, 0, 0, 0}, 5, 0, false, 0},
    };
    for (const auto& c : cas) {
        essai::Univers u(5, 1, 0);
        if (c.tire) u.tirages.reels.push_back(c.r);
        const int p = TirerJoueurPondere(c.total, [&](int j) { return j <= 5 ? c.comptes[j - 1] : 0; });
        EXPECT_EQ(p, c.attendu) << c.nom;
        EXPECT_TRUE(u.tirages.reels.empty()) << c.nom;
    }
}

} // namespace
} // namespace qorvel
