// Gifts of fleets and worlds: the first walk of list 20, before the combats, notes
// the fleets to be given; the second, after the piracy, hands over what the giver
// still owns.
#include "../data/etat.h"
#include "../data/ordres.h"
#include "moteur.h"

namespace qorvel {

namespace {

// The exclusive order of a fleet whose gift is announced.
constexpr int OrdreCadeau = 8;
// What happened to a fleet in this turn that lets its gift go through without
// the mark: captured, seized by a pirate, given, fired from ambush, unloaded PC.
// The exploration bit of the same word only tells the report what the fleet did.
constexpr int StatutsEvenement = 0x1F;
constexpr int StatutDonne = 0x04;

int Auteur() { return OrdreCourant.Joueur; }

bool Evenement(const TFlotteTour& ft) { return (int(ft.Statut) & StatutsEvenement) != 0; }

void NoterCadeau(int n, int j) {
    const int a = Auteur();
    // A fleet that is not the author's is refused by the second walk.
    if (int(Flottes[n].Proprio) != a) return;
    if (!ConnaitJoueur(a, j)) return OrdreEnErreur(1);
    TFlotteTour& ft = FlottesTour[n];
    if (ft.OrdreExclusif == 0 || Evenement(ft)) ft.OrdreExclusif = OrdreCadeau;
}

void DonnerFlotte(int n, int j) {
    const int a = Auteur();
    TFlotte& f = Flottes[n];
    TFlotteTour& ft = FlottesTour[n];
    if (int(f.Proprio) != a) return OrdreEnErreur(5);
    if (!ConnaitJoueur(a, j)) return OrdreEnErreur(1);
    if (int(ft.Statut) & StatutDonne) return OrdreEnErreur(20);
    // The mark was replaced by a combat order, and nothing happened to the fleet.
    if (ft.OrdreExclusif != OrdreCadeau && !Evenement(ft)) return OrdreEnErreur(20);
    if (ft.AncienProprio == 0) ft.AncienProprio = a;
    f.Proprio = j;
    f.SetEnPaix(true);
    ft.Statut = int(ft.Statut) | StatutDonne;
    // The treasures aboard pass to the new owner at the upkeep.
    if (f.Localisation >= 1) MarquerPresence(f.Localisation, j);
}

void DonnerMonde(int m, int j) {
    const int a = Auteur();
    TMonde& monde = Mondes[m];
    TMondeTour& mt = MondesTour[m];
    if (int(monde.Proprio) != a) return OrdreEnErreur(4);
    if (int(mt.Statut) & StatutDonne) return OrdreEnErreur(4);
    if (!ConnaitJoueur(a, j)) return OrdreEnErreur(1);
    if (mt.AncienProprio == 0) mt.AncienProprio = int(monde.Proprio);
    monde.Proprio = j;
    mt.Statut = int(mt.Statut) | StatutDonne;
    monde.Duree = 0;
    // The treasures lying on the world pass with it; its converts keep their owner.
    for (int t = 1; t <= MaxTresors; ++t) {
        TTresor& tr = Tresors[t];
        if (tr.Localisation == m && tr.SurFlotte == 0) tr.Proprio = j;
    }
    MarquerPresence(m, j);
}

} // namespace

void NoterCadeaux() {
    ParcourirListe(20, [](int genre) {
        if (genre == 1) NoterCadeau(ArgOrdre(0), ArgOrdre(1));
    });
    RembobinerListe(20);
}

void Cadeaux() {
    ParcourirListe(20, [](int genre) {
        if (genre == 1)
            DonnerFlotte(ArgOrdre(0), ArgOrdre(1));
        else if (genre == 2)
            DonnerMonde(ArgOrdre(0), ArgOrdre(1));
    });
}

} // namespace qorvel
