/*
 * Two forms of the order-list walk: one runs a closing step once the list is done, the other
 * leaves the validity flag alone.
 */
#include "parcours.h"

#include "../data/ordres.h"

namespace qorvel {

void ParcourirListeEtCloturer(int liste, const std::function<void(int genre)>& handler,
                              const std::function<void()>& cloture) {
    ParcourirListe(liste, handler);
    if (cloture) cloture();
}

void ParcourirListeSansValider(int liste, const std::function<void(int genre)>& handler) {
    auto& ordres = ListeOrdres[liste];
    size_t& curseur = CurseurListe[liste];
    while (curseur < ordres.size()) {
        OrdreCourant = ordres[curseur];
        handler(OrdreCourant.Genre);
        // The handler's changes to OrdreCourant are written back before the list's own cursor
        // moves on.
        ordres[curseur] = OrdreCourant;
        ++curseur;
    }
}

} // namespace qorvel
