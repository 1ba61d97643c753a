// Conversion and capture, after the combats: who owns the converts of each world
// (and the world, when all its people are converted), then who holds all the
// armed strength at a world and takes it with the empty fleets there.
#include "../data/etat.h"
#include "../data/platform.h"
#include "moteur.h"
#include "parmonde.h"
#include "tirage.h"

namespace qorvel {

namespace {

// Counters per player 0..32, index 0 for nobody; wider than 16 bits, so that
// large fleets never overflow them.
using Compteurs = Arr<long long, 0, MaxJoueurs>;

void Effacer(Compteurs& c) {
    for (long long& v : c) v = 0;
}

// n draws of one chance in four; returns how many won.
long long Gagnes(long long n) {
    long long g = 0;
    for (long long i = 0; i < n; ++i)
        if (Random(4) == 0) ++g;
    return g;
}

void PasserTresors(std::span<const int> tresors, int p) {
    for (int t : tresors) Tresors[t].Proprio = p;
}

int Vaisseaux(const TFlotte& fl) { return fl.VC + fl.VT; }

void ConvertirMonde(int w, const TIndexMondes& index) {
    TMonde& m = Mondes[w];
    if (m.Rob != 0) return;
    Compteurs votes;
    Effacer(votes);
    // Converts without owner vote for nobody; a world without converts has no
    // converts' owner.
    const int conv = m.Conv;
    const int proprioConv = ProprioConvertis(w);
    votes[proprioConv] = conv;
    votes[proprioConv] += Gagnes(conv);
    if (m.Proprio >= 1 && int(Joueurs[m.Proprio].Classe) == Missionnaire) votes[m.Proprio] += Gagnes(m.VP);
    for (int f : index.FlottesAu(w)) {
        const TFlotte& fl = Flottes[f];
        if (fl.Proprio == 0 || FlotteEnPaix(f)) continue;
        if (int(Joueurs[fl.Proprio].Classe) != Missionnaire) continue;
        votes[fl.Proprio] += Gagnes(fl.VC);
    }
    long long total = 0;
    for (int p = 1; p <= NbJoueurs; ++p) total += votes[p];
    long long nouveau = conv;
    if (total > 0) {
        const int k = TirerJoueurPondere(total, [&](int p) { return p <= NbJoueurs ? votes[p] : 0; });
        m.ProprioConv = k;
        nouveau = votes[k];
    }
    if (nouveau >= m.Pop) nouveau = m.Pop;
    m.Conv = nouveau;
    // A wholly converted world passes to its converts' owner, when that owner is
    // a player.
    const int proprietaire = ProprioConvertis(w);
    if (m.Pop > 0 && m.Conv == m.Pop && proprietaire >= 1 && proprietaire <= NbJoueurs && m.Proprio != proprietaire) {
        m.Proprio = proprietaire;
        MondesTour[w].Statut = MondesTour[w].Statut | 1;
        m.Duree = 0;
    }
}

void CapturerMonde(int w, const TIndexMondes& index) {
    TMonde& m = Mondes[w];
    const std::span<const int> flottes = index.FlottesAu(w);
    Compteurs force;
    Effacer(force);
    long long total = static_cast<long long>(m.VI) + m.VP;
    force[m.Proprio] = total;
    for (int f : flottes) {
        const TFlotte& fl = Flottes[f];
        if (FlotteEnPaix(f)) continue;
        total += Vaisseaux(fl);
        force[fl.Proprio] += Vaisseaux(fl);
    }
    auto perdreFlottesVides = [&] {
        for (int f : flottes)
            if (Vaisseaux(Flottes[f]) == 0) Flottes[f].Proprio = 0;
    };
    if (total == 0) {
        perdreFlottesVides();
        return;
    }
    bool seul = false;
    for (int p = 1; p <= NbJoueurs; ++p) {
        if (force[p] != total) continue;
        seul = true;
        if (m.Proprio != p && !EstAllieDe(p, m.Proprio) && (m.Rob == 0 || int(Joueurs[p].Classe) == Robotron) &&
            m.Conv < m.Pop && m.Pop > 0) {
            m.Proprio = p;
            MondesTour[w].Statut = MondesTour[w].Statut | 1;
            m.Duree = 0;
            PasserTresors(index.TresorsAu(w), p);
        }
        for (int f : flottes) {
            TFlotte& fl = Flottes[f];
            if (fl.Proprio == p || Vaisseaux(fl) != 0) continue;
            fl.Proprio = p;
            FlottesTour[f].Statut = FlottesTour[f].Statut | 1;
            fl.SetEnPaix(false);
            PasserTresors(index.TresorsSur(f), p);
        }
    }
    if (seul) return;
    perdreFlottesVides();
    if (m.VI != 0 || m.VP != 0 || m.Proprio == 0) return;
    for (int f : flottes) {
        const TFlotte& fl = Flottes[f];
        if (Vaisseaux(fl) <= 0 || FlotteEnPaix(f)) continue;
        if (fl.Proprio == m.Proprio || EstAllieDe(fl.Proprio, m.Proprio)) continue;
        // A contested world without defence is lost, unless robots hold it or
        // its whole population is converted.
        if (m.Rob == 0 && !(m.Pop > 0 && m.Conv == m.Pop)) m.Proprio = 0;
        return;
    }
}

} // namespace

// Neither phase moves a fleet or a treasure: the index taken at its start holds.
void Conversion() {
    const TIndexMondes index;
    for (int w = 1; w <= NbMondes; ++w) ConvertirMonde(w, index);
}

void Capture() {
    const TIndexMondes index;
    for (int w = 1; w <= NbMondes; ++w) CapturerMonde(w, index);
}

} // namespace qorvel
