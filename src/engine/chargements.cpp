// Loading MP, population, converts or robots from a world into the hold of a fleet
// standing there, with the consent of the world's owner.
#include "constructions.h"

namespace qorvel {

namespace {

enum GenreCharge { ChargeMP = 0, ChargeNormaux = 1, ChargeConvertis = 2, ChargeRobots = 3, ChargePopulation = 4 };

// The world's stock of the order's kind.
int Stock(const TMonde& monde, int genre) {
    switch (genre) {
    case ChargeMP: return monde.MP;
    case ChargeNormaux: return monde.Pop - monde.Conv;
    case ChargeConvertis: return monde.Conv;
    case ChargeRobots: return monde.Rob;
    default: return monde.Pop;
    }
}

// Code of a stock too small, by kind.
int CodeStock(int genre) {
    switch (genre) {
    case ChargeMP: return 18;
    case ChargeConvertis: return 29;
    case ChargeRobots: return 30;
    default: return 28;
    }
}

// The converts among q population loaded from the world: in their proportion there.
int ConvertisCharges(const TMonde& monde, int q) {
    const int pop = monde.Pop;
    if (pop <= 0) return 0;
    const int conv = std::max(0, int(monde.Conv));
    return static_cast<int>(std::min<long long>({static_cast<long long>(conv) * q / pop, conv, q}));
}

// A hold takes no more of a kind than its field holds: q is cut to the room left,
// with code 10. Population of both kinds fills two fields, each in its share.
int SelonPlaceCale(const TFlotte& flotte, const TMonde& monde, int q, int genre) {
    switch (genre) {
    case ChargeMP: return SelonPlace(Place(flotte.MP), q, 10);
    case ChargeNormaux: return SelonPlace(Place(flotte.Pop), q, 10);
    case ChargeConvertis: return SelonPlace(Place(flotte.Conv), q, 10);
    case ChargeRobots: return SelonPlace(Place(flotte.Rob), q, 10);
    default: break;
    }
    // Both shares grow with q: the largest q whose shares both fit.
    auto tient = [&](int x) {
        const int c = ConvertisCharges(monde, x);
        return c <= Place(flotte.Conv) && x - c <= Place(flotte.Pop);
    };
    if (tient(q)) return q;
    int bas = 0, haut = q; // tient(bas), !tient(haut)
    while (haut - bas > 1) {
        const int milieu = bas + (haut - bas) / 2;
        (tient(milieu) ? bas : haut) = milieu;
    }
    ReduireOrdre(10);
    return bas;
}

void ChargerFlotte(int J, int n, int q, int genre) {
    if (!PossedeFlotte(n, J)) return OrdreEnErreur(5);
    const int w = MondeDeFlotte(n);
    if (w == 0) return OrdreEnErreur(11);
    TMonde& monde = Mondes[w];
    TFlotte& flotte = Flottes[n];
    const int P = monde.Proprio, F = flotte.Proprio;
    if ((genre == ChargeNormaux || genre == ChargeRobots || genre == ChargePopulation) && F != P)
        return OrdreEnErreur(4);
    if (genre == ChargeConvertis && F != ProprioConvertis(w)) return OrdreEnErreur(27);
    // Another player's world lends its goods only to the players he lists as
    // chargeurs; a world without owner to nobody.
    if (F != P && !EstChargeurDe(P, F)) return OrdreEnErreur(17);

    const int stock = std::max(0, Stock(monde, genre));
    const int libre = std::max(0, CapaciteFlotte(n) - ChargeFlotte(n));
    // No quantity (or 0): the whole stock, as far as the hold has room.
    if (q == 0) q = std::min(stock, libre);
    if (stock < q) {
        ReduireOrdre(CodeStock(genre));
        q = stock;
    }
    if (libre < q) {
        ReduireOrdre(10);
        q = libre;
    }
    q = SelonPlaceCale(flotte, monde, q, genre);

    switch (genre) {
    case ChargeMP:
        AjouterSature(flotte.MP, q);
        Retrancher(monde.MP, q);
        break;
    case ChargeNormaux:
        AjouterSature(flotte.Pop, q);
        Retrancher(monde.Pop, q);
        break;
    case ChargeConvertis:
        AjouterSature(flotte.Conv, q);
        Retrancher(monde.Conv, q);
        Retrancher(monde.Pop, q);
        break;
    case ChargeRobots:
        AjouterSature(flotte.Rob, q);
        Retrancher(monde.Rob, q);
        break;
    default: {
        // Converts and ordinary population go aboard in their proportion on the world.
        if (monde.Pop <= 0) break;
        const int c = ConvertisCharges(monde, q);
        AjouterSature(flotte.Conv, c);
        Retrancher(monde.Conv, c);
        AjouterSature(flotte.Pop, q - c);
        Retrancher(monde.Pop, q);
        break;
    }
    }
}

} // namespace

void ChargementMPPopulations() {
    ParcourirListe(12, [](int genre) {
        if (genre < ChargeMP || genre > ChargePopulation || !AuteurValide()) return;
        ChargerFlotte(OrdreCourant.Joueur, ArgOrdre(0), ArgOrdre(1), genre);
    });
}

} // namespace qorvel
