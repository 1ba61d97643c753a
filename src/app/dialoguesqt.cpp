#include "dialoguesqt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "data/codepage.h"

namespace qorvel {

QString Q(const std::string& ansi) { return QString::fromStdString(AnsiVersUtf8(ansi)); }

std::string Ansi(const QString& s) { return Utf8VersAnsi(s.toStdString()); }

QString TexteEcran(const std::string& ansi) {
    QString t = Q(ansi);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

void CentrerSurEcran(QWidget* w) {
    QWidget* proprietaire = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    QScreen* ecran = proprietaire ? proprietaire->screen() : w->screen();
    if (!ecran) return;
    QRect g = ecran->availableGeometry();
    w->move(g.x() + (g.width() - w->width()) / 2, g.y() + (g.height() - w->height()) / 2);
}

void DialoguesQt::Message(const std::string& texte) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), TexteEcran(texte), QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Texts carry names and lines from files: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

Reponse DialoguesQt::Question(const std::string& texte, Boutons boutons) {
    if (boutons == Boutons::Ok) {
        Message(texte);
        return Reponse::Ok;
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), TexteEcran(texte), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    QPushButton* oui = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* non = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    QPushButton* annuler = nullptr;
    if (boutons == Boutons::OuiNonAnnuler) {
        annuler = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
        box.setEscapeButton(annuler);
    } else {
        box.setEscapeButton(non);
    }
    box.setDefaultButton(oui);
    box.exec();
    if (box.clickedButton() == oui) return Reponse::Oui;
    if (box.clickedButton() == non) return Reponse::Non;
    return annuler ? Reponse::Annuler : Reponse::Non;
}

} // namespace qorvel
