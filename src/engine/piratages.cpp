// Piracy: at a world where a Pirate's warships are at least three times all the
// other strength present, he seizes every fleet there that is not his or an
// ally's; the converts aboard become ordinary population.
#include <vector>

#include "../data/etat.h"
#include "moteur.h"
#include "parmonde.h"

namespace qorvel {

namespace {

// Per player 0..32, index 0 for unowned fleets; wider than 16 bits, so that
// large fleets never overflow them.
using Compteurs = Arr<long long, 0, MaxJoueurs>;

void PirateriesAuMonde(int w, const TIndexMondes& index, const std::vector<int>& pirates) {
    const std::span<const int> flottes = index.FlottesAu(w);
    Compteurs guerre, transport;
    for (long long& v : guerre) v = 0;
    for (long long& v : transport) v = 0;
    long long total = 0;
    for (int f : flottes) {
        const TFlotte& fl = Flottes[f];
        if (FlotteEnPaix(f)) continue;
        total += static_cast<long long>(fl.VC) + fl.VT;
        guerre[fl.Proprio] += fl.VC;
        transport[fl.Proprio] += fl.VT;
    }
    // A world's defence counts as its owner's warships.
    const TMonde& m = Mondes[w];
    total += static_cast<long long>(m.VI) + m.VP;
    guerre[m.Proprio] += static_cast<long long>(m.VI) + m.VP;
    if (total <= 0) return;
    // Every Pirate is weighed against the strength counted before any seizure.
    for (int p : pirates) {
        const long long autres = total - guerre[p] - transport[p];
        if (guerre[p] < 3 * autres) continue;
        for (int f : flottes) {
            TFlotte& fl = Flottes[f];
            if (fl.Proprio == p || EstAllieDe(p, fl.Proprio)) continue;
            fl.Proprio = p;
            FlottesTour[f].Statut = FlottesTour[f].Statut | 2;
            fl.SetEnPaix(false);
            fl.Pop.Sature(static_cast<long long>(fl.Pop) + fl.Conv);
            fl.Conv = 0;
        }
    }
}

} // namespace

// A seizure moves no fleet and changes no class: the index and the Pirates,
// in player order, taken at the start hold.
void Piratages() {
    const TIndexMondes index;
    std::vector<int> pirates;
    for (int p = 1; p <= NbJoueurs; ++p)
        if (int(Joueurs[p].Classe) == Pirate) pirates.push_back(p);
    for (int w = 1; w <= NbMondes; ++w) PirateriesAuMonde(w, index, pirates);
}

} // namespace qorvel
