// The end-of-turn upkeep: first sightings and visits, recovery, mining and growth,
// production capacity, encounters, treasures, cargo, spy levels, the sort of the
// order lists and the players' knowledge of the map.
#include "miseaupoint.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../data/etat.h"
#include "../data/noms.h"
#include "../data/ordres.h"
#include "../data/progress.h"
#include "apipoints.h"
#include "contacts.h"
#include "moteur.h"
#include "parmonde.h"

namespace qorvel {

namespace {

// The players 1..NbJoueurs in e.
int NombreDeJoueurs(uint32_t e) { return std::popcount(e & JoueursDeLaPartie()); }

// Players present with armed strength, per world: owners of fleets with ships and
// the owner of a world with VI or VP.
void PresenceArmee() {
    std::vector<uint32_t> armes(static_cast<size_t>(NbMondes) + 1, 0);
    for (int f = 1; f <= NbFlottes; ++f) {
        const TFlotte& fl = Flottes[f];
        int w = fl.Localisation;
        if (w >= 1 && w <= NbMondes && fl.Proprio != 0 && fl.VC + fl.VT >= 1) armes[w] |= Bit(fl.Proprio - 1);
    }
    for (int w = 1; w <= NbMondes; ++w) {
        const TMonde& m = Mondes[w];
        if (m.Proprio != 0 && m.VI + m.VP >= 1) armes[w] |= Bit(m.Proprio - 1);
        if (armes[w] == 0) continue;
        // Only a player who had not observed the world yet may score for it.
        if ((armes[w] & ~uint32_t(Stats.ObservePar[w])) != 0) {
            int n = NombreDeJoueurs(armes[w]);
            for (int p = 1; p <= NbJoueurs; ++p)
                if (DansEnsemble(armes[w], p) && !DansEnsemble(Stats.ObservePar[w], p)) PointsMondeObserve(p, w, n);
        }
        Stats.ObservePar[w] |= armes[w];
    }
}

void PremieresVues() {
    for (int w = 1; w <= NbMondes; ++w) {
        uint32_t vus = Stats.ConnexionsVuesPar[w];
        if ((PresenceMondes[w] & ~vus) == 0) continue; // nobody present sees it first
        int m = vus == 0 ? NombreDeJoueurs(PresenceMondes[w]) : 0;
        for (int p = 1; p <= NbJoueurs; ++p)
            if (EstPresent(w, p) && !DansEnsemble(vus, p)) PointsMondeLocalise(p, w, m);
    }
}

void Radar() {
    for (int p = 1; p <= NbJoueurs; ++p) {
        int rad = Joueurs[p].NiveauxTech[RAD];
        if (rad <= 0) continue;
        uint32_t bit = Bit(p - 1);
        for (int w = 1; w <= NbMondes; ++w) {
            const TMonde& m = Mondes[w];
            if (rad == 1) {
                if (m.Proprio == p) Stats.CoordonneesVuesPar[w] |= bit;
                continue;
            }
            if (!EstPresent(w, p)) continue;
            Stats.CoordonneesVuesPar[w] |= bit;
            if (rad >= 3 && !m.TrouNoir())
                for (int k = 1; k <= 8; ++k)
                    if (m.Connexions[k] > 0) Stats.CoordonneesVuesPar[m.Connexions[k]] |= bit;
        }
    }
}

} // namespace

void MiseAuPointMonde(int w) { MiseAuPointMonde(w, TIndexMondes()); }

void MiseAuPointMonde(int w, const TIndexMondes& index) {
    TMonde& m = Mondes[w];
    TMondeTour& mt = MondesTour[w];
    int main = m.Rob > 0 ? int(m.Rob) : int(m.Pop);
    if (mt.PopLibres > main) mt.PopLibres = main;
    if (m.TourPille() > 0) m.SetTourPille(m.TourPille() - 1);
    if (!(mt.Statut & 1) && m.Proprio != 0) {
        if (!(mt.Statut & 4)) {
            if (m.PlusMP > 0 || m.Duree + 2 * m.NbExplorations > 0) m.Duree.Sature(m.Duree + 1);
            int s = m.Duree + 2 * m.NbExplorations;
            if (s > 0 && s % 7 == 0) m.PlusMP.Sature(m.PlusMP + 1);
        }
        if (m.TourPille() == 0) {
            int libres = std::max(0, int(mt.PopLibres));
            m.MP.Sature(static_cast<long long>(m.MP) + std::min(int(m.PlusMP), libres));
            if (m.Pop > 0 && m.Pop < m.MaxPop) {
                if (m.Conv == m.Pop) {
                    m.Conv = Accroissement(m.Conv, m.MaxPop);
                    m.Pop = int(m.Conv);
                } else {
                    m.Pop = Accroissement(m.Pop, m.MaxPop);
                }
            }
            if (m.Conv > m.Pop) m.Conv = int(m.Pop);
        }
    }
    mt.IndLibres.Sature(CapaciteProduction(w, index));
    NoterRencontre(m.Proprio, ProprioConvertis(w));
    for (int t : index.TresorsAu(w)) Tresors[t].Proprio = int(m.Proprio);
}

void MiseAuPointFlotte(int f) { MiseAuPointFlotte(f, TIndexMondes()); }

void MiseAuPointFlotte(int f, const TIndexMondes& index) {
    const TFlotte& fl = Flottes[f];
    int w = fl.Localisation;
    // A fleet lying on no world meets nobody there.
    if (w >= 1 && w <= NbMondes) {
        NoterRencontre(fl.Proprio, Mondes[w].Proprio);
        NoterRencontre(fl.Proprio, ProprioConvertis(w));
        for (int g : index.FlottesAu(w)) NoterRencontre(fl.Proprio, Flottes[g].Proprio);
    }
    for (int t : index.TresorsSur(f)) Tresors[t].Proprio = int(fl.Proprio);
    DechargerSurplus(f);
}

int CapaciteProduction(int w) { return CapaciteProduction(w, TIndexMondes()); }

int CapaciteProduction(int w, const TIndexMondes& index) {
    const TMonde& m = Mondes[w];
    long long hostile = 0, defense = 0;
    for (int f : index.FlottesAu(w)) {
        const TFlotte& fl = Flottes[f];
        if (!fl.EnPaix() && !EstAllieDe(m.Proprio, fl.Proprio) && fl.Proprio != m.Proprio)
            hostile += fl.VC;
        else if (fl.Proprio == m.Proprio)
            defense += fl.VC;
    }
    defense += m.VI + m.VP;
    long long c = std::min({int(m.Industries), int(m.MP), std::max(int(m.Pop), int(m.Rob))});
    if (defense < hostile) c += defense - hostile;
    return static_cast<int>(std::max(0LL, c));
}

void NoterRencontre(int a, int b) {
    if (a == 0 || b == 0 || a == b) return;
    Rencontres[a] |= Bit(b - 1);
    Rencontres[b] |= Bit(a - 1);
}

namespace {

// Sorts a list by kind, then by first argument, equal orders keeping their order:
// one number per order (kind, argument, place) is sorted, then each order is
// moved once.
void TrierListe(std::vector<TOrdre>& liste) {
    const size_t n = liste.size();
    if (n > UINT32_MAX) throw RunTimeError("Trop d'ordres dans une liste");
    auto biaise = [](int v) { return static_cast<uint64_t>(v + 32768); }; // -32768..32767 to 0..65535
    std::vector<uint64_t> cles(n);
    for (size_t i = 0; i < n; ++i)
        cles[i] = biaise(liste[i].Genre) << 48 | biaise(liste[i].Args[0]) << 32 | static_cast<uint64_t>(i);
    if (std::is_sorted(cles.begin(), cles.end())) return;
    std::sort(cles.begin(), cles.end());
    std::vector<TOrdre> triee;
    triee.reserve(n);
    for (uint64_t c : cles) triee.push_back(liste[static_cast<size_t>(c & UINT32_MAX)]);
    liste.swap(triee);
}

} // namespace

void TrierOrdres() {
    EtapeEval("Tri ...");
    for (int l = 1; l <= NbListes; ++l) TrierListe(ListeOrdres[l]);
    EtapeEval("Fin Tri");
    TOrdre blanc;
    std::memset(&blanc, 0, sizeof blanc);
    blanc.Liste = NbListes;
    AjouterOrdre(blanc);
    for (int l = 1; l <= NbListes; ++l) RembobinerListe(l);
}

void MiseAuPoint() {
    PresenceArmee();
    PremieresVues();
    EffacerMessages();
    PropagerContacts();

    // From here to the end of the fleets' upkeep nothing moves a fleet or a
    // treasure: one index serves both walks.
    const TIndexMondes index;
    EtapeEval("Mise au point des mondes");
    for (int w = 1; w <= NbMondes; ++w) MiseAuPointMonde(w, index);

    EtapeEval("Mise au point des flottes");
    for (int f = 1; f <= NbFlottes; ++f) MiseAuPointFlotte(f, index);

    for (int p = 1; p <= NbJoueurs; ++p)
        for (int k = 1; k <= NbCategoriesStat - 1; ++k) NiveauxStat[p][k].Sature(InvestissementsStat[p][k]);

    EtapeEval("Mise au point, nouvelles rencontres");
    NouvellesRencontres();

    TrierOrdres();

    for (int w = 1; w <= NbMondes; ++w) Stats.ConnexionsVuesPar[w] |= PresenceMondes[w];

    Radar();
}

} // namespace qorvel
