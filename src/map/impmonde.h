// The world popup: a borderless window that shows the paragraph of the world the
// master clicked on a map. One for the program, shared by every map window; a click
// on it or elsewhere hides it.
#pragma once

#include <QPointer>
#include <QPointingDevice>
#include <QStringList>
#include <QWidget>
#include <QWindow>

namespace qorvel {

class TImpMondeForm : public QWidget {
    Q_OBJECT
public:
    TImpMondeForm();

    int HauteurLigne = 0;
    // Shows the lines (at most 80 characters each) centred on screen point centre,
    // moved back onto the screen when they would cross its edge.
    void Montrer(const QStringList& lignes, QPoint centre);
    const QStringList& Lignes() const { return lignes_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // A mouse event to pass on to another window.
    struct Souris {
        QEvent::Type type;
        QPointF global;
        Qt::MouseButton bouton;
        Qt::MouseButtons boutons;
        Qt::KeyboardModifiers touches;
        quint64 instant;
        const QPointingDevice* appareil;
    };
    static void Envoyer(QWindow* fenetre, const Souris& s);

    QStringList lignes_;
    // The window a press waits to be passed on to, until it is.
    QPointer<QWindow> rejoue_;
};

// The program's popup, created on first use.
TImpMondeForm& ImpMondeForm();

} // namespace qorvel
