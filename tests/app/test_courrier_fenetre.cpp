// The mail commands of the main window: the network configuration dialog and the
// per-player mail submenus handing the results to the outside mail program.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <sys/stat.h>

#include "app/configreseau.h"
#include "app/qorform.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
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

} // namespace
} // namespace qorvel
