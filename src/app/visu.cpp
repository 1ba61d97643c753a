/*
 * Shows text in an MDI child. The constructor sets up a read-only, non-wrapping memo in the
 * system's fixed font. Charger converts line ends and replaces the whole text, and ChargerFichier
 * checks the path before reading the file through Charger.
 */
#include "visu.h"

#include <QFontDatabase>
#include <QPalette>
#include <QPlainTextEdit>

#include "data/codepage.h"
#include "data/platform.h"
#include "data/types.h"
#include "dialoguesqt.h"

namespace qorvel {

TVisuTexte::TVisuTexte(QWidget* owner) : QMdiSubWindow(owner) {
    setObjectName(QStringLiteral("VisuTexte"));
    // Closing the subwindow deletes it, along with the memo it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    BigText = new QPlainTextEdit(this);
    BigText->setObjectName(QStringLiteral("BigText"));
    BigText->setReadOnly(true);
    BigText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    QPalette p = BigText->palette();
    p.setColor(QPalette::Text, Qt::black);
    BigText->setPalette(p);
    BigText->setLineWrapMode(QPlainTextEdit::NoWrap);
    BigText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BigText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidget(BigText);
    resize(700, 460);
}

void TVisuTexte::Charger(const std::string& ansi) {
    QString t = Q(ansi);
    // CRLF goes first: replacing lone CR first would turn "a\r\nb" into two line breaks instead of
    // one.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    BigText->setPlainText(t);
}

void TVisuTexte::ChargerFichier(const std::string& chemin) {
    // Only a regular file is read: a folder or a pipe of that name is not a text.
    if (!FichierExiste(chemin)) throw RunTimeError(A("Impossible de lire le fichier ") + CheminAffiche(chemin));
    Charger(LireFichier(chemin));
}

} // namespace qorvel
