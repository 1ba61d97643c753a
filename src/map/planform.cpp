// The map window.
#include "planform.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include "data/codepage.h"
#include "data/platform.h"
#include "winplan.h"

namespace qorvel {

namespace {

// Turns a UTF-8 source literal into a QString, so tooltips with accented letters such as "Zoom
// arrière" keep them.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// The glyphs of the zoom and world-size buttons.
QIcon Glyphe(int genre) {
    // A transparent 16 x 16 canvas lets the panel's grey show around the glyph.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // Cases 0 and 1 share the lens, its handle and the horizontal stroke; only case 0 adds the
    // vertical stroke that makes the plus. Any value other than 0, 1 or 2 gives the large-worlds
    // glyph.
    switch (genre) {
    case 0: // zoom in: a lens with a plus
    case 1: // zoom out: a lens with a minus
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        p.drawLine(QPointF(3.5, 6), QPointF(8.5, 6));
        if (genre == 0) p.drawLine(QPointF(6, 3.5), QPointF(6, 8.5));
        break;
    case 2: // normal worlds: small squares
        // Two small filled squares joined by a line; the large-worlds glyph has bigger squares and
        // no line.
        p.setBrush(Qt::blue);
        p.drawRect(QRectF(2.5, 2.5, 4, 4));
        p.drawRect(QRectF(9.5, 9.5, 4, 4));
        p.drawLine(QPointF(6.5, 6.5), QPointF(9.5, 9.5));
        break;
    default: // large worlds
        p.setBrush(Qt::blue);
        p.drawRect(QRectF(1.5, 1.5, 6, 6));
        p.drawRect(QRectF(8.5, 8.5, 6, 6));
        break;
    }
    return QIcon(pm);
}

} // namespace

// The grey background must stay uncovered at the bottom-right pixel, because the map reads that
// pixel as the colour to replace. The shadow's edge runs from (11, 8) to (7, 12), so pixel (11,
// 12) lies outside it and keeps the grey.
QImage DessinBouclier() {
    const QColor fond(128, 128, 128), bleu(0, 0, 255), gris(192, 192, 192), rouge(255, 0, 0);
    QImage b(12, 13, QImage::Format_RGB32);
    b.fill(fond);
    QPainter p(&b);
    // Shadow on the right and bottom, then the face, its chevron and its outline.
    QPolygon ombre({QPoint(2, 1), QPoint(11, 1), QPoint(11, 8), QPoint(7, 12), QPoint(5, 12), QPoint(2, 9)});
    QPolygon face({QPoint(0, 0), QPoint(9, 0), QPoint(9, 7), QPoint(5, 11), QPoint(4, 11), QPoint(0, 7)});
    // The shadow is drawn first and shifted by (2, 1) from the face, so the face covers all of it
    // except a rim on the right and bottom.
    p.setPen(Qt::black);
    p.setBrush(Qt::black);
    p.drawPolygon(ombre);
    p.setPen(bleu);
    p.setBrush(gris);
    p.drawPolygon(face);
    // Two red strokes, 2 pixels wide, from (2, 6) up to (5, 3) and down to (8, 6), form the
    // chevron.
    p.setPen(QPen(rouge, 2));
    p.drawLine(2, 6, 5, 3);
    p.drawLine(5, 3, 8, 6);
    // The painter is ended before the image is returned, so every stroke is in the returned
    // picture.
    p.end();
    return b;
}

// As an MDI child the widget has no parent and no Window flag, and the caller adopts it. Otherwise
// owner becomes its parent and Qt::Window makes it a separate top-level window that the owner
// still destroys.
TPlanForm::TPlanForm(QWidget* owner, const std::string& gamePath, int tour, bool mdiChild)
    : QWidget(mdiChild ? nullptr : owner, mdiChild ? Qt::WindowFlags() : Qt::WindowFlags(Qt::Window)),
      gamePath_(gamePath), tour_(tour), mdiChild_(mdiChild) {
    setObjectName(QStringLiteral("PlanForm"));
    // Closing the window deletes it, together with its map and the map's loaded turn.
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 0, 0)); // maroon
    setPalette(pal);
    setAutoFillBackground(true);

    // The panel has no layout: each 25-pixel button is placed by hand at x = 4, which leaves 4
    // pixels on either side of the 33-pixel width.
    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setFixedWidth(33);
    Panel->setAutoFillBackground(true);
    Panel->setPalette(QPalette(QColor(192, 192, 192)));
    // Within a group the buttons are 25 pixels apart; a wider gap separates the groups (93 to 125,
    // 175 to 207, 307 to 339).
    ZoomInButton = Bouton("ZoomInButton", 10, QString(), "Zoom avant");
    ZoomInButton->setIcon(Glyphe(0));
    ZoomOutButton = Bouton("ZoomOutButton", 35, QString(), "Zoom arrière");
    ZoomOutButton->setIcon(Glyphe(1));
    PtMondesButton = Bouton("PtMondesButton", 68, QString(), "Mondes de taille normale");
    PtMondesButton->setIcon(Glyphe(2));
    GdMondesButton = Bouton("GdMondesButton", 93, QString(), "Grands mondes, petites connexions");
    GdMondesButton->setIcon(Glyphe(3));
    Zoom15Button = Bouton("Zoom15Button", 125, QStringLiteral("15"), "Vue de loin");
    Zoom25Button = Bouton("Zoom25Button", 150, QStringLiteral("25"), "Vue normale");
    Zoom35Button = Bouton("Zoom35Button", 175, QStringLiteral("35"), "Vue de près");
    NoMondeButton = Bouton("NoMondeButton", 207, QStringLiteral("M"), "Numéros de monde");
    NbFlotteButton = Bouton("NbFlotteButton", 232, QStringLiteral("F"), "Nombre de flottes");
    NbTresorButton = Bouton("NbTresorButton", 257, QStringLiteral("T"), "Nombre de trésors");
    NbIndBouton = Bouton("NbIndBouton", 282, QStringLiteral("I"), "Nombre d'industries");
    MPBouton = Bouton("MPBouton", 307, QStringLiteral("MP"), "Nombre de MP");
    SuperPlanButton2 = Bouton("SuperPlanButton2", 339, QStringLiteral("Ec"), "Informations économiques");
    SuperPlanButton = Bouton("SuperPlanButton", 364, QStringLiteral("Mi"), "Informations militaires");

    // Buttons of one group exclude each other.
    GroupeTaille = new QButtonGroup(this);
    for (QToolButton* b : {PtMondesButton, GdMondesButton}) {
        b->setCheckable(true);
        GroupeTaille->addButton(b);
    }
    GroupeMode = new QButtonGroup(this);
    for (QToolButton* b : {NoMondeButton, NbFlotteButton, NbTresorButton, NbIndBouton, MPBouton, SuperPlanButton2,
                           SuperPlanButton}) {
        b->setCheckable(true);
        GroupeMode->addButton(b);
    }
    // World numbers is the mode the map starts in, so the checked button agrees with the first
    // view.
    NoMondeButton->setChecked(true);

    bouclier_ = DessinBouclier();
    Bouclier = new QLabel(this);
    Bouclier->setObjectName(QStringLiteral("Bouclier"));
    Bouclier->setPixmap(QPixmap::fromImage(bouclier_));
    Bouclier->hide();

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    ChercherMonde1 = PopupMenu->addAction(QStringLiteral("Chercher Monde"));
    ChercherMonde1->setObjectName(QStringLiteral("ChercherMonde1"));
    ChercherMonde1->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    ChercherMonde1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // With WidgetWithChildrenShortcut, Ctrl+M works while any child of the window, the map
    // included, has the focus.
    addAction(ChercherMonde1); // the short-cut works without opening the menu
    HistoriqueDuMonde1 = PopupMenu->addAction(QStringLiteral("Historique du monde"));
    HistoriqueDuMonde1->setObjectName(QStringLiteral("HistoriqueDuMonde1"));
    HistoriqueDuMonde1->setVisible(false);
    HistoriqueExpressDuMonde1 = PopupMenu->addAction(QStringLiteral("Historique express du monde"));
    HistoriqueExpressDuMonde1->setObjectName(QStringLiteral("HistoriqueExpressDuMonde1"));
    HistoriqueExpressDuMonde1->setVisible(false);
    // The colour change is kept behind a hidden item: no world is ever given to it.
    ChangerCoul = PopupMenu->addAction(QStringLiteral("Changer la couleur..."));
    ChangerCoul->setObjectName(QStringLiteral("ChangerCoul"));
    ChangerCoul->setVisible(false);
    // Only the search item is connected; the other items stay hidden.
    connect(ChercherMonde1, &QAction::triggered, this, [this] { ChercherMonde1Click(); });

    // FormCreate needs the panel and the buttons above, because it puts the panel into the layout
    // and connects every button to the map.
    FormCreate();
    // The window's own size, once its layout exists (the layout would otherwise
    // shrink it to the scroll area's hint).
    resize(sizeHint());
    // setChecked emits toggled but not clicked, so this only shows the map's first world size
    // without calling the map.
    GdMondesButton->setChecked(true);
    setWindowTitle(QStringLiteral("Plan du tour %1").arg(tour));
    // Only a top-level window is maximised; an MDI child is sized by its MDI area.
    if (!mdiChild_) setWindowState(windowState() | Qt::WindowMaximized);
}

TPlanForm::~TPlanForm() = default;

QSize TPlanForm::sizeHint() const { return QSize(568, 401); }

// The buttons take no focus, so clicking one leaves the focus on the map and its scrolling keys
// keep working.
QToolButton* TPlanForm::Bouton(const char* nom, int y, const QString& texte, const char* bulle) {
    auto* b = new QToolButton(Panel);
    b->setObjectName(QString::fromLatin1(nom));
    b->setGeometry(4, y, 25, 25);
    b->setText(texte);
    b->setToolTip(U(bulle));
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

void TPlanForm::FormCreate() {
    // The map is a child of this window and is deleted with it.
    carte_ = new TWinPlan(this);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(Panel);
    h->addWidget(carte_, 1);
    // Each button calls the operation of the same name of this window's map.
    using Operation = void (TWinPlan::*)();
    const std::pair<QToolButton*, Operation> liens[] = {
        {ZoomInButton, &TWinPlan::ZoomInButtonClick},       {ZoomOutButton, &TWinPlan::ZoomOutButtonClick},
        {PtMondesButton, &TWinPlan::PtMondesButtonClick},   {GdMondesButton, &TWinPlan::GdMondesButtonClick},
        {Zoom15Button, &TWinPlan::Zoom15ButtonClick},       {Zoom25Button, &TWinPlan::Zoom25ButtonClick},
        {Zoom35Button, &TWinPlan::Zoom35ButtonClick},       {NoMondeButton, &TWinPlan::NoMondeButtonClick},
        {NbFlotteButton, &TWinPlan::NbFlotteButtonClick},   {NbTresorButton, &TWinPlan::NbTresorButtonClick},
        {NbIndBouton, &TWinPlan::NbIndBoutonClick},         {MPBouton, &TWinPlan::MPBoutonClick},
        {SuperPlanButton2, &TWinPlan::SuperPlanButton2Click}, {SuperPlanButton, &TWinPlan::SuperPlanButtonClick},
    };
    for (const auto& l : liens) {
        // The map pointer and the operation are captured by value, and the map is the connection's
        // context, so the connection goes away with the map.
        TWinPlan* carte = carte_;
        Operation op = l.second;
        connect(l.first, &QToolButton::clicked, carte, [carte, op] { (carte->*op)(); });
    }
    // gamePath_ and tour_ were set in the initializer list, before this point.
    carte_->ChargerPlan(this, gamePath_, tour_);
    carte_->setFocus();
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is switched off
// while the card buttons are released and then switched back on. This can leave no mode button
// checked.
void TPlanForm::RelacherCartes() {
    GroupeMode->setExclusive(false);
    SuperPlanButton->setChecked(false);
    SuperPlanButton2->setChecked(false);
    GroupeMode->setExclusive(true);
}

// Cancel leaves ok false, and nothing happens.
void TPlanForm::ChercherMonde1Click() {
    bool ok = false;
    QString r = QInputDialog::getText(this, QStringLiteral("Recherche d'un monde"),
                                      QStringLiteral("Quel monde recherchez-vous ?"), QLineEdit::Normal, QString(), &ok);
    if (ok) ChercherMonde(r);
}

// The answer is turned from UTF-8 into the ANSI code page before it is parsed against the plan.
// Centrer moves the view, Rien is silent, and any other outcome is reported in a message.
void TPlanForm::ChercherMonde(const QString& reponse) {
    TRecherche r = AnalyserRecherche(Utf8VersAnsi(reponse.toStdString()), carte_->Modele().Plan());
    if (r.genre == TRecherche::Centrer)
        carte_->CentrerSurMonde(r.monde);
    else if (r.genre != TRecherche::Rien)
        ShowMessage(MessageRecherche(r));
}

// Keys that a focused child does not handle reach this handler; keys that are not scrolling keys
// go on to QWidget's default handling.
void TPlanForm::keyPressEvent(QKeyEvent* e) {
    // The scrolling keys reach the map whichever control has the focus.
    if (carte_ && carte_->ToucheDefilement(e->key()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

// The hidden items are hidden again before every showing; popup does not wait for the menu to
// close.
void TPlanForm::contextMenuEvent(QContextMenuEvent* e) {
    // The window's popup menu, beside the map as on it.
    HistoriqueDuMonde1->setVisible(false);
    HistoriqueExpressDuMonde1->setVisible(false);
    ChangerCoul->setVisible(false);
    PopupMenu->popup(e->globalPos());
}

} // namespace qorvel
