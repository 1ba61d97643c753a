// The world popup: a borderless window that shows the paragraph of the world the
// master clicked on a map. One for the program, shared by every map window; a click
// on it or elsewhere hides it.
#pragma once

#include <QStringList>
#include <QWidget>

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

private:
    QStringList lignes_;
};

// The program's popup, created on first use.
TImpMondeForm& ImpMondeForm();

} // namespace qorvel
