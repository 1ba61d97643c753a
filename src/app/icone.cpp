#include "icone.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace qorvel {

namespace {

QPixmap Dessiner(int taille) {
    QPixmap p(taille, taille);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal t = taille;
    // The sky: a rounded square of night blue.
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(12, 20, 58));
    g.drawRoundedRect(QRectF(0, 0, t, t), t * 0.18, t * 0.18);
    // A four-pointed star in the upper right corner.
    QPainterPath etoile;
    const QPointF c(t * 0.76, t * 0.24);
    const qreal r = t * 0.14, r2 = t * 0.035;
    for (int i = 0; i < 8; ++i) {
        const qreal a = i * 3.14159265358979 / 4;
        const qreal d = i % 2 == 0 ? r : r2;
        const QPointF q(c.x() + d * std::sin(a), c.y() - d * std::cos(a));
        if (i == 0)
            etoile.moveTo(q);
        else
            etoile.lineTo(q);
    }
    etoile.closeSubpath();
    g.setBrush(QColor(255, 236, 160));
    g.drawPath(etoile);
    // The planet, lit from the star.
    const QPointF centre(t * 0.42, t * 0.58);
    const qreal rayon = t * 0.25;
    QRadialGradient lumiere(centre + QPointF(rayon * 0.4, -rayon * 0.4), rayon * 1.4);
    lumiere.setColorAt(0, QColor(120, 200, 255));
    lumiere.setColorAt(1, QColor(20, 70, 160));
    // The back half of the ring, behind the planet.
    g.save();
    g.translate(centre);
    g.rotate(-20);
    QPen anneau(QColor(230, 180, 90), std::max(1.0, t * 0.05));
    g.setPen(anneau);
    g.setBrush(Qt::NoBrush);
    g.drawArc(QRectF(-rayon * 1.7, -rayon * 0.45, rayon * 3.4, rayon * 0.9), 0, 180 * 16);
    g.restore();
    g.setPen(Qt::NoPen);
    g.setBrush(lumiere);
    g.drawEllipse(centre, rayon, rayon);
    // The front half of the ring, over the planet.
    g.translate(centre);
    g.rotate(-20);
    g.setPen(anneau);
    g.setBrush(Qt::NoBrush);
    g.drawArc(QRectF(-rayon * 1.7, -rayon * 0.45, rayon * 3.4, rayon * 0.9), 180 * 16, 180 * 16);
    return p;
}

} // namespace

const QIcon& IconeQorvel() {
    static const QIcon icone = [] {
        QIcon i;
        for (int taille : {16, 24, 32, 48, 64, 128, 256}) i.addPixmap(Dessiner(taille));
        return i;
    }();
    return icone;
}

void InstallerIconeQorvel() { QApplication::setWindowIcon(IconeQorvel()); }

} // namespace qorvel
