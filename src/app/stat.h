// The statistics window: the players of a turn ranked on one measure at a time,
// or on its change since the turn before.
#pragma once

#include <QDialog>
#include <string>

#include "calcstat.h"

class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace qorvel {

class TStatForm : public QDialog {
    Q_OBJECT
public:
    // The blocks stay the caller's and outlive the window.
    TStatForm(QWidget* owner, const TTour& tourCourant, const TTourEv& tourEvCourant, const TTour& tourPrecedent);

    // Shows statistic f under the title; sender is the button that asked for it.
    void AfficherStat(FonctionStat f, const std::string& titre, QPushButton* sender);
    // "Industries actives": never a difference.
    void StatindAct();
    void DiffButtonClick();

    QTableWidget* StatGrid;
    QPushButton* BitBtn1;
    QPushButton* DiffButton;
    QStackedWidget* Notebook1;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    const TTour& TourCourant;
    const TTourEv& TourEvCourant;
    const TTour& TourPrecedent;
    QPushButton* DernierBouton = nullptr;
    void Montrer(const std::vector<int32_t>& valeurs, bool signe, const std::string& titre);
};

// Reads turn n (main and work blocks) and the main block of turn n - 1 of the
// game, then shows the window modally. At turn 0 or when a read fails nothing
// is shown.
void AfficherStatistiques(const std::string& cheminPartie, int n, QWidget* owner);

} // namespace qorvel
