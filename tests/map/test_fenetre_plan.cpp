// The map window driven as the master drives it (offscreen platform): painting
// checked pixel by pixel in the control's image and on paper, the buttons, the
// scroll, the rubber band, the world popup, the search, printing, and the map
// commands of the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QFileDialog>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>

#include "app/impression.h"
#include "app/qorform.h"
#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"
#include "map/impmonde.h"
#include "map/planform.h"
#include "map/winplan.h"
#include "reports/imprime.h"
#include "../app/outils_fenetre.h"

// Font configuration keeps a cache for the life of the process; the leak checker
// of sanitized builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qorvel {
namespace {

using test::App;
using test::Lire;
using test::Purger;

QColor Rvb(int slot) {
    const auto c = CouleursInitiales()[slot];
    return QColor(c.r, c.v, c.b);
}

QColor Pixel(const QImage& i, int x, int y) { return QColor(i.pixel(x, y)); }

// Whether some pixel of the rectangle has colour c.
bool Contient(const QImage& i, QRect r, const QColor& c) {
    r = r.intersected(i.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(i.pixel(x, y)) == c) return true;
    return false;
}

// The labels are antialiased, and the edges of a digit blend with the square's
// colour as much as the font at hand decides: a label is found by pixels near its
// colour, not by one pixel of exactly its colour.
// The lightest pixel of the rectangle, by its weakest channel (255: white).
int PlusClair(const QImage& i, QRect r) {
    r = r.intersected(i.rect());
    int plus = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(i.pixel(x, y));
            plus = std::max(plus, std::min({c.red(), c.green(), c.blue()}));
        }
    return plus;
}
// The darkest pixel of the rectangle, by its strongest channel (0: black).
int PlusSombre(const QImage& i, QRect r) {
    r = r.intersected(i.rect());
    int moins = 256;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c(i.pixel(x, y));
            moins = std::min(moins, std::max({c.red(), c.green(), c.blue()}));
        }
    return moins;
}
// A white label holds a pixel at least this light, a black one a pixel at least as
// dark as 255 minus it; no colour of the squares comes near either.
constexpr int Net = 160;

// A game on a 5 x 5 grid: world 1 of player 1 (his home) at (1, 1) linked east to
// the named, unowned world 2 at (3, 1); world 3 of owner 18 at (5, 5), pillaged;
// world 4 at (3, 3), a black hole of player 2; world 5 of owner 24 (yellow) at (5, 1).
struct Jeu {
    test::PartieTest partie{"PLAN", 5, 5};
    int m1, m2, m3, m4, m5;
    Jeu() {
        App();
        auto& p = partie;
        m1 = p.AjouterMonde(1, 1, 1, 20, 5);
        m2 = p.AjouterMonde(3, 1);
        m3 = p.AjouterMonde(5, 5, 18, 10, 75);
        m4 = p.AjouterMonde(3, 3, 2);
        p.Relier(m1, m2);
        m5 = p.AjouterMonde(5, 1, 24);
        p.AjouterJoueur("Alice Martin", "Alice", Empereur, m1);
        p.AjouterJoueur("Bob Durand", "Bob", Pirate, 0);
        p.Tour().Mondes[m1].VI = 5;
        p.Tour().Mondes[m3].SetTourPille(3);
        p.TourEv().MondesTour[m3].IndLibres = 60;
        p.Tour().Mondes[m4].SetTrouNoir(true);
        p.AjouterFlotte(1, m1, 4, 2);
        p.AjouterFlotte(2, m1, 3, 0);
        p.Tour().Mondes[m2].NomIndex = p.AjouterNomMonde("Bételgeuse");
        p.Ecrire();
    }
};

// A map window on the game, shown at a size where the whole map is in view.
struct Fenetre {
    TPlanForm f;
    TWinPlan& c;
    explicit Fenetre(Jeu& j, QSize taille = QSize(800, 600))
        : f(nullptr, j.partie.NomFichier(), 0, true), c(*f.Carte()) {
        f.resize(taille);
        f.show();
        QApplication::processEvents();
        c.MettreAJourTampon();
    }
    QRect Carre(int w) const {
        const TPlanMonde& e = c.Modele().Plan().Mondes[w];
        TRectPlan r = CarreMonde(e.X, e.Y, c.Vue().Zoom, c.Vue().GrandsMondes);
        return QRect(QPoint(r.left - c.Vue().Vue.left, r.top - c.Vue().Vue.top),
                     QPoint(r.right - 1 - c.Vue().Vue.left, r.bottom - 1 - c.Vue().Vue.top));
    }
    QPoint Centre(int w) const { return Carre(w).center(); }
};

TEST(PlanFenetre, FirstViewAndButtons) {
    Jeu j;
    Fenetre w(j);
    EXPECT_EQ(w.f.windowTitle(), "Plan du tour 0");
    EXPECT_EQ(w.c.Vue().Zoom, 15);
    EXPECT_TRUE(w.c.Vue().GrandsMondes);
    EXPECT_EQ(w.c.Vue().ModeAffichage, 0);
    EXPECT_TRUE(w.f.GdMondesButton->isChecked());
    EXPECT_TRUE(w.f.NoMondeButton->isChecked());
    EXPECT_EQ(w.f.Panel->width(), 33);
    EXPECT_EQ(w.f.SuperPlanButton->toolTip(), "Informations militaires");
    EXPECT_EQ(w.f.NbTresorButton->toolTip(), QString::fromUtf8("Nombre de trésors"));
    EXPECT_EQ(w.f.ChercherMonde1->shortcut(), QKeySequence("Ctrl+M"));
    // The shield's background is its bottom-right pixel.
    const QImage& b = w.f.ImageBouclier();
    EXPECT_EQ(b.size(), QSize(12, 13));
    EXPECT_EQ(QColor(b.pixel(11, 12)), QColor(128, 128, 128));

    QTest::mouseClick(w.f.ZoomInButton, Qt::LeftButton);
    EXPECT_EQ(w.c.Vue().Zoom, 17);
    QTest::mouseClick(w.f.ZoomOutButton, Qt::LeftButton);
    EXPECT_EQ(w.c.Vue().Zoom, 15);
    QTest::mouseClick(w.f.Zoom25Button, Qt::LeftButton);
    EXPECT_EQ(w.c.Vue().Zoom, 25);
    QTest::mouseClick(w.f.PtMondesButton, Qt::LeftButton);
    EXPECT_FALSE(w.c.Vue().GrandsMondes);
    // "Mi" at zoom 25: zoom 35 with large worlds, the large-worlds button down.
    QTest::mouseClick(w.f.SuperPlanButton, Qt::LeftButton);
    EXPECT_EQ(w.c.Vue().ModeAffichage, 5);
    EXPECT_EQ(w.c.Vue().Zoom, 35);
    EXPECT_TRUE(w.c.Vue().GrandsMondes);
    EXPECT_TRUE(w.f.GdMondesButton->isChecked());
    // Normal worlds end the cards and release "Mi".
    QTest::mouseClick(w.f.PtMondesButton, Qt::LeftButton);
    EXPECT_EQ(w.c.Vue().ModeAffichage, 0);
    EXPECT_FALSE(w.f.SuperPlanButton->isChecked());
    EXPECT_FALSE(w.f.SuperPlanButton2->isChecked());
    QTest::mouseClick(w.f.SuperPlanButton2, Qt::LeftButton);
    EXPECT_EQ(w.c.Vue().ModeAffichage, 6);
    QTest::mouseClick(w.f.SuperPlanButton2, Qt::LeftButton); // again: back to numbers
    EXPECT_EQ(w.c.Vue().ModeAffichage, 0);
    EXPECT_TRUE(w.f.NoMondeButton->isChecked());
    for (auto [b, mode] : {std::pair{w.f.NbFlotteButton, 1}, {w.f.NbIndBouton, 2}, {w.f.NbTresorButton, 3},
                           {w.f.MPBouton, 4}, {w.f.NoMondeButton, 0}}) {
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(w.c.Vue().ModeAffichage, mode);
    }
}

TEST(PlanFenetre, WorldsLinksAndHomeCirclesOnTheScreen) {
    Jeu j;
    Fenetre w(j);
    const QImage& i = w.c.Tampon();
    ASSERT_EQ(w.c.Vue().Vue.left, 0);
    const QRect r1 = w.Carre(j.m1), r2 = w.Carre(j.m2), r3 = w.Carre(j.m3), r4 = w.Carre(j.m4);
    // Owned squares in the owner's colour, outlined in white.
    EXPECT_EQ(Pixel(i, r1.left() + 2, r1.top() + 2), Rvb(1));
    EXPECT_EQ(Pixel(i, r1.left(), r1.top() + 4), QColor(Qt::white));
    EXPECT_EQ(Pixel(i, r3.left() + 2, r3.top() + 2), Rvb(18));
    // An unowned world is black with a white outline; its number is white.
    EXPECT_EQ(Pixel(i, r2.left() + 2, r2.top() + 2), QColor(Qt::black));
    EXPECT_EQ(Pixel(i, r2.left(), r2.top() + 4), QColor(Qt::white));
    EXPECT_GE(PlusClair(i, r2.adjusted(3, 3, -3, -3)), Net);
    // Numbers are black on light colours, white on dark, red-like and blue-like ones.
    EXPECT_LE(PlusSombre(i, w.Carre(j.m5).adjusted(3, 3, -3, -3)), 255 - Net);
    EXPECT_LT(PlusClair(i, w.Carre(j.m5).adjusted(3, 3, -3, -3)), Net);
    EXPECT_GE(PlusClair(i, r3.adjusted(3, 3, -3, -3)), Net);
    EXPECT_GE(PlusClair(i, r1.adjusted(3, 3, -3, -3)), Net);
    // A black hole's outline is three times wider.
    EXPECT_EQ(Pixel(i, r4.left() + 1, r4.top() + 6), QColor(Qt::white));
    EXPECT_EQ(Pixel(i, r2.left() + 1, r2.top() + 6), QColor(Qt::black));
    // The link runs between the two squares' edges, at the height of their centres.
    const int y = SegmentLien(w.c.Modele(), 1, 1, 4, 15, true).debut.y;
    EXPECT_EQ(y, 22);
    EXPECT_EQ(Pixel(i, (r1.right() + r2.left()) / 2, y), QColor(Qt::white));
    EXPECT_EQ(Pixel(i, (r1.right() + r2.left()) / 2, y + 3), QColor(Qt::black));
    // Round the grid westward the link is a stub that ends beyond the map's edge.
    EXPECT_EQ(Pixel(i, r1.left() - 2, y), QColor(Qt::white));
    // The home world of player 1 has its red circle, world 2 none.
    EXPECT_TRUE(Contient(i, QRect(r1.left() - 6, r1.top() - 6, 4, r1.height()), QColor(255, 0, 0)));
    EXPECT_FALSE(Contient(i, QRect(r2.left() - 6, r2.top() + 2, 4, r2.height() - 4), QColor(255, 0, 0)));
    // Nothing in the gaps.
    EXPECT_EQ(Pixel(i, (r1.right() + r2.left()) / 2, (r1.bottom() + r4.top()) / 2), QColor(Qt::black));
    EXPECT_EQ(Pixel(i, i.width() - 3, i.height() - 3), QColor(Qt::black));

    // The labels follow the mode: world 2 shows 2 as its number and 0 as its fleets.
    const QImage numeros = i.copy(r2);
    QTest::mouseClick(w.f.NbFlotteButton, Qt::LeftButton);
    w.c.MettreAJourTampon();
    EXPECT_NE(w.c.Tampon().copy(r2), numeros);
    EXPECT_GE(PlusClair(w.c.Tampon(), r2.adjusted(3, 3, -3, -3)), Net);
}

TEST(PlanFenetre, PaperColoursAndPens) {
    Jeu j;
    Fenetre w(j);
    QImage page(600, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        w.c.Dessiner(p, {0, 0, 600, 600}, 0, 0, true);
    }
    const QRect r1 = w.Carre(j.m1), r2 = w.Carre(j.m2), r4 = w.Carre(j.m4);
    // On paper an unowned world is white with a black outline, four pixels wide.
    EXPECT_EQ(Pixel(page, r2.left() + 5, r2.top() + 8), QColor(Qt::white));
    EXPECT_EQ(Pixel(page, r2.left() + 1, r2.top() + 8), QColor(Qt::black));
    EXPECT_EQ(Pixel(page, r1.left() + 5, r1.top() + 5), Rvb(1));
    // A black hole's outline is 12 wide.
    EXPECT_EQ(Pixel(page, r4.left() + 5, r4.top() + 8), QColor(Qt::black));
    // The unowned world's number is black on paper.
    EXPECT_LE(PlusSombre(page, r2.adjusted(6, 6, -6, -6)), 255 - Net);
    // The screen paints black again.
    w.c.Vue().RedessinerTout = true;
    w.c.MettreAJourTampon();
    EXPECT_EQ(Pixel(w.c.Tampon(), r2.left() + 2, r2.top() + 2), QColor(Qt::black));
}

TEST(PlanFenetre, AColourChangeHoldsForEveryMap) {
    Jeu j;
    Fenetre a(j), b(j);
    a.c.ChangerCouleur(1, QColor(10, 200, 30));
    a.c.MettreAJourTampon();
    b.c.Vue().RedessinerTout = true;
    b.c.MettreAJourTampon();
    const QRect r1 = a.Carre(j.m1);
    EXPECT_EQ(Pixel(a.c.Tampon(), r1.left() + 2, r1.top() + 2), QColor(10, 200, 30));
    EXPECT_EQ(Pixel(b.c.Tampon(), r1.left() + 2, r1.top() + 2), QColor(10, 200, 30));
    CouleursJoueurs = CouleursInitiales();
    // The item stays hidden: no world is ever given to it.
    EXPECT_FALSE(a.f.ChangerCoul->isVisible());
    EXPECT_FALSE(a.f.HistoriqueDuMonde1->isVisible());
}

TEST(PlanFenetre, AScrollDrawsWhatAWholeRedrawDraws) {
    Jeu j;
    Fenetre w(j, QSize(200, 170));
    QTest::mouseClick(w.f.Zoom35Button, Qt::LeftButton);
    w.c.MettreAJourTampon();
    struct Cas {
        Qt::Key touche;
        bool horizontal;
        int pas;
    };
    const int ligne = w.c.Vue().PasLigne, page = w.c.Vue().PasPage;
    EXPECT_EQ(ligne, 70);
    EXPECT_EQ(page, 140);
    const Cas cas[] = {{Qt::Key_Right, true, ligne}, {Qt::Key_Down, false, ligne}, {Qt::Key_End, true, page},
                       {Qt::Key_Left, true, -ligne}, {Qt::Key_Up, false, -ligne},  {Qt::Key_Home, true, -page}};
    for (const auto& k : cas) {
        const int avant = k.horizontal ? w.c.Vue().Vue.left : w.c.Vue().Vue.top;
        QTest::keyClick(&w.c, k.touche);
        const int apres = k.horizontal ? w.c.Vue().Vue.left : w.c.Vue().Vue.top;
        const TBarre& barre = k.horizontal ? w.c.Vue().BarreH : w.c.Vue().BarreV;
        EXPECT_EQ(apres, std::clamp(avant + k.pas, 0, barre.PositionMax())) << k.touche;
        const QImage defile = w.c.Tampon().copy();
        w.c.Vue().RedessinerTout = true;
        w.c.MettreAJourTampon();
        EXPECT_TRUE(defile == w.c.Tampon()) << k.touche;
    }
    // The scroll bars move with the view.
    QTest::keyClick(&w.c, Qt::Key_Right);
    EXPECT_EQ(w.c.horizontalScrollBar()->value(), w.c.Vue().Vue.left);
    // And the bar's own steps are the map's.
    const int h = w.c.Vue().Vue.left;
    w.c.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(w.c.Vue().Vue.left, h + ligne);
}

TEST(PlanFenetre, MilitaryAndEconomicCards) {
    Jeu j;
    Fenetre w(j);
    QTest::mouseClick(w.f.SuperPlanButton, Qt::LeftButton);
    w.c.MettreAJourTampon();
    ASSERT_EQ(w.c.Vue().Vue.left, 0);
    ASSERT_EQ(w.c.Vue().Vue.top, 0);
    const QImage& i = w.c.Tampon();
    const QRect r1 = w.Carre(j.m1), r4 = w.Carre(j.m4);
    const int x0 = r1.left(), y0 = r1.top();
    // 1.4 Zoom wide (the far side truncated in extended precision).
    EXPECT_GE(r1.width(), 49);
    // Hollow square, band in the owner's colour, the shield on it for the VI.
    EXPECT_EQ(Pixel(i, x0 + 26, y0 + 28), QColor(Qt::black));
    EXPECT_EQ(Pixel(i, x0 + 3, y0 + 46), Rvb(1));
    const QRect bouclier(x0 + 32, y0 + 33, 12, 13);
    EXPECT_TRUE(Contient(i, bouclier, QColor(0, 0, 255)));
    EXPECT_FALSE(Contient(i, bouclier, QColor(128, 128, 128)));
    // The other player's fleet: yellow on a dark red box.
    EXPECT_EQ(Pixel(i, x0 + 2, y0 + 17), QColor(192, 0, 0));
    EXPECT_TRUE(Contient(i, QRect(x0 + 1, y0 + 16, 23, 16), QColor(255, 255, 0)));
    // The owner's fleets and force in white at the top.
    EXPECT_TRUE(Contient(i, QRect(x0 + 1, y0 + 1, 47, 15), Qt::white));
    // A black hole: its number only, no band.
    EXPECT_EQ(Pixel(i, r4.left() + 3, r4.top() + 46), QColor(Qt::black));
    EXPECT_TRUE(Contient(i, r4.adjusted(3, 31, -30, -1), Qt::white));

    QTest::mouseClick(w.f.SuperPlanButton2, Qt::LeftButton);
    w.c.MettreAJourTampon();
    const QRect r3 = w.Carre(j.m3);
    // The pillaged world's recovery count on a dark red box, its industries in orange.
    EXPECT_EQ(Pixel(w.c.Tampon(), r3.left() + 32, r3.top() + 33), QColor(192, 0, 0));
    EXPECT_TRUE(Contient(w.c.Tampon(), QRect(r3.left() + 25, r3.top() + 16, 24, 16), QColor(255, 150, 0)));
    // No figures on world 1 in the military places that mode 6 leaves empty.
    EXPECT_NE(Pixel(w.c.Tampon(), x0 + 2, y0 + 17), QColor(192, 0, 0));
}

TEST(PlanFenetre, CardsLeaveTheSquaresOutlineWhole) {
    Jeu j;
    Fenetre w(j);
    for (QToolButton* b : {w.f.SuperPlanButton, w.f.SuperPlanButton2}) {
        QTest::mouseClick(b, Qt::LeftButton);
        w.c.MettreAJourTampon();
        const QImage& i = w.c.Tampon();
        // Owned (blue), unowned (a black band) and yellow-owned squares, pillaged or not;
        // the corners aside, where a home circle passes.
        for (int m : {j.m1, j.m2, j.m3, j.m5}) {
            const QRect r = w.Carre(m);
            for (int x = r.left() + 3; x <= r.right() - 3; ++x)
                ASSERT_EQ(Pixel(i, x, r.bottom()), QColor(Qt::white)) << b->text().toStdString() << " " << m << " x " << x;
            for (int y = r.top() + 3; y <= r.bottom() - 3; ++y)
                ASSERT_EQ(Pixel(i, r.right(), y), QColor(Qt::white)) << b->text().toStdString() << " " << m << " y " << y;
        }
    }
}

TEST(PlanFenetre, LabelsAreAntialiased) {
    Jeu j;
    Fenetre w(j);
    // White numbers on the black squares of unowned worlds: their edges are shades of grey.
    auto gris = [](const QImage& i, QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c(i.pixel(x, y));
                if (c.red() == c.green() && c.green() == c.blue() && c.red() > 0 && c.red() < 255) return true;
            }
        return false;
    };
    EXPECT_TRUE(gris(w.c.Tampon(), w.Carre(j.m2).adjusted(2, 2, -2, -2)));
    QImage page(600, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        w.c.Dessiner(p, {0, 0, 600, 600}, 0, 0, true);
    }
    EXPECT_TRUE(gris(page, w.Carre(j.m2).adjusted(6, 6, -6, -6)));
}

TEST(PlanFenetre, ClickShowsTheWorldsParagraphFromTheMapsOwnGame) {
    Jeu j;
    Fenetre w(j);
    TImpMondeForm& popup = ImpMondeForm();
    popup.hide();
    // The main window meanwhile holds another game: the name still comes from PLAN.NOM.
    PartieImpr = "AUTRE";
    RepertoireImpr = "/nulle/part";
    Mondes = nullptr;
    QTest::mouseClick(w.c.viewport(), Qt::LeftButton, {}, w.Centre(j.m2));
    ASSERT_TRUE(popup.isVisible());
    ASSERT_GE(popup.Lignes().size(), 2);
    EXPECT_EQ(popup.Lignes()[0], QString::fromUtf8("\"Bételgeuse\""));
    EXPECT_TRUE(popup.Lignes()[1].startsWith("M_2")) << popup.Lignes()[1].toStdString();
    EXPECT_EQ(PartieImpr, "AUTRE");
    EXPECT_EQ(RepertoireImpr, "/nulle/part");
    EXPECT_EQ(Mondes.p, &w.c.Modele().Tour().Mondes);
    // The popup is as large as its text and centred on the click.
    const QPoint g = w.c.viewport()->mapToGlobal(w.Centre(j.m2));
    // (Here near the screen's left edge, so moved back onto it.)
    const int w0 = popup.width(), h0 = popup.height();
    EXPECT_EQ(popup.geometry().topLeft(), QPoint(std::max(g.x() - w0 / 2, 0), std::max(g.y() - h0 / 2, 0)));
    EXPECT_EQ(h0, static_cast<int>(popup.Lignes().size()) * popup.HauteurLigne + 3);
    // The fleets at world 1 are listed in its paragraph, the owner quoted.
    QTest::mouseClick(&popup, Qt::LeftButton);
    EXPECT_FALSE(popup.isVisible());
    QTest::mouseClick(w.c.viewport(), Qt::LeftButton, {}, w.Centre(j.m1));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_TRUE(popup.Lignes().join("\n").contains("\"Alice\""));
    popup.hide();

    // A press on one world and a release on another, or in a gap, shows nothing.
    QTest::mousePress(w.c.viewport(), Qt::LeftButton, {}, w.Centre(j.m1));
    QTest::mouseRelease(w.c.viewport(), Qt::LeftButton, {}, w.Centre(j.m2));
    EXPECT_FALSE(popup.isVisible());
    QPoint trou((w.Carre(j.m1).right() + w.Carre(j.m2).left()) / 2, w.Carre(j.m4).top() - 3);
    QTest::mouseClick(w.c.viewport(), Qt::LeftButton, {}, trou);
    EXPECT_FALSE(popup.isVisible());
}

// A left click through the window system at point p of the window: with the
// button held a moment (the press handled before the release comes), or quick (the
// press and the release come together and are handled one after the other before
// anything posted meanwhile, as a touchpad's tap or a remote desktop sends them).
// While the world popup is shown it holds the mouse, as a popup does: the press
// goes to its window, and so does a quick click's release.
void Cliquer(QWindow* fenetre, QPoint p, bool tenu) {
    const QPointF global = fenetre->mapToGlobal(QPointF(p));
    auto envoyer = [&](QWindow* cible, QEvent::Type type, Qt::MouseButtons boutons) {
        QTest::lastMouseTimestamp += tenu ? 100 : 1;
        qt_handleMouseEvent(cible, cible->mapFromGlobal(global), global, boutons, Qt::LeftButton, type, {},
                            QTest::lastMouseTimestamp);
    };
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval; // never a double click
    QWindow* cible = ImpMondeForm().isVisible() ? ImpMondeForm().windowHandle() : fenetre;
    envoyer(cible, QEvent::MouseButtonPress, Qt::LeftButton);
    if (tenu) {
        QApplication::processEvents();
        if (!ImpMondeForm().isVisible()) cible = fenetre;
    }
    envoyer(cible, QEvent::MouseButtonRelease, Qt::NoButton);
    QApplication::processEvents();
}

TEST(PlanFenetre, TheClickThatClosesThePopupStillActs) {
    Jeu j;
    Fenetre w(j);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.f));
    QTest::mouseClick(w.f.Zoom35Button, Qt::LeftButton);
    w.c.MettreAJourTampon();
    TImpMondeForm& popup = ImpMondeForm();
    popup.hide();
    // Through the window system, as the master's mouse goes: the press, then the
    // release, either with the button held a moment (each handled before the next)
    // or both at once, as a touchpad's tap or a remote desktop sends them.
    QWindow* fenetre = w.f.windowHandle();
    for (const bool tenu : {true, false}) {
        SCOPED_TRACE(tenu ? "held" : "quick");
        auto cliquer = [&](QWidget* cible, QPoint point) {
            const QPoint p = cible->mapTo(&w.f, point);
            if (popup.isVisible()) {
                EXPECT_FALSE(popup.geometry().contains(w.f.mapToGlobal(p))); // beside the popup
            }
            Cliquer(fenetre, p, tenu);
        };
        const int zoom = w.c.Vue().Zoom;
        w.c.MettreAJourTampon();
        cliquer(w.c.viewport(), w.Centre(j.m5));
        ASSERT_TRUE(popup.isVisible());
        EXPECT_TRUE(popup.Lignes().join("\n").contains("M_5"));
        // A button while the popup is shown: pressed, and the popup gone.
        cliquer(w.f.ZoomOutButton, QPoint(12, 12));
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(w.c.Vue().Zoom, zoom - 3);
        EXPECT_FALSE(w.f.ZoomOutButton->isDown());
        // Another world while the popup is shown: that world's paragraph.
        w.c.MettreAJourTampon();
        cliquer(w.c.viewport(), w.Centre(j.m5));
        ASSERT_TRUE(popup.isVisible());
        cliquer(w.c.viewport(), w.Centre(j.m1));
        ASSERT_TRUE(popup.isVisible());
        EXPECT_TRUE(popup.Lignes().join("\n").contains("\"Alice\"")) << popup.Lignes().join("\n").toStdString();
        // A click on the popup itself only hides it.
        Cliquer(popup.windowHandle(), QPoint(5, 5), tenu);
        EXPECT_FALSE(popup.isVisible());
        EXPECT_EQ(w.c.Vue().Zoom, zoom - 3);
        // The map then takes clicks as ever: a world shows its paragraph.
        cliquer(w.c.viewport(), w.Centre(j.m1));
        EXPECT_TRUE(popup.isVisible());
        popup.hide();
        QApplication::processEvents();
    }
}

TEST(PlanFenetre, TheSearchFrameGoesAtTheNextPaintOfAnyKind) {
    Jeu j;
    Fenetre w(j, QSize(200, 170));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.f));
    QTest::mouseClick(w.f.Zoom35Button, Qt::LeftButton);
    QApplication::processEvents();
    // What the screen shows, read without painting.
    auto ecran = [&] {
        for (int k = 0; k < 3; ++k) QApplication::processEvents();
        return w.f.screen()->grabWindow(w.f.winId()).toImage();
    };
    const QColor orange(255, 128, 0);
    ASSERT_FALSE(Contient(ecran(), QRect(QPoint(), w.f.size()), orange));
    w.f.ChercherMonde("3");
    EXPECT_TRUE(Contient(ecran(), QRect(QPoint(), w.f.size()), orange));
    EXPECT_TRUE(w.c.CadreAffiche());
    // A plain repaint of a corner far from the frame (a window uncovered): the frame
    // goes from the whole screen, and stays gone.
    w.c.viewport()->update(QRect(0, 0, 4, 4));
    EXPECT_FALSE(Contient(ecran(), QRect(QPoint(), w.f.size()), orange));
    EXPECT_EQ(w.c.MondeSelectionne(), 0);
    w.c.viewport()->update();
    EXPECT_FALSE(Contient(ecran(), QRect(QPoint(), w.f.size()), orange));
}

TEST(PlanFenetre, TwoWindowsOnTwoTurnsKeepTheirOwnTurn) {
    Jeu j;
    // Turn 1: a third fleet at world 1.
    j.partie.AjouterFlotte(1, j.m1, 9);
    ASSERT_TRUE(EcrireTourEvaluation(j.partie.Tour(), j.partie.Stats(), j.partie.TourEv(), {},
                                     j.partie.NomFichier(), 1));
    auto tour0 = std::make_unique<Fenetre>(j);
    TPlanForm f1(nullptr, j.partie.NomFichier(), 1, true);
    f1.resize(800, 600);
    f1.show();
    QApplication::processEvents();
    EXPECT_EQ(f1.windowTitle(), "Plan du tour 1");
    EXPECT_EQ(tour0->c.Modele().Info(j.m1).NbFlottesProprio, 1);
    EXPECT_EQ(f1.Carte()->Modele().Info(j.m1).NbFlottesProprio, 2);
    // The later window aimed the shared state at its turn; a click on the first one
    // shows the first one's turn.
    TImpMondeForm& popup = ImpMondeForm();
    QTest::mouseClick(tour0->c.viewport(), Qt::LeftButton, {}, tour0->Centre(j.m1));
    ASSERT_TRUE(popup.isVisible());
    EXPECT_FALSE(popup.Lignes().join("\n").contains("F_3"));
    QTest::mouseClick(f1.Carte()->viewport(), Qt::LeftButton, {}, tour0->Centre(j.m1));
    EXPECT_TRUE(popup.Lignes().join("\n").contains("F_3"));
    // Closing the first leaves the second whole.
    tour0.reset();
    QTest::mouseClick(f1.MPBouton, Qt::LeftButton);
    f1.Carte()->MettreAJourTampon();
    QTest::mouseClick(f1.Carte()->viewport(), Qt::LeftButton, {}, QPoint(22, 22));
    EXPECT_TRUE(popup.Lignes().join("\n").contains("F_3"));
    popup.hide();
}

TEST(PlanFenetre, PopupStaysOnTheScreen) {
    App();
    TImpMondeForm& popup = ImpMondeForm();
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    popup.Montrer({QStringLiteral("M_12   (3,4) une ligne assez longue"), QStringLiteral("F_1")},
                  ecran.bottomRight());
    EXPECT_TRUE(ecran.contains(popup.geometry())) << popup.geometry().x() << "," << popup.geometry().y();
    EXPECT_EQ(popup.height(), 2 * popup.HauteurLigne + 3);
    popup.Montrer({QStringLiteral("M_1")}, ecran.topLeft());
    EXPECT_EQ(popup.geometry().topLeft(), ecran.topLeft());
    popup.hide();
}

TEST(PlanFenetre, RubberBand) {
    Jeu j;
    Fenetre w(j);
    auto bande = [&](QPoint a, QPoint b) {
        QTest::mousePress(w.c.viewport(), Qt::LeftButton, {}, a);
        QTest::mouseMove(w.c.viewport(), b);
        QTest::mouseRelease(w.c.viewport(), Qt::LeftButton, {}, b);
        ImpMondeForm().hide();
    };
    // Released outside the control: the zoom stays.
    bande(QPoint(20, 20), QPoint(w.c.viewport()->width() + 40, 150));
    EXPECT_EQ(w.c.Vue().Zoom, 15);
    // At most Zoom pixels one way: no zoom.
    bande(QPoint(20, 20), QPoint(200, 34));
    EXPECT_EQ(w.c.Vue().Zoom, 15);
    // A band in the control fills the view.
    const int largeur = w.c.viewport()->width(), hauteur = w.c.viewport()->height();
    bande(QPoint(10, 10), QPoint(110, 110));
    const long double rx = static_cast<long double>(largeur) / 100, ry = static_cast<long double>(hauteur) / 100;
    EXPECT_EQ(w.c.Vue().Zoom, Round((rx > ry ? largeur : hauteur) * 15.0L / 100));
    EXPECT_GT(w.c.Vue().Zoom, 15);
}

TEST(PlanFenetre, WorldSearch) {
    Jeu j;
    test::DialoguesEnregistres dlg;
    Fenetre w(j, QSize(200, 170));
    QTest::mouseClick(w.f.Zoom35Button, Qt::LeftButton);
    w.c.MettreAJourTampon();
    const TRectPlan avant = w.c.Vue().Vue;
    struct Cas {
        const char* reponse;
        const char* message;
    };
    const Cas cas[] = {{"12x", "Ce monde n'existe pas"}, {"6", "Ce monde n'existe pas"}, {"abc", ""}, {"", ""}};
    for (const auto& k : cas) {
        dlg.Vider();
        w.f.ChercherMonde(QString::fromUtf8(k.reponse));
        EXPECT_EQ(dlg.DernierUtf8(), k.message) << k.reponse;
        EXPECT_EQ(w.c.Vue().Vue, avant) << k.reponse;
    }
    // The input box asks with its title and prompt; a found world is centred and framed.
    QTimer::singleShot(0, [] {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QInputDialog*>(t)) {
                EXPECT_EQ(d->windowTitle(), "Recherche d'un monde");
                EXPECT_EQ(d->labelText(), "Quel monde recherchez-vous ?");
                d->setTextValue("3");
                d->accept();
            }
    });
    w.f.ChercherMonde1Click();
    EXPECT_EQ(w.c.MondeSelectionne(), j.m3);
    const QPoint centre = w.Centre(j.m3);
    EXPECT_TRUE(w.c.viewport()->rect().contains(centre));
    // The frame is drawn around the world by the next paint, in orange.
    QImage vue = w.c.viewport()->grab().toImage();
    const TRectPlan cadre = CadreRecherche(5, 5, 35);
    EXPECT_TRUE(Contient(vue, QRect(cadre.left - w.c.Vue().Vue.left, centre.y() - 5, 3, 10), QColor(255, 128, 0)));
    EXPECT_TRUE(w.c.CadreAffiche());
    // The next scroll takes it away.
    QTest::keyClick(&w.c, Qt::Key_Left);
    EXPECT_EQ(w.c.MondeSelectionne(), 0);
    vue = w.c.viewport()->grab().toImage();
    EXPECT_FALSE(Contient(vue, vue.rect(), QColor(255, 128, 0)));
    // A world without position.
    w.c.Modele().Plan().Mondes[2].X = 0;
    dlg.Vider();
    w.f.ChercherMonde("2");
    EXPECT_EQ(dlg.DernierUtf8(), "Le monde 2 n'est pas sur votre plan");
}

TEST(PlanFenetre, PrintingKeepsTheScreenView) {
    Jeu j;
    Fenetre w(j);
    test::DossierTemp d;
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(d.Fichier("plan.pdf")));
    QTest::mouseClick(w.f.Zoom25Button, Qt::LeftButton);
    const TVuePlan avant = w.c.Vue();
    w.c.ImprimerPlan(imprimante);
    EXPECT_EQ(Lire(d.Fichier("plan.pdf")).substr(0, 5), "%PDF-");
    EXPECT_EQ(w.c.Vue().Zoom, 25);
    EXPECT_EQ(w.c.Vue().Vue, avant.Vue);
    // The whole map from its origin, one page wide: what lies below the page is cut.
    QImage page(1100, 300, QImage::Format_RGB32);
    page.fill(Qt::gray);
    ASSERT_TRUE(w.c.ImprimerPlan(page));
    EXPECT_EQ(Pixel(page, 100, 100), Rvb(1));               // world 1 at zoom 1100 / 11 = 100
    const TRectPlan r2 = CarreMonde(3, 1, 100, true);       // world 2, unowned: white on paper
    EXPECT_EQ(Pixel(page, r2.left + 20, r2.top + 20), QColor(Qt::white));
    EXPECT_EQ(Pixel(page, r2.left + 1, r2.top + 20), QColor(Qt::black)); // a pen 4 wide
    EXPECT_FALSE(Contient(page, page.rect(), QColor(128, 128, 128)));    // the page is white
    EXPECT_EQ(w.c.Vue().Zoom, 25);
    // A job that cannot start is said.
    test::DialoguesEnregistres dlg;
    imprimante.setOutputFileName(QString::fromStdString(d.Fichier("absent/plan.pdf")));
    EXPECT_FALSE(w.c.ImprimerPlan(imprimante));
    EXPECT_EQ(dlg.DernierUtf8(), "Impossible d'imprimer le plan");
    EXPECT_EQ(w.c.Vue().Zoom, 25);
}

// The main window's map commands on the example game.
struct Principale {
    test::DossierTemp dossier;
    std::string ini;
    std::unique_ptr<TQorForm> f;
    explicit Principale(bool avecPartie = true) {
        App();
        test::GenererDemo(dossier.Fichier("demo"));
        ini = dossier.Fichier("qorvel/QORVEL.INI");
        std::filesystem::create_directories(dossier.Fichier("qorvel"));
        test::Ecrire(ini, std::string("[QORVEL]\r\n") + (avecPartie ? "NomPartie=DEMO\r\n" : "") +
                              "Notour=0\r\nRepFic=" + dossier.Fichier("demo") + "\r\n");
        f = std::make_unique<TQorForm>(ini);
    }
    QAction* Action(const char* nom) { return f->findChild<QAction*>(QString::fromLatin1(nom)); }
    std::vector<TPlanForm*> Cartes() {
        std::vector<TPlanForm*> r;
        for (QMdiSubWindow* w : f->Mdi->subWindowList(QMdiArea::CreationOrder))
            if (auto* p = qobject_cast<TPlanForm*>(w->widget())) r.push_back(p);
        return r;
    }
};

TEST(PlanPrincipale, F7OpensAMapOfTheCurrentTurnEachTime) {
    Principale p;
    QAction* a = p.Action("AfficherPlan");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(a->shortcut(), QKeySequence("F7"));
    a->trigger();
    a->trigger();
    auto cartes = p.Cartes();
    ASSERT_EQ(cartes.size(), 2u);
    EXPECT_EQ(p.f->PlanForm.data(), cartes[1]);
    EXPECT_EQ(cartes[0]->windowTitle(), "Plan du tour 0");
    EXPECT_TRUE(cartes[0]->MDIChild());
    const TModelePlan& m = cartes[0]->Carte()->Modele();
    EXPECT_EQ(m.Largeur(), 10);
    EXPECT_GT(m.MondesPlaces().size(), 20u);
    // Closing one window leaves the other working.
    p.f->Mdi->subWindowList(QMdiArea::CreationOrder)[0]->close();
    Purger();
    cartes = p.Cartes();
    ASSERT_EQ(cartes.size(), 1u);
    QTest::mouseClick(cartes[0]->ZoomInButton, Qt::LeftButton);
    EXPECT_EQ(cartes[0]->Carte()->Vue().Zoom, 17);
    EXPECT_TRUE(cartes[0]->ChercherMonde1->isVisible());
}

TEST(PlanPrincipale, F7OpensTheMapAtItsOwnSizeWithEveryButtonInside) {
    // Whether the main window is on the screen or not yet.
    for (bool montree : {false, true}) {
        Principale p;
        if (montree) {
            p.f->show();
            QApplication::processEvents();
        }
        p.Action("AfficherPlan")->trigger();
        QApplication::processEvents();
        auto cartes = p.Cartes();
        ASSERT_EQ(cartes.size(), 1u);
        TPlanForm* c = cartes[0];
        EXPECT_EQ(c->size(), QSize(568, 401)) << montree;
        for (QToolButton* b : {c->NoMondeButton, c->MPBouton, c->SuperPlanButton2, c->SuperPlanButton})
            EXPECT_TRUE(c->rect().contains(b->mapTo(c, b->rect().bottomRight()))) << b->text().toStdString();
    }
}

TEST(PlanPrincipale, ShiftOverTheMapButtonOpensASeparateMaximisedWindow) {
    Principale p;
    p.f->show();
    auto* tb = p.f->findChild<QToolBar*>("ToolBar1");
    ASSERT_NE(tb, nullptr);
    QWidget* bouton = tb->widgetForAction(p.Action("ToolButton6"));
    ASSERT_NE(bouton, nullptr);
    ASSERT_TRUE(bouton->isEnabled());
    QTest::mouseClick(bouton, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_NE(p.f->PlanForm.data(), nullptr);
    TPlanForm* separe = p.f->PlanForm;
    EXPECT_FALSE(separe->MDIChild());
    EXPECT_TRUE(separe->isWindow());
    EXPECT_TRUE(separe->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(p.Cartes().empty());
    // The menu item follows the recorded state until a release without Shift.
    p.Action("AfficherPlan")->trigger();
    EXPECT_TRUE(p.Cartes().empty());
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_EQ(p.Cartes().size(), 1u);
    separe->close();
    Purger();
}

TEST(PlanPrincipale, PrintTheMapToPdf) {
    Principale p;
    QPrinter& imprimante = Imprimante();
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(QString::fromStdString(p.dossier.Fichier("plan.pdf")));
    p.Action("Imprimerleplan1")->trigger();
    imprimante.setOutputFileName(QString());
    std::string pdf = Lire(p.dossier.Fichier("plan.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_GT(pdf.size(), 2000u);
    EXPECT_TRUE(p.Cartes().empty()); // the window made for printing is gone
}

TEST(PlanPrincipale, WithoutAPrinterTheMapGoesToTheNamedPdfFile) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this system has printers";
    Principale p;
    ASSERT_TRUE(Imprimante().outputFileName().isEmpty());
    const std::string pdf = p.dossier.Fichier("demo/plan du tour.pdf");
    for (bool accepte : {false, true}) {
        bool vu = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            vu = true;
            EXPECT_EQ(d->objectName(), "FichierPlanPdf");
            EXPECT_EQ(d->windowTitle(), "Imprimer le plan");
            if (!accepte) {
                d->reject();
                return;
            }
            d->selectFile(QString::fromStdString(pdf));
            static_cast<QDialog*>(d)->accept();
        });
        p.Action("Imprimerleplan1")->trigger();
        EXPECT_TRUE(vu);
        EXPECT_EQ(std::filesystem::exists(pdf), accepte);
    }
    EXPECT_EQ(Lire(pdf).substr(0, 5), "%PDF-");
    // The file served that print only; no temporary file is left beside it.
    EXPECT_TRUE(Imprimante().outputFileName().isEmpty());
    int fichiers = 0;
    for (const auto& e : std::filesystem::directory_iterator(p.dossier.Fichier("demo"))) fichiers += e.is_regular_file();
    EXPECT_EQ(fichiers, 6); // DEMO.QOR, DEMO.NOM, DEMO01.DOC to DEMO03.DOC and the map
}

TEST(PlanPrincipale, WithoutAGameTheMapCommandsSaySo) {
    test::DialoguesEnregistres dlg;
    Principale p(false);
    p.Action("AfficherPlan")->trigger();
    p.Action("Imprimerleplan1")->trigger();
    EXPECT_EQ(dlg.messages.size(), 2u);
    EXPECT_EQ(dlg.DernierUtf8(), "Aucune partie n'est ouverte");
    EXPECT_TRUE(p.Cartes().empty());
}

// With QORVEL_CAPTURE naming a PNG file, the example game's map (opened with F7 and
// its popup on a world) is saved from the screen, for a person to look at.
TEST(PlanPrincipale, Capture) {
    const QByteArray fichier = qgetenv("QORVEL_CAPTURE");
    if (fichier.isEmpty()) GTEST_SKIP() << "QORVEL_CAPTURE not set";
    Principale p;
    p.f->resize(1000, 760);
    p.f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p.f.get()));
    p.f->activateWindow();
    (void)QTest::qWaitForWindowActive(p.f.get());
    QTest::keyClick(p.f.get(), Qt::Key_F7);
    if (p.Cartes().empty()) p.Action("AfficherPlan")->trigger(); // no window manager to activate it
    ASSERT_EQ(p.Cartes().size(), 1u);
    TPlanForm* c = p.Cartes()[0];
    c->parentWidget()->resize(900, 640);
    QTest::qWait(200);
    TWinPlan& carte = *c->Carte();
    QTest::mouseClick(carte.viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(fichier));
    ImpMondeForm().hide();
}

} // namespace
} // namespace qorvel
