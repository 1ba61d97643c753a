// The world popup.
#include "impmonde.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace qorvel {

TImpMondeForm::TImpMondeForm() : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("ImpMondeForm"));
    // The press that closes the popup is passed on by the popup itself (below), on
    // every platform alike.
    setAttribute(Qt::WA_NoMouseReplay);
    // A fixed-pitch font 13 pixels high, black on white.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(13);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    HauteurLigne = QFontMetrics(font()).height();
}

void TImpMondeForm::Montrer(const QStringList& lignes, QPoint centre) {
    lignes_.clear();
    QFontMetrics fm(font());
    int largeur = 0;
    for (const QString& l : lignes) {
        lignes_.append(l.left(80));
        largeur = std::max(largeur, fm.horizontalAdvance(lignes_.back()));
    }
    const int hauteur = static_cast<int>(lignes_.size()) * HauteurLigne;
    const int w = largeur + 3, h = hauteur + 3;
    resize(w, h);
    int x = centre.x() - w / 2, y = centre.y() - h / 2;
    QScreen* ecran = QGuiApplication::screenAt(centre);
    if (!ecran) ecran = QGuiApplication::primaryScreen();
    if (ecran) {
        QRect g = ecran->geometry();
        x = std::max(std::min(x, g.right() + 1 - w), g.left());
        y = std::max(std::min(y, g.bottom() + 1 - h), g.top());
    }
    move(x, y);
    show();
    update();
}

void TImpMondeForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(0, 0, width() - 1, height() - 1));
    QFontMetrics fm(font());
    for (int k = 0; k < lignes_.size(); ++k) p.drawText(1, 1 + k * HauteurLigne + fm.ascent(), lignes_[k]);
}

void TImpMondeForm::mousePressEvent(QMouseEvent* e) {
    // While the popup is shown every press comes here. One on the popup only hides it;
    // one elsewhere hides it and then goes where it would have gone without the popup
    // (another world, a button), once the popup is gone.
    const bool dessus = rect().contains(e->position().toPoint());
    const QPoint ecran = e->globalPosition().toPoint();
    hide();
    if (dessus) return;
    QWidget* cible = QApplication::widgetAt(ecran);
    if (!cible || cible->window() == this) return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != cible->window() && !modal->isAncestorOf(cible)) return;
    QWindow* fenetre = cible->window()->windowHandle();
    if (!fenetre) return;
    if (!cible->isActiveWindow()) cible->activateWindow();
    // Passed on as a press from the window system, once the popup is gone, so that
    // the release that follows reaches the same control. A release that comes
    // before the press is passed on (a quick click: both came together) is held
    // back and passed on after it, so that the control sees the whole click in order.
    const Souris appui{QEvent::MouseButtonPress, e->globalPosition(), e->button(), e->buttons(), e->modifiers(),
                       e->timestamp(), e->pointingDevice()};
    rejoue_ = fenetre;
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(
        this,
        [this, appui, f = QPointer<QWindow>(fenetre)] {
            rejoue_.clear();
            qApp->removeEventFilter(this);
            if (f) Envoyer(f, appui);
        },
        Qt::QueuedConnection);
}

void TImpMondeForm::Envoyer(QWindow* fenetre, const Souris& s) {
    // Built when it is sent: an event kept meanwhile would share its point with the
    // device's, which the window system's next events move.
    const QPointF local = fenetre->mapFromGlobal(s.global);
    QMouseEvent e(s.type, local, local, s.global, s.bouton, s.boutons, s.touches, s.appareil);
    e.setTimestamp(s.instant);
    QCoreApplication::sendEvent(fenetre, &e);
}

bool TImpMondeForm::eventFilter(QObject*, QEvent* e) {
    // Only while a press waits to be passed on.
    if (e->type() != QEvent::MouseButtonRelease || !rejoue_) return false;
    auto* r = static_cast<QMouseEvent*>(e);
    const Souris relache{QEvent::MouseButtonRelease, r->globalPosition(), r->button(), r->buttons(), r->modifiers(),
                         r->timestamp(), r->pointingDevice()};
    QMetaObject::invokeMethod(
        this, [relache, f = rejoue_] { if (f) Envoyer(f, relache); }, Qt::QueuedConnection);
    return true;
}

TImpMondeForm& ImpMondeForm() {
    static QPointer<TImpMondeForm> forme;
    if (!forme) {
        forme = new TImpMondeForm();
        qAddPostRoutine([] { delete forme.data(); });
    }
    return *forme;
}

} // namespace qorvel
