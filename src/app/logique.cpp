/*
 * The main window's rules that need no window. The settings are read and written through
 * FichierIni under the section "QORVEL", with string values cut as the profile buffer would cut
 * them. The order file is handled as lines: it is split, its "Jo" lines are normalised, lines are
 * counted per player, and one player's "@Begin Player"/"@End" block is taken out or swapped. Other
 * functions decide locks and evaluation refusals and build the question texts, and static tables
 * describe the menus, with per-player submenu names that DecoderElementJoueur reads back. The
 * functions share only constants and keep no state between calls.
 */
#include "logique.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "data/codepage.h"
#include "data/platform.h"
#include "ini.h"

namespace qorvel {

namespace {

const char* const Section = "QORVEL";
constexpr size_t TamponProfil = 323; // strings are read through a buffer of 324 bytes

// Counts bytes, not characters; a string of n bytes or fewer comes back unchanged.
std::string Couper(std::string s, size_t n) {
    if (s.size() > n) s.resize(n);
    return s;
}

// Cut at n bytes (the profile functions' buffer); in a UTF-8 text a character
// the cut would halve goes whole: half of it would make a name or a path nobody
// can type, and garbage on the screen.
std::string CouperOctets(const std::string& s, size_t n) {
    // Repairs only when EstUtf8 accepts the whole text but not the cut one, so an ANSI text is cut
    // bare.
    std::string r = Couper(s, n);
    if (r.size() < s.size() && EstUtf8(s) && !EstUtf8(r)) {
        // Steps back over the continuation bytes (10xxxxxx) left at the end, then the resize drops
        // the lead byte too. Example: "é" is C3 A9; a cut that keeps only C3 leaves i at the end,
        // and the resize removes C3. A cut that keeps E2 82 of a three-byte character steps back
        // over 82, and the resize then removes E2.
        size_t i = r.size();
        while (i > 0 && (static_cast<unsigned char>(r[i - 1]) & 0xC0) == 0x80) --i;
        r.resize(i > 0 ? i - 1 : 0);
    }
    return r;
}

// A string setting: through the buffer, then the field's length in characters.
std::string LireTexte(const FichierIni& ini, const char* cle, const std::string& defaut, size_t longueur) {
    // The byte cut comes first, so a value longer than 323 bytes is shortened before the field's
    // length applies.
    return DebutNom(CouperOctets(ini.LireChaine(Section, cle, defaut), TamponProfil), longueur);
}

// Integer value of up to two characters as the readers take them: blanks in
// front allowed, then digits; anything else gives nullopt.
std::optional<int> EntierDeuxCaracteres(const std::string& s) {
    // Blanks are allowed only in front: " 7" gives 7 and "07" gives 7, while "7 ", "7a" and a text
    // of blanks only give nullopt.
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    if (i == s.size()) return std::nullopt;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

bool Commence(const std::string& s, const char* prefixe) { return s.rfind(prefixe, 0) == 0; }

const char* const DebutBloc = "@Begin Player ";
const char* const FinBloc = "@End";

// Player number of an "@Begin Player " line, read from its characters 15 and 16
// as the evaluation reads it: blanks in front, then the leading digits (0 if none).
int JoueurDeBloc(const std::string& ligne) {
    // "@Begin Player " is 14 bytes, so index 14 is character 15. A shorter line gives an empty
    // text and so 0. Examples: "@Begin Player 12" gives 12, "@Begin Player 3x" gives 3, and
    // "@Begin Player  5" gives 5.
    std::string s = ligne.size() > 14 ? ligne.substr(14, 2) : "";
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    int v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

} // namespace

std::string CheminReglages() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // An empty XDG_CONFIG_HOME counts as unset. When HOME is unset or empty too, the path becomes
    // relative: "./.config/qorvel/QORVEL.INI".
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/qorvel/QORVEL.INI";
}

Reglages LireReglages(const FichierIni& ini) {
    Reglages r;
    r.NomPartie = LireTexte(ini, "NomPartie", "", 6);
    // A turn outside 0..TourMax reads as 0. EcrireReglages writes the key as "NoTour", and
    // FichierIni finds keys without regard to case, so both spellings name one entry.
    long long t = ini.LireEntier(Section, "Notour", 0);
    r.Tour = (t >= 0 && t <= TourMax) ? static_cast<int>(t) : 0;
    // The game directory is never cut: a cut path would name another folder.
    r.RepFic = ini.LireChaine(Section, "RepFic", "");
    r.FonteNom = LireTexte(ini, "FonteNom", "Courier New", 255);
    long long f = ini.LireEntier(Section, "FontSize", 10);
    // A value outside the int range falls back to 10 instead of being truncated; negative values
    // inside the range pass unchanged.
    r.FontSize = (f >= INT32_MIN && f <= INT32_MAX) ? static_cast<int>(f) : 10;
    r.EudoraPath = LireTexte(ini, "EudoraPath", "", 255);
    r.SMTPServer = LireTexte(ini, "SMTPServer", "", 255);
    r.Email = LireTexte(ini, "Email", "", 80);
    return r;
}

void EcrireReglages(FichierIni& ini, const Reglages& r) {
    // Each key is replaced in place, so other keys, sections and comments of the file stay. The
    // values are written as held, without the cuts that LireReglages applies.
    ini.EcrireChaine(Section, "NomPartie", r.NomPartie);
    ini.EcrireChaine(Section, "NoTour", std::to_string(r.Tour));
    ini.EcrireChaine(Section, "RepFic", r.RepFic);
    ini.EcrireChaine(Section, "FonteNom", r.FonteNom);
    ini.EcrireChaine(Section, "FontSize", std::to_string(r.FontSize));
    ini.EcrireChaine(Section, "EudoraPath", r.EudoraPath);
    ini.EcrireChaine(Section, "SMTPServer", r.SMTPServer);
    ini.EcrireChaine(Section, "Email", r.Email);
}

NomPartieLu VerifierNomPartie(const std::string& nomLu) {
    NomPartieLu r;
    // The name is cut first, so a name that is empty after the cut returns both fields empty: no
    // game and no message.
    std::string nom = DebutNom(nomLu, 6);
    if (nom.empty()) return r;
    std::string raison = ValiderNomPartie(nom);
    if (raison.empty())
        r.Nom = nom;
    else
        r.Message = raison;
    return r;
}

// Only 0..9 get a leading zero: 7 gives "07" and 12 gives "12", while -3 stays "-3" and 100 stays
// "100".
std::string DeuxChiffres(int n) { return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n); }

// Example: "DEMO" and turn 3 give "DEMO03".
std::string NomFichierTour(const std::string& nomPartie, int tour) { return nomPartie + DeuxChiffres(tour); }

// Example with tourVerrouille 4: ticking turn 5 is accepted and the value becomes 5, while ticking
// turn 6 is refused and the value stays 4. Unticking turn 4 is accepted and the value becomes 3,
// while unticking turn 3 is refused.
DecisionVerrou DeciderVerrou(bool coche, int tour, int tourVerrouille) {
    if (coche) {
        if (tour == tourVerrouille + 1) return {true, tour, ""};
        return {false, tourVerrouille, A("Il faut d'abord verrouiller les tours précédents")};
    }
    if (tour == tourVerrouille) return {true, tour - 1, ""};
    return {false, tourVerrouille, A("Il faut d'abord déverrouiller les tours suivants")};
}

std::vector<std::string> DecouperLignes(const std::string& texte, size_t longueur) {
    std::vector<std::string> r = LignesTexte(texte);
    for (std::string& l : r) l = Couper(std::move(l), longueur);
    return r;
}

std::string NormaliserLigne(const std::string& ligne) {
    if (ligne.empty()) return ligne;
    size_t i = 0;
    while (i + 1 < ligne.size() && (ligne[i] == '\t' || ligne[i] == ' ' || ligne[i] == '_')) ++i;
    if (ligne.compare(i, 2, "Jo") == 0) return ligne.substr(i);
    return ligne;
}

std::array<int, 33> CompterLignesOrdres(const std::vector<std::string>& lignes) {
    std::array<int, 33> c{};
    // cur is the player whose block is open, or 0 for none.
    int cur = 0;
    for (const auto& l : lignes) {
        int prev = cur;
        // A "Jo" or block line whose number cannot be read leaves the current player.
        if (Commence(l, "Jo")) {
            if (auto v = EntierDeuxCaracteres(l.substr(2, 2))) cur = *v;
        }
        if (Commence(l, DebutBloc)) cur = JoueurDeBloc(l);
        if (l == FinBloc) cur = 0;
        // A line counts only when the player was the same before and after it, so the line that
        // opens a block and the "@End" line are never counted. Example: "Jo03", "A", "B", "@End"
        // gives c[3] = 2.
        if (cur >= 1 && cur <= 32 && prev == cur) ++c[static_cast<size_t>(cur)];
    }
    return c;
}

std::vector<std::string> ExtraireBlocJoueur(const std::vector<std::string>& lignes, int joueur) {
    std::vector<std::string> r;
    int cur = 0;
    for (const auto& brute : lignes) {
        // Lines are normalised as they are read, and the "@Begin Player" and "@End" lines are
        // never copied. Several blocks of the same player are put one after another.
        std::string l = NormaliserLigne(brute);
        if (Commence(l, DebutBloc))
            cur = JoueurDeBloc(l);
        else if (Commence(l, FinBloc))
            cur = 0;
        else if (cur == joueur)
            r.push_back(l);
    }
    return r;
}

bool EstLigneDeBloc(const std::string& ligne) { return Commence(ligne, DebutBloc) || Commence(ligne, FinBloc); }

std::optional<std::vector<std::string>> RemplacerBlocJoueur(const std::vector<std::string>& fichier, int joueur,
                                                            const std::vector<std::string>& memo,
                                                            std::string* message) {
    std::vector<std::string> nouveau;
    for (const auto& brute : memo) {
        // Each memo line is cut at 255 bytes and normalised, as the file's reader would see it. A
        // single block line refuses the whole save, and no file lines are returned; the reason is
        // set only when a message pointer is given.
        std::string l = NormaliserLigne(Couper(brute, 255));
        if (EstLigneDeBloc(l)) {
            if (message)
                *message = A("Les ordres ne sont pas sauvés : la ligne\r\"") + l +
                           A("\"\rserait lue comme un début ou une fin de bloc du fichier d'ordres "
                             "(\"@Begin Player \" ou \"@End\").\rModifiez-la avant de sauver.");
            return std::nullopt;
        }
        nouveau.push_back(l);
    }
    std::vector<std::string> r;
    int cur = 0;
    for (const auto& brute : fichier) {
        std::string l = NormaliserLigne(brute);
        // cur is set before the keep test and reset after it, so the player's "@Begin Player" line
        // and "@End" line are dropped together with the block. Kept lines are normalised, so a
        // rewritten file has its "Jo" lines without their leading blanks.
        if (Commence(l, DebutBloc)) cur = JoueurDeBloc(l);
        if (cur != joueur) r.push_back(l);
        if (Commence(l, FinBloc)) cur = 0;
    }
    // With an empty memo the player's old block is removed and no new one is added.
    if (!nouveau.empty()) {
        // The number is written without padding: player 5 gives "@Begin Player 5", which
        // JoueurDeBloc reads back as 5.
        r.push_back(DebutBloc + std::to_string(joueur));
        r.insert(r.end(), nouveau.begin(), nouveau.end());
        r.push_back(FinBloc);
    }
    return r;
}

std::string JoindreLignes(const std::vector<std::string>& lignes) {
    std::string r;
    // Every line, the last included, gets CR LF; an empty list gives an empty text.
    for (const auto& l : lignes) r += l + "\r\n";
    return r;
}

std::string RefusEvaluation(bool partieOuverte, int tour, int dernierTour, int tourVerrouille) {
    // The message of this group depends on the lock alone. Example: turn 3 with tourVerrouille 3
    // gives the lock message, and turn 0 with tourVerrouille -1 gives the turn-0 message.
    if (!partieOuverte || tour == 0 || tourVerrouille >= tour) {
        if (tourVerrouille < tour) return A("Pas d'évaluation au tour 0\rIl faut être au moins au tour 1");
        return A("Impossible de faire l'évaluation\rcar le tour est verrouillé");
    }
    // The turn before must be stored: otherwise the run could not load it, and
    // it would already have touched the world-names file.
    if (tour > dernierTour + 1)
        return A("Impossible de faire l'évaluation du tour ") + std::to_string(tour) + A("\rcar le tour ") +
               std::to_string(tour - 1) + A(" n'est pas encore enregistré");
    return "";
}

std::string QuestionToursPerdus(int tour, int dernierTour) {
    // Examples: turn 3 with dernierTour 4 names turn 4 alone, and turn 2 with dernierTour 5 names
    // turns 3 to 5.
    if (tour >= dernierTour) return "";
    if (dernierTour - tour == 1) return A("Le tour ") + std::to_string(dernierTour) + A(" va être perdu");
    return A("Les tours ") + std::to_string(tour + 1) + A(" à ") + std::to_string(dernierTour) +
           A(" vont être perdus");
}

namespace {

// A player's editor says first whom its question is about.
std::string PourQui(const std::string& qui, const std::string& question) {
    // Without qui the question stands alone. With qui, the name comes first, followed by " :" and
    // a line break.
    return qui.empty() ? question : qui + " :\r" + question;
}

} // namespace

std::string QuestionCaracteresPerdus(const std::string& texteUtf8, const std::string& qui) {
    std::vector<std::string> vus;
    std::string liste;
    int ligne = 1, nombre = 0;
    size_t i = 0;
    while (i < texteUtf8.size()) {
        const auto c = static_cast<unsigned char>(texteUtf8[i]);
        // The length of each character is taken from its lead byte: below 0x80 gives 1, 110xxxxx
        // gives 2, 1110xxxx gives 3 and 11110xxx gives 4. Any other byte, such as a stray
        // continuation byte, counts as 1. The length is then clipped at the end of the text.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (n > texteUtf8.size() - i) n = texteUtf8.size() - i;
        const std::string caractere = texteUtf8.substr(i, n);
        i += n;
        // Lines are counted from 1 by the LFs already passed, so each character is reported with
        // the line of its first use.
        if (caractere == "\n") ++ligne;
        // Single bytes are never reported. A longer character is kept only when Utf8VersAnsi turns
        // it into "?".
        if (n == 1 || Utf8VersAnsi(caractere) != "?") continue;
        if (std::find(vus.begin(), vus.end(), caractere) != vus.end()) continue;
        vus.push_back(caractere);
        // Every distinct lost character is counted, but only the first ten are listed.
        if (++nombre > 10) continue;
        // The character itself cannot be shown in the message's code page: its
        // Unicode number is.
        uint32_t point = n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < n; ++k) point = (point << 6) | (static_cast<unsigned char>(caractere[k]) & 0x3F);
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(point));
        liste += (liste.empty() ? "" : ", ") + std::string(code) + A(" (ligne ") + std::to_string(ligne) + ")";
    }
    if (vus.empty()) return "";
    // A count above ten means at least eleven distinct characters, so the list ends with an
    // ellipsis.
    if (nombre > 10) liste += ", ...";
    return PourQui(qui, A("Ces caractères ne peuvent pas être gardés dans le fichier (page de code Windows-1252) ; "
                          "ils seront enregistrés comme « ? » :\r") +
                            liste + A("\rSauver quand même ? (Non : retour à l'éditeur)"));
}

std::string QuestionFichierChange(const std::string& fichier, const std::string& qui) {
    // With a named player the question is about his block only, and its answers replace or reload
    // that block. Without a player it is about the whole file. In both forms the path stands
    // between line breaks.
    if (!qui.empty())
        return PourQui(qui, A("les ordres de ce joueur dans le fichier\r") + CheminAffiche(fichier) +
                                A("\ront changé sur le disque depuis que\r"
                                  "cette fenêtre les a lus.\r"
                                  "Voulez-vous les remplacer par le texte\r"
                                  "de cette fenêtre ?\r\r"
                                  "Oui : remplacer les ordres du joueur\r"
                                  "dans le fichier\r"
                                  "Non : recharger les ordres du fichier\r"
                                  "(le texte de cette fenêtre est perdu)\r"
                                  "Annuler : revenir à la fenêtre\r"
                                  "sans rien changer"));
    return A("Le fichier\r") + CheminAffiche(fichier) +
           A("\ra changé sur le disque depuis que\r"
             "cette fenêtre l'a lu.\r"
             "Voulez-vous l'écraser avec le texte\r"
             "de cette fenêtre ?\r\r"
             "Oui : écraser le fichier\r"
             "Non : recharger le fichier\r"
             "(le texte de cette fenêtre est perdu)\r"
             "Annuler : revenir à la fenêtre\r"
             "sans rien changer");
}

// ---- Menu model.

const std::vector<MenuPrincipal>& MenusPrincipaux() {
    // Built once on the first call and kept for the program's life; the Editeur menu is the only
    // one that is inactive.
    static const std::vector<MenuPrincipal> m = {
        {"MenuFichier", "&Fichier", true}, {"MenuEditeur", "&Editeur", false}, {"MenuAction", "&Action", true},
        {"MenuFenetre", "&Fenêtre", true}, {"MenuInfo", "&Info", true},       {"MenuAide", "Aide", true},
    };
    return m;
}

const std::vector<ElementMenu>& ElementsMenus() {
    using G = GenreElement;
    // Each item names its menu by object name, and separators have an empty Nom. The seven
    // SousMenu items are exactly the names in SousMenusJoueurs, and only the Editeur menu's items
    // are inactive.
    static const std::vector<ElementMenu> e = {
        {"MenuFichier", "Parametres", "&Paramètres...", "F6", G::Commande, true},
        {"MenuFichier", "CongurationEudora", "Emplacement d'Eudora...", "", G::Commande, true},
        {"MenuFichier", "Configurationrseau1", "Configuration réseau", "", G::Commande, true},
        {"MenuFichier", "", "", "", G::Separateur, true},
        {"MenuFichier", "Saisiedufichierdordres1", "Saisie du fichier d'ordres", "", G::Commande, true},
        {"MenuFichier", "SaisieOrdres", "Saisie des ordres", "", G::SousMenu, true},
        {"MenuFichier", "Sauverlesordres", "Sauver les ordres", "Ctrl+S", G::Commande, true},
        {"MenuFichier", "ConsulterTour", "Consulter le tour", "", G::SousMenu, true},
        {"MenuFichier", "AfficherPlan", "Afficher le plan", "F7", G::Commande, true},
        {"MenuFichier", "", "", "", G::Separateur, true},
        {"MenuFichier", "Configurationdelimprimante1", "Configuration de l'imprimante...", "", G::Commande, true},
        {"MenuFichier", "Policedimpression1", "Police d'impression...", "", G::Commande, true},
        {"MenuFichier", "ImprimerMenu", "Imprimer", "", G::SousMenu, true},
        {"MenuFichier", "Imprimerleplan1", "Imprimer le plan", "", G::Commande, true},
        {"MenuFichier", "", "", "", G::Separateur, true},
        {"MenuFichier", "Quitter", "Quitter", "Alt+X", G::Commande, true},
        {"MenuEditeur", "Rechercher", "&Rechercher", "F5", G::Commande, false},
        {"MenuEditeur", "Remplacer", "R&emplacer", "", G::Commande, false},
        {"MenuEditeur", "ChercherEncore", "&Chercher encore", "F3", G::Commande, false},
        {"MenuEditeur", "InsererFichier", "&Insérer un fichier", "F2", G::Commande, false},
        {"MenuAction", "MenuEvaluation", "&Evaluation", "F9", G::Commande, true},
        {"MenuAction", "Testerlesconnexions1", "Tester l'intégrité des données", "", G::Commande, true},
        {"MenuAction", "EnvoiMessage", "E&nvoi d'un message", "", G::SousMenu, true},
        {"MenuAction", "MessageRencontre", "&Saisie d'un message de rencontre", "", G::SousMenu, true},
        {"MenuAction", "", "", "", G::Separateur, true},
        {"MenuAction", "GenerationFichiersDonnees", "&Génération des fichiers de données", "", G::Commande, true},
        {"MenuAction", "GenerationListings", "Génération des &listings", "", G::Commande, true},
        {"MenuAction", "ListingPressePapier", "Listing dans le presse-papier...", "", G::Commande, true},
        {"MenuAction", "EnvoiVersEudora", "Envoyer les CR vers Eudora", "", G::SousMenu, true},
        {"MenuAction", "EnvoiVersSMTP", "Envoyer les CR directement par Email", "", G::SousMenu, true},
        {"MenuAction", "RappelMenu", "Rappel ordres non rendus (Eudora)", "", G::Commande, true},
        {"MenuAction", "", "", "", G::Separateur, true},
        {"MenuAction", "MenuModifierTour", "&Modifier le tour...", "", G::Commande, true},
        {"MenuFenetre", "MenuCascade", "&Cascade", "", G::Commande, true},
        {"MenuFenetre", "MenuMosaiqueV", "Mosaïque &Verticale", "", G::Commande, true},
        {"MenuFenetre", "MenuMosaiqueH", "Mosaïque Horizontale", "", G::Commande, true},
        {"MenuFenetre", "MenuAlignerIcones", "&Aligner les icônes", "", G::Commande, true},
        {"MenuFenetre", "", "", "", G::Separateur, true},
        {"MenuFenetre", "MenuFermerTout", "Fermer &tout", "", G::Commande, true},
        {"MenuInfo", "Statistques", "&Statistques", "", G::Commande, true},
        {"MenuInfo", "OrdresRendus", "&Ordres rendus", "", G::Commande, true},
        {"MenuInfo", "CompteRenduEval", "&Compte-rendu de l'évaluation", "F8", G::Commande, true},
        {"MenuInfo", "Ordresnonexcuts1", "Ordres non exécutés", "", G::Commande, true},
        {"MenuAide", "AideMenu", "Aide", "F1", G::Commande, true},
        {"MenuAide", "MenuApropos", "A propos...", "", G::Commande, true},
    };
    return e;
}

const std::vector<std::string>& SousMenusJoueurs() {
    // The position of each name here is the index that DecoderElementJoueur returns, so reordering
    // the list changes the dispatch.
    static const std::vector<std::string> s = {"ConsulterTour", "ImprimerMenu",    "EnvoiMessage", "MessageRencontre",
                                               "SaisieOrdres",  "EnvoiVersEudora", "EnvoiVersSMTP"};
    return s;
}

std::vector<ElementJoueur> ConstruireSousMenuJoueurs(const std::string& nomSousMenu, const std::string& legendeTous,
                                                     const std::vector<std::string>& pseudos) {
    std::vector<ElementJoueur> r;
    bool tous = !legendeTous.empty();
    // A non-empty caption for all players adds three head items: "00" for all, "33" for a
    // selection, and a separator.
    if (tous) {
        r.push_back({nomSousMenu + "00", legendeTous, false, false, 0});
        r.push_back({nomSousMenu + "33", A("Sélection de joueurs"), false, false, 33});
        r.push_back({"", "", true, false, 0});
    }
    int n = static_cast<int>(pseudos.size());
    // A new column starts only when there are 18 or more pseudonyms. Example with 20 players and a
    // caption for all: the head items and players 1 to 15 fill the first column, and player 16
    // opens the second. Pseudonyms after the 32nd are ignored.
    int coupure = tous ? 16 : 17;
    for (int p = 1; p <= n && p <= 32; ++p)
        r.push_back({nomSousMenu + DeuxChiffres(p), pseudos[static_cast<size_t>(p - 1)], false, n >= 18 && p == coupure,
                     p});
    return r;
}

std::optional<std::pair<int, int>> DecoderElementJoueur(const std::string& nom) {
    // The last two characters are read as the number and the rest as the submenu name. Examples:
    // "SaisieOrdres05" gives (4, 5) and "ConsulterTour33" gives (0, 33). The number is not checked
    // against any range.
    if (nom.size() < 3) return std::nullopt;
    std::string prefixe = nom.substr(0, nom.size() - 2);
    auto v = EntierDeuxCaracteres(nom.substr(nom.size() - 2));
    if (!v) return std::nullopt;
    const auto& s = SousMenusJoueurs();
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == prefixe) return std::make_pair(static_cast<int>(i), *v);
    return std::nullopt;
}

} // namespace qorvel
