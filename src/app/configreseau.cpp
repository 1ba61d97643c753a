/*
 * Builds the network dialog: a group box with the master's name and address edits, a second box
 * with the SMTP server edit, and OK and Annuler buttons. The edits are public members that the
 * caller fills before showing the dialog and reads after it closes. OK goes through accept, which
 * checks the name and the address against the turn's 30-character fields using RefusChampReseau.
 * The SMTP field is not checked here.
 */
#include "configreseau.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/codepage.h"
#include "data/platform.h"
#include "dialoguesqt.h"

namespace qorvel {

namespace {
constexpr int LongueurChamp = 30; // NomArbitre and EmailArbitre hold 30 characters
}

std::string RefusChampReseau(const std::string& libelle, const QString& texte) {
    // The turn keeps the text in the ANSI code page: its length there is what counts.
    const std::string ansi = Utf8VersAnsi(texte.toStdString());
    // The limit is inclusive: a text of 30 ANSI bytes passes with "", and one of 31 gives the
    // message ending in "(31)".
    if (static_cast<int>(ansi.size()) <= LongueurChamp) return "";
    return A("Le champ « ") + libelle + A(" » ne peut pas dépasser 30 caractères (") +
           std::to_string(ansi.size()) + ")";
}

TConfigReseauForm::TConfigReseauForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConfigReseauForm"));
    setWindowTitle(QStringLiteral("Configuration réseau"));
    auto* v = new QVBoxLayout(this);
    auto* arbitre = new QGroupBox(QStringLiteral("Informations sur l'arbitre (oui, toi)"), this);
    auto* fa = new QFormLayout(arbitre);
    NomEdit = new QLineEdit(arbitre);
    NomEdit->setObjectName(QStringLiteral("NomEdit"));
    EmailEdit = new QLineEdit(arbitre);
    EmailEdit->setObjectName(QStringLiteral("EmailEdit"));
    fa->addRow(QStringLiteral("Nom apparaissant sur les mails :"), NomEdit);
    fa->addRow(QStringLiteral("Adresse Email :"), EmailEdit);
    v->addWidget(arbitre);
    auto* serveur = new QGroupBox(this);
    auto* fs = new QFormLayout(serveur);
    SMTPEdit = new QLineEdit(serveur);
    SMTPEdit->setObjectName(QStringLiteral("SMTPEdit"));
    fs->addRow(QStringLiteral("Serveur SMTP :"), SMTPEdit);
    v->addWidget(serveur);
    auto* boutons = new QDialogButtonBox(this);
    QPushButton* ok = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    QPushButton* annuler = boutons->addButton(QStringLiteral("Annuler"), QDialogButtonBox::RejectRole);
    annuler->setObjectName(QStringLiteral("CancelBtn"));
    connect(boutons, &QDialogButtonBox::accepted, this, &TConfigReseauForm::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(boutons);
    // The width is at least 420 pixels whatever the labels need; the height is the layout's own,
    // and neither can then change.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
}

void TConfigReseauForm::accept() {
    // A text too long for the turn is refused, never cut without a word.
    for (auto [libelle, edit] : {std::pair{A("Nom apparaissant sur les mails"), NomEdit},
                                 std::pair{A("Adresse Email"), EmailEdit}}) {
        // The first field that fails wins: its message is shown, the focus moves to that edit and
        // the dialog stays open. QDialog::accept runs only when both fields pass.
        std::string refus = RefusChampReseau(libelle, edit->text());
        if (!refus.empty()) {
            ShowMessage(refus);
            edit->setFocus();
            return;
        }
    }
    QDialog::accept();
}

} // namespace qorvel
