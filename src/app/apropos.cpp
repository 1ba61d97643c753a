/*
 * Builds the program's about box and finds and opens its HTML help pages. AfficherAPropos creates
 * a TAPropos, fills in the two labels that the constructor leaves empty, shows the box modally and
 * deletes it. PageAide maps a help context to a file in the folder named aide beside the program,
 * and OuvrirAide opens that file with the desktop's handler, or says whether the whole folder or
 * only the page is missing.
 */
#include "apropos.h"

#include <QDesktopServices>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <filesystem>

#include "data/codepage.h"
#include "data/platform.h"
#include "dialoguesqt.h"

namespace qorvel {

// The icon sits at the top left; the title and version labels share one 19-pixel bold font in a
// column, with the OK button right-aligned beneath them.
TAPropos::TAPropos(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("A propos"));
    auto* h = new QHBoxLayout(this);
    auto* image = new QLabel(this);
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    h->addWidget(image, 0, Qt::AlignTop);
    auto* v = new QVBoxLayout;
    h->addLayout(v);
    QFont f(QStringLiteral("Arial Rounded MT Bold"));
    f.setPixelSize(19);
    f.setBold(true);
    TitreLabel = new QLabel(this);
    TitreLabel->setObjectName(QStringLiteral("TitreLabel"));
    TitreLabel->setFont(f);
    Version = new QLabel(this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->setFont(f);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("Button1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TAPropos::Button1Click);
    v->addWidget(TitreLabel);
    v->addWidget(Version);
    v->addWidget(ok, 0, Qt::AlignRight);
}

void TAPropos::Button1Click() { accept(); }

void AfficherAPropos(const std::string& version, QWidget* parent) {
    // The box is deleted as soon as exec returns, rather than left to live until its parent is
    // destroyed.
    auto* d = new TAPropos(parent);
    d->TitreLabel->setText(QStringLiteral("Qorvel"));
    d->Version->setText(QStringLiteral("Version ") + Q(version));
    d->adjustSize();
    CentrerSurEcran(d);
    d->exec();
    delete d;
}

namespace {
std::string DossierAide() { return Joindre(RepertoireProgramme(), "aide"); }
}

std::string PageAide(int contexte) {
    // Context 0 gives index.html; any other gives its number as the name, so AideFenetrePrincipale
    // gives 1003.html.
    std::string page = Joindre(DossierAide(), contexte == 0 ? "index.html" : std::to_string(contexte) + ".html");
    std::error_code ec;
    // The error_code overload makes a missing or unreadable path yield an empty string instead of
    // throwing.
    return std::filesystem::is_regular_file(page, ec) ? page : std::string();
}

void OuvrirAide(int contexte) {
    std::string page = PageAide(contexte);
    if (page.empty()) {
        std::error_code ec;
        // An empty page with no folder means the help is not installed; with the folder present,
        // only that context's page is missing.
        if (!std::filesystem::is_directory(DossierAide(), ec))
            ShowMessage(A("L'aide n'est pas installée :\rle dossier ") + DossierAide() + A(" est introuvable."));
        else
            ShowMessage(A("La page d'aide ") + std::to_string(contexte) + A(" est introuvable dans le dossier\r") +
                        DossierAide());
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(page))))
        ShowMessage(A("Impossible d'afficher l'aide :\r") + page);
}

} // namespace qorvel
