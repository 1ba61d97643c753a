// The extras of the order-list walk that some phases need beyond ParcourirListe.
#pragma once

#include <functional>

namespace qorvel {

// The walk followed by the phase's closing step, run once after the last order.
void ParcourirListeEtCloturer(int liste, const std::function<void(int genre)>& handler,
                              const std::function<void()>& cloture);
// The walk of a phase whose orders share one validity flag: OrdreValide is not
// set back to true before each order (the BOMBE construction).
void ParcourirListeSansValider(int liste, const std::function<void(int genre)>& handler);

} // namespace qorvel
