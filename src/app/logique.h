// The main window's rules that need no window: the settings, the lock decisions,
// the order-line count of the ticks, the player's block of the order file, the
// Evaluation command's refusals and question, and the menu model. Texts are ANSI.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qorvel {

class FichierIni;

constexpr int TourMax = 50; // the game file holds turns 0..50

// ---- Settings (QORVEL.INI, section "QORVEL").
struct Reglages {
    std::string NomPartie;   // at most 6 characters
    int Tour = 0;            // 0..50
    std::string RepFic;      // at most 80 characters
    std::string FonteNom = "Courier New";
    int FontSize = 10;
    std::string EudoraPath;
    std::string SMTPServer;
    std::string Email;       // at most 80 characters
};

// $XDG_CONFIG_HOME/qorvel/QORVEL.INI, by default ~/.config/qorvel/QORVEL.INI.
std::string CheminReglages();
Reglages LireReglages(const FichierIni& ini);
void EcrireReglages(FichierIni& ini, const Reglages& r);

// The game name read from the settings: cut to 6 characters, then checked.
// Empty: no game and no message; invalid: no game and the reason in message.
struct NomPartieLu {
    std::string Nom;     // empty when no game is to be opened
    std::string Message; // empty unless the name was refused
};
NomPartieLu VerifierNomPartie(const std::string& nomLu);

// Base name of a turn's files: the game name and the turn in two digits.
std::string NomFichierTour(const std::string& nomPartie, int tour);
// "pp": a number in two digits with a leading zero.
std::string DeuxChiffres(int n);

// ---- Locks: a turn can only be locked right after the last locked one, and
// only the last locked one can be unlocked.
struct DecisionVerrou {
    bool Acceptee;
    int NouveauTourVerrouille; // the header's value after the change
    std::string Message;       // shown on refusal
};
DecisionVerrou DeciderVerrou(bool coche, int tour, int tourVerrouille);

// ---- The order file.
// Splits a file's text into lines (CR LF, LF or CR alone end a line), each cut at
// longueur characters (255: as the readers of the order file take them).
std::vector<std::string> DecouperLignes(const std::string& texte, size_t longueur = 255);
// Leading TABs, blanks and "_" are removed only in front of a "Jo" line.
std::string NormaliserLigne(const std::string& ligne);
// Number of order lines of each player (index 1..32; index 0 unused).
std::array<int, 33> CompterLignesOrdres(const std::vector<std::string>& lignes);
// The lines of the player's block(s), normalised, without their header and end lines.
std::vector<std::string> ExtraireBlocJoueur(const std::vector<std::string>& lignes, int joueur);
// A memo line that the order file's reader would take as a block line.
bool EstLigneDeBloc(const std::string& ligne);
// The order file with the player's old block left out and the memo appended as
// his new block (nothing appended for an empty memo). Refused (nullopt, with the
// reason in message) when a memo line is a block line.
std::optional<std::vector<std::string>> RemplacerBlocJoueur(const std::vector<std::string>& fichier, int joueur,
                                                            const std::vector<std::string>& memo,
                                                            std::string* message);
// Lines joined with CR LF after each.
std::string JoindreLignes(const std::vector<std::string>& lignes);

// ---- The Evaluation command.
// The refusal for this header state, or empty when the turn may be evaluated.
std::string RefusEvaluation(bool partieOuverte, int tour, int dernierTour, int tourVerrouille);
// The question about later turns that will be lost, or empty when none.
std::string QuestionToursPerdus(int tour, int dernierTour);
// Before an editor is saved: the question (ANSI) that names the characters of the
// text (UTF-8) that the files' code page cannot hold, each once with the line of
// its first use, since they would be saved as "?"; empty when every one fits. A
// player's editor opens it with whom it is about (qui, ANSI: "Partie DEMO, tour 1,
// Bob (joueur 2)"), a whole-file editor gives no qui.
std::string QuestionCaracteresPerdus(const std::string& texteUtf8, const std::string& qui = "");
// Before an editor writes over a file that changed on the disk since the editor
// read it: the question (ANSI) about the player's block in it when qui names the
// player, about the whole file when qui is empty. The path stands on a line of its
// own, and every other line is short enough for the box never to wrap it.
std::string QuestionFichierChange(const std::string& fichier, const std::string& qui);

// ---- Menu model.
enum class GenreElement { Commande, Separateur, SousMenu };
struct ElementMenu {
    std::string Menu;      // object name of the menu that holds it
    std::string Nom;       // object name of the item (empty for a separator)
    std::string Legende;   // caption (UTF-8, for the window)
    std::string Raccourci; // short-cut in Qt's portable text ("F9", "Ctrl+S"), or empty
    GenreElement Genre = GenreElement::Commande;
    bool Actif = true;     // false: shown greyed, with no command (the Editeur menu's items)
};
struct MenuPrincipal {
    std::string Nom, Legende;
    bool Actif; // false: the menu is greyed, as the Editeur menu is
};
const std::vector<MenuPrincipal>& MenusPrincipaux();
const std::vector<ElementMenu>& ElementsMenus();

// Items of one per-player submenu built from the players' pseudonyms (ANSI).
struct ElementJoueur {
    std::string Nom;     // submenu name + two digits ("00" all, "33" selection, pp)
    std::string Legende; // ANSI; empty for the separator
    bool Separateur = false;
    bool NouvelleColonne = false; // begins a new column of the submenu
    int Joueur = 0;               // number passed to the command
};
std::vector<ElementJoueur> ConstruireSousMenuJoueurs(const std::string& nomSousMenu, const std::string& legendeTous,
                                                     const std::vector<std::string>& pseudos);
// The seven per-player submenus, in the order their items are dispatched.
const std::vector<std::string>& SousMenusJoueurs();
// Index in SousMenusJoueurs() and player number of an item name; nullopt for a
// name that belongs to none.
std::optional<std::pair<int, int>> DecoderElementJoueur(const std::string& nom);

} // namespace qorvel
