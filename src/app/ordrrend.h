// The order status views of a stored turn: who returned orders ("Ordres rendus")
// and the orders that were refused ("Ordres non exécutés").
#pragma once

#include <QDialog>
#include <QMdiSubWindow>
#include <string>

class QListWidget;

namespace qorvel {

class TRendusDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the turn and its stored orders; a turn that cannot be read leaves
    // both lists empty (the store has said why).
    TRendusDialog(QWidget* owner, const std::string& cheminPartie, int tour);
    QListWidget* PasRenduListBox;
    QListWidget* RenduListBox;
};

// Shows the dialog modally for the game path and the turn, then frees it.
void AfficherOrdresRendus(const std::string& cheminPartie, int tour, QWidget* owner);

class TErreursOrdresForm : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TErreursOrdresForm(QWidget* owner);
    ~TErreursOrdresForm() override;
    // Fills the list with the refused orders of the turn.
    void Remplir(const std::string& repertoire, const std::string& nomPartie, int tour);
    QListWidget* ListBox;

protected:
    void closeEvent(QCloseEvent* e) override;
};

// The open error list, or nullptr: at most one exists.
extern TErreursOrdresForm* ErreursOrdresForm;

} // namespace qorvel
