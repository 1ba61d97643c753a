// The parameters dialog: the game directory, the game, the current turn and the
// master's address.
#pragma once

#include <QDialog>
#include <string>

#include "parametres.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qorvel {

class TParam : public QDialog {
    Q_OBJECT
public:
    explicit TParam(QWidget* parent = nullptr);

    // Shows the dialog on p: true and p updated when the master confirms with OK,
    // false and p unchanged otherwise.
    bool EditerParametres(TParametres& p);

    // Lists the games of the directory in RepEdit; empties the game and the turn.
    void ListerParties();
    // The turn proposed for the game of PartieEdit in the directory of RepEdit.
    void ProposerTour();

    QListWidget* PartieListe;
    QLineEdit* PartieEdit;
    QLineEdit* TourEdit;
    QLineEdit* RepEdit;
    QLineEdit* EmailEdit;
    QPushButton* ParcourirBouton;
    QPushButton* BitBtn1; // OK
    QPushButton* BitBtn2; // Annuler

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private slots:
    void PartieListeClick();
    void ParcourirClick();
    void OKClick();

private:
    std::string repListe_; // the directory whose games are listed
};

} // namespace qorvel
