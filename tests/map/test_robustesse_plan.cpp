// The map on damaged turns: every byte of the stored blocks drawn at random. Building
// the view, painting every label mode and the cards, clicking worlds and printing
// never crash nor read outside an array; what cannot be shown is said.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <random>

#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"
#include "map/impmonde.h"
#include "map/planform.h"
#include "map/winplan.h"
#include "../app/outils_fenetre.h"

namespace qorvel {
namespace {

template <class T>
void Brouiller(T& bloc, std::mt19937& g) {
    auto* o = reinterpret_cast<uint8_t*>(&bloc);
    for (size_t i = 0; i < sizeof(T); ++i) o[i] = static_cast<uint8_t>(g());
}

TEST(PlanRobustesse, RandomTurns) {
    test::App();
    struct Cas {
        uint32_t graine;
        int largeur, hauteur; // 0: the grid's size drawn at random too
    };
    const Cas cas[] = {{1, 32, 32}, {2, 7, 3}, {3, 1, 1}, {5, 12, 9}, {4, 0, 0}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.graine);
        test::DialoguesEnregistres dlg;
        std::mt19937 g(k.graine);
        test::PartieTest p("ROB", 5, 5);
        Brouiller(p.Tour(), g);
        Brouiller(p.TourEv(), g);
        Brouiller(p.Grille(), g);
        // Counts within their bounds half of the time, anything the other half.
        if (k.graine % 2) {
            p.Tour().NbMondes = 8 + g() % 1017;
            p.Tour().NbFlottes = 1 + g() % 1024;
            p.Tour().NbJoueurs = 1 + g() % 32;
        }
        if (k.largeur) {
            p.Grille().Largeur = k.largeur;
            p.Grille().Hauteur = k.hauteur;
            // A few worlds on the grid, whatever else they hold.
            for (int w = 1; w <= 8; ++w) {
                p.Tour().Mondes[w].X = 1 + (w - 1) % k.largeur;
                p.Tour().Mondes[w].Y = 1 + (w - 1) % k.hauteur;
            }
        }
        p.Ecrire();
        TPlanForm f(nullptr, p.NomFichier(), 0, true);
        f.resize(500, 400);
        f.show();
        QApplication::processEvents();
        TWinPlan& c = *f.Carte();
        for (QToolButton* b : {f.NbFlotteButton, f.NbIndBouton, f.NbTresorButton, f.MPBouton, f.SuperPlanButton,
                               f.SuperPlanButton2, f.NoMondeButton}) {
            QTest::mouseClick(b, Qt::LeftButton);
            c.MettreAJourTampon();
        }
        for (int y = 5; y < c.viewport()->height(); y += 60)
            for (int x = 5; x < c.viewport()->width(); x += 60) {
                QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, QPoint(x, y));
                ImpMondeForm().hide();
            }
        // The paragraphs of placed worlds, found by the search and clicked.
        int vus = 0;
        for (int w : c.Modele().MondesPlaces()) {
            if (++vus > 8) break;
            c.CentrerSurMonde(w);
            const TPlanMonde& e = c.Modele().Plan().Mondes[w];
            const TRectPlan r = CarreMonde(e.X, e.Y, c.Vue().Zoom, c.Vue().GrandsMondes);
            const QPoint centre((r.left + r.right) / 2 - c.Vue().Vue.left, (r.top + r.bottom) / 2 - c.Vue().Vue.top);
            ImpMondeForm().hide();
            QTest::mouseClick(c.viewport(), Qt::LeftButton, {}, centre);
            EXPECT_TRUE(ImpMondeForm().isVisible() || !dlg.messages.empty()) << w;
            ImpMondeForm().hide();
        }
        if (k.largeur && k.graine % 2) {
            EXPECT_GT(vus, 0);
        }
        QTest::keyClick(&c, Qt::Key_End);
        QTest::keyClick(&c, Qt::Key_PageDown);
        f.ChercherMonde("3");
        QImage page(800, 800, QImage::Format_RGB32);
        QPainter peintre(&page);
        c.Dessiner(peintre, {0, 0, 800, 800}, 0, 0, true);
    }
}

} // namespace
} // namespace qorvel
