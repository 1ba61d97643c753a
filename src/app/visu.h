// The text viewer: an MDI child with one read-only memo in a fixed font, used
// for the reports and the evaluation log.
#pragma once

#include <QMdiSubWindow>
#include <string>

class QPlainTextEdit;

namespace qorvel {

class TVisuTexte : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit TVisuTexte(QWidget* owner);
    // Shows an ANSI text; every line end breaks the line.
    void Charger(const std::string& ansi);
    // Loads a file (ANSI); a file that cannot be read is a run-time error.
    void ChargerFichier(const std::string& chemin);
    QPlainTextEdit* BigText;
};

} // namespace qorvel
