// The order status views' rules that need no window: who returned orders and
// how many, and the list of the refused orders of each player with the text of
// their error. Texts are ANSI.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

namespace qorvel {

struct OrdresRendus {
    std::vector<std::string> NonRendus; // pseudonyms, in player order
    std::vector<std::string> Rendus;    // "pseudo (n)", most orders first
};
// From the turn's main block and its stored orders; every order of a player
// counts, whatever its error code.
OrdresRendus CompterOrdresRendus(const TTour& tour, const std::vector<TOrdre>& ordres);

// An order's words as the error list shows them: F_12 M_34 C 5 VC, with the
// player named after ":" (his pseudonym; the word itself for error code 1).
std::string JoindreMotsOrdre(const TOrdre& o, const TTour& tour);

// The lines of the error list: per player with refused orders (0 for the orders
// outside every player's block) a header, one line per refused order and an
// empty line.
std::vector<std::string> LignesErreursOrdres(const TTour& tour, const std::vector<TOrdre>& ordres);

} // namespace qorvel
