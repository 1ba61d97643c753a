// Helpers shared by the tests that drive the real window.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextLayout>
#include <QTimer>
#include <sys/resource.h>

#include <algorithm>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/dialoguesqt.h"
#include "app/qorform.h"
#include "data/platform.h"
#include "fixtures/partie.h"

namespace qorvel::test {

// The one QApplication of the test process, created on first use (offscreen unless
// the environment names a platform).
inline QApplication& App() {
    static int argc = 1;
    static char nom[] = "test_app";
    static char* argv[] = {nom, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = qApp ? qApp : new QApplication(argc, argv); // one per process
    return *app;
}

// A file's bytes ("" when it cannot be read).
inline std::string Lire(const std::string& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void Ecrire(const std::string& chemin, const std::string& texte) {
    std::ofstream f(chemin, std::ios::binary);
    f << texte;
}

// Deletes the windows whose deletion is pending.
inline void Purger() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Writes the settings file qorvel/QORVEL.INI of folder `config` (creating its
// folder) and returns its path.
inline std::string EcrireIni(const DossierTemp& config, const std::string& texte) {
    std::filesystem::create_directories(config.Fichier("qorvel"));
    const std::string ini = config.Fichier("qorvel/QORVEL.INI");
    Ecrire(ini, texte);
    return ini;
}

// The three players of the window tests' game, each on his home world with
// population 50, 5 industries and a fleet of 5 VC and 2 VT: 1 Alice (Empereur) on
// world 1 at (1, 1), 2 Bob (of class classeBob) on world 2 at (3, 1), 3 Bérénice
// (Pirate) on world 3 at (5, 3); worlds linked 1 - 2 - 3.
inline void TroisJoueurs(PartieTest& p, int classeBob) {
    const int m1 = p.AjouterMonde(1, 1, 1, 50, 5);
    const int m2 = p.AjouterMonde(3, 1, 2, 50, 5);
    const int m3 = p.AjouterMonde(5, 3, 3, 50, 5);
    p.Relier(m1, m2);
    p.Relier(m2, m3);
    p.AjouterJoueur("Alice Martin", "Alice", Empereur, m1);
    p.AjouterJoueur("Bob Durand", "Bob", classeBob, m2);
    p.AjouterJoueur("Chloé Petit", "Bérénice", Pirate, m3);
    p.AjouterFlotte(1, m1, 5, 2);
    p.AjouterFlotte(2, m2, 5, 2);
    p.AjouterFlotte(3, m3, 5, 2);
}

// The menu item `nom` of the main window (a failure when it has none).
inline QAction* Element(TQorForm& f, const char* nom) {
    auto* a = f.findChild<QAction*>(QString::fromLatin1(nom));
    EXPECT_NE(a, nullptr) << nom;
    return a;
}

// Runs action on the next modal dialog once the command has opened it; the
// flag says whether one was opened.
inline void SurModal(bool& ouvert, const std::function<void(QWidget*)>& action) {
    ouvert = false;
    QTimer::singleShot(0, [&ouvert, action] {
        QWidget* d = QApplication::activeModalWidget();
        if (!d) return;
        ouvert = true;
        action(d);
    });
}

// The lines of a box as the screen shows them, a message (Ok) or a question with
// its buttons and icon: the box's label breaks the text at its line ends, and
// wraps a line too wide for the box at its blanks.
inline QStringList LignesAffichees(const std::string& ansi, Boutons boutons = Boutons::Ok,
                                   Genre genre = Genre::Question) {
    QStringList lignes;
    bool ouvert = false;
    SurModal(ouvert, [&lignes](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        QString texte = label->text();
        texte.replace(QChar('\n'), QChar::LineSeparator);
        QTextLayout mise(texte, label->font());
        QTextOption option;
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        mise.setTextOption(option);
        const qreal largeur = label->contentsRect().width() - 2 * label->margin();
        mise.beginLayout();
        for (QTextLine l = mise.createLine(); l.isValid(); l = mise.createLine()) {
            l.setLineWidth(largeur);
            lignes << texte.mid(l.textStart(), l.textLength()).remove(QChar::LineSeparator).trimmed();
        }
        mise.endLayout();
        box->buttons().first()->click();
    });
    DialoguesQt().Demander(ansi, boutons, genre);
    EXPECT_TRUE(ouvert);
    return lignes;
}

// The words of a line: what holds a letter or a digit (a colon alone is none).
inline int Mots(const QString& ligne) {
    int n = 0;
    for (const QString& t : ligne.split(QChar(' '), Qt::SkipEmptyParts))
        n += std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return n;
}

// While it lives, no file of the process may grow beyond a few kilobytes: a game
// file cannot be written, as in a read-only folder (also for the superuser).
class EcrituresRefusees {
public:
    EcrituresRefusees() : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &ancienne_);
        struct rlimit l = ancienne_;
        l.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    ~EcrituresRefusees() {
        ::setrlimit(RLIMIT_FSIZE, &ancienne_);
        std::signal(SIGXFSZ, signal_);
    }
    EcrituresRefusees(const EcrituresRefusees&) = delete;
    EcrituresRefusees& operator=(const EcrituresRefusees&) = delete;

private:
    struct rlimit ancienne_{};
    void (*signal_)(int);
};

// The child windows of type T of the main window, in their order of creation.
template <class T>
std::vector<T*> Fenetres(TQorForm& f) {
    std::vector<T*> r;
    for (auto* w : f.Mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* t = qobject_cast<T*>(w)) r.push_back(t);
    return r;
}

} // namespace qorvel::test
