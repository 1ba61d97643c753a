// Ship transfers between a world's defences and the fleets standing there, between
// fleets at one world, and the Marchand's rebuilding of ships into transports.
//
// A transfer leaves its source at once but reaches its destination only after the
// last order, so ships received in this phase cannot be passed on in it. A
// destination takes no more than its field holds with what is already on its way
// to it; the order is cut to that, with its code for a cut.
#include <vector>

#include "../data/noms.h"
#include "constructions.h"
#include "parcours.h"

namespace qorvel {

namespace {

struct TRecus {
    std::vector<long long> VI, VP; // per world
    std::vector<long long> VC, VT; // per fleet
};

// Fewer ships than asked at the source: the order moves what there is, with the
// source's code.
int SelonSource(int disponibles, int q, int code) {
    disponibles = std::max(0, disponibles);
    if (disponibles < q) {
        ReduireOrdre(code);
        return disponibles;
    }
    return q;
}

// A destination receives q on its way, cut to the room its field has left with
// what is already on its way to it, with the order's code for a cut.
int Recevoir(long long& recu, const Int16& champ, int q, int code) {
    q = SelonPlace(Place(champ, recu), q, code);
    recu += q;
    return q;
}

// Kinds 1 to 4: VI or VP of world m (fifth word) to its VP, its VI or fleet n.
void TransfertsMonde(TRecus& recus, int J, int m, int q, int n) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    const bool depuisVI = MotOrdre(5) == "VI";
    Int16& source = depuisVI ? Mondes[m].VI : Mondes[m].VP;
    const int code = depuisVI ? 7 : 8;
    q = SelonSource(source, q, code);
    const std::string vers = MotOrdre(6);
    if (vers == "VP") {
        q = Recevoir(recus.VP[m], Mondes[m].VP, q, code);
    } else if (vers == "VI") {
        q = Recevoir(recus.VI[m], Mondes[m].VI, q, code);
    } else {
        if (!FlotteSurMonde(n, m)) return OrdreEnErreur(11);
        q = Recevoir(recus.VC[n], Flottes[n].VC, q, code);
    }
    if (OrdreValide) Retrancher(source, q);
}

// Kinds 5 to 7: warships of fleet n to the defences of its world (owned or not) or
// to fleet f at the same world.
void TransfertsFlotteVC(TRecus& recus, int J, int n, int q, int f) {
    if (!PossedeFlotte(n, J)) return OrdreEnErreur(5);
    const int w = MondeDeFlotte(n);
    if (w == 0) return OrdreEnErreur(11);
    q = SelonSource(Flottes[n].VC, q, 10);
    const std::string vers = MotOrdre(6);
    if (vers == "VI") {
        q = Recevoir(recus.VI[w], Mondes[w].VI, q, 10);
    } else if (vers == "VP") {
        q = Recevoir(recus.VP[w], Mondes[w].VP, q, 10);
    } else {
        if (!FlotteSurMonde(f, w)) return OrdreEnErreur(11);
        q = Recevoir(recus.VC[f], Flottes[f].VC, q, 10);
    }
    if (OrdreValide) Retrancher(Flottes[n].VC, q);
}

// Kind 8: transports of fleet n to fleet f at the same world.
void TransfertsFlotteVT(TRecus& recus, int J, int n, int q, int f) {
    if (!PossedeFlotte(n, J)) return OrdreEnErreur(5);
    q = SelonSource(Flottes[n].VT, q, 10);
    const int w = MondeDeFlotte(n);
    if (w == 0 || !FlotteSurMonde(f, w)) return OrdreEnErreur(11);
    q = Recevoir(recus.VT[f], Flottes[f].VT, q, 10);
    if (OrdreValide) Retrancher(Flottes[n].VT, q);
}

// Kinds 9 and 10: a Marchand rebuilds warships of fleet n as transports of the
// same fleet (f = 0) or of fleet f at the same world.
void TransfertsVCVersVT(TRecus& recus, int J, int n, int q, int f) {
    if (int(Joueurs[J].Classe) != Marchand) return OrdreEnErreur(2);
    if (!PossedeFlotte(n, J)) return OrdreEnErreur(5);
    q = SelonSource(Flottes[n].VC, q, 10);
    if (f == 0) {
        f = n;
    } else {
        const int w = MondeDeFlotte(n);
        if (w == 0 || !FlotteSurMonde(f, w)) return OrdreEnErreur(11);
    }
    q = Recevoir(recus.VT[f], Flottes[f].VT, q, 10);
    if (OrdreValide) Retrancher(Flottes[n].VC, q);
}

// Kinds 11 and 12: a Marchand rebuilds defences of world m as transports of fleet
// n standing there.
void TransfertsMondeVersVT(TRecus& recus, int J, int m, int q, int n) {
    if (int(Joueurs[J].Classe) != Marchand) return OrdreEnErreur(2);
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    const bool depuisVI = MotOrdre(5) == "VI";
    Int16& source = depuisVI ? Mondes[m].VI : Mondes[m].VP;
    const int code = depuisVI ? 7 : 8;
    q = SelonSource(source, q, code);
    if (!FlotteSurMonde(n, m)) return OrdreEnErreur(11);
    q = Recevoir(recus.VT[n], Flottes[n].VT, q, code);
    if (OrdreValide) Retrancher(source, q);
}

// After the last order: every destination receives its ships, then each fleet
// whose cargo no longer fits throws the excess away.
void FinTransferts(const TRecus& recus) {
    for (int w = 1; w <= NbMondes; ++w) {
        AjouterSature(Mondes[w].VI, recus.VI[w]);
        AjouterSature(Mondes[w].VP, recus.VP[w]);
    }
    for (int f = 1; f <= NbFlottes; ++f) {
        AjouterSature(Flottes[f].VC, recus.VC[f]);
        AjouterSature(Flottes[f].VT, recus.VT[f]);
    }
    for (int f = 1; f <= NbFlottes; ++f) DechargerSurplus(f);
}

} // namespace

void TransfertsVaisseaux() {
    TRecus recus;
    recus.VI.assign(static_cast<size_t>(NbMondes) + 1, 0);
    recus.VP.assign(static_cast<size_t>(NbMondes) + 1, 0);
    recus.VC.assign(static_cast<size_t>(NbFlottes) + 1, 0);
    recus.VT.assign(static_cast<size_t>(NbFlottes) + 1, 0);
    ParcourirListeEtCloturer(
        11,
        [&](int genre) {
            if (genre < 1 || genre > 12 || !AuteurValide()) return;
            const int J = OrdreCourant.Joueur;
            const int a = ArgOrdre(0), q = ArgOrdre(1), b = ArgOrdre(2);
            switch (genre) {
            case 1:
            case 2:
            case 3:
            case 4: TransfertsMonde(recus, J, a, q, b); break;
            case 5:
            case 6:
            case 7: TransfertsFlotteVC(recus, J, a, q, b); break;
            case 8: TransfertsFlotteVT(recus, J, a, q, b); break;
            case 9:
            case 10: TransfertsVCVersVT(recus, J, a, q, b); break;
            default: TransfertsMondeVersVT(recus, J, a, q, b); break;
            }
        },
        [&] { FinTransferts(recus); });
}

} // namespace qorvel
