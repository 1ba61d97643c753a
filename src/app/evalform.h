// The progress dialog of the long operations (the evaluation, the mail runs).
#pragma once

#include <QDialog>

#include "data/progress.h"

class QLabel;
class QProgressBar;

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

    QLabel* Etape;
    QProgressBar* ProgressBar;

private:
    int pas_ = 1;
};

} // namespace qorvel
