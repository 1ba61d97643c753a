// Contacts between players, the new encounters of the turn and the message files
// they deliver.
#pragma once

#include <string>

namespace qorvel {

// b is added to the players whom a knows by name (a, b not 0 and different).
void NoterContact(int a, int b);
// Every player present at a world learns the names of its owners, of the owners
// of the fleets there and of the previous owners of the fleets that passed by.
void PropagerContacts();
// Deletes this turn's received-messages files of players 1..32. A missing file
// is passed over; one that exists but cannot be deleted is a RunTimeError.
void EffacerMessages();
// Delivers a's standing encounter message to b, appended to b's received-messages
// file of this turn, byte for byte. Nothing when a has no standing message.
void TransmettreMessage(int a, int b);
// Lists the acquaintances made this turn in both logs, scores them and delivers
// the messages of the players who now know each other both ways.
void NouvellesRencontres();

// File names, from the game directory, the game name and numbers only (a game
// name that is not valid is a RunTimeError).
std::string FichierMessageRencontre(int joueur);          // <game>.Dnn
std::string FichierMessagesRecus(int tour, int joueur);   // <game>TT.Ann

} // namespace qorvel
