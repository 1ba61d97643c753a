// The constructions of a turn: ships, defences, robots, spy investment and
// technology levels bought with a world's production, and robots turned into ships.
#include "constructions.h"

#include "../data/noms.h"

namespace qorvel {

namespace {

// Production capacity check: an order asking more than the world's free capacity
// builds what the capacity allows, with code 12.
int SelonCapacite(int m, int q) {
    const int libres = IndustriesLibres(m);
    if (libres < q) {
        ReduireOrdre(12);
        return libres;
    }
    return q;
}

// Kinds 1 and 14: warships or transports for a fleet standing at the world, whoever
// owns the fleet.
void VaisseauxFlotte(int J, int m, int q, int n, bool transports) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    if (!FlotteSurMonde(n, m)) return OrdreEnErreur(11);
    Int16& vaisseaux = transports ? Flottes[n].VT : Flottes[n].VC;
    q = SelonPlace(Place(vaisseaux), SelonCapacite(m, q), 12);
    AjouterSature(vaisseaux, q);
    PayerProduction(m, q);
}

// Kinds 2 and 3: fixed defences.
void Defenses(int J, int m, int q, bool vi) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    Int16& defenses = vi ? Mondes[m].VI : Mondes[m].VP;
    q = SelonPlace(Place(defenses), SelonCapacite(m, q), 12);
    AjouterSature(defenses, q);
    PayerProduction(m, q);
}

void Robots(int J, int m, int q) {
    if (int(Joueurs[J].Classe) != Robotron) return OrdreEnErreur(2);
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    q = SelonPlace(Place(Mondes[m].Rob), SelonCapacite(m, q), 12);
    AjouterSature(Mondes[m].Rob, q);
    PayerProduction(m, q);
}

// Kind 5: MP invested in a spy category. The turn's investment in a category
// becomes the category's 16-bit level at the end of the turn: what the level
// cannot hold is neither invested nor paid for.
void Espionnage(int J, int m, int q, int k) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    if (k < 1 || k > 9) return OrdreEnErreur(40);
    int& investi = InvestissementsStat[J][k];
    q = SelonPlace(std::max(0LL, MaxInt16 - static_cast<long long>(investi)), SelonCapacite(m, q), 12);
    investi += q;
    PayerProduction(m, q);
}

// Two robots make one ship: a quantity above the world's robots is cut to them
// (code 30) and is used whole, an odd robot giving nothing; otherwise an odd
// quantity loses one robot (code 35).
int SelonRobots(int m, int q) {
    const int robots = std::max(0, int(Mondes[m].Rob));
    if (robots < q) {
        ReduireOrdre(30);
        return robots;
    }
    if (q % 2 != 0) {
        ReduireOrdre(35);
        return q - 1;
    }
    return q;
}

// Kinds 6 and 7: robots turned into VI or VP.
void RobotsEnDefenses(int J, int m, int q) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    Int16& defenses = MotOrdre(6) == "VI" ? Mondes[m].VI : Mondes[m].VP;
    q = SelonPlace(Place(defenses), SelonRobots(m, q), 30, 2);
    if (q == 0) return;
    AjouterSature(defenses, q / 2);
    DepenserRobots(m, q);
}

// Kind 15: robots turned into warships of a fleet at the world.
void RobotsEnVaisseaux(int J, int m, int q, int n) {
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    if (!FlotteSurMonde(n, m)) return OrdreEnErreur(11);
    q = SelonPlace(Place(Flottes[n].VC), SelonRobots(m, q), 30, 2);
    if (q == 0) return;
    AjouterSature(Flottes[n].VC, q / 2);
    DepenserRobots(m, q);
}

// Kinds 8 to 13: MP invested in technology t. Each level costs the class's cost
// for t; what is invested beyond the last level completed stays as progress, and a
// progress already at or above the cost (the class tables edited since) is a level
// completed. The investment stops at the class's maximum (0: none) or at the
// highest level the field holds, keeping the levels bought, with code 33 for what
// could not be invested. A cost of 0 buys nothing: the investment stops there too.
void Technologie(int J, int m, int q, int t) {
    TJoueur& joueur = Joueurs[J];
    const int classe = joueur.Classe;
    const int cout = TechCoutClasse[t][classe];
    long long niveau = int(joueur.NiveauxTech[t]);
    long long progres = int(joueur.ProgresTech[t]);
    if (!PossedeMonde(m, J)) return OrdreEnErreur(4);
    q = SelonCapacite(m, q);
    const int max = TechMaxClasse[t][classe];
    if ((max != 0 && niveau >= max) || niveau >= MaxInt16) return OrdreEnErreur(33);

    long long reste = q;
    while (cout > 0) {
        if (progres >= cout) {
            ++niveau;
            progres = 0;
        } else if (cout - progres > reste) {
            progres += reste;
            reste = 0;
        } else {
            reste -= cout - progres;
            ++niveau;
            progres = 0;
        }
        if (reste == 0 || (max != 0 && niveau >= max) || niveau >= MaxInt16) break;
    }
    PayerProduction(m, q - reste);
    if (reste > 0) OrdreEnErreur(33);

    joueur.NiveauxTech[t].Sature(niveau);
    joueur.ProgresTech[t].Sature(progres);
    if (t == ATT) joueur.CA = BornerPourcentage(CalculerCA(joueur.NiveauxTech[t]));
    if (t == DEF) joueur.CD = BornerPourcentage(CalculerCD(joueur.NiveauxTech[t]));
}

} // namespace

void Constructions() {
    ParcourirListe(3, [](int genre) {
        if (genre < 1 || genre > 15 || !AuteurValide()) return;
        const int J = OrdreCourant.Joueur;
        const int m = ArgOrdre(0), q = ArgOrdre(1), n = ArgOrdre(2);
        switch (genre) {
        case 1: VaisseauxFlotte(J, m, q, n, false); break;
        case 14: VaisseauxFlotte(J, m, q, n, true); break;
        case 2: Defenses(J, m, q, true); break;
        case 3: Defenses(J, m, q, false); break;
        case 4: Robots(J, m, q); break;
        case 5: Espionnage(J, m, q, n); break;
        case 6:
        case 7: RobotsEnDefenses(J, m, q); break;
        case 15: RobotsEnVaisseaux(J, m, q, n); break;
        default: Technologie(J, m, q, genre - 7); break;
        }
    });
}

} // namespace qorvel
