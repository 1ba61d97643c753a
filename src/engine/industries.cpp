// A world's capacity raised: its population limit and its industries, built from
// production capacity, from robots or from VI.
#include "constructions.h"

namespace qorvel {

namespace {

// Production capacity, MP and workers per unit of population limit, by class.
constexpr Arr<int, 1, 7> CoutLimitePopClasse{{1, 1, 1, 1, 1, 1, 1}};
// VI per industry, by class.
constexpr Arr<int, 1, 7> CoutVIIndustrieClasse{{4, 6, 6, 6, 6, 5, 6}};

// q units costing k each of the world's free capacity: cut to what the capacity
// pays for, with code 12.
int SelonCapacite(int m, int q, int k) {
    const int libres = IndustriesLibres(m);
    if (static_cast<long long>(k) * q > libres) {
        ReduireOrdre(12);
        return libres / k;
    }
    return q;
}

void LimitePopulation(int J, int m, int q) {
    const int k = CoutLimitePopClasse[int(Joueurs[J].Classe)];
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    q = SelonPlace(Place(Mondes[m].MaxPop), SelonCapacite(m, q, k), 12);
    AjouterSature(Mondes[m].MaxPop, q);
    PayerProduction(m, static_cast<long long>(k) * q);
}

void Industries(int J, int m, int q) {
    const int k = BaremeIndustrie(int(Joueurs[J].Classe));
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    q = SelonPlace(Place(Mondes[m].Industries), SelonCapacite(m, q, k), 12);
    AjouterSature(Mondes[m].Industries, q);
    PayerProduction(m, static_cast<long long>(k) * q);
}

// Twelve robots make one industry; the quantity used is always a multiple of 12.
void RobotsEnIndustries(int J, int m, int q) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    const int robots = std::max(0, int(Mondes[m].Rob));
    if (robots < q) {
        ReduireOrdre(30);
        q = robots / 12 * 12;
    } else if (q % 12 != 0) {
        ReduireOrdre(36);
        q = q / 12 * 12;
    }
    q = SelonPlace(Place(Mondes[m].Industries), q, 30, 12);
    if (q == 0) return;
    AjouterSature(Mondes[m].Industries, q / 12);
    DepenserRobots(m, q);
}

void VIEnIndustries(int J, int m, int q) {
    const int v = CoutVIIndustrieClasse[int(Joueurs[J].Classe)];
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    const int vi = std::max(0, int(Mondes[m].VI));
    if (static_cast<long long>(v) * q > vi) {
        ReduireOrdre(7);
        q = vi / v;
    }
    q = SelonPlace(Place(Mondes[m].Industries), q, 7);
    AjouterSature(Mondes[m].Industries, q);
    Retrancher(Mondes[m].VI, static_cast<long long>(v) * q);
}

} // namespace

void AugmentationLimitePopulation() {
    ParcourirListe(4, [](int) {
        if (AuteurValide()) LimitePopulation(OrdreCourant.Joueur, ArgOrdre(0), ArgOrdre(1));
    });
}

void ConstructionsIndustries() {
    ParcourirListe(6, [](int genre) {
        if (genre != 0 && genre != 1) return;
        if (!AuteurValide()) return;
        if (genre == 0)
            Industries(OrdreCourant.Joueur, ArgOrdre(0), ArgOrdre(1));
        else
            RobotsEnIndustries(OrdreCourant.Joueur, ArgOrdre(0), ArgOrdre(1));
    });
}

void TransformationVIEnIndustries() {
    ParcourirListe(7, [](int) {
        if (AuteurValide()) VIEnIndustries(OrdreCourant.Joueur, ArgOrdre(0), ArgOrdre(1));
    });
}

} // namespace qorvel
