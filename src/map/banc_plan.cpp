// Times the repaint of a full-size universe: 1,024 worlds on 32 x 32 cells, each
// linked to its eight neighbours, 1,024 fleets, 32 players. Prints the mean time of
// a whole redraw at the default zoom, for the default window and for a view that
// holds the whole map, and of a one-line scroll.
#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>

#include "data/etat.h"
#include "data/grille.h"
#include "fixtures/partie.h"
#include "planform.h"
#include "winplan.h"

using namespace qorvel;

namespace {

double Mesurer(TWinPlan& carte, int fois) {
    auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < fois; ++i) {
        carte.Vue().RedessinerTout = true;
        carte.MettreAJourTampon();
    }
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - debut;
    return d.count() / fois;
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
    std::printf("Zoom %d, fenetre par defaut (vue %dx%d): %.2f ms par trace complet\n", carte.Vue().Zoom,
                carte.viewport()->width(), carte.viewport()->height(), Mesurer(carte, fois));
    const int cote = carte.Vue().LargeurPlan();
    fenetre.resize(cote + 60, cote + 30);
    app.processEvents();
    std::printf("Zoom %d, plan entier visible (vue %dx%d): %.2f ms par trace complet\n", carte.Vue().Zoom,
                carte.viewport()->width(), carte.viewport()->height(), Mesurer(carte, fois));
    fenetre.resize(568, 401);
    app.processEvents();
    auto debut = std::chrono::steady_clock::now();
    for (int i = 0; i < fois; ++i) carte.ToucheDefilement(i % 2 ? Qt::Key_Left : Qt::Key_Right);
    std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - debut;
    std::printf("Defilement d'une ligne: %.2f ms\n", d.count() / fois);
    return 0;
}
