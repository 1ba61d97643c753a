// The report writer: its module state, the line layer through which every report
// line passes, and the report run that writes the turn report of one player or of
// every player into a text file, or those of several players each into his own
// (ANSI code page, lines ended by CR LF, 80 columns).
//
// The state is global and one per program: the map's world popup and the turn
// editor's preview borrow it between runs (InitImpression, DecrireMonde).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../data/atomique.h"
#include "../data/platform.h"
#include "../data/records.h"

namespace qorvel {

// The output file of the report being written, through the atomic write: the
// lines go to a temporary file of the folder, which Fermer puts in place (never
// through a link); until then the file of that name stays as it was. Every
// failing file operation is a run-time error.
class TFichierRapport {
public:
    void Ouvrir(const std::string& chemin, bool ajout); // created (replaced) or appended to
    void Fermer();
    void Abandonner(); // the file stays as it was
    bool Ouvert() const { return f_.Ouvert(); }
    void Ecrire(const std::string& octets); // written as they are
private:
    TFichierAtomique f_;
};

extern TFichierRapport FichierRapport;
extern std::string PartieImpr;     // game name; a run stores it in upper case
extern std::string RepertoireImpr; // game directory
extern TTour* TourImpr;
extern TStats* StatsImpr; // set during a run only
extern TTourEv* TourEvImpr;
extern int JoueurDemande;  // 0 = every player
extern int JoueurImpr;     // player whose report is being written
extern int TourNumImpr;
extern std::string TourTexteImpr; // two digits
extern bool AjoutImpr;
extern bool FinalImpr;
extern std::string LigneCourante; // pending line
extern int Colonne;               // 1-based column of the next character

// ---- Line layer. Texts are ANSI.
void EcrireBrut(const std::string& texte);  // cut to 85 characters, no line end
void EcrireLigne(const std::string& texte); // EcrireBrut and a line end
void FinLigne();                            // writes the pending line and a line end
void Placer(std::string_view texte, int col);
void PlacerTexte(std::string_view texte, int col); // cut to 85 characters
void PlacerNombre(long long n, int col);
// The quoted pseudonym of player p ("" for 0 or a number outside the players).
std::string NomJoueurCite(int p);

// Options of the run: bit 0 appends to the file, bit 2 says the file is named.
constexpr int ImprCreer = 4;
constexpr int ImprAjouter = 5;

// Writes the report of player joueur (0 = every player, each followed by the
// separator) of turn tour of the game repertoire/partie into the file fichier.
// A turn that cannot be read leaves the file empty (the store has told why).
void ImprimerTour(const std::string& partie, int tour, int joueur, const std::string& repertoire,
                  const std::string& fichier, int options);

// The reports of several players of turn tour, each into its own file: the one
// file of each (player, file) pair, in their order, holds what ImprimerTour(partie,
// tour, player, repertoire, file, options) writes there, and the report state is
// left as that call for the last pair leaves it. The turn, its orders, the names
// file and the game folder's message files are read once for them all. An error
// in one file ends the run there: the files before it are in place, that one and
// the ones after stay as they were.
using TRapportsJoueurs = std::vector<std::pair<int, std::string>>;
void ImprimerTourJoueurs(const std::string& partie, int tour, const std::string& repertoire,
                         const TRapportsJoueurs& rapports, int options);

// What the reports of one run read alike: read at the first need of one of them,
// kept for the others, dropped when the run ends. Outside a run (and for what a
// run has not read yet) every report reads its own.
struct TLecturesRun {
    bool EnCours = false;
    std::vector<int> Joueurs; // the players whose reports the run writes, once each
    // The orders of turn TourOrdres of game CheminOrdres (directory / name), and,
    // for each player, the positions of his orders among them.
    bool OrdresLus = false;
    std::string CheminOrdres;
    int TourOrdres = 0;
    std::vector<TOrdre> Ordres;
    std::vector<std::vector<size_t>> OrdresJoueur; // [player 0..32]
    // The names the one scan of the game folder found for the message files of
    // Joueurs[i]: [2i] the game master's (".Mpp"), [2i + 1] the players' (".App").
    bool MessagesCherches = false;
    bool DossierLu = false; // the scan could list the folder
    std::vector<std::vector<std::string>> Messages;
};
extern TLecturesRun LecturesRun;

// The report file of a player for a turn: repertoire / first three characters of
// the game name + "R" + player in two digits + turn in two digits + ".TXT".
std::string NomFichierRapport(const std::string& repertoire, const std::string& partie, int joueur, int tour);

// ---- Sections (each written through the line layer for JoueurImpr).
// Once per run: the players ranked by score and every statistic of the turn.
void ClasserJoueurs();
void ImprimerSituation();
void ImprimerClassement(int joueur, int niveau);
long double FacteurErreur(int niveau);
void ImprimerMessages();
void ImprimerOrdres(const std::string& repertoire, const std::string& partie, int tour);

// ---- World paragraph.
// Prepares the report state for a caller outside a run (map popup, turn editor):
// pending line empty, no statistics block, the given blocks as the printed turn.
// PartieImpr and RepertoireImpr stay as the main window set them.
void InitImpression(TTour* tour, TTourEv* tourEv);
// Appends world noMonde's paragraph as viewer joueur (0 = game master) sees it.
void DecrireMonde(TMondes& mondes, TTourEv& tourEv, int joueur, int noMonde);
// World noMonde's paragraph of the given turn as viewer joueur sees it, for a
// caller outside a run (map popup, turn editor): written through the report
// file into a temporary file, read back, and the file deleted whatever happens.
std::string TexteParagrapheMonde(TTour& tour, TTourEv& tourEv, int joueur, int noMonde);
// During a report run: the fleets, paths and treasures of the printed turn by
// world, so that each world's paragraph finds its own without walking them all.
// Built for TourImpr and TourEvImpr once they are loaded, dropped when the run
// ends (the room of its lists is kept for the next run); DecrireMonde for other
// blocks walks them as before.
void IndexerMondesImpr();
void OublierIndexMondes();

} // namespace qorvel
