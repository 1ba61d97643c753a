// Sending the turn's results to the players: through an outside mail program
// (message files handed to it one by one) or directly over SMTP (libcurl), the
// reminders to the players whose orders are missing, and the command mail to the
// game's mail robot. No Qt here: the main window passes what it holds and the
// player selection; progress goes through the progress interface, messages
// through the message interface. The two roads lie in courrier_programme.cpp and
// courrier_smtp.cpp, what they share in courrier.cpp.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "../data/records.h"

namespace qorvel {

// The name a message file takes when it is handed to the mail program: its
// temporary file's name and this suffix. The start-up sweep is told it, so that
// the message files an earlier run left go too.
inline constexpr const char* SuffixeMessage = ".MSG";

// ---- Addresses and header fields.

// One plain address "local@domain": printable ASCII, one '@' with text on both
// sides, and none of blank, CR, LF, ',', ';', '<', '>', '"', '\'', '(', ')', '\\'.
// Only such an address goes into a mail header or a message file, so that no
// field can add a header, a recipient or an attachment.
bool AdresseSimple(const std::string& adresse);
// An SMTP server as the settings hold it: a host name or address, an optional
// ":port"; nothing that could change the URL handed to the mail library.
bool ServeurSMTPValide(const std::string& serveur);
// A header text (ANSI) as it may stand in a header, its control characters (CR,
// LF, tab...) dropped: as it is when it is then plain ASCII, else one or more
// RFC 2047 encoded words (UTF-8, base64).
std::string EncoderEntete(const std::string& ansi);
// "name" <address>: the name (ANSI), its control characters dropped, quoted with
// its quotes and backslashes escaped, or encoded when it is not plain ASCII; the
// address alone when the name is empty.
std::string AdresseAffichee(const std::string& nomAnsi, const std::string& adresse);
// The file name parameter of an attachment's Content-Disposition for a file
// name as the file system holds it (UTF-8, else ANSI): filename="name" when it
// is a plain token, else the RFC 2231 form filename*=UTF-8''%XX...
std::string ParametreNomFichier(const std::string& nom);

// ---- Message files of the outside mail program (ANSI, CR LF line ends).

// The report message of player p (record j): To, From (when emailArbitre is set), Subject,
// X-Attachments naming the data file and the report file (the line whole, never
// cut: a cut path would name a file that does not exist), an empty line, then
// the report's lines (each cut at 255 characters).
std::string MessageRapport(const TJoueur& j, int p, const std::string& emailArbitre, const std::string& partie, int tour,
                           const std::string& repFic, const std::string& texteRapport);
// The command mail that tells the game's mail robot to flush.
std::string MessageCommande(const std::string& serveurMail, const std::string& emailArbitre,
                            const std::string& partie, const std::string& motDePasse);
// The reminder to a player whose orders for the turn are missing.
std::string MessageRappel(const TJoueur& j, const std::string& emailArbitre, const std::string& partie, int tour);

// ---- The outside mail program: whatever executable the master named. It is
// started with an argument list (no shell); a message file is handed over when
// the program started on it has ended with the exit status 0 (a running instance
// takes the message and the new one exits), within a delay.
struct Remise {
    int Erreur = 0;      // the system's error code when the program could not be started
    std::string Echec;   // else why the message was not handed over (ANSI), empty when it was
    bool EnCours = false; // the program still ran at the end of the delay: the file is kept for it
    bool Reussie() const { return Erreur == 0 && Echec.empty(); }
};

class ProgrammeCourrier {
public:
    explicit ProgrammeCourrier(std::string chemin, int delaiMs = 30000);
    const std::string& Chemin() const { return chemin_; }
    // A process of this program runs (its executable or its script is the file).
    bool EnCours() const;
    // Starts it without argument and does not wait: 0, or the system's error code.
    int Demarrer() const;
    // Starts it on the message file and waits for it to end (the window lives
    // meanwhile): handed over when it ended with the status 0; a failure when it
    // ended otherwise, was killed, or still runs after the delay (then the file
    // is kept until it ends).
    Remise Remettre(const std::string& fichier) const;

private:
    std::string chemin_;
    int delaiMs_;
};

// Deletes the message files kept for a mail program that has ended since, and
// returns those whose program still runs (kept: the program has not read them).
// At the end of the program only the former go.
std::vector<std::string> NettoyerMessagesEnAttente();

// ---- The commands.

using TChoixJoueurs = std::array<bool, MaxJoueurs + 1>; // index 1..32

// How long an SMTP transfer may wait, in seconds: to reach the server and have
// its greeting and its reply to EHLO, then without any progress (no byte sent, no
// reply).
struct DelaisSMTP {
    long Connexion = 30;
    long Inactivite = 60;
};

struct ContexteEnvoi {
    std::string Partie;      // the game name as the main window holds it
    std::string RepFic;      // the game directory
    int Tour = 0;            // the current turn
    std::string Email;       // the master's address of the settings (From of the message files)
    std::string Programme;   // the outside mail program (EudoraPath)
    std::string ServeurSMTP; // the SMTP server of the settings, as the window keeps it (UTF-8)
    int DelaiMs = 30000;     // how long a mail program may take to take a message
    DelaisSMTP Delais;       // the SMTP transfers' delays
    // The selection dialog for the player number 33: fills the choice, false
    // when cancelled.
    std::function<bool(TChoixJoueurs&)> Selection;
};

// The report, data file and message of each chosen player through the outside
// mail program; after all players (joueur 0) the command mail. joueur: 0 every
// player, 1..NbJoueurs one player, 33 the selection. Whatever goes wrong in one
// player's step is told in one summary at the end: who got his mail, who did
// not and why. A file of the player's own that cannot be written fails him
// alone; what would fail every later message the same way (a mail program that
// cannot be started, message files that can no longer be written) stops the run,
// and those after him are named with the reason. The master may stop the run
// from the progress dialog: it stops after the player being sent.
void EnvoiCRVersEudora(const ContexteEnvoi& c, int joueur);
// A reminder to each player 1..NbJoueurs with an address and no order stored
// with the current turn, through the progress dialog and the one summary as the
// report sends: who was reminded, who was not and why.
void RappelOrdresNonRendus(const ContexteEnvoi& c);
// The same sending over SMTP: one MIME mail per player (the report inline, the
// data file and the report file attached), then the command mail for joueur 0.
// A mail the server refuses or does not take in time fails that player alone;
// once two in a row got no answer within the limits, the server has stopped
// answering: the run stops there, and those after are named with the reason.
void EnvoiCRVersSMTP(const ContexteEnvoi& c, int joueur);

// ---- SMTP (libcurl), used by EnvoiCRVersSMTP.

struct PieceJointe {
    std::string Chemin; // the file, attached under its own name
    std::string Type;   // content type
};
struct MailSMTP {
    std::string De;                        // the sender's address (envelope)
    std::string EnteteDe;                  // the From header
    std::vector<std::string> Destinataires; // envelope addresses
    std::string EnteteA;                   // the To header
    std::string Sujet;                     // the Subject header, encoded
    std::string Texte;                     // ANSI text, lines ended by CR LF
    std::vector<PieceJointe> Pieces;       // none: a plain message without MIME parts
};
// How one mail's transfer ended: Raison is empty when the mail went, else why it
// did not in French (ANSI), with the server's reply when it refused, and the
// limit that ended the wait when it did not answer. SansReponse: no answer came
// within a limit (the server stalled, or the connection could not be made in
// time), not a refusal, a closed connection or a failed encryption.
struct IssueSMTP {
    std::string Raison;
    bool SansReponse = false;
};
IssueSMTP EnvoyerMailSMTP(const std::string& serveur, const MailSMTP& mail, const DelaisSMTP& delais = {});

} // namespace qorvel
