#include <gtest/gtest.h>

#include <vector>

#include "engine/parmonde.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

std::vector<int> Liste(std::span<const int> s) { return {s.begin(), s.end()}; }

// Every fleet and treasure in play, whatever its number, lands in the list of its
// world (or fleet) in increasing number; what lies nowhere, or beyond the worlds
// and fleets of the turn, is in no list.
TEST(IndexMondes, FlottesEtTresorsParMondeDansLOrdreDesNumeros) {
    Univers u(2, 4, 6);
    const int lieux[] = {3, 1, 3, 0, 5, 3}; // fleets 1 to 6; 0 and 5 are no world of the turn
    for (int f = 1; f <= 6; ++f) Flottes[f].Localisation = lieux[f - 1];
    Flottes[7].Localisation = 3; // beyond NbFlottes
    struct {
        int localisation, surFlotte;
    } tresors[] = {{2, 0}, {3, 1}, {2, 0}, {3, 0}, {1, 1}, {3, 1}, {9, 1}, {2, 2}, {0, 0}};
    for (int t = 1; t <= 9; ++t) {
        Tresors[t].Localisation = tresors[t - 1].localisation;
        Tresors[t].SurFlotte = tresors[t - 1].surFlotte;
    }
    const TIndexMondes index;
    const struct {
        int numero;
        std::vector<int> flottes, auSol, aBord;
    } attendus[] = {
        {0, {}, {}, {}},       {1, {2}, {}, {5}},        {2, {}, {1, 3}, {}}, {3, {1, 3, 6}, {4}, {2, 6}},
        {4, {}, {}, {}},       {5, {}, {}, {}},          {6, {}, {}, {}},     {7, {}, {}, {}},
        {-1, {}, {}, {}},
    };
    for (const auto& a : attendus) {
        SCOPED_TRACE(a.numero);
        EXPECT_EQ(Liste(index.FlottesAu(a.numero)), a.flottes);
        EXPECT_EQ(Liste(index.TresorsAu(a.numero)), a.auSol);
        EXPECT_EQ(Liste(index.TresorsSur(a.numero)), a.aBord);
    }
}

} // namespace
} // namespace qorvel
