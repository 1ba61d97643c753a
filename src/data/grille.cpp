// The map grid: a torus of W columns and H rows.
#include "grille.h"

#include <string>

#include "codepage.h"
#include "etat.h"

namespace qorvel {

int RamenerX(int a, int w) {
    if (w <= 0) return a; // no grid: nothing to wrap around
    int r = (a - 1) % w;
    if (r < 0) r += w;
    return r + 1;
}

bool GrilleUtilisable(const TGrilleUnivers& g) {
    int w = g.Largeur, h = g.Hauteur;
    if (w == 0 && h == 0) return false; // a game file made without a universe: no map
    if (w < 1 || w > MaxGrille || h < 1 || h > MaxGrille)
        throw RunTimeError(A("Grille de l'univers invalide : largeur ") + std::to_string(w) + A(", hauteur ") +
                           std::to_string(h) + A(" (chacune doit être comprise entre 1 et 32)"));
    return true;
}

int MondeDansDirection(const TGrilleUnivers& g, int x, int y, int k) {
    if (k < 1 || k > 8) ErreurIntervalle(k, 1, 8);
    if (!GrilleUtilisable(g)) return 0;
    int w = g.Largeur, h = g.Hauteur;
    // W x H steps bring every walk, a diagonal one included, back to its start.
    for (int pas = 0; pas < w * h; ++pas) {
        x = RamenerX(x + Directions[k].dx, w);
        y = RamenerY(y + Directions[k].dy, h);
        int m = g.Cellules[x][y].Monde;
        if (m >= 1) return m;
    }
    return 0;
}

} // namespace qorvel
