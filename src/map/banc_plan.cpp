// Times the repaint of a full-size universe: 1,024 worlds on 32 x 32 cells, each
// linked to its eight neighbours, 1,024 fleets, 32 players. Prints the mean time of
// a whole redraw at the default zoom, for the default window and for a view that
// holds the whole map, and of a one-line scroll.
#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>
#include <cstdio>

#include "data/etat.h"
#include "data/grille.h"
#include "fixtures/partie.h"
#include "planform.h"
#include "winplan.h"

using namespace qorvel;

namespace {

struct Mesure {
    double min, mediane, cpu; // ms of wall-clock time, and of process time on average
};

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// A busy machine stretches some runs: the least and the median wall time are given,
// with the process time, which other programs do not add to.
Mesure Mesurer(TWinPlan& carte, int fois) {
    std::vector<double> t;
    const double cpu0 = CpuMs();
    for (int i = 0; i < fois; ++i) {
        auto debut = std::chrono::steady_clock::now();
        carte.Vue().RedessinerTout = true;
        carte.MettreAJourTampon();
        std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - debut;
        t.push_back(d.count());
    }
    const double cpu = (CpuMs() - cpu0) / fois;
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2], cpu};
}

void Afficher(const char* quoi, TWinPlan& carte, int fois) {
    Mesure m = Mesurer(carte, fois);
    std::printf("%s, zoom %d, vue %dx%d: trace complet %.2f ms (min), %.2f ms (mediane), %.2f ms de processeur\n", quoi,
                carte.Vue().Zoom, carte.viewport()->width(), carte.viewport()->height(), m.min, m.mediane, m.cpu);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::PartieTest p("BANC", 32, 32);
    TTour& t = p.Tour();
    for (int j = 1; j <= 32; ++j) p.AjouterJoueur("Joueur", "J" + std::to_string(j), 1 + (j - 1) % 7, 32 * (j - 1) + j);
    for (int y = 1; y <= 32; ++y)
        for (int x = 1; x <= 32; ++x) p.AjouterMonde(x, y, (x * 7 + y * 3) % 33, 10, 5);
    for (int y = 1; y <= 32; ++y)
        for (int x = 1; x <= 32; ++x) {
            int w = p.Grille().Cellules[x][y].Monde;
            for (int k = 1; k <= 8; ++k) {
                p.Grille().Liens[x][y][k] = 1;
                t.Mondes[w].Connexions[k] = p.Grille().Cellules[RamenerX(x + Directions[k].dx, 32)]
                                                              [RamenerY(y + Directions[k].dy, 32)].Monde;
            }
        }
    for (int f = 1; f <= 1024; ++f) p.AjouterFlotte(1 + f % 32, 1 + (f * 37) % 1024, 3, 1);
    p.Ecrire();

    TPlanForm fenetre(nullptr, p.NomFichier(), 0, true);
    fenetre.show();
    app.processEvents();
    TWinPlan& carte = *fenetre.Carte();
    const int fois = 50;
    Afficher("Fenetre par defaut", carte, fois);
    const int cote = carte.Vue().LargeurPlan();
    fenetre.resize(cote + 60, cote + 30);
    app.processEvents();
    Afficher("Plan entier visible", carte, fois);
    fenetre.resize(568, 401);
    app.processEvents();
    auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < fois; ++i) carte.ToucheDefilement(i % 2 ? Qt::Key_Left : Qt::Key_Right);
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - debut;
    std::printf("Defilement d'une ligne: %.2f ms\n", d.count() / fois);
    return 0;
}
