// The first two phases: declarations (relations, Jihad, Z marks, fleet stances)
// and probes.
#include "../data/etat.h"
#include "../data/ordres.h"
#include "moteur.h"

namespace qorvel {

namespace {

// The player who wrote the order being walked, as the list walk has set it.
int Auteur() { return OrdreCourant.Joueur; }

// Player j is bit j - 1, so player 1 is bit 0; adding or removing a bit already in that state
// changes nothing.
void Ajouter(TEnsembleJoueurs& e, int j) { e |= Bit(j - 1); }
void Retirer(TEnsembleJoueurs& e, int j) { e &= ~Bit(j - 1); }

// Kinds 1 to 4: a relation towards a player the author knows by name.
void Relation(int J, int j, TEnsembles& sets, bool ajouter) {
    if (!ConnaitJoueur(J, j)) return OrdreEnErreur(1);
    if (ajouter)
        Ajouter(sets[J], j);
    else
        Retirer(sets[J], j);
}

// The checks run in order and the first failing one sets the code: class (2), self (9), unknown
// name (1), two Jihads already (3). Each accepted order counts one more and replaces the target.
void Jihad(int J, int j) {
    TJoueur& joueur = Joueurs[J];
    if (int(joueur.Classe) != Missionnaire) return OrdreEnErreur(2);
    if (j == J) return OrdreEnErreur(9);
    if (!ConnaitJoueur(J, j)) return OrdreEnErreur(1);
    if (joueur.NbJihad >= 2) return OrdreEnErreur(3);
    joueur.NbJihad += 1;
    joueur.CibleJihad = j;
}

// A positive m marks that one world; zero or a negative number marks every world 1..NbMondes.
void MarqueZ(int J, int m) {
    if (m > 0) {
        Ajouter(MarquesZ[m], J);
        return;
    }
    // Every world: the author's bit, taken once, on the marks themselves.
    TEnsemblesMondes& marques = *MarquesZ;
    const uint32_t bit = Bit(J - 1);
    for (int w = 1; w <= NbMondes; ++w) marques[w] |= bit;
}

// Only the owner is checked; the stance is set whatever it was before.
void Attitude(int J, int n, bool enPaix) {
    TFlotte& f = Flottes[n];
    if (int(f.Proprio) != J) return OrdreEnErreur(5);
    f.SetEnPaix(enPaix);
}

// Probe from world m by one VI (kind 1) or one VP (kind 2) towards world x.
void SondeMonde(int J, int m, int x, bool parVI) {
    // The probe costs one ship of the kind it uses. Checks run owner (4), connection (6), then
    // stock (7 for VI, 8 for VP), so a failed order spends nothing.
    TMonde& monde = Mondes[m];
    if (int(monde.Proprio) != J) return OrdreEnErreur(4);
    if (!MondesConnectes(m, x)) return OrdreEnErreur(6);
    Int16& vaisseaux = parVI ? monde.VI : monde.VP;
    if (vaisseaux == 0) return OrdreEnErreur(parVI ? 7 : 8);
    MarquerPresence(x, J);
    vaisseaux -= 1;
}

// The probe leaves from the world where the fleet stands and costs one VC (code 10 when it has
// none).
void SondeFlotte(int J, int n, int m) {
    TFlotte& f = Flottes[n];
    if (int(f.Proprio) != J) return OrdreEnErreur(5);
    if (!MondesConnectes(f.Localisation, m)) return OrdreEnErreur(6);
    if (f.VC == 0) return OrdreEnErreur(10);
    MarquerPresence(m, J);
    f.VC -= 1;
}

} // namespace

// List 1; kinds 1 and 2 add or remove an ally, 3 and 4 the same on the Chargeurs sets, and any
// other kind is passed over.
void Declarations() {
    ParcourirListe(1, [](int genre) {
        int J = Auteur();
        switch (genre) {
        case 1: Relation(J, ArgOrdre(0), Allies, true); break;
        case 2: Relation(J, ArgOrdre(0), Allies, false); break;
        case 3: Relation(J, ArgOrdre(0), Chargeurs, true); break;
        case 4: Relation(J, ArgOrdre(0), Chargeurs, false); break;
        case 5: Jihad(J, ArgOrdre(0)); break;
        case 6: MarqueZ(J, ArgOrdre(0)); break;
        case 7: Attitude(J, ArgOrdre(0), true); break;
        case 8: Attitude(J, ArgOrdre(0), false); break;
        default: break;
        }
    });
}

// List 2; kinds above 3 are passed over.
void Sondages() {
    ParcourirListe(2, [](int genre) {
        int J = Auteur();
        switch (genre) {
        case 1: SondeMonde(J, ArgOrdre(0), ArgOrdre(1), true); break;
        case 2: SondeMonde(J, ArgOrdre(0), ArgOrdre(1), false); break;
        case 3: SondeFlotte(J, ArgOrdre(0), ArgOrdre(1)); break;
        default: break;
        }
    });
}

} // namespace qorvel
