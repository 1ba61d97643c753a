// The mail commands of the main window: the network configuration dialog and the
// per-player mail submenus handing the results to the outside mail program.
#include <gtest/gtest.h>

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

#include "app/configreseau.h"
#include "app/dialoguesqt.h"
#include "app/evalform.h"
#include "app/qorform.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "data/temporaires.h"
#include "fixtures/partie.h"
#include "outils_fenetre.h"

namespace qorvel {
namespace {

using test::App;
using test::Element;
using test::Ecrire;
using test::Lire;

// Game MAIL of two players at turn 0 and a settings file naming it.
struct JeuCourrier {
    test::DossierTemp config;
    test::PartieTest partie{"MAIL", 5, 5};
    std::string ini;
    JeuCourrier() {
        App();
        partie.AjouterMonde(1, 1, 1, 50, 5);
        partie.AjouterMonde(3, 3, 2, 50, 5);
        partie.AjouterJoueur("Alice Martin", "Alice", Empereur, 1);
        partie.AjouterJoueur("Bob Durand", "Bob", Marchand, 2);
        partie.Ecrire();
        ini = test::EcrireIni(config, "[QORVEL]\r\nNomPartie=MAIL\r\nNotour=0\r\nRepFic=" + partie.Dossier() + "\r\n");
    }
    // A mail program that appends each message it is given to recus after a pause.
    std::string Programme(const test::DossierTemp& d, const std::string& pause) const {
        const std::string script = d.Fichier("courrier");
        Ecrire(script, "#!/bin/sh\nexec 2>/dev/null\n[ $# -eq 0 ] && exit 0\nsleep " + pause + "\ncat \"$1\" >> '" +
                           d.Fichier("recus") + "'\n");
        ::chmod(script.c_str(), 0755);
        return script;
    }
    std::unique_ptr<TTour> Tour0() const {
        auto t = std::make_unique<TTour>();
        EXPECT_TRUE(LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, partie.NomFichier(), 0));
        return t;
    }
};

TEST(FenetreCourrier, NetworkConfigurationIsKeptInTheTurnAndTheSettings) {
    JeuCourrier jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    QAction* config = Element(f, "Configurationrseau1");
    ASSERT_TRUE(config->isEnabled());
    // A name longer than the turn holds is refused with a message; the dialog stays.
    bool refuse = false;
    QTimer::singleShot(0, [&] {
        auto* d = f.ConfigReseauForm;
        d->NomEdit->setText(QString(31, QChar('n')));
        d->EmailEdit->setText("arbitre@example.org");
        d->findChild<QPushButton*>("OKBtn")->click();
        refuse = d->isVisible() && !dlg.messages.empty();
        d->NomEdit->setText(QString::fromUtf8("Léo l'arbitre"));
        d->SMTPEdit->setText("smtp.example.org");
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    config->trigger();
    EXPECT_TRUE(refuse);
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.DernierUtf8().find("30 caractères"), std::string::npos) << dlg.DernierUtf8();
    auto t = jeu.Tour0();
    EXPECT_EQ(t->NomArbitre.str(), A("Léo l'arbitre"));
    EXPECT_EQ(t->EmailArbitre.str(), "arbitre@example.org");
    EXPECT_EQ(f.SMTPServer, "smtp.example.org");
    // Annuler changes nothing.
    QTimer::singleShot(0, [&] {
        f.ConfigReseauForm->EmailEdit->setText("autre@example.org");
        f.ConfigReseauForm->findChild<QPushButton*>("CancelBtn")->click();
    });
    config->trigger();
    EXPECT_EQ(jeu.Tour0()->EmailArbitre.str(), "arbitre@example.org");
}

TEST(FenetreCourrier, PlayerItemHandsTheReportToTheMailProgram) {
    JeuCourrier jeu;
    test::DossierTemp prog;
    const std::string script = prog.Fichier("courrier");
    const std::string recu = prog.Fichier("recu.txt");
    Ecrire(script, "#!/bin/sh\n[ $# -eq 0 ] && exit 0\ncp \"$1\" '" + recu + "'\n");
    ::chmod(script.c_str(), 0755);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    f.EudoraPath = script;
    EXPECT_TRUE(Element(f, "RappelMenu")->isEnabled());
    EXPECT_TRUE(Element(f, "CongurationEudora")->isEnabled());
    QAction* bob = Element(f, "EnvoiVersEudora02");
    ASSERT_TRUE(bob->isEnabled());
    EXPECT_TRUE(Element(f, "EnvoiVersSMTP00")->isEnabled());
    bob->trigger();
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
    EXPECT_EQ(Lire(recu).rfind("To: joueur2@example.org\r\nSubject: MAIL - Resultat du tour 0\r\n", 0), 0u);
}

// The window on the game MAIL, its mail program pausing before it takes a message.
struct EnvoiEudora {
    JeuCourrier jeu;
    test::TmpdirDuTest temp;
    test::DossierTemp prog;
    test::DialoguesEnregistres dlg;
    TQorForm f;
    explicit EnvoiEudora(const std::string& pause) : f(jeu.ini) { f.EudoraPath = jeu.Programme(prog, pause); }
};

// Starts the command and, while the first player's message is handed over,
// checks that the window lives (the timer fires, the bar has moved to 1, of
// `maximum` when given, the dialog is modal and offers "Annuler"), then clicks
// "Annuler". True when all that was seen.
bool AnnulerPendantLeJoueur1(TQorForm& f, const char* commande, std::optional<int> maximum = std::nullopt) {
    bool offert = false;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* annuler = f.EvalForm->findChild<QPushButton*>(QStringLiteral("AnnulerBtn"));
        if (!annuler || !f.EvalForm->Etape->text().endsWith(QStringLiteral("joueur 1"))) return;
        offert = f.EvalForm->isVisible() && f.EvalForm->isModal() && annuler->isVisible() &&
                 f.EvalForm->ProgressBar->value() == 1 &&
                 (!maximum || f.EvalForm->ProgressBar->maximum() == *maximum);
        annuler->click();
        t.stop();
    });
    t.start(20);
    Element(f, commande)->trigger();
    return offert;
}

TEST(FenetreCourrier, CancelInTheProgressDialogStopsAfterThePlayerBeingSent) {
    EnvoiEudora e("0.4");
    TQorForm& f = e.f;
    EXPECT_TRUE(AnnulerPendantLeJoueur1(f, "EnvoiVersEudora00"));
    const std::string recus = Lire(e.prog.Fichier("recus"));
    EXPECT_EQ(recus.rfind("To: joueur1@example.org\r\n", 0), 0u) << recus;
    EXPECT_EQ(recus.find("joueur2@"), std::string::npos) << recus;
    const std::string bilan = e.dlg.DernierUtf8();
    EXPECT_NE(bilan.find("joueur 2 (Bob) : envoi annulé"), std::string::npos) << bilan;
    EXPECT_NE(bilan.find("commande FLUSH : envoi annulé"), std::string::npos) << bilan;
    // The next run (the evaluation's too) starts without the button.
    EXPECT_FALSE(f.EvalForm->isVisible() || f.EvalForm->isModal() || f.EvalForm->Annulee());
}

// The reminders use the same progress dialog: while a reminder is handed over the
// window lives, the bar has moved and "Annuler" stops after that player; the
// summary names who was reminded and who was not reached.
TEST(FenetreCourrier, RemindersGoThroughTheProgressDialogAndCanBeCancelled) {
    EnvoiEudora e("0.4");
    TQorForm& f = e.f;
    EXPECT_TRUE(AnnulerPendantLeJoueur1(f, "RappelMenu", 2));
    const std::string recus = Lire(e.prog.Fichier("recus"));
    EXPECT_EQ(recus.rfind("To: joueur1@example.org\r\n", 0), 0u) << recus;
    EXPECT_EQ(recus.find("joueur2@"), std::string::npos) << recus;
    ASSERT_EQ(e.dlg.messages.size(), 1u);
    const std::string bilan = e.dlg.DernierUtf8();
    EXPECT_NE(bilan.find("Envoyé à : joueur 1 (Alice)\r"), std::string::npos) << bilan;
    EXPECT_NE(bilan.find("joueur 2 (Bob) : envoi annulé"), std::string::npos) << bilan;
    EXPECT_FALSE(f.EvalForm->isVisible() || f.EvalForm->isModal() || f.EvalForm->Annulee());
}

// Once a player has failed, a mail run's step text has a second line saying so:
// the dialog of a run that may be stopped shows both lines whole, above the bar
// and "Annuler", for the longest numbers.
TEST(FenetreCourrier, TheProgressDialogShowsTheFailuresLineWhole) {
    App();
    TEvalForm e;
    e.Demarrer("Envoi des CR", 0, 32, 1);
    e.PermettreAnnulation(true);
    e.AfficherEtape(A("Envoi du CR du joueur 32\n31 échecs, le dernier pour le joueur 31"));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.Etape->text(),
              QString::fromUtf8("Progression : Envoi du CR du joueur 32\n31 échecs, le dernier pour le joueur 31"));
    const QSize voulu = e.Etape->sizeHint();
    EXPECT_GE(e.Etape->width(), voulu.width());
    EXPECT_GE(e.Etape->height(), voulu.height());
    EXPECT_LE(e.Etape->geometry().bottom(), e.ProgressBar->geometry().top());
    EXPECT_LE(e.ProgressBar->geometry().bottom(), e.AnnulerBtn->geometry().top());
    EXPECT_LE(e.AnnulerBtn->geometry().bottom(), e.height());
    e.Terminer();
}

TEST(FenetreCourrier, AMessageStillReadAtExitIsKeptAndSaid) {
    EnvoiEudora e("2");
    TQorForm& f = e.f;
    test::DialoguesEnregistres& dlg = e.dlg;
    f.DelaiCourrierMs = 50;
    Element(f, "EnvoiVersEudora01")->trigger();
    EXPECT_NE(dlg.DernierUtf8().find("joueur 1 (Alice) : le programme de courrier n'a pas fini dans le délai"),
              std::string::npos)
        << dlg.DernierUtf8();
    std::vector<std::string> msg;
    for (const auto& d : std::filesystem::directory_iterator(DossierTemporaireProgramme()))
        if (d.path().extension() == ".MSG") msg.push_back(d.path().string());
    ASSERT_EQ(msg.size(), 1u);
    f.close();
    EXPECT_NE(dlg.DernierUtf8().find("ils restent pour lui :\r" + msg[0]), std::string::npos) << dlg.DernierUtf8();
    EXPECT_TRUE(std::filesystem::exists(msg[0]));
}

TEST(FenetreCourrier, F1InTheMailProgramDialogOpensItsHelp) {
    JeuCourrier jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    // A help folder without the page: the message names the page asked for.
    const std::string aide = Joindre(RepertoireProgramme(), "aide");
    std::error_code ec;
    const bool cree = std::filesystem::create_directory(aide, ec);
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        d->activateWindow();
        (void)QTest::qWaitForWindowActive(d);
        QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_F1);
        d->reject();
    });
    Element(f, "CongurationEudora")->trigger();
    if (cree) std::filesystem::remove(aide, ec);
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.DernierUtf8().find("1005"), std::string::npos) << dlg.DernierUtf8();
}

TEST(FenetreCourrier, ALongSummaryScrollsInABoxNoTallerThanTheScreen) {
    App();
    DialoguesQt dialogues;
    DefinirDialogues(&dialogues);
    std::string texte = A("Envoi incomplet.\rNon envoyé :");
    for (int p = 1; p <= 120; ++p)
        texte += "\r  joueur " + std::to_string(p) + A(" : connexion impossible au serveur SMTP");
    int hauteur = 0, ecran = 0;
    QString vu;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        hauteur = d->frameGeometry().height();
        ecran = d->screen()->availableGeometry().height();
        if (auto* z = d->findChild<QPlainTextEdit*>()) vu = z->toPlainText();
        d->done(0);
    });
    ShowMessage(texte);
    DefinirDialogues(nullptr);
    EXPECT_GT(hauteur, 0);
    EXPECT_LE(hauteur, ecran);
    EXPECT_TRUE(vu == TexteEcran(texte)) << "the whole text in a box that scrolls";
}

} // namespace
} // namespace qorvel
