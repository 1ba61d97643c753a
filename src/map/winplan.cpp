// The map control.
#include "winplan.h"

#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>
#include <cstdio>
#include <memory>

#include "data/codepage.h"
#include "data/platform.h"
#include "impmonde.h"
#include "planform.h"
#include "reports/imprime.h"

namespace qorvel {

namespace {

// Turns a colour-table entry into a QColor, one channel after the other.
QColor Couleur(TCouleurRVB c) { return QColor(c.r, c.v, c.b); }

// A slot outside 0..MaxJoueurs falls back to slot 0, the colour of worlds with no owner.
QColor Emplacement(int slot) {
    return Couleur(CouleursJoueurs[slot >= 0 && slot <= MaxJoueurs ? slot : 0]);
}

// Expects a slot in 0..MaxJoueurs; the map passes owners that RemplirPlanArbitre has already kept
// in that range.
QColor CouleurTexte(int slot) { return TexteBlancSur(CouleursJoueurs[slot]) ? Qt::white : Qt::black; }

// TRectPlan's right and bottom are exclusive, while QRect's corner points are inclusive, hence the
// 1 taken off: {0, 0, 10, 10} becomes a 10 x 10 QRect.
QRect Rect(const TRectPlan& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// Point size and weight vary from call to call; the family is always Arial.
QFont Arial(double points, bool gras) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(gras);
    // Plain pixels for the cards' figures, as fast to draw as to test.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// Draws a text whose top-left corner is (x, y), as the map places its texts.
void Texte(QPainter& p, int x, int y, const QString& t) { p.drawText(x, y + p.fontMetrics().ascent(), t); }

// The paragraph's lines as the popup shows them (ANSI file, CR LF line ends).
QStringList LignesFichier(const std::string& octets) {
    QStringList lignes;
    size_t debut = 0;
    while (debut < octets.size()) {
        size_t fin = octets.find('\n', debut);
        std::string l = octets.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lignes.append(QString::fromStdString(AnsiVersUtf8(l.substr(0, 80))));
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return lignes;
}

} // namespace

// The layout replaces the starting geometry. The buffer covers the whole viewport, hence the
// opaque-paint attribute. With mouse tracking off, moves arrive only while a button is held, which
// is when a drag frame is being drawn.
TWinPlan::TWinPlan(TPlanForm* fenetre) : QAbstractScrollArea(fenetre), fenetre_(fenetre) {
    setObjectName(QStringLiteral("WinPlan"));
    setGeometry(0, 0, 70, 170);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setMouseTracking(false);
    // Line and page steps are the map's own; the bars only show where the view is.
    for (QScrollBar* b : {horizontalScrollBar(), verticalScrollBar()}) {
        const bool h = b == horizontalScrollBar();
        connect(b, &QScrollBar::actionTriggered, this, [this, b, h](int action) {
            // The step starts from the view's position, not the slider's, so the two cannot drift
            // apart.
            const int p = h ? vue_.BarreH.Position : vue_.BarreV.Position;
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd: b->setSliderPosition(p + vue_.PasLigne); break;
            case QAbstractSlider::SliderSingleStepSub: b->setSliderPosition(p - vue_.PasLigne); break;
            case QAbstractSlider::SliderPageStepAdd: b->setSliderPosition(p + vue_.PasPage); break;
            case QAbstractSlider::SliderPageStepSub: b->setSliderPosition(p - vue_.PasPage); break;
            default: break;
            }
        });
    }
}

TWinPlan::~TWinPlan() = default;

// Runs a command so that no std::exception reaches Qt's event loop: a failure ends any drag frame
// and is shown in a message.
void TWinPlan::Garde(const std::function<void()>& commande) {
    try {
        commande();
    } catch (const std::exception& e) {
        cadreEnCours_ = false;
        ShowMessage(e.what());
    }
}

// The first argument is not used. The model reports its own load errors and leaves an empty map,
// so the view can always be set up. Initialiser must run before Redimensionner, and the buffer is
// made at the viewport's size before the bars are synchronised.
void TWinPlan::ChargerPlan(TPlanForm*, const std::string& gamePath, int tour) {
    impression_ = false;
    modele_.ChargerPlan(gamePath, tour);
    // The first view: zoom 15, large worlds, world numbers, centred on the map.
    vue_.Initialiser(modele_.Largeur(), modele_.Hauteur());
    mondeSelectionne_ = 0;
    cadreAffiche_ = false;
    vue_.Redimensionner(viewport()->width(), viewport()->height());
    tampon_ = QImage(viewport()->size(), QImage::Format_RGB32);
    SynchroniserBarres();
}

// ---- Painting.

void TWinPlan::Dessiner(QPainter& p, const TRectPlan& zone, int origineX, int origineY, bool impression) {
    const int z = vue_.Zoom;
    const bool grands = vue_.GrandsMondes;
    const int mode = vue_.ModeAffichage;
    const TPlan& plan = modele_.Plan();
    // Slot 0 of the colour table, shared by every map, is rewritten at each paint: black on the
    // screen, white on paper.
    CouleursJoueurs[0] = impression ? TCouleurRVB{255, 255, 255} : TCouleurRVB{0, 0, 0};
    // Printed lines are 4 times as wide as on screen.
    const int large = impression ? 4 : 1;
    const QColor trait = impression ? Qt::black : Qt::white;

    p.save();
    // After the translation, drawing uses map coordinates: map point (origineX, origineY) lands at
    // the device's top-left, and the clip keeps painting inside zone.
    p.translate(-origineX, -origineY);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRect(Rect(zone));

    // The label font: the widest world number fills at most 0.8 of a normal square.
    // Labels are smoothed: at the sizes of a full-size map plain pixels blur digits
    // into each other (a 6 reads as a 3).
    QFont police = Arial(30, false);
    police.setStyleStrategy(QFont::PreferAntialias);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    {
        const QFontMetrics fm(police, p.device());
        const QString n = QString::number(int(plan.NbMondes));
        police.setPointSizeF(TailleEtiquette(z, fm.horizontalAdvance(n), fm.height(), grands));
    }
    p.setFont(police);
    // Cached labels are bound to one font, so a new screen font empties the cache. Printing leaves
    // the cache alone, because its own font would flush the screen's labels.
    if (!impression && !(police == policeEtiquettes_)) {
        etiquettes_.clear();
        policeEtiquettes_ = police;
    }
    const QFontMetrics fm = p.fontMetrics();
    const int hauteurTexte = fm.height(), ascent = fm.ascent();

    QPen crayon(trait, large);
    crayon.setJoinStyle(Qt::MiterJoin);
    QPen rouge(QColor(255, 0, 0), impression ? 8 : 2);
    // When printing, every square, link and circle counts as visible against this huge rectangle.
    const TRectPlan tout{-(1 << 29), -(1 << 29), 1 << 29, 1 << 29};
    const TRectPlan& limite = impression ? tout : zone;

    // Only worlds with a grid position are drawn.
    for (int w : modele_.MondesPlaces()) {
        const TPlanMonde& e = plan.Mondes[w];
        const int x = e.X, y = e.Y;
        const TRectPlan carre = CarreMonde(x, y, z, grands);
        // Only the square is tested here; links and the home-world circle are tested on their own
        // boxes below.
        const bool visible = carre.Coupe(limite);
        const int c = e.Proprio;
        if (visible) {
            crayon.setColor(trait);
            // A black hole gets an outline three times as thick.
            crayon.setWidth(e.TrouNoir ? 3 * large : large);
            p.setPen(crayon);
            // Modes 0 to 4 fill the square and write a number in it. Modes 5 and 6 leave it empty
            // for the card, which paints its own bands.
            if (mode <= 4)
                p.setBrush(Emplacement(c));
            else
                p.setBrush(Qt::NoBrush);
            // The pen adds one pixel on the right and bottom, so the rectangle is given one pixel
            // less in each direction and still covers exactly the square.
            p.drawRect(QRect(carre.left, carre.top, carre.right - carre.left - 1, carre.bottom - carre.top - 1));
            if (mode <= 4) {
                const TInfoMonde& i = modele_.Info(w);
                // Mode 0 shows the world number. Mode 1 adds both fleet counts, so 2 fleets of the
                // owner and 1 other fleet show 3.
                int valeur = w;
                switch (mode) {
                case 1: valeur = i.NbFlottesProprio + i.NbFlottesAutres; break;
                case 2: valeur = e.Industries; break;
                case 3: valeur = i.NbTresors; break;
                case 4: valeur = i.MP; break;
                default: break;
                }
                p.setPen(CouleurTexte(c));
                // The label is centred on ((2x - 0.5)z, (2y - 0.5)z); for x = 3 and z = 15 that
                // column is 82.5.
                const int haut = Trunc((2.0L * y - 0.5L) * z - hauteurTexte / 2.0L);
                if (impression) {
                    const QString t = QString::number(valeur);
                    p.drawText(Trunc((2.0L * x - 0.5L) * z - fm.horizontalAdvance(t) / 2.0L), haut + ascent, t);
                } else {
                    // Laid out once per font: the screen draws the same few numbers again and again.
                    auto it = etiquettes_.find(valeur);
                    if (it == etiquettes_.end()) {
                        const QString t = QString::number(valeur);
                        Etiquette e{QStaticText(t), fm.horizontalAdvance(t)};
                        e.texte.setTextFormat(Qt::PlainText);
                        e.texte.prepare(QTransform(), police);
                        it = etiquettes_.emplace(valeur, std::move(e)).first;
                    }
                    // drawStaticText takes the text's top-left corner, so haut is used without the
                    // ascent that drawText needs above.
                    p.drawStaticText(Trunc((2.0L * x - 0.5L) * z - it->second.largeur / 2.0L), haut, it->second.texte);
                }
            } else {
                // The card changes the font, so the label font is put back for the next world.
                DessinerInfosMonde(p, carre.left, carre.top, c, w);
                p.setFont(police);
            }
        }
        // Links, whether or not the square was drawn; a link is drawn from both ends.
        crayon.setColor(trait);
        crayon.setWidth(large);
        p.setPen(crayon);
        // Bit k - 1 stands for direction k: a value of 5 means links in directions 1 and 3.
        const int liens = e.DirectionsLiens;
        for (int k = 1; k <= 8; ++k) {
            if (!(liens & (1 << (k - 1)))) continue;
            const TSegment s = SegmentLien(modele_, x, y, k, z, grands);
            if (s.Boite().Coupe(limite)) p.drawLine(s.debut.x, s.debut.y, s.fin.x, s.fin.y);
        }
        // A home world gets a red circle, 8 pixels wide on paper and 2 on screen.
        if (modele_.EstMondeDepart(w)) {
            const TRectPlan cercle = CercleDepart(x, y, z, grands);
            if (cercle.Coupe(limite)) {
                p.setPen(rouge);
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(QRect(cercle.left, cercle.top, cercle.right - cercle.left - 1,
                                    cercle.bottom - cercle.top - 1));
            }
        }
    }
    // Undoes the translation, the clip and the pen and brush changes.
    p.restore();
}

// The card is laid out on a square of side s = 1.4 x zoom, cut into vertical thirds and horizontal
// quarters. At zoom 25, s = 35, so the third is Trunc(11.67), the two thirds Trunc(23.33), the
// quarter Trunc(8.75) and the three quarters Trunc(26.25).
void TWinPlan::DessinerInfosMonde(QPainter& p, int x0, int y0, int couleur, int monde) {
    const TPlanMonde& e = modele_.Plan().Mondes[monde];
    const TInfoMonde& i = modele_.Info(monde);
    const long double s = 1.4L * vue_.Zoom;
    auto o = [](long double v) { return Trunc(v); };
    const int tiers = o(s * (1.0L / 3)), deuxTiers = o(s * 2 * (1.0L / 3));
    const int quart = o(s * 0.25L), troisQuarts = o(s * 3 * 0.25L), cote = o(s);
    const QColor jaune(255, 255, 0), rougeSombre(192, 0, 0);
    // A box drawn without a pen: the last column and row of its corners' rectangle stay
    // out, so the band that reaches the square's far side leaves its outline.
    auto boite = [&](int x1, int y1, int x2, int y2, const QColor& c) {
        // For example, boite(1, 0, 11, 11) fills columns 1 to 9 and rows 0 to 9.
        p.fillRect(QRect(QPoint(x1, y1), QPoint(x2 - 2, y2 - 2)), c);
    };
    auto texte = [&](const QString& t, double taille, bool gras, const QColor& c, int x, int y, bool centre) {
        p.setFont(Arial(taille, gras));
        p.setPen(c);
        // A centred text starts half its advance to the left of x.
        Texte(p, centre ? x - p.fontMetrics().horizontalAdvance(t) / 2 : x, y, t);
    };
    auto demiLargeur = [&](const QString& t, double taille, bool gras) {
        return QFontMetrics(Arial(taille, gras), p.device()).horizontalAdvance(t) / 2;
    };

    p.setPen(Qt::NoPen);
    const bool trou = e.TrouNoir != 0;
    // A black hole has no owner band across its lower third.
    if (!trou) boite(x0 + 1, y0 + deuxTiers - 1, x0 + cote, y0 + cote, Emplacement(couleur));
    {
        const QString n = QString::number(monde);
        // The number is centred on the first quarter, but never starts less than 3 pixels inside
        // the left edge, so wide numbers stay on the card.
        const int x = std::max(x0 + 3, x0 + quart - demiLargeur(n, 11, true));
        texte(n, 11, true, CouleurTexte(couleur), x, y0 + deuxTiers - 1, false);
    }
    // A black hole's card stops at its number; the pen is restored as on the normal exit.
    if (trou) {
        p.setPen(QPen(Qt::SolidLine));
        return;
    }
    // Mode 5 is the military card (Mi button). The left column shows the fleet counts: the owner's
    // in white at the top, the others' in yellow on a dark-red band in the middle. The right
    // column shows the matching forces.
    if (vue_.ModeAffichage == 5) {
        if (i.NbFlottesProprio > 0) texte(QString::number(i.NbFlottesProprio), 10, true, Qt::white, x0 + quart, y0 + 1, true);
        if (i.NbFlottesAutres > 0) {
            boite(x0 + 1, y0 + tiers, x0 + o(s * 0.5L), y0 + deuxTiers, rougeSombre);
            texte(QString::number(i.NbFlottesAutres), 9, false, jaune, x0 + quart, y0 + tiers, true);
        }
        if (i.ForceProprio > 0) texte(QString::number(i.ForceProprio), 10, true, Qt::white, x0 + troisQuarts, y0 + 1, true);
        if (i.ForceAutres > 0) texte(QString::number(i.ForceAutres), 9, false, jaune, x0 + troisQuarts, y0 + tiers, true);
        if (e.VI > 0 || e.VP > 0) {
            // The shield sits on the band: its background takes the owner's colour.
            QImage b = fenetre_ ? fenetre_->ImageBouclier() : DessinBouclier();
            // The bottom-right pixel gives the background colour, and every pixel of that colour
            // takes the owner's colour.
            const QRgb fond = b.pixel(b.width() - 1, b.height() - 1);
            const QRgb proprio = Emplacement(couleur).rgb();
            for (int yy = 0; yy < b.height(); ++yy)
                for (int xx = 0; xx < b.width(); ++xx)
                    if (b.pixel(xx, yy) == fond) b.setPixel(xx, yy, proprio);
            // The shield sits on the owner band at x0 + 0.6s + 3.
            p.drawImage(x0 + o(s * 3 * 0.2L) + 3, y0 + deuxTiers + 1, b);
        }
    } else {
        // Mode 6, the economic card: MP in yellow and population plus robots in white on the left;
        // the MP gain and the industries text on the right.
        if (i.MP > 0) texte(QString::number(i.MP), 9, false, jaune, x0 + quart, y0 + 1, true);
        if (i.PopRob > 0) texte(QString::number(i.PopRob), 9, false, Qt::white, x0 + quart, y0 + tiers, true);
        if (i.PlusMP > 0) texte(QStringLiteral("+%1").arg(i.PlusMP), 9, false, jaune, x0 + troisQuarts, y0 + 1, true);
        if (i.Industries > 0) {
            const QString t = QString::fromStdString(TexteIndustries(i.IndLibres, i.Industries));
            // Too wide for the right half of the square: a smaller size.
            const double taille = demiLargeur(t, 9, false) + troisQuarts > cote ? 7 : 9;
            texte(t, taille, false, QColor(255, 150, 0), x0 + troisQuarts, y0 + tiers, true);
        }
        // The pillage recovery count is drawn on a dark-red box in the bottom-right corner, below
        // the band's top.
        if (i.TourPille > 0) {
            boite(x0 + o(s * 3 * 0.2L) + 3, y0 + deuxTiers + 1, x0 + cote - 2, y0 + cote - 2, rougeSombre);
            texte(QString::number(i.TourPille), 9, false, Qt::white, x0 + o(s * 4 * 0.2L), y0 + deuxTiers, true);
        }
    }
    // The pen is left solid because the box and text helpers change it.
    p.setPen(QPen(Qt::SolidLine));
}

// A buffer of the wrong size is made again and forces a full redraw; otherwise the buffer is
// redrawn only when RedessinerTout is set. The frame lives only on the viewport, never in the
// buffer, so a full redraw simply drops it.
void TWinPlan::MettreAJourTampon() {
    if (tampon_.size() != viewport()->size()) {
        tampon_ = QImage(viewport()->size(), QImage::Format_RGB32);
        vue_.RedessinerTout = true;
    }
    if (!vue_.RedessinerTout || tampon_.isNull()) return;
    EffacerCadre();
    tampon_.fill(Qt::black);
    QPainter p(&tampon_);
    Dessiner(p, vue_.Vue, vue_.Vue.left, vue_.Vue.top, false);
    vue_.RedessinerTout = false;
}

// Moves what stays in view by (-dx, -dy) and draws only the strip that is uncovered. Only one
// strip is drawn, with the horizontal shift checked first. Scrolling right by 40 in a
// 500-pixel-wide view redraws columns 460 to 500.
void TWinPlan::DessinerDefilement() {
    if (tampon_.isNull()) return;
    EffacerCadre();
    const int dx = vue_.Vue.left - vue_.AncienneVue.x, dy = vue_.Vue.top - vue_.AncienneVue.y;
    const int cw = tampon_.width(), ch = tampon_.height();
    // What stays in view moves to its new place; the strip uncovered is drawn.
    const QImage avant = tampon_.copy();
    QPainter p(&tampon_);
    // Source mode fills with black and places the old picture as is; the map itself is then drawn
    // in normal mode.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(tampon_.rect(), Qt::black);
    p.drawImage(-dx, -dy, avant);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    TRectPlan bande{0, 0, cw, ch};
    if (dx < 0)
        bande = {0, 0, -dx, ch};
    else if (dx > 0)
        bande = {cw - dx, 0, cw, ch};
    else if (dy < 0)
        bande = {0, 0, cw, -dy};
    else if (dy > 0)
        bande = {0, ch - dy, cw, ch};
    // The strip is in viewport pixels; adding the view's top-left turns it into map coordinates,
    // which Dessiner clips to.
    const TRectPlan carte{bande.left + vue_.Vue.left, bande.top + vue_.Vue.top, bande.right + vue_.Vue.left,
                          bande.bottom + vue_.Vue.top};
    Dessiner(p, carte, vue_.Vue.left, vue_.Vue.top, false);
}

// Only the selection state is cleared; the frame pixels go at the next paint, which copies the
// buffer over them.
void TWinPlan::EffacerCadre() {
    // The search frame marks the world found until the map next changes on the screen.
    if (mondeSelectionne_ > 0 && cadreAffiche_) {
        mondeSelectionne_ = 0;
        cadreAffiche_ = false;
    }
}

// Map coordinates become viewport coordinates by taking off the view's top-left; exclusive edges
// lose one pixel.
QRect TWinPlan::CadreEcran() const {
    const TPlanMonde& e = modele_.Plan().Mondes[mondeSelectionne_];
    const TRectPlan r = CadreRecherche(e.X, e.Y, vue_.Zoom);
    return QRect(QPoint(r.left - vue_.Vue.left, r.top - vue_.Vue.top),
                 QPoint(r.right - vue_.Vue.left - 1, r.bottom - vue_.Vue.top - 1));
}

void TWinPlan::paintEvent(QPaintEvent* evenement) {
    // The frame shown goes at the next paint of any kind, also one that copies only a
    // corner of the image: its place on the screen is then painted again too.
    if (mondeSelectionne_ > 0 && cadreAffiche_) {
        // Two pixels added on each side cover the frame's 2-pixel pen.
        const QRect place = CadreEcran().adjusted(-2, -2, 2, 2);
        EffacerCadre();
        // When this paint does not repaint the frame's place, a second update is asked for there,
        // so no part of the old frame stays on the screen.
        if (!evenement->region().contains(place)) viewport()->update(place);
    }
    MettreAJourTampon();
    QPainter p(viewport());
    p.drawImage(0, 0, tampon_);
    // The frame is drawn over the buffer and marked as shown. CentrerSurMonde leaves it unshown;
    // the first paint draws it, and any later paint removes it.
    if (mondeSelectionne_ > 0) {
        p.setPen(QPen(QColor(255, 128, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(CadreEcran());
        cadreAffiche_ = true;
    }
    // The drag frame is normalised, so dragging up or to the left also draws it.
    if (cadreEnCours_) {
        QPen pointille(QColor(128, 128, 128), 1, Qt::DotLine);
        p.setPen(pointille);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(debutCadre_, finCadre_).normalized());
    }
}

// Sets the full-redraw flag only; the drawing happens in the next paint.
void TWinPlan::Redessiner() {
    vue_.RedessinerTout = true;
    viewport()->update();
}

// majBarres_ is set while the bars are set, because setValue calls scrollContentsBy, which would
// otherwise scroll the view to the value being written.
void TWinPlan::SynchroniserBarres() {
    majBarres_ = true;
    // The page and line steps are kept at least 1 for Qt.
    auto regler = [](QScrollBar* b, const TBarre& t, int pas) {
        b->setRange(0, t.PositionMax());
        b->setPageStep(std::max(t.Page, 1));
        b->setSingleStep(std::max(pas, 1));
        b->setValue(t.Position);
    };
    regler(horizontalScrollBar(), vue_.BarreH, vue_.PasLigne);
    regler(verticalScrollBar(), vue_.BarreV, vue_.PasLigne);
    majBarres_ = false;
}

// ---- View changes.

void TWinPlan::resizeEvent(QResizeEvent* e) {
    // The base class runs first so the viewport has its new size when it is read.
    QAbstractScrollArea::resizeEvent(e);
    vue_.Redimensionner(viewport()->width(), viewport()->height());
    tampon_ = QImage(viewport()->size(), QImage::Format_RGB32);
    SynchroniserBarres();
    EffacerCadre();
    Redessiner();
}

// Qt's dx and dy are ignored: the bars' values are compared with the view's positions, and each
// axis that differs is scrolled.
void TWinPlan::scrollContentsBy(int, int) {
    if (majBarres_) return;
    const int h = horizontalScrollBar()->value(), v = verticalScrollBar()->value();
    if (h != vue_.BarreH.Position) DefilerVers(true, h);
    if (v != vue_.BarreV.Position) DefilerVers(false, v);
}

// When the view refuses the position, the bars are still synchronised, so a bar moved past the
// limit jumps back. Otherwise the view either needs a full redraw or shifts its buffer and draws
// one strip.
void TWinPlan::DefilerVers(bool horizontal, int position) {
    if (!vue_.Defiler(horizontal, position)) {
        SynchroniserBarres();
        return;
    }
    SynchroniserBarres();
    if (vue_.RedessinerTout)
        MettreAJourTampon();
    else
        DessinerDefilement();
    viewport()->update();
}

// Home and End scroll a horizontal page. A scrolling key counts as handled even when the view does
// not move.
bool TWinPlan::ToucheDefilement(int touche) {
    switch (touche) {
    case Qt::Key_PageUp: DefilerVers(false, vue_.BarreV.Position - vue_.PasPage); return true;
    case Qt::Key_PageDown: DefilerVers(false, vue_.BarreV.Position + vue_.PasPage); return true;
    case Qt::Key_Up: DefilerVers(false, vue_.BarreV.Position - vue_.PasLigne); return true;
    case Qt::Key_Down: DefilerVers(false, vue_.BarreV.Position + vue_.PasLigne); return true;
    case Qt::Key_Home: DefilerVers(true, vue_.BarreH.Position - vue_.PasPage); return true;
    case Qt::Key_End: DefilerVers(true, vue_.BarreH.Position + vue_.PasPage); return true;
    case Qt::Key_Left: DefilerVers(true, vue_.BarreH.Position - vue_.PasLigne); return true;
    case Qt::Key_Right: DefilerVers(true, vue_.BarreH.Position + vue_.PasLigne); return true;
    default: return false;
    }
}

void TWinPlan::keyPressEvent(QKeyEvent* e) {
    if (ToucheDefilement(e->key()))
        e->accept();
    else
        QAbstractScrollArea::keyPressEvent(e);
}

// Each zoom changes the scroll ranges, so the bars are synchronised before the full redraw.
void TWinPlan::ZoomInButtonClick() {
    vue_.ZoomerAvant();
    SynchroniserBarres();
    Redessiner();
}

void TWinPlan::ZoomOutButtonClick() {
    vue_.ZoomerArriere();
    SynchroniserBarres();
    Redessiner();
}

void TWinPlan::Zoom15ButtonClick() {
    vue_.ZoomerA(15);
    SynchroniserBarres();
    Redessiner();
}

void TWinPlan::Zoom25ButtonClick() {
    vue_.ZoomerA(25);
    SynchroniserBarres();
    Redessiner();
}

void TWinPlan::Zoom35ButtonClick() {
    vue_.ZoomerA(35);
    SynchroniserBarres();
    Redessiner();
}

void TWinPlan::GdMondesButtonClick() {
    if (vue_.ChoisirGrandsMondes(true)) Redessiner();
}

// Whether cards were shown is read before the size changes; when they were, the window releases
// its Mi and Ec buttons.
void TWinPlan::PtMondesButtonClick() {
    const bool cartes = vue_.ModeAffichage == 5 || vue_.ModeAffichage == 6;
    if (!vue_.ChoisirGrandsMondes(false)) return;
    if (cartes && fenetre_) fenetre_->RelacherCartes();
    Redessiner();
}

// ChoisirMode reports whether anything changed; the map is redrawn only then.
void TWinPlan::NoMondeButtonClick() {
    if (vue_.ChoisirMode(0)) Redessiner();
}

void TWinPlan::NbFlotteButtonClick() {
    if (vue_.ChoisirMode(1)) Redessiner();
}

void TWinPlan::NbIndBoutonClick() {
    if (vue_.ChoisirMode(2)) Redessiner();
}

void TWinPlan::NbTresorButtonClick() {
    if (vue_.ChoisirMode(3)) Redessiner();
}

void TWinPlan::MPBoutonClick() {
    if (vue_.ChoisirMode(4)) Redessiner();
}

// Mi shows the military card (mode 5) and Ec the economic card (mode 6).
void TWinPlan::SuperPlanButtonClick() { BasculerSuperPlan(5); }

void TWinPlan::SuperPlanButton2Click() { BasculerSuperPlan(6); }

// Pressing the shown card's button again checks the world-numbers button; showing a card checks
// the large-worlds button. setChecked does not emit clicked, so the map is not called again.
void TWinPlan::BasculerSuperPlan(int mode) {
    const bool retour = vue_.ModeAffichage == mode;
    vue_.BasculerCartes(mode);
    if (fenetre_) {
        if (retour) {
            fenetre_->NoMondeButton->setChecked(true);
        } else {
            fenetre_->GdMondesButton->setChecked(true);
        }
    }
    SynchroniserBarres();
    Redessiner();
}

// The window position is resolved against the plan through the current view.
int TWinPlan::MondeSous(int x, int y) const { return qorvel::MondeSous(modele_.Plan(), vue_, x, y); }

void TWinPlan::CentrerSurPosition(int x, int y) {
    vue_.CentrerSurPosition(x, y);
    SynchroniserBarres();
    Redessiner();
}

void TWinPlan::CentrerSurMonde(int monde) {
    // A number outside the turn's worlds is ignored.
    if (monde < 1 || monde > modele_.NbMondes()) return;
    const TPlanMonde& e = modele_.Plan().Mondes[monde];
    CentrerSurPosition(e.X, e.Y);
    // After the redraw that the centring asks for, so that it survives it.
    mondeSelectionne_ = monde;
    // While cadreAffiche_ is false, EffacerCadre in the buffer update below keeps the selection,
    // and the next paint draws the frame.
    cadreAffiche_ = false;
    MettreAJourTampon();
    viewport()->update();
}

// The colour table is shared by every map, but only this map is redrawn; a change to slot 0 is
// overwritten at the next paint.
void TWinPlan::ChangerCouleur(int joueur, const QColor& couleur) {
    if (joueur < 0 || joueur > MaxJoueurs) return;
    CouleursJoueurs[joueur] = {static_cast<uint8_t>(couleur.red()), static_cast<uint8_t>(couleur.green()),
                               static_cast<uint8_t>(couleur.blue())};
    Redessiner();
}

// ---- Mouse.

void TWinPlan::mousePressEvent(QMouseEvent* e) {
    // Only the left button starts a frame; other buttons go on to the base class.
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    // A click without movement gives a frame of zero size.
    debutCadre_ = finCadre_ = e->position().toPoint();
    cadreEnCours_ = true;
}

void TWinPlan::mouseMoveEvent(QMouseEvent* e) {
    // With mouse tracking off, a move arrives only while a button is held.
    if (!cadreEnCours_) return;
    finCadre_ = e->position().toPoint();
    viewport()->update();
}

void TWinPlan::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !cadreEnCours_) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    cadreEnCours_ = false;
    viewport()->update();
    const QPoint fin = e->position().toPoint();
    // A press and a release on the same world open its popup; the frame is then offered to the
    // view, which decides whether it zooms. Both run under Garde, so an error becomes a message.
    Garde([&] {
        const int w = MondeSous(debutCadre_.x(), debutCadre_.y());
        if (w > 0 && w == MondeSous(fin.x(), fin.y())) AfficherMonde(w, viewport()->mapToGlobal(debutCadre_));
        if (vue_.ZoomerSurCadre({debutCadre_.x(), debutCadre_.y()}, {fin.x(), fin.y()})) {
            SynchroniserBarres();
            Redessiner();
        }
    });
}

// The same menu as the window's, with the same items hidden.
void TWinPlan::contextMenuEvent(QContextMenuEvent* e) {
    if (!fenetre_) return;
    fenetre_->HistoriqueDuMonde1->setVisible(false);
    fenetre_->HistoriqueExpressDuMonde1->setVisible(false);
    fenetre_->ChangerCoul->setVisible(false);
    fenetre_->PopupMenu->popup(e->globalPos());
}

// ---- World popup and printing.

void TWinPlan::AfficherMonde(int monde, QPoint ecran) {
    // A number outside 1..MaxMondes opens no popup.
    if (monde < 1 || monde > MaxMondes) return;
    // Another window may have aimed the shared state at its own turn meanwhile.
    modele_.PointerEtatPartage();
    // The paragraph's name line comes from this map's own game, whatever game the
    // main window holds now; the main window's names are given back afterwards.
    std::string texte;
    {
        // The destructor gives the report writer's global names back even when
        // TexteParagrapheMonde throws.
        struct Noms {
            std::string partie = PartieImpr, repertoire = RepertoireImpr;
            ~Noms() {
                PartieImpr = partie;
                RepertoireImpr = repertoire;
            }
        } noms;
        PartieImpr = modele_.Partie;
        RepertoireImpr = modele_.Repertoire;
        texte = TexteParagrapheMonde(modele_.Tour(), modele_.TourEv(), 0, monde);
    }
    // The popup appears at the screen point where the drag began.
    ImpMondeForm().Montrer(LignesFichier(texte), ecran);
}

bool TWinPlan::ImprimerPlan(QPaintDevice& imprimante) {
    // impression_ is cleared again on both failure paths and after printing.
    impression_ = true;
    QPainter p;
    if (!p.begin(&imprimante)) {
        impression_ = false;
        ShowMessage("Impossible d'imprimer le plan");
        return false;
    }
    // The screen view is saved and restored whole, because printing changes its zoom.
    const TVuePlan ecran = vue_;
    // The whole map from its origin on one page; what lies below the page is cut.
    vue_.Zoom = std::max(p.device()->width() / std::max(2 * modele_.Largeur() + 1, 1), 1);
    const TRectPlan page{0, 0, p.device()->width(), p.device()->height()};
    p.fillRect(QRect(0, 0, page.right, page.bottom), Qt::white);
    // Printing draws straight onto the device from map origin (0, 0), without the screen buffer.
    Dessiner(p, page, 0, 0, true);
    const bool fini = p.end();
    vue_ = ecran;
    impression_ = false;
    if (!fini) ShowMessage("Impossible d'imprimer le plan");
    return fini;
}

} // namespace qorvel
