/*
 * Rules of the parameters dialog that need no window: listing the games of a folder, proposing a
 * turn, reading the turn text, trimming the confirmed values and choosing the main window's next
 * step. Only ListerParties and ValeursConfirmees touch the file system; the other functions are
 * pure calculations.
 */
#include "parametres.h"

#include <algorithm>
#include <filesystem>

#include "data/platform.h"
#include "data/store.h"

namespace qorvel {

namespace {

// The error_code overload does not throw: an empty or unreadable path counts as not a directory.
bool EstRepertoire(const std::string& r) {
    std::error_code ec;
    return !r.empty() && std::filesystem::is_directory(r, ec);
}

} // namespace

std::vector<std::string> ListerParties(const std::string& repertoire) {
    std::vector<std::string> r;
    std::error_code ec;
    std::filesystem::directory_iterator it(repertoire, ec), fin;
    // Iteration stops at the first error and keeps the names already found; files for which
    // NomDePartie gives nothing are skipped.
    for (; !ec && it != fin; it.increment(ec)) {
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        std::string nom = it->path().filename().string();
        if (std::string partie = NomDePartie(nom); !partie.empty()) r.push_back(std::move(partie));
    }
    std::sort(r.begin(), r.end());
    return r;
}

int TourPropose(int dernierTour, int tourVerrouille) {
    // Last turn 5 with turn 3 locked gives 4; with turn 5 locked it gives 5; with no turn stored
    // and none locked, a negative result becomes 0.
    int t = tourVerrouille < dernierTour ? tourVerrouille + 1 : dernierTour;
    return t < 0 ? 0 : t;
}

// "07" gives 7, while "51", "1a" and "" all give 0.
int TourDeTexte(const std::string& texte) {
    if (texte.empty()) return 0;
    int v = 0;
    for (char c : texte) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v <= 50 ? v : 0;
}

TParametres ValeursConfirmees(const TParametres& saisie, const std::string& repertoireProgramme) {
    TParametres p;
    p.NomPartie = DebutNom(saisie.NomPartie, 6);
    p.Tour = DebutNom(saisie.Tour, 2);
    p.Repertoire = EstRepertoire(saisie.Repertoire) ? saisie.Repertoire : repertoireProgramme;
    p.EmailArbitre = DebutNom(saisie.EmailArbitre, 80);
    return p;
}

// The rules are checked in order: another game, directory or empty submenus wins over another
// turn.
SuiteParametres DeciderSuiteParametres(const std::string& ancienNom, int ancienTour, const std::string& ancienRep,
                                       const std::string& nouveauNom, int nouveauTour, const std::string& nouveauRep,
                                       bool sousMenusRemplis) {
    // The editors and the submenus belong to a game of a directory: another
    // directory is another game, even under the same name.
    if (nouveauNom != ancienNom || nouveauRep != ancienRep || !sousMenusRemplis) return SuiteParametres::AutrePartie;
    if (nouveauTour != ancienTour) return SuiteParametres::AutreTour;
    return SuiteParametres::Rien;
}

} // namespace qorvel
