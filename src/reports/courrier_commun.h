// What the two roads of the mail share: the outside mail program
// (courrier_programme.cpp) and SMTP (courrier_smtp.cpp). The texts, the choice
// of the players, the writing of their files, the summary, and the one run over
// the players that both sends and the reminders go through. Internal to the mail
// layer: the rest of the program uses courrier.h.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../data/records.h"
#include "courrier.h"

namespace qorvel::courrier {

std::string Dec(long long n);
bool Imprimable(unsigned char c);
// A text that may stand in a message-file header line or a mail subject as it is:
// no control character (no CR or LF that would begin a new header line).
bool SansControle(const std::string& s);
// The text without its control characters: a name or a subject never carries a
// line break or a tab into a header, not even encoded.
std::string OterControles(const std::string& s);
// A text (ANSI) as a summary or a message quotes it: without its control
// characters, a line break in it would start a line of the summary of its own.
std::string Cite(const std::string& s);
// Whether a name shows nothing: blanks, line breaks and other control characters
// only (the no-break blank too).
bool SansTexte(const std::string& s);
// A game name as the headers and the message files (ANSI) show it: the running
// state holds it as the file system names it.
std::string NomPartieAnsi(const std::string& partie);

std::string NomRapport(const ContexteEnvoi& c, int p);
std::string NomDonnees(const ContexteEnvoi& c, int p);

// The progress dialog is closed on every way out of a command.
struct ProgressionOuverte {
    ~ProgressionOuverte();
};

// Who got mail and who did not, said once at the end of a command.
struct Bilan {
    std::vector<std::string> envoyes, echecs;
    // The number of the last player who failed, for the progress dialog while the
    // run goes on (until the run stops, every failure is a player's step).
    int dernierEnEchec = 0;
    void Envoye(const std::string& qui) { envoyes.push_back(qui); }
    void Echec(const std::string& qui, const std::string& pourquoi) { echecs.push_back(qui + " : " + pourquoi); }
    bool Complet() const { return echecs.empty(); }
    std::string Texte() const;
    // A step's text for the progress dialog, with a second line once a player
    // has failed: "Échec pour le joueur 3", "2 échecs, le dernier pour le joueur 5".
    std::string TexteEtape(const std::string& texte) const;
};

std::string EnvoiAnnule();
// "joueur 3 (Céline)", as the summary names him: his name without its control
// characters, a line break in it would start a line of the summary of its own.
std::string Joueur(const TTour& t, int p);

// The chosen players (index 1..32), or false when the number is out of range.
bool ChoisirJoueurs(const ContexteEnvoi& c, int joueur, int nbJoueurs, TChoixJoueurs& choix);
std::vector<int> Choisis(const TChoixJoueurs& choix);
std::unique_ptr<TTour> LireTourCourant(const ContexteEnvoi& c);

// How one step of a send ended: the mail went, there was none to send (a player
// without address), or it did not go, and why.
struct Issue {
    enum Genre { Envoye, Rien, Echec } genre = Rien;
    std::string raison;
    static Issue Partie() { return {Envoye, ""}; }
    static Issue Aucune() { return {Rien, ""}; }
    static Issue Refus(std::string r) { return {Echec, std::move(r)}; }
};

// A step's failure that every later step would meet the same way (the message
// files can no longer be written, the mail program cannot be started): the one
// being sent fails with raison, the run stops, and those after him get arret.
struct ArretEnvoi {
    std::string raison;
    std::string arret;
};

// Writes p's data file and report file anew (the data file first when
// donneesDAbord) and returns the report's text. A file that cannot be written is
// a RunTimeError: that player's failure, a report that could not be written is
// never sent in the place of a new one.
std::string EcrireFichiersJoueur(const ContexteEnvoi& c, int p, bool donneesDAbord);
// Whether the player gets a mail: none without an address, a failure when an
// address of his is not plain; nothing when he does.
std::optional<Issue> SansMail(const TJoueur& j);

// Runs one step for qui (a player, the command mail) and notes its failure in
// the summary: a RunTimeError is qui's own failure (his files), the run goes on;
// an ArretEnvoi, or any other error (one the program did not foresee), stops the
// run, whose reason is then put in arret. True when the mail went.
bool Etape(Bilan& bilan, const std::string& qui, const std::function<Issue()>& envoi, std::string& arret);

// The one run over the chosen players of a report send or of the reminders, in
// number order: the bar advances, the step's text names the player ("Envoi du CR
// du joueur " and his number), envoi(p) sends him his mail, and the summary notes
// how it went; once a player has failed, the steps' text says so (Bilan::TexteEtape).
// Once the run stops (the master's "Annuler", or a step that stops
// it), those not yet sent are named with the reason. Returns that reason (empty
// when the run went to its end), for the command mail that comes after.
std::string EnvoyerAChacun(const TTour& tour, const std::vector<int>& joueurs, const std::string& etape,
                           const std::function<Issue(int)>& envoi, Bilan& bilan);

// The command mail after the players' (joueur 0): not sent when the run stopped,
// nor to a robot address that is not plain, nor with a password a subject could
// not hold whole; else envoi(robot, motDePasse) sends it. Only its failure is
// noted in the summary.
void EnvoyerCommande(const TTour& tour, const std::string& arret, Bilan& bilan,
                     const std::function<Issue(const std::string&, const std::string&)>& envoi);

} // namespace qorvel::courrier
