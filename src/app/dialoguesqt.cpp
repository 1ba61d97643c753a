/*
 * Shows the program's messages and questions through Qt. Texts come from the core in ANSI;
 * TexteEcran converts them with Q and turns every form of carriage return into a line feed.
 * Message shows a plain-text box, or a scrolling read-only dialog when the text is taller than
 * half the screen. Demander sends an OK-only request to Message; otherwise it builds a box with
 * PreparerQuestion and maps the clicked button back to a Reponse. Both boxes take the active
 * window as owner. Helpers load Qt's French translations once and center a dialog on its owner's
 * screen.
 */
#include "dialoguesqt.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include "data/codepage.h"

namespace qorvel {

QString Q(const std::string& ansi) { return QString::fromStdString(AnsiVersUtf8(ansi)); }

std::string Ansi(const QString& s) { return Utf8VersAnsi(s.toStdString()); }

QString TexteEcran(const std::string& ansi) {
    QString t = Q(ansi);
    // The pairs are replaced before a lone '\r', so "a\r\nb" becomes "a\nb" and not "a\n\nb".
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    return t;
}

bool InstallerTraductionsQt() {
    static QTranslator* traducteur = nullptr;
    // Only a successful load sets the static pointer, so a failed attempt is tried again on the
    // next call.
    if (traducteur) return true;
    auto t = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!t->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // When the load fails, the unique_ptr deletes the translator and nothing is installed.
    QCoreApplication::installTranslator(t.get());
    traducteur = t.release(); // the application owns it
    return true;
}

void CentrerSurEcran(QWidget* w) {
    QWidget* proprietaire = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    // The screen is that of the owner's top-level window when there is an owner, else the widget's
    // own. With no screen the widget stays where it is. Example: 400×300 on an available area of
    // 1920×1040 at (0,0) moves to (760,370).
    QScreen* ecran = proprietaire ? proprietaire->screen() : w->screen();
    if (!ecran) return;
    QRect g = ecran->availableGeometry();
    w->move(g.x() + (g.width() - w->width()) / 2, g.y() + (g.height() - w->height()) / 2);
}

namespace {

// A text of more lines than half the screen holds (the summary of a long run)
// is shown in a box that scrolls, never taller than the screen.
bool TropHaut(const QString& texte, QWidget* proprietaire) {
    QScreen* ecran = proprietaire ? proprietaire->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return false;
    // The line count is the number of line feeds plus one. With a line spacing of 16 and an
    // available height of 1000, 31 lines (496) still fit and 32 (512) do not.
    const int lignes = static_cast<int>(texte.count(QChar('\n'))) + 1;
    return lignes * QFontMetrics(QApplication::font()).lineSpacing() > ecran->availableGeometry().height() / 2;
}

void MessageDefilant(const QString& texte, QWidget* proprietaire) {
    QDialog d(proprietaire);
    d.setObjectName(QStringLiteral("MessageDefilant"));
    d.setWindowTitle(QApplication::applicationName());
    auto* l = new QVBoxLayout(&d);
    auto* zone = new QPlainTextEdit(&d);
    zone->setObjectName(QStringLiteral("Texte"));
    zone->setReadOnly(true);
    zone->setPlainText(texte);
    l->addWidget(zone);
    auto* boutons = new QDialogButtonBox(&d);
    QPushButton* ok = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(boutons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    l->addWidget(boutons);
    QScreen* ecran = proprietaire ? proprietaire->screen() : QGuiApplication::primaryScreen();
    // Without a screen the size comes from an 800×600 area. On 1920×1080 the dialog is 600 wide
    // (the cap) and 720 high.
    const QRect g = ecran ? ecran->availableGeometry() : QRect(0, 0, 800, 600);
    d.resize(std::min(600, g.width() * 9 / 10), g.height() * 2 / 3);
    CentrerSurEcran(&d);
    d.exec();
}

} // namespace

void DialoguesQt::Message(const std::string& texte) {
    const QString t = TexteEcran(texte);
    if (TropHaut(t, QApplication::activeWindow())) {
        MessageDefilant(t, QApplication::activeWindow());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), t, QMessageBox::NoButton,
                    QApplication::activeWindow());
    // Texts carry names and lines from files: shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

Reponse DialoguesQt::Question(const std::string& texte, Boutons boutons) {
    return Demander(texte, boutons, Genre::Question);
}

void PreparerQuestion(QMessageBox& box, Boutons boutons, Genre genre) {
    box.setIcon(genre == Genre::Avertissement ? QMessageBox::Warning
                : genre == Genre::Information ? QMessageBox::Information
                                              : QMessageBox::Question);
    QPushButton* oui = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* non = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    QPushButton* annuler = nullptr;
    // The assignment inside the call keeps the Annuler button for the default choice below.
    if (boutons == Boutons::OuiNonAnnuler)
        box.setEscapeButton(annuler = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole));
    else
        box.setEscapeButton(non);
    switch (ReponseParDefaut(boutons, genre)) {
    case Reponse::Oui: box.setDefaultButton(oui); break;
    case Reponse::Annuler: box.setDefaultButton(annuler); break;
    default: box.setDefaultButton(non); break;
    }
}

Reponse DialoguesQt::Demander(const std::string& texte, Boutons boutons, Genre genre) {
    if (boutons == Boutons::Ok) {
        Message(texte);
        return Reponse::Ok;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), TexteEcran(texte), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    PreparerQuestion(box, boutons, genre);
    box.exec();
    // The answer is read from the clicked button's text, so these labels must stay equal to those
    // set in PreparerQuestion. When the box closes with no button clicked, the answer is Annuler
    // with three buttons and Non otherwise.
    const QAbstractButton* clic = box.clickedButton();
    if (clic && clic->text() == QStringLiteral("Oui")) return Reponse::Oui;
    if (clic && clic->text() == QStringLiteral("Non")) return Reponse::Non;
    return boutons == Boutons::OuiNonAnnuler ? Reponse::Annuler : Reponse::Non;
}

} // namespace qorvel
