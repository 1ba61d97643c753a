// The world popup: a borderless window that shows the paragraph of the world the
// master clicked on a map. One for the program, shared by every map window; a click
// on it or elsewhere hides it.
#pragma once

#include <QPointer>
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
    QStringList lignes_;
    // The press passed on to another window, until that window handles it.
    QPointer<QWindow> rejoue_;
    const QEvent* appuiRejoue_ = nullptr;
    Qt::MouseButton boutonRejoue_ = Qt::NoButton;
};

// The program's popup, created on first use.
TImpMondeForm& ImpMondeForm();

} // namespace qorvel
