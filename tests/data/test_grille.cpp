// The map grid: torus wrap, the walk to the world linked in a direction, sizes.
#include <gtest/gtest.h>

#include "data/etat.h"
#include "data/grille.h"
#include "fixtures/partie.h"

using namespace qorvel;
using namespace qorvel::test;

TEST(Grille, WrapBringsEveryColumnBackIntoTheGrid) {
    struct Cas { int a, w, attendu; };
    for (auto c : {Cas{1, 5, 1}, Cas{5, 5, 5}, Cas{6, 5, 1}, Cas{0, 5, 5}, Cas{-1, 5, 4}, Cas{11, 5, 1},
                   Cas{-9, 5, 1}, Cas{33, 32, 1}, Cas{1, 1, 1}, Cas{7, 1, 1}}) {
        EXPECT_EQ(RamenerX(c.a, c.w), c.attendu) << c.a << " on " << c.w;
        EXPECT_EQ(RamenerY(c.a, c.w), c.attendu) << c.a << " on " << c.w;
    }
}

TEST(Grille, WalkMeetsTheFirstWorldInEachDirection) {
    // 5 columns x 4 rows, y growing downward:
    //          x=1  2  3  4  5
    //     y=1   A  .  .  .  B
    //     y=2   .  .  C  .  .
    //     y=3   .  .  .  .  .
    //     y=4   .  .  .  D  .
    auto g = Bloc<TGrilleUnivers>();
    g->Largeur = 5;
    g->Hauteur = 4;
    const int A = 1, B = 2, C = 3, D = 4;
    g->Cellules[1][1].Monde = A;
    g->Cellules[5][1].Monde = B;
    g->Cellules[3][2].Monde = C;
    g->Cellules[4][4].Monde = D;
    struct Cas { int x, y, k, attendu; const char* chemin; };
    for (auto c : {
             Cas{1, 1, 8, B, "W from column 1 goes on from column 5"},
             Cas{1, 1, 4, B, "E across three empty cells"},
             Cas{5, 1, 4, A, "E from the last column to the first"},
             Cas{1, 1, 5, D, "SE: (2,2) (3,3) (4,4)"},
             Cas{1, 1, 1, C, "NW: (5,4) (4,3) (3,2)"},
             Cas{3, 2, 3, D, "NE: (4,1) (5,4) (1,3) (2,2) (3,1) (4,4)"},
             Cas{3, 2, 2, C, "N: no other world in the column, back to the start"},
             Cas{4, 4, 6, D, "S: back to the start"},
         })
        EXPECT_EQ(MondeDansDirection(*g, c.x, c.y, c.k), c.attendu) << c.chemin;
    EXPECT_THROW(MondeDansDirection(*g, 1, 1, 0), RunTimeError);
    EXPECT_THROW(MondeDansDirection(*g, 1, 1, 9), RunTimeError);
    // The direction table itself has directions 1..8 only.
    EXPECT_THROW(Directions[0], RunTimeError);
    EXPECT_THROW(Directions[9], RunTimeError);
}

TEST(Grille, EveryWalkEndsAfterWidthTimesHeightSteps) {
    auto g = Bloc<TGrilleUnivers>();
    g->Largeur = 3;
    g->Hauteur = 5;
    g->Cellules[2][2].Monde = 7;
    // The diagonal of a 3 x 5 torus comes back to its start after 15 steps.
    EXPECT_EQ(MondeDansDirection(*g, 2, 2, 5), 7);
    EXPECT_EQ(MondeDansDirection(*g, 2, 2, 1), 7);
    // From an empty cell on a line without any world: nothing, and the walk ends.
    EXPECT_EQ(MondeDansDirection(*g, 1, 1, 6), 0);
    EXPECT_EQ(MondeDansDirection(*g, 3, 4, 4), 0);
}

TEST(Grille, SizeRules) {
    auto g = Bloc<TGrilleUnivers>();
    EXPECT_FALSE(GrilleUtilisable(*g)) << "0 x 0 is a game without a grid";
    EXPECT_EQ(MondeDansDirection(*g, 1, 1, 4), 0);
    struct Cas { int w, h; bool bonne; };
    for (auto c : {Cas{1, 1, true}, Cas{32, 32, true}, Cas{10, 3, true}, Cas{0, 5, false}, Cas{5, 0, false},
                   Cas{33, 5, false}, Cas{5, 33, false}, Cas{-1, -1, false}, Cas{-3, 4, false}}) {
        g->Largeur = c.w;
        g->Hauteur = c.h;
        if (c.bonne) {
            EXPECT_TRUE(GrilleUtilisable(*g)) << c.w << " x " << c.h;
        } else {
            EXPECT_THROW(GrilleUtilisable(*g), RunTimeError) << c.w << " x " << c.h;
            EXPECT_THROW(MondeDansDirection(*g, 1, 1, 4), RunTimeError) << c.w << " x " << c.h;
        }
    }
}
