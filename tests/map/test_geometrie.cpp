// The star map's model and geometry without a window: the master's view built from
// a turn, the information table, the squares, links and hit tests at a zoom, the zoom
// steps, the scroll bars, the rubber band and the world search.
#include <gtest/gtest.h>


#include <filesystem>
#include <vector>

#include "data/acces.h"
#include "data/etat.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"
#include "map/geometrie.h"
#include "map/modele.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// A turn loaded into a model from a small game.
struct Carte {
    test::PartieTest partie;
    TModelePlan modele;
    explicit Carte(int w = 5, int h = 5) : partie("CARTE", w, h) {}
    void Charger(int tour = 0) {
        partie.Ecrire();
        ASSERT_TRUE(modele.ChargerPlan(partie.NomFichier(), tour));
    }
};

TEST(ModelePlan, TheMastersViewOfEveryWorld) {
    Carte c;
    auto& p = c.partie;
    int m1 = p.AjouterMonde(1, 1, 2, 30, 7);
    int m2 = p.AjouterMonde(3, 1);
    int m3 = p.AjouterMonde(5, 5, 1);
    int m4 = p.AjouterMonde(2, 4); // linked in its world record only: no direction
    p.Relier(m1, m2);
    p.Relier(m3, m1); // across the corner: the walk wraps
    p.Tour().Mondes[m4].Connexions[1] = m2;
    p.Tour().Mondes[m2].SetTrouNoir(true);
    p.Tour().Mondes[m1].VI = 4;
    p.Tour().Mondes[m1].VP = 6;
    c.Charger();
    const TPlan& plan = c.modele.Plan();
    EXPECT_EQ(plan.Largeur, 5);
    EXPECT_EQ(plan.Hauteur, 5);
    EXPECT_EQ(plan.NbMondes, 4);
    EXPECT_EQ(plan.Joueur, 0);
    EXPECT_EQ(plan.Signature, 0);
    const TPlanMonde& e1 = plan.Mondes[m1];
    EXPECT_EQ(e1.X, 1);
    EXPECT_EQ(e1.Y, 1);
    EXPECT_EQ(e1.Proprio, 2);
    EXPECT_EQ(e1.Industries, 7);
    EXPECT_EQ(e1.VI, 4);
    EXPECT_EQ(e1.VP, 6);
    EXPECT_EQ(e1.Connexions[1], m2);
    EXPECT_EQ(e1.Connexions[2], m3);
    // East to world 2 and west to it round the grid; north-west across both edges
    // and south-east to world 3 at (5, 5).
    EXPECT_EQ(int(e1.DirectionsLiens), (1 << 3) | (1 << 7) | (1 << 0) | (1 << 4));
    EXPECT_EQ(int(plan.Mondes[m3].DirectionsLiens), (1 << 0) | (1 << 4));
    // A black hole keeps its links in the master's view.
    EXPECT_EQ(plan.Mondes[m2].TrouNoir, 1);
    EXPECT_EQ(int(plan.Mondes[m2].DirectionsLiens), (1 << 3) | (1 << 7));
    EXPECT_EQ(plan.Mondes[m4].Connexions[1], m2);
    EXPECT_EQ(int(plan.Mondes[m4].DirectionsLiens), 0);
    EXPECT_EQ(c.modele.MondesPlaces(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(c.modele.Occupant(5, 5), m3);
    EXPECT_EQ(c.modele.Occupant(4, 4), 0);
    EXPECT_EQ(c.modele.Occupant(0, 40), 0);
    // The shared game state is aimed at the model's blocks.
    EXPECT_EQ(Mondes.p, &c.modele.Tour().Mondes);
}

TEST(ModelePlan, InformationTable) {
    Carte c;
    auto& p = c.partie;
    int a = p.AjouterMonde(1, 1, 1, 20, 75);
    int b = p.AjouterMonde(2, 2);       // unowned
    int d = p.AjouterMonde(3, 3, 2, 5); // owned by 2, with robots
    p.AjouterJoueur("Un", "Un", Empereur, a);
    p.AjouterJoueur("Deux", "Deux", Pirate, d);
    p.Tour().Mondes[a].VI = 10;
    p.Tour().Mondes[a].VP = 3;
    p.Tour().Mondes[a].MP = 12;
    p.Tour().Mondes[a].SetTourPille(5);
    p.Tour().Mondes[d].Rob = 7;
    p.TourEv().MondesTour[a].IndLibres = 60;
    int f1 = p.AjouterFlotte(1, a, 4, 2);
    p.AjouterFlotte(2, a, 5, 1);
    p.AjouterFlotte(0, b, 3, 0); // unowned fleet at an unowned world: the owner's
    p.AjouterFlotte(1, b, 2, 2);
    p.PlacerTresor(5, a);
    p.PlacerTresor(6, f1, true);
    p.PlacerTresor(7, b);
    c.Charger();
    const TInfoMonde& ia = c.modele.Info(a);
    EXPECT_EQ(ia.NbFlottesProprio, 1);
    EXPECT_EQ(ia.ForceProprio, 4 + 2 + 10 + 3);
    EXPECT_EQ(ia.NbFlottesAutres, 1);
    EXPECT_EQ(ia.ForceAutres, 6);
    EXPECT_EQ(ia.NbTresors, 2);
    EXPECT_EQ(ia.Industries, 75);
    EXPECT_EQ(ia.IndLibres, 60);
    EXPECT_EQ(ia.MP, 12);
    EXPECT_EQ(ia.PlusMP, 2);
    EXPECT_EQ(ia.PopRob, 20);
    EXPECT_EQ(ia.TourPille, 5);
    const TInfoMonde& ib = c.modele.Info(b);
    EXPECT_EQ(ib.NbFlottesProprio, 1);
    EXPECT_EQ(ib.ForceProprio, 3);
    EXPECT_EQ(ib.NbFlottesAutres, 1);
    EXPECT_EQ(ib.NbTresors, 1);
    EXPECT_EQ(c.modele.Info(d).PopRob, 12);
    EXPECT_TRUE(c.modele.EstMondeDepart(a));
    EXPECT_TRUE(c.modele.EstMondeDepart(d));
    EXPECT_FALSE(c.modele.EstMondeDepart(b));
}

// Places and owners out of their bounds in a stored turn are skipped, never used as
// indices.
TEST(ModelePlan, ValuesOutOfBoundsAreSkipped) {
    Carte c;
    auto& p = c.partie;
    int a = p.AjouterMonde(1, 1, 1);
    int b = p.AjouterMonde(2, 1);
    p.Relier(a, b);
    p.AjouterJoueur("Un", "Un", Empereur, a);
    p.AjouterJoueur("Deux", "Deux", Empereur, 4000); // home world out of range
    TTour& t = p.Tour();
    t.Mondes[b].Proprio = 300;       // owner beyond the players
    t.Mondes[a].Connexions[3] = -5;  // link outside 1..1024
    t.Mondes[a].Connexions[4] = 2000;
    int c1 = p.AjouterMonde(2, 2);
    t.Mondes[c1].X = 9; // outside the 5 x 5 grid
    t.Mondes[c1].Y = 40;
    p.AjouterFlotte(1, a, 3);
    int f2 = p.AjouterFlotte(1, a, 3);
    t.Flottes[f2].Localisation = 1500; // place outside the worlds
    int f3 = p.AjouterFlotte(1, a, 3);
    t.Flottes[f3].Localisation = -2;
    p.PlacerTresor(1, a);
    t.Tresors[1].Localisation = 900; // beyond NbMondes
    p.PlacerTresor(2, a);
    t.Tresors[2].SurFlotte = 1;
    t.Tresors[2].Localisation = 1025; // fleet out of range
    p.PlacerTresor(3, f2, true);      // aboard a fleet that is nowhere
    p.PlacerTresor(4, a);
    t.Tresors[4].SurFlotte = 7; // neither on a world nor aboard
    c.Charger();
    const TPlan& plan = c.modele.Plan();
    EXPECT_EQ(plan.Mondes[b].Proprio, 0);
    EXPECT_EQ(plan.Mondes[a].Connexions[3], 0);
    EXPECT_EQ(plan.Mondes[a].Connexions[4], 0);
    EXPECT_EQ(plan.Mondes[c1].X, 0);
    EXPECT_EQ(plan.Mondes[c1].Y, 0);
    EXPECT_EQ(c.modele.MondesPlaces(), (std::vector<int>{a, b}));
    EXPECT_EQ(c.modele.Info(a).NbFlottesProprio, 1);
    EXPECT_EQ(c.modele.Info(a).NbTresors, 0);
    EXPECT_TRUE(c.modele.EstMondeDepart(a));
    EXPECT_FALSE(c.modele.EstMondeDepart(b));
}

TEST(ModelePlan, ATurnThatCannotBeReadGivesAnEmptyMap) {
    test::DialoguesEnregistres dlg;
    Carte c;
    c.partie.AjouterMonde(1, 1);
    c.partie.Ecrire();
    EXPECT_FALSE(c.modele.ChargerPlan(c.partie.NomFichier(), 7));
    EXPECT_FALSE(dlg.messages.empty());
    EXPECT_EQ(c.modele.Largeur(), 0);
    EXPECT_EQ(c.modele.NbMondes(), 0);
    EXPECT_TRUE(c.modele.MondesPlaces().empty());
}

// The names file a stopped evaluation rewrote (the popup shows its names)
// follows the game file before the map reads the game.
TEST(ModelePlan, LoadingFinishesAStoppedCommitFirst) {
    test::DialoguesEnregistres dlg;
    Carte c;
    c.partie.AjouterMonde(1, 1);
    c.partie.Ecrire();
    const std::string fichier = CheminPartie(c.partie.NomFichier());
    test::ArreterApresLaPartie(fichier, {.ecrits = {{c.partie.CheminNoms(), "Nouveau\r\n"}}});
    ASSERT_TRUE(c.modele.ChargerPlan(c.partie.NomFichier(), 0));
    EXPECT_FALSE(std::filesystem::exists(fichier + ".encours"));
    EXPECT_EQ(LireFichier(c.partie.CheminNoms()), "Nouveau\r\n");
    EXPECT_TRUE(dlg.messages.empty());
}

TEST(ModelePlan, ADamagedGameFileIsSaidAndGivesAnEmptyMap) {
    test::DialoguesEnregistres dlg;
    Carte c;
    c.partie.AjouterMonde(1, 1);
    c.partie.Ecrire();
    const std::string fichier = CheminPartie(c.partie.NomFichier());
    std::filesystem::resize_file(fichier, 20000); // the turn is cut short
    EXPECT_FALSE(c.modele.ChargerPlan(c.partie.NomFichier(), 0));
    ASSERT_FALSE(dlg.messages.empty());
    EXPECT_TRUE(c.modele.MondesPlaces().empty());
    EXPECT_EQ(c.modele.Largeur(), 0);
}

TEST(ModelePlan, ADamagedGridIsSaidAndGivesAnEmptyMap) {
    test::DialoguesEnregistres dlg;
    Carte c;
    c.partie.AjouterMonde(1, 1);
    c.partie.Grille().Largeur = 40;
    c.partie.Ecrire();
    EXPECT_FALSE(c.modele.ChargerPlan(c.partie.NomFichier(), 0));
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.messages[0].find("Grille"), std::string::npos);
    EXPECT_EQ(c.modele.Largeur(), 0);
    EXPECT_TRUE(c.modele.MondesPlaces().empty());
}

TEST(ModelePlan, TwoModelsKeepTheirOwnTurnsAndForgetTheSharedStateWhenFreed) {
    Carte c;
    int a = c.partie.AjouterMonde(1, 1, 0);
    c.partie.AjouterFlotte(0, a, 2);
    c.partie.Ecrire();
    auto premier = std::make_unique<TModelePlan>();
    ASSERT_TRUE(premier->ChargerPlan(c.partie.NomFichier(), 0));
    c.partie.AjouterFlotte(0, a, 2);
    c.partie.Ecrire();
    TModelePlan second;
    ASSERT_TRUE(second.ChargerPlan(c.partie.NomFichier(), 0));
    EXPECT_EQ(premier->Info(a).NbFlottesProprio, 1);
    EXPECT_EQ(second.Info(a).NbFlottesProprio, 2);
    premier->PointerEtatPartage();
    InitImpression(&premier->Tour(), &premier->TourEv());
    premier.reset();
    EXPECT_FALSE(Mondes);
    EXPECT_EQ(TourImpr, nullptr);
    EXPECT_EQ(second.Info(a).NbFlottesProprio, 2);
    second.PointerEtatPartage();
    EXPECT_EQ(Mondes.p, &second.Tour().Mondes);
}

TEST(Couleurs, InitialTableAndTextColour) {
    const auto& c = CouleursInitiales();
    struct Cas {
        int slot;
        TCouleurRVB rvb;
        bool blanc;
    };
    const Cas cas[] = {
        {0, {0, 0, 0}, true},        {1, {0, 0, 128}, true},       {2, {0, 0, 255}, true},
        {6, {0, 255, 0}, false},     {13, {128, 128, 128}, true},  {14, {128, 128, 255}, true},
        {18, {255, 0, 0}, true},     {19, {255, 0, 128}, true},    {20, {255, 0, 255}, false},
        {21, {255, 128, 0}, false},  {25, {255, 255, 128}, false}, {26, {0, 0, 64}, true},
        {32, {64, 64, 64}, true},
    };
    for (const auto& k : cas) {
        EXPECT_EQ(c[k.slot], k.rvb) << k.slot;
        EXPECT_EQ(TexteBlancSur(c[k.slot]), k.blanc) << k.slot;
    }
    EXPECT_FALSE(TexteBlancSur({255, 255, 255}));
}

TEST(Geometrie, SquaresCirclesAndFrames) {
    struct Cas {
        int x, y, z;
        bool grands;
        TRectPlan carre;
    };
    const Cas cas[] = {
        {1, 1, 15, false, {15, 15, 30, 30}},
        // In extended precision 1.2 and 0.2 are not exact: 0.8 x 15 truncates to 11.
        {1, 1, 15, true, {11, 11, 33, 33}},
        {3, 2, 35, true, {168, 98, 217, 147}},
        {3, 2, 35, false, {175, 105, 210, 140}},
        {32, 32, 15, true, {942, 942, 962, 962}},
        {2, 5, 4, false, {12, 36, 16, 40}},
    };
    for (const auto& k : cas) EXPECT_EQ(CarreMonde(k.x, k.y, k.z, k.grands), k.carre) << k.x << "," << k.y;
    // The circle goes round the square (R = r sqrt 2), two pixels more at the far side.
    EXPECT_EQ(CercleDepart(1, 1, 15, false), (TRectPlan{11, 11, 35, 35}));
    EXPECT_EQ(CercleDepart(1, 1, 15, true), (TRectPlan{7, 7, 39, 39}));
    EXPECT_EQ(CadreRecherche(2, 3, 10), (TRectPlan{25, 45, 47, 67}));
}

TEST(Geometrie, LinksStopAtTheFirstWorldOrJustBeyondTheEdge) {
    Carte c;
    auto& p = c.partie;
    int a = p.AjouterMonde(1, 1);
    int b = p.AjouterMonde(4, 1);
    int d = p.AjouterMonde(5, 5);
    p.Relier(a, b);
    p.Relier(d, a);
    // A world of the grid without a position in its record is not drawn and blocks
    // no link.
    int cache = p.AjouterMonde(2, 1);
    p.Tour().Mondes[cache].X = 0;
    p.Tour().Mondes[cache].Y = 0;
    c.Charger();
    EXPECT_EQ(c.modele.Occupant(2, 1), 0);
    struct Cas {
        int x, y, k, z;
        bool grands;
        TSegment s;
    };
    const Cas cas[] = {
        // East from (1, 1) over two empty cells to world 2 at (4, 1).
        {1, 1, 4, 10, false, {{20, 15}, {70, 15}}},
        {1, 1, 4, 10, true, {{22, 15}, {68, 15}}},
        // North-west from (1, 1): no wrap, the stub ends in cell (0, 0).
        {1, 1, 1, 10, false, {{10, 10}, {0, 0}}},
        // South-east from (5, 5) ends in cell (6, 6) beyond the grid.
        {5, 5, 5, 10, false, {{100, 100}, {110, 110}}},
    };
    for (const auto& k : cas) {
        TSegment s = SegmentLien(c.modele, k.x, k.y, k.k, k.z, k.grands);
        EXPECT_EQ(s.debut, k.s.debut) << k.k;
        EXPECT_EQ(s.fin, k.s.fin) << k.k;
    }
    EXPECT_EQ((TSegment{{20, 15}, {70, 15}}).Boite(), (TRectPlan{20, 15, 71, 16}));
}

TEST(Geometrie, HitTest) {
    Carte c;
    auto& p = c.partie;
    p.AjouterMonde(1, 1);
    p.AjouterMonde(2, 1);
    p.AjouterMonde(5, 5);
    c.Charger();
    int dernier = p.AjouterMonde(4, 4); // a second world on cell (2, 1): the highest wins
    p.Tour().Mondes[dernier].X = 2;
    p.Tour().Mondes[dernier].Y = 1;
    c.partie.Ecrire();
    c.modele.ChargerPlan(c.partie.NomFichier(), 0);
    TVuePlan v;
    v.Initialiser(5, 5);
    v.Zoom = 10;
    struct Cas {
        bool grands;
        int vueX, vueY, x, y;
        int monde;
    };
    const Cas cas[] = {
        {false, 0, 0, 10, 10, 1},   // top-left pixel of world 1's square
        {false, 0, 0, 19, 19, 1},   // its last pixel
        {false, 0, 0, 20, 15, 0},   // the gap between squares
        {false, 0, 0, 9, 15, 0},    // the margin left of the map
        {true, 0, 0, 8, 15, 1},     // large worlds overhang by 0.2 Zoom
        {true, 0, 0, 21, 15, 1},
        {true, 0, 0, 23, 15, 0},
        {false, 0, 0, 35, 15, dernier},
        {false, 40, 40, 50, 50, 3}, // through the view's offset
        {false, 0, 0, -5, -15, 0},  // points outside the control
        {false, 0, 0, 500, 15, 0},
    };
    for (const auto& k : cas) {
        v.GrandsMondes = k.grands;
        v.Vue.left = k.vueX;
        v.Vue.top = k.vueY;
        EXPECT_EQ(MondeSous(c.modele.Plan(), v, k.x, k.y), k.monde) << k.x << "," << k.y;
    }
}

TEST(Geometrie, ZoomSteps) {
    std::vector<int> arriere, avant;
    for (int z = 15, i = 0; i < 13; ++i) arriere.push_back(z = ZoomArriere(z));
    EXPECT_EQ(arriere, (std::vector<int>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 4, 4}));
    for (int z = 15, i = 0; i < 8; ++i) avant.push_back(z = ZoomAvant(z));
    EXPECT_EQ(avant, (std::vector<int>{17, 19, 21, 23, 26, 29, 32, 36}));
    for (int z : {1, 2, 3, 4}) {
        EXPECT_EQ(ZoomAvant(z), z);
        EXPECT_EQ(ZoomArriere(z), z);
    }
    // No zoom grows beyond what the map's coordinates hold.
    EXPECT_EQ(ZoomAvant(ZoomMax), ZoomMax);
    EXPECT_EQ(ZoomAvant(95000), ZoomMax);
    TVuePlan v;
    v.Initialiser(32, 32);
    v.Redimensionner(500, 400);
    for (int i = 0; i < 200; ++i) v.ZoomerAvant();
    EXPECT_EQ(v.Zoom, ZoomMax);
    EXPECT_EQ(v.LargeurPlan(), 65 * ZoomMax);

}

TEST(Geometrie, LabelSize) {
    struct Cas {
        int zoom, largeur, hauteur;
        bool grands;
        int taille;
    };
    const Cas cas[] = {
        {15, 40, 46, false, 8},  {15, 40, 46, true, 11}, {15, 90, 46, false, 4}, {15, 90, 46, true, 6},
        {35, 90, 46, false, 9},  {1, 90, 46, false, 1},  {4, 0, 0, true, 134},
    };
    for (const auto& k : cas) EXPECT_EQ(TailleEtiquette(k.zoom, k.largeur, k.hauteur, k.grands), k.taille) << k.zoom;
}

TEST(Vue, FirstViewResizeAndZoom) {
    TVuePlan v;
    v.Initialiser(10, 10);
    EXPECT_EQ(v.Zoom, 15);
    EXPECT_TRUE(v.GrandsMondes);
    EXPECT_EQ(v.ModeAffichage, 0);
    EXPECT_EQ(v.CentreX, 146); // Trunc(19.5 * 15 / 2)
    EXPECT_EQ(v.CentreY, 146);
    v.Redimensionner(200, 100);
    EXPECT_EQ(v.Vue, (TRectPlan{46, 96, 246, 196}));
    EXPECT_EQ(v.PasLigne, 30);
    EXPECT_EQ(v.PasPage, 50);
    EXPECT_EQ(v.BarreH, (TBarre{315, 201, 46}));
    EXPECT_EQ(v.BarreV, (TBarre{315, 100, 96}));
    // The same map point stays in the middle through a zoom.
    v.ZoomerA(30);
    EXPECT_EQ(v.AncienZoom, 15);
    EXPECT_EQ(v.CentreX, 292);
    EXPECT_EQ(v.Vue, (TRectPlan{192, 242, 392, 342}));
    EXPECT_EQ(v.PasPage, 120);
    EXPECT_EQ(v.BarreH, (TBarre{630, 200, 192}));
    // A resize near the far side is clamped to the map.
    v.CentreX = 620;
    v.Redimensionner(200, 100);
    EXPECT_EQ(v.Vue.left, 429);
    EXPECT_EQ(v.PasPage, 50);
}

TEST(Vue, ScrollBarsAndKeys) {
    TVuePlan v;
    v.Initialiser(10, 10);
    v.Redimensionner(200, 100);
    struct Cas {
        bool horizontal;
        int demande;
        bool bouge;
        int position;
    };
    const Cas cas[] = {
        {true, 46 + 30, true, 76}, {true, 76, false, 76},   {true, -40, true, 0},
        {true, 5000, true, 114},   {false, 10, true, 10},   {false, 1000, true, 215},
    };
    for (const auto& k : cas) {
        int avantX = v.Vue.left, avantY = v.Vue.top;
        EXPECT_EQ(v.Defiler(k.horizontal, k.demande), k.bouge) << k.demande;
        EXPECT_EQ(k.horizontal ? v.Vue.left : v.Vue.top, k.position) << k.demande;
        if (k.bouge) {
            EXPECT_EQ(v.AncienneVue, (TPointPlan{avantX, avantY}));
        }
    }
    EXPECT_EQ(v.Vue.right, v.Vue.left + 200);
    EXPECT_EQ(v.CentreX, v.Vue.left + 100);
    EXPECT_EQ(v.CentreY, v.Vue.top + 50);
}

TEST(Vue, RubberBand) {
    TVuePlan v;
    v.Initialiser(10, 10);
    v.Redimensionner(300, 200);
    const TRectPlan vue = v.Vue;
    struct Cas {
        TPointPlan a, b;
        bool zoome;
        int zoom;
    };
    const Cas cas[] = {
        {{10, 10}, {25, 100}, false, 15},  // at most Zoom wide: no zoom
        {{10, 10}, {100, 20}, false, 15},  // at most Zoom high
        {{100, 50}, {10, 10}, true, 75},   // corners in any order; 300/90 < 200/40: by the height
        {{10, 10}, {160, 60}, true, 60},   // 300/150 < 200/50: by the height
        {{10, 10}, {110, 190}, true, 45},  // 300/100 > 200/180: by the width
        {{10, 10}, {400, 100}, false, 15}, // released outside the control: the zoom stays
        {{10, 10}, {-1, 100}, false, 15},
    };
    for (const auto& k : cas) {
        v.Zoom = 15;
        v.AncienZoom = 15;
        v.Vue = vue;
        EXPECT_EQ(v.ZoomerSurCadre(k.a, k.b), k.zoome) << k.b.x;
        EXPECT_EQ(v.Zoom, k.zoom) << k.b.x;
    }
    // The band's middle becomes the view's middle.
    v.Zoom = 15;
    v.Vue = vue;
    ASSERT_TRUE(v.ZoomerSurCadre({100, 100}, {250, 190}));
    EXPECT_EQ(v.Zoom, 33); // Round(200 * 15 / 90)
    EXPECT_EQ(v.CentreX, Round((175.0L + vue.left) * 33 / 15));
}

TEST(Vue, CardsAndWorldSize) {
    TVuePlan v;
    v.Initialiser(10, 10);
    v.Redimensionner(300, 200);
    v.ZoomerA(25);
    v.ChoisirGrandsMondes(false);
    v.BasculerCartes(5);
    EXPECT_EQ(v.ModeAffichage, 5);
    EXPECT_EQ(v.Zoom, 35);
    EXPECT_TRUE(v.GrandsMondes);
    v.BasculerCartes(6);
    EXPECT_EQ(v.ModeAffichage, 6);
    v.ZoomerAvant(); // 39: the cards exist only at zoom 35
    EXPECT_EQ(v.Zoom, 39);
    EXPECT_EQ(v.ModeAffichage, 0);
    v.BasculerCartes(5);
    v.BasculerCartes(5); // again: back to world numbers, zoom kept
    EXPECT_EQ(v.ModeAffichage, 0);
    EXPECT_EQ(v.Zoom, 35);
    v.BasculerCartes(6);
    EXPECT_TRUE(v.ChoisirGrandsMondes(false));
    EXPECT_EQ(v.ModeAffichage, 0);
    EXPECT_FALSE(v.ChoisirGrandsMondes(false));
    EXPECT_TRUE(v.ChoisirMode(3));
    EXPECT_FALSE(v.ChoisirMode(3));
}

TEST(Vue, CentringOnAPosition) {
    TVuePlan v;
    v.Initialiser(10, 10);
    v.Redimensionner(100, 100);
    v.CentrerSurPosition(10, 1);
    EXPECT_EQ(v.CentreX, 292);
    EXPECT_EQ(v.CentreY, 22);
    EXPECT_EQ(v.Vue.left, 214); // clamped: 315 - 100 - 1
    EXPECT_EQ(v.Vue.top, 0);
    EXPECT_TRUE(v.RedessinerTout);
}

TEST(Recherche, Answers) {
    Carte c;
    for (int i = 1; i <= 12; ++i) c.partie.AjouterMonde(1 + (i - 1) % 5, 1 + (i - 1) / 5);
    c.Charger();
    c.modele.Plan().Mondes[7].X = 0; // a world without position
    struct Cas {
        const char* texte;
        TRecherche::Genre genre;
        int monde;
        const char* message;
    };
    const Cas cas[] = {
        {"12", TRecherche::Centrer, 12, ""},
        {"  3", TRecherche::Centrer, 3, ""},
        {"+4", TRecherche::Centrer, 4, ""},
        {"7", TRecherche::PasSurPlan, 7, "Le monde 7 n'est pas sur votre plan"},
        {"12x", TRecherche::Inexistant, 12, "Ce monde n'existe pas"},
        {"13", TRecherche::Inexistant, 13, "Ce monde n'existe pas"},
        {"-2", TRecherche::Inexistant, -2, "Ce monde n'existe pas"},
        {"5 ", TRecherche::Inexistant, 5, "Ce monde n'existe pas"},
        {"99999999999999", TRecherche::Inexistant, 999999999, "Ce monde n'existe pas"},
        {"abc", TRecherche::Rien, 0, ""},
        {"", TRecherche::Rien, 0, ""},
        {"0", TRecherche::Rien, 0, ""},
        {"  x3", TRecherche::Rien, 0, ""},
    };
    for (const auto& k : cas) {
        TRecherche r = AnalyserRecherche(k.texte, c.modele.Plan());
        EXPECT_EQ(r.genre, k.genre) << k.texte;
        if (k.genre != TRecherche::Rien) {
            EXPECT_EQ(r.monde, k.monde) << k.texte;
        }
        EXPECT_EQ(MessageRecherche(r), k.message) << k.texte;
    }
}

TEST(Cartes, IndustriesText) {
    EXPECT_EQ(TexteIndustries(60, 75), "60/75");
    EXPECT_EQ(TexteIndustries(75, 75), "75");
    EXPECT_EQ(TexteIndustries(0, 3), "0/3");
}

} // namespace
} // namespace qorvel
