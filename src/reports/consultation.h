// What the report commands need besides the report writer: the players a command
// acts on, the captions and titles, the listing files of a turn, the pages of a
// printed report and the moves of the clipboard dialog. No window here.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "../data/records.h"

namespace qorvel {

// The players of a command, in number order, among the players 1..nbJoueurs of
// the turn: 0 every one, 1..32 that one, 33 the ticked ones of selection (index
// 1..32, index 0 unused).
std::vector<int> JoueursChoisis(int joueur, int nbJoueurs, const bool* selection = nullptr);

// "Consultation -- Partie G, Tour 07, Joueur P" (", tous les joueurs" for 0,
// ", sélection de joueurs" for 33). ANSI.
std::string TitreConsultation(const std::string& partie, int tour, int joueur, const std::string& pseudo);
// The print job's title: "Qorvel -- " and the pseudonym, "tous les joueurs" or
// "sélection de joueurs". ANSI.
std::string TitreImpression(int joueur, const std::string& pseudo);
// The header of every printed page: "Partie G, tour 7". ANSI.
std::string EnteteImpression(const std::string& partie, int tour);

// The lines of a report file as they are printed: every line end (CR LF, LF or
// CR alone) ends a line, each cut at 255 characters.
std::vector<std::string> LignesRapport(const std::string& texte);

// One text drawn on a page, at the top-left corner (x, y) of its line.
struct TraceImpr {
    int X = 0, Y = 0;
    std::string Texte;
    bool operator==(const TraceImpr&) const = default;
};
struct PageImpr {
    int Numero = 0;                // from 1 for each report
    std::vector<TraceImpr> Traces; // the header, the lines, the footer
};
// The pages of one report: the header right-aligned at the top, the lines from
// three lines down, a new page once a line reaches three lines above the bottom,
// the footer "Page n" centred one line above the bottom. At least one line goes
// on every page. No lines, no page.
std::vector<PageImpr> MiseEnPage(const std::vector<std::string>& lignes, const std::string& entete, int largeur,
                                 int hauteur, int hauteurLigne, const std::function<int(const std::string&)>& largeurTexte);

// Writes the report file of every player of the turn (the listings). With
// messages, says it is done, or that the game file cannot be read. False when
// the turn cannot be read.
bool GenererListings(const std::string& partie, const std::string& repertoire, int tour, bool messages);

// The clipboard dialog's moves, always within 1..32 (1 without players).
int JoueurSuivant(int courant, int nbJoueurs);
int JoueurPrecedent(int courant, int nbJoueurs);

} // namespace qorvel
