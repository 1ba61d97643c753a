// The dialog in which the master picks the players a command acts on.
#pragma once

#include <QDialog>
#include <string>

#include "data/types.h"

class QListWidget;

namespace qorvel {

using TSelectionJoueurs = Arr<bool, 1, 32>;

class TSelectJouDlg : public QDialog {
    Q_OBJECT
public:
    // Lists the players of turn tour of the game; clears the selection.
    TSelectJouDlg(QWidget* owner, const std::string& cheminPartie, int tour, TSelectionJoueurs& selection);
    QListWidget* ListBox;
private slots:
    void OKBtnClick();
private:
    TSelectionJoueurs& selection_;
};

} // namespace qorvel
