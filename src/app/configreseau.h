// The network configuration dialog: the master's name and address shown in the
// mails (kept in the current turn) and the SMTP server (kept in the settings).
#pragma once

#include <QDialog>

class QLineEdit;

namespace qorvel {

class TConfigReseauForm : public QDialog {
    Q_OBJECT
public:
    explicit TConfigReseauForm(QWidget* parent = nullptr);
    QLineEdit* NomEdit;
    QLineEdit* EmailEdit;
    QLineEdit* SMTPEdit;

    void accept() override;
};

// The text of a 30-character field that is too long for the turn ("" when it fits).
std::string RefusChampReseau(const std::string& libelle, const QString& texte);

} // namespace qorvel
