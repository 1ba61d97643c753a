// The integrity check of a turn's main block: links that are not mutual are
// reported, negative fleet cargo and converts without a Missionnaire owner are
// repaired, and what the evaluation would still refuse (a player without a class,
// a count below zero, an owner, a place, a link or a Jihad target outside the
// arrays the rules reach with it) is named, not repaired. No window here: the
// main window shows the texts and stores the block.
#pragma once

#include <string>
#include <vector>

#include "data/records.h"

namespace qorvel {

struct ResultatIntegrite {
    std::vector<std::string> Connexions; // one message per link problem, in order (ANSI)
    std::vector<std::string> Valeurs;    // the values left that the evaluation refuses (ANSI)
    bool Repare = false;                 // the block was changed
};

// Checks and repairs the block in place. Counts above the arrays' 1,024 are
// taken as 1,024; a link outside 1..NbMondes is a link problem and is not
// followed; converts owned by nobody (0) or by a player who is no Missionnaire
// are cleared; converts whose owner is outside the players' records (below 0,
// above 32) are named among the values the evaluation refuses, not cleared.
ResultatIntegrite TesterIntegrite(TTour& tour);

// The message after the link messages: the count of link problems ("" when none).
std::string MessageNombreConnexions(size_t n);
// The message that names the values the evaluation refuses ("" when none).
std::string MessageValeursInterdites(const ResultatIntegrite& r);
// The closing message: the repair stored or not, or no problem at all ("" when
// only link problems or refused values were found, their messages have been shown).
std::string MessageFinIntegrite(const ResultatIntegrite& r, bool sauve);

} // namespace qorvel
