// The progress dialog of the long operations (the evaluation, the mail runs).
#pragma once

#include <QDialog>

#include "data/progress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qorvel {

class TEvalForm : public QDialog, public IProgression {
    Q_OBJECT
public:
    explicit TEvalForm(QWidget* parent = nullptr);

    void Demarrer(const std::string& texte, int min, int max, int pas) override;
    void AfficherEtape(const std::string& texte) override;
    void Avancer() override;
    void Terminer() override;
    void DefinirTitre(const std::string& titre) override;
    // While a run waits the window repaints and the bar moves; when the run may be
    // stopped the dialog is modal and shows "Annuler", so that the master's input
    // reaches this button alone.
    void Patienter() override;
    void PermettreAnnulation(bool permise) override;
    bool Annulee() const override { return annulee_; }

    QLabel* Etape;
    QProgressBar* ProgressBar;
    QPushButton* AnnulerBtn;

protected:
    // Escape (or closing the window) is "Annuler" when the run offers it; the
    // dialog itself goes only when the run ends.
    void reject() override;

private:
    int pas_ = 1;
    bool annulee_ = false;
};

} // namespace qorvel
