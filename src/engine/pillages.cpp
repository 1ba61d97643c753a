// Pillage and naming of worlds (order list 18): a world its owner pillages yields
// points to a Pirate, costs any other class, and needs turns to recover; a world
// its owner names takes a line of the world-names file.
#include "pillages.h"

#include "../data/etat.h"
#include "../data/ordres.h"
#include "apipoints.h"
#include "moteur.h"

namespace qorvel {

namespace {

constexpr int ErreurMondeNonPossede = 4;
constexpr int ErreurDejaPille = 23;
constexpr int ErreurPasRecupere = 24;
constexpr int ErreurMondeInexistant = 42;
constexpr int ErreurJoueurInexistant = 45;

// The order's world and author must be of the game; the refusal says which is not.
bool Verifier(int m, int auteur) {
    if (m < 1 || m > NbMondes) {
        OrdreEnErreur(ErreurMondeInexistant);
        return false;
    }
    if (auteur < 1 || auteur > NbJoueurs) {
        OrdreEnErreur(ErreurJoueurInexistant);
        return false;
    }
    return true;
}

} // namespace

void PillerMonde(int m) {
    const int a = OrdreCourant.Joueur;
    if (!Verifier(m, a)) return;
    TMonde& monde = Mondes[m];
    TMondeTour& mt = MondesTour[m];
    if (monde.Proprio != a) return OrdreEnErreur(ErreurMondeNonPossede);
    if (mt.Statut & 2) return OrdreEnErreur(ErreurDejaPille);
    if (monde.TourPille() >= 2) return OrdreEnErreur(ErreurPasRecupere);

    mt.Statut = mt.Statut | 2;
    int n = monde.NbPille();
    TJoueur& auteur = Joueurs[a];
    if (n == 0) auteur.DifMdesPilles.Sature(static_cast<long long>(auteur.DifMdesPilles) + 1);
    auteur.MdesPilles.Sature(static_cast<long long>(auteur.MdesPilles) + 1);
    // The count of pillages suffered stays at 7, its field's maximum.
    if (n < 7) ++n;
    monde.SetTourPille(5);
    monde.SetNbPille(n);
    PointsPillage(a, n);
}

void NommerMonde(int m, int k) {
    const int a = OrdreCourant.Joueur;
    if (!Verifier(m, a)) return;
    TMonde& monde = Mondes[m];
    if (monde.Proprio != a) return OrdreEnErreur(ErreurMondeNonPossede);
    monde.NomIndex.Brut(static_cast<int16_t>(k));
}

void Pillages() {
    ParcourirListe(18, [](int genre) {
        switch (genre) {
        case 0: PillerMonde(ArgOrdre(0)); break;
        case 1: NommerMonde(ArgOrdre(0), int(OrdreCourant.Args[1])); break;
        default: break;
        }
    });
}

} // namespace qorvel
