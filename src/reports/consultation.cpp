/*
 * Turns a report command's player argument into the list of players, builds the window and print
 * titles, cuts report text into printable lines and lays those lines out as pages. It also writes
 * every player's listing for a turn and steps the clipboard dialog's player number. Each function
 * stands alone. A player count read from a turn or passed in is clamped before it bounds a loop.
 */
#include "consultation.h"

#include <memory>

#include "../data/codepage.h"
#include "../data/noms.h"
#include "../data/platform.h"
#include "../data/store.h"
#include "imprime.h"

namespace qorvel {

namespace {

// Clamps n into lo..hi, e.g. Borne(40, 0, MaxJoueurs) gives MaxJoueurs.
int Borne(int n, int lo, int hi) { return n < lo ? lo : (n > hi ? hi : n); }

} // namespace

std::vector<int> JoueursChoisis(int joueur, int nbJoueurs, const bool* selection) {
    std::vector<int> r;
    int n = Borne(nbJoueurs, 0, MaxJoueurs);
    if (joueur == 0) {
        for (int p = 1; p <= n; ++p) r.push_back(p);
    } else if (joueur >= 1 && joueur <= n) {
        r.push_back(joueur);
    } else if (joueur == 33 && selection) {
        for (int p = 1; p <= n; ++p)
            if (selection[p]) r.push_back(p);
    }
    return r;
}

std::string TitreConsultation(const std::string& partie, int tour, int joueur, const std::string& pseudo) {
    std::string t = A("Consultation -- Partie ") + CheminAffiche(partie) + A(", Tour ") + Cadrer(std::to_string(tour), 2, '0');
    if (joueur == 0) return t + A(", tous les joueurs");
    if (joueur == 33) return t + A(", sélection de joueurs");
    return t + A(", Joueur ") + pseudo;
}

std::string TitreImpression(int joueur, const std::string& pseudo) {
    std::string t = A("Qorvel -- ");
    if (joueur == 0) return t + A("tous les joueurs");
    if (joueur == 33) return t + A("sélection de joueurs");
    return t + pseudo;
}

std::string EnteteImpression(const std::string& partie, int tour) {
    return A("Partie ") + CheminAffiche(partie) + A(", tour ") + std::to_string(tour);
}

std::vector<std::string> LignesRapport(const std::string& texte) {
    std::vector<std::string> r = LignesTexte(texte);
    for (std::string& l : r)
        if (l.size() > 255) l.resize(255);
    return r;
}

std::vector<PageImpr> MiseEnPage(const std::vector<std::string>& lignes, const std::string& entete, int largeur,
                                 int hauteur, int h, const std::function<int(const std::string&)>& largeurTexte) {
    std::vector<PageImpr> pages;
    size_t i = 0;
    int numero = 1;
    // Example with hauteur 100 and h 10: lines go at y 30, 40, 50 and 60, the loop stops at y 70
    // (100 - 30) and the footer sits at y 90, so each page holds four lines.
    while (i < lignes.size()) {
        PageImpr page;
        page.Numero = numero;
        page.Traces.push_back({largeur - largeurTexte(entete), 0, entete});
        int y = 3 * h;
        // A line always goes on the page, even when the page is too short for more.
        do {
            page.Traces.push_back({0, y, lignes[i++]});
            y += h;
        } while (i < lignes.size() && y < hauteur - 3 * h);
        std::string pied = A("Page ") + std::to_string(numero);
        page.Traces.push_back({(largeur - largeurTexte(pied)) / 2, hauteur - h, pied});
        pages.push_back(std::move(page));
        ++numero;
    }
    return pages;
}

bool GenererListings(const std::string& partie, const std::string& repertoire, int tour, bool messages) {
    auto bloc = std::make_unique<TTour>();
    // The turn is read only for its player count; a failed read writes nothing.
    if (!LireTour(bloc.get(), nullptr, nullptr, nullptr, nullptr, Joindre(repertoire, partie), tour)) {
        if (messages) ShowMessage(A("Impossible d'ouvrir le fichier ") + CheminAffiche(Joindre(repertoire, partie) + ExtensionPartie));
        return false;
    }
    int n = Borne(bloc->NbJoueurs, 0, MaxJoueurs);
    TRapportsJoueurs rapports;
    for (int p = 1; p <= n; ++p) rapports.emplace_back(p, NomFichierRapport(repertoire, partie, p, tour));
    // The result is true once the turn was read, whatever happens to the files here.
    ImprimerTourJoueurs(partie, tour, repertoire, rapports, ImprCreer);
    if (messages) ShowMessage(A("Génération des listings effectuée"));
    return true;
}

int JoueurSuivant(int courant, int nbJoueurs) {
    int n = Borne(nbJoueurs, 1, MaxJoueurs);
    // Wraps past the last player: courant 5 of 5 gives 1; with no players n is 1, so from 1 it
    // stays 1.
    return courant + 1 > n ? 1 : courant + 1;
}

int JoueurPrecedent(int courant, int nbJoueurs) {
    int n = Borne(nbJoueurs, 1, MaxJoueurs);
    // Wraps below 1 to the last player and pulls a number above the count back to it: courant 1 of
    // 5 gives 5, courant 9 of 5 gives 5, courant 3 gives 2.
    return courant - 1 < 1 ? n : (courant - 1 > n ? n : courant - 1);
}

} // namespace qorvel
