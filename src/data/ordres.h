// Orders, the 21 order lists, the current-order protocol and the error codes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "records.h"

namespace qorvel {

extern TOrdre OrdreCourant;
extern bool OrdreValide;
// The 21 lists, each in the order of the order file until the upkeep sorts them.
extern Arr<std::vector<TOrdre>, 1, NbListes> ListeOrdres;
// Cursor per list: index of the node the walk stands on (size() = at its end).
extern Arr<size_t, 1, NbListes> CurseurListe;

// Empties the 21 lists and puts every cursor at its head.
void ViderListes();
// Appends an order to the end of list o.Liste (1..21).
void AjouterOrdre(const TOrdre& o);
// Walks list L from its cursor: copies each order into OrdreCourant, sets
// OrdreValide, runs handler(Genre), copies it back, advances. Ends at the list's
// end. A handler that does nothing for a kind leaves the order executed.
void ParcourirListe(int liste, const std::function<void(int genre)>& handler);
// Puts the cursor of list L back at its head (list 20 is walked twice).
void RembobinerListe(int liste);
// Every order of lists 1..21, list by list, each in its current order.
std::vector<TOrdre> TousLesOrdres();

constexpr int NbCodesErreur = 46;
// The French text of an error code (ANSI); an empty text for 0, 46 and codes
// without text.
const std::string& TexteErreur(int code);

} // namespace qorvel
