// Emigration between linked worlds, unloading of population from fleets, and the
// settlement of what arrived. Departures take effect at once; arrivals wait in
// the arrival tables until the last order of the list, then every world that
// received something is settled.
#include "emigration.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "../data/etat.h"
#include "../data/ordres.h"
#include "apipoints.h"
#include "constructions.h"
#include "moteur.h"
#include "tirage.h"

namespace qorvel {

namespace {

int Auteur() { return OrdreCourant.Joueur; }

void Cumuler(int32_t& compteur, long long v) {
    const long long s = static_cast<long long>(compteur) + v;
    if (s < INT32_MIN || s > INT32_MAX) ErreurDebordement(s, INT32_MIN, INT32_MAX);
    compteur = static_cast<int32_t>(s);
}

// The free workforce never goes below 0.
void BaisserLibres(Int16& libres, long long q) { libres.Sature(std::max(0LL, static_cast<long long>(libres) - q)); }

// The owner of a world's converts; a world without converts has none.
int ProprioConvertis(const TMonde& m) { return m.Conv > 0 ? int(m.ProprioConv) : 0; }

bool PartieRuzizi() {
    std::string nom = NomPartie;
    for (char& c : nom) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return nom == "RUZIZI";
}

// Each unit moved costs one MP, and a world's MP never go below 0: an emigration
// is cut to the MP of its world, with code 18.
long long SelonMP(const TMonde& depart, long long q) {
    const long long mp = std::max(0, int(depart.MP));
    if (q > mp) {
        ReduireOrdre(18);
        return mp;
    }
    return q;
}

// The population world w will hold when what arrived in this phase joins it
// (converts sent without an owner reach no world and do not count).
long long PopulationAttendue(const TArrivees& a, int w) {
    long long s = Mondes[w].Pop;
    for (int p = 1; p <= NbJoueurs; ++p) s += static_cast<long long>(a.Pop[p][w]) + a.Conv[p][w];
    return s;
}

// What arrives at world w must fit in its fields once settled: population counts
// with all the population there, robots with the robots of their player (his own
// world's included), since only the winner's robots stay. An order bringing more
// is cut to the room left, with code 41.
long long SelonPlaceArrivee(const TArrivees& a, int w, bool robots, int J, long long q) {
    const TMonde& m = Mondes[w];
    const long long deja =
        robots ? a.Rob[J][w] + (int(m.Proprio) == J ? static_cast<long long>(m.Rob) : 0) : PopulationAttendue(a, w);
    const long long place = std::max(0LL, MaxInt16 - deja);
    if (q > place) {
        ReduireOrdre(41);
        return place;
    }
    return q;
}

// Kinds 1 to 4, M m E q L M x: kind 1 every kind of population (converts go in
// proportion), 2 converts, 3 non-converted population, 4 robots.
void Emigrer(TArrivees& a, int genre) {
    const int J = Auteur();
    const int m = ArgOrdre(0);
    const int x = ArgOrdre(2);
    long long q = ArgOrdre(1);
    TMonde& depart = Mondes[m];
    TMondeTour& mt = MondesTour[m];

    long long disponible = 0;
    switch (genre) {
    case 1: disponible = depart.Pop; break;
    case 2: disponible = depart.Conv; break;
    case 3: disponible = depart.Pop - depart.Conv; break;
    default: disponible = depart.Rob; break;
    }
    disponible = std::max(0LL, disponible);
    if (q > disponible) {
        ReduireOrdre(13);
        q = disponible;
    }
    const long long libres = std::max(0, int(mt.IndLibres));
    if (q > libres) {
        ReduireOrdre(12);
        q = libres;
    }
    if (q == 0) return;

    if (int(depart.Proprio) != J) {
        OrdreEnErreur(4);
    } else if (x < 1 || x > NbMondes || !MondesConnectes(m, x)) {
        OrdreEnErreur(6);
    } else {
        // Cut to what the world can pay and to what world x has room for.
        q = SelonPlaceArrivee(a, x, genre == 4, J, SelonMP(depart, q));
    }
    if (OrdreValide && q > 0) {
        // One MP, one unit of free capacity and one free worker per unit moved.
        depart.MP.Sature(static_cast<long long>(depart.MP) - q);
        mt.IndLibres -= q;
        BaisserLibres(mt.PopLibres, q);
        MarquerPresence(x, J);
        a.Recu[x] = true;
        const int proprioConv = ProprioConvertis(depart);
        switch (genre) {
        case 2:
            depart.Conv -= q;
            depart.Pop -= q;
            Cumuler(a.Conv[proprioConv][x], q);
            break;
        case 3:
            depart.Pop -= q;
            Cumuler(a.Pop[J][x], q);
            break;
        case 4:
            depart.Rob -= q;
            Cumuler(a.Rob[J][x], q);
            break;
        default: {
            // The converts leave in proportion to what the world holds.
            const long long c = static_cast<long long>(depart.Conv) * q / depart.Pop;
            depart.Pop -= q;
            depart.Conv -= c;
            Cumuler(a.Pop[J][x], q - c);
            Cumuler(a.Conv[proprioConv][x], c);
            break;
        }
        }
    }
    // What is sent into a black hole is lost.
    if (x >= 1 && x <= NbMondes && Mondes[x].TrouNoir())
        for (int p = 0; p <= MaxJoueurs; ++p) {
            a.Pop[p][x] = 0;
            a.Conv[p][x] = 0;
            a.Rob[p][x] = 0;
        }
}

// Population unloaded at a world may fill it up to its limit plus 10 (the limit
// itself in the game RUZIZI), counting what already arrived there in this phase,
// and never past what the world's population field holds.
long long PlafondPopulation(const TArrivees& a, int w, long long q) {
    const TMonde& m = Mondes[w];
    const long long s = PopulationAttendue(a, w);
    const long long limite =
        std::min<long long>(static_cast<long long>(m.MaxPop) + (PartieRuzizi() ? 0 : 10), MaxInt16);
    if (q + s > limite) {
        ReduireOrdre(41);
        q = std::max(0LL, limite - s);
    }
    return q;
}

// Kinds 5 to 8, F n D [q] L: 5 non-converted population, 6 converts, 7 robots,
// 8 both kinds of population (converts in proportion). No quantity: everything.
void Decharger(TArrivees& a, int genre) {
    const int J = Auteur();
    const int n = ArgOrdre(0);
    long long q = ArgOrdre(1);
    TFlotte& f = Flottes[n];
    const int O = f.Proprio;
    const int w = f.Localisation;
    if (O != J) return OrdreEnErreur(5);
    if (w < 1 || w > NbMondes) return OrdreEnErreur(11);
    const TMonde& m = Mondes[w];
    // A fleet unloads on its owner's worlds and on worlds without population or robots.
    if (int(m.Proprio) != O && (m.Pop > 0 || m.Rob > 0)) return OrdreEnErreur(4);
    a.Recu[w] = true;

    if (q == 0) {
        switch (genre) {
        case 5: q = f.Pop; break;
        case 6: q = f.Conv; break;
        case 7: q = f.Rob; break;
        default: q = static_cast<long long>(f.Pop) + f.Conv; break;
        }
    }
    switch (genre) {
    case 5:
        if (q > f.Pop) {
            ReduireOrdre(26);
            q = f.Pop;
        }
        q = PlafondPopulation(a, w, q);
        if (q > 0) {
            Cumuler(a.Pop[O][w], q);
            f.Pop -= q;
        }
        break;
    case 6:
        if (q > f.Conv) {
            ReduireOrdre(31);
            q = f.Conv;
        }
        q = PlafondPopulation(a, w, q);
        if (q > 0) {
            Cumuler(a.Conv[O][w], q);
            f.Conv -= q;
        }
        break;
    case 7:
        if (q > f.Rob) {
            ReduireOrdre(32);
            q = f.Rob;
        }
        q = SelonPlaceArrivee(a, w, true, O, std::max(0LL, q));
        Cumuler(a.Rob[O][w], q);
        f.Rob -= q;
        break;
    default: {
        const long long total = static_cast<long long>(f.Pop) + f.Conv;
        if (q > total) {
            ReduireOrdre(26);
            q = total;
        }
        q = PlafondPopulation(a, w, q);
        if (q > 0) {
            const long long c = static_cast<long long>(f.Conv) * q / total;
            Cumuler(a.Conv[O][w], c);
            Cumuler(a.Pop[O][w], q - c);
            f.Conv -= c;
            f.Pop -= q - c;
        }
        break;
    }
    }
}

void AjouterMorts(Int16& champ, long long n) { champ.Sature(static_cast<long long>(champ) + n); }

using Comptes = Arr<long long, 0, MaxJoueurs>;

void ResoudreMonde(const TArrivees& a, int w) {
    TMonde& m = Mondes[w];
    TMondeTour& mt = MondesTour[w];

    // 1. What each player has on the world: arrivals, and the world's own units
    // for its owner (entry 0 when it has none).
    Comptes AR{}, AP{}, AC{};
    long long A = 0, robotsArrives = 0, convArrives = 0;
    for (int p = 1; p <= NbJoueurs; ++p) {
        AR[p] = a.Rob[p][w];
        AC[p] = a.Conv[p][w];
        AP[p] = static_cast<long long>(a.Pop[p][w]) + a.Conv[p][w];
        A += AP[p];
        robotsArrives += AR[p];
        convArrives += AC[p];
    }
    const long long P0 = m.Pop, C0 = m.Conv, R0 = m.Rob;
    AR[int(m.Proprio)] += R0;
    AP[int(m.Proprio)] += P0;
    AC[ProprioConvertis(m)] += C0;
    const long long P = P0 + A, R = R0 + robotsArrives, C = C0 + convArrives;
    // A quarter of the population is worth one robot.
    const long long L = Plafond(static_cast<long double>(P) * 0.25L);

    int nouveau = m.Proprio;
    bool changement = true;
    if (R > L) {
        // 2. The robots win.
        nouveau = TirerJoueurPondere(R, [&](int p) { return AR[p]; });
        m.Pop = 0;
        m.Conv = 0;
        AjouterMorts(mt.PopMortes, P);
        AjouterMorts(mt.ConvMorts, C);
        m.Rob.Sature(std::max(0LL, AR[nouveau] - L));
        const long long rob = m.Rob;
        AjouterMorts(mt.RobMorts, R - rob);
        if (R0 == 0) mt.PopLibres = 0;
        mt.PopLibres.Sature(std::max(0LL, static_cast<long long>(mt.PopLibres) + rob - R0));
    } else if (R < L) {
        // 3. The population wins; the world's own population does not vote.
        if (nouveau == 0 && A > 0) nouveau = TirerJoueurPondere(A, [&](int p) { return AP[p]; });
        int co = 0;
        if (C > 0) {
            co = TirerJoueurPondere(C, [&](int p) { return AC[p]; });
            m.ProprioConv = co;
            // A world converted to the last man goes to the converts' owner; when
            // the draw finds none (converts of nobody), it keeps its owner.
            if (P0 > 0 && P0 == C0 && co != 0) nouveau = co;
        }
        // Non-converted population pools, only co's converts survive, each robot kills four.
        const long long E = (P - C) + AC[co] - 4 * R;
        if (E > 0) {
            mt.PopLibres.Sature(std::max(0LL, static_cast<long long>(mt.PopLibres) + E - P0));
            m.Pop.Sature(E);
        } else {
            mt.PopLibres = 0;
            m.Pop = 0;
        }
        if (m.Pop == 0) {
            nouveau = 0;
            m.Conv = 0;
        } else {
            m.Conv = std::min(AC[co], static_cast<long long>(m.Pop));
        }
        m.Rob = 0;
        AjouterMorts(mt.PopMortes, P - m.Pop);
        AjouterMorts(mt.ConvMorts, C - m.Conv);
        AjouterMorts(mt.RobMorts, R);
    } else {
        // 4. Neither wins: everything dies and the world is left without owner.
        m.Proprio = 0;
        m.ProprioConv = 0;
        m.Pop = 0;
        m.Conv = 0;
        m.Rob = 0;
        AjouterMorts(mt.PopMortes, P);
        AjouterMorts(mt.ConvMorts, C);
        AjouterMorts(mt.RobMorts, R);
        changement = false;
    }

    // 5. Change of owner.
    if (changement && nouveau != int(m.Proprio)) {
        mt.AncienProprio = int(m.Proprio);
        m.Proprio = nouveau;
        mt.Statut = int(mt.Statut) | 1;
        m.Duree = 0;
    }

    // 6. The killers score, in proportion to their robots.
    if (R > 0)
        for (int p = 1; p <= NbJoueurs; ++p) {
            if (AR[p] <= 0) continue;
            const long long k = (P - m.Pop) * AR[p] / R;
            PointsPopulationsTuees(p, m.Proprio, static_cast<int>(Borner(k, 0, INT32_MAX)));
            Joueurs[p].PopTuees.Sature(static_cast<long long>(Joueurs[p].PopTuees) + k);
        }
    // 7. Converts killed by robots die as martyrs, unless their Jihad target took part.
    if (C > 0 && R > 0)
        for (int p = 1; p <= NbJoueurs; ++p) {
            if (AC[p] <= 0) continue;
            const int cible = Joueurs[p].CibleJihad;
            if (cible != 0 && (AR[cible] != 0 || AC[cible] != 0)) continue;
            const long long n = (C - m.Conv) * AC[p] / C;
            PointsMartyrs(-1, p, static_cast<int>(Borner(n, 0, INT32_MAX)));
        }
    // 8. The treasures lying on a world that changed hands follow it.
    if (int(m.Proprio) != int(mt.AncienProprio))
        for (int t = 1; t <= MaxTresors; ++t) {
            TTresor& tr = Tresors[t];
            if (tr.Localisation == w && tr.SurFlotte == 0) tr.Proprio = int(m.Proprio);
        }
    // 9. Converts without owner are converts no more.
    if (m.ProprioConv == 0) m.Conv = 0;
}

} // namespace

void ResoudreImmigration(const TArrivees& arrivees) {
    for (int w = 1; w <= NbMondes; ++w)
        if (arrivees.Recu[w]) ResoudreMonde(arrivees, w);
}

void EmigrationEtDechargement() {
    auto arrivees = std::make_unique<TArrivees>();
    ParcourirListe(5, [&](int genre) {
        if (genre >= 1 && genre <= 4)
            Emigrer(*arrivees, genre);
        else if (genre >= 5 && genre <= 8)
            Decharger(*arrivees, genre);
    });
    ResoudreImmigration(*arrivees);
}

} // namespace qorvel
