// The real main window driven as the master drives it (offscreen platform):
// start-up from a settings file, the panel and submenus, the editors, the lock,
// and the Evaluation command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "app/configreseau.h"
#include "app/dialoguesqt.h"
#include "app/evalform.h"
#include "app/icone.h"
#include "app/ini.h"
#include "app/logique.h"
#include "app/qorform.h"
#include "app/saisieordres.h"
#include "app/selectjou.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/partie.h"
#include "outils_fenetre.h"

// Font configuration keeps a cache for the life of the process; the leak checker
// of sanitized builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qorvel {
namespace {

using test::App;
using test::Element;
using test::Fenetres;
using test::Ecrire;
using test::Lire;
using test::Purger;

// A game DEMO of three players stored at turn 0, and a settings file naming it.
struct Jeu {
    test::DossierTemp config;
    test::PartieTest partie{"DEMO", 5, 5};
    std::string ini;

    explicit Jeu(int tour, const std::string& nom = "DEMO") {
        App();
        auto& p = partie;
        test::TroisJoueurs(p, Marchand);
        // World 4 at (3, 4), unowned, closes the ring 1 - 2 - 3 - 4 - 1.
        int m4 = p.AjouterMonde(3, 4);
        p.Relier(3, m4);
        p.Relier(m4, 1);
        p.AjouterNomMonde("Aldebaran");
        p.Ecrire();
        ini = test::EcrireIni(config, "[QORVEL]\r\nNomPartie=" + nom + "\r\nNotour=" + std::to_string(tour) +
                                          "\r\nRepFic=" + p.Dossier() + "\r\nSMTPServer=smtp.example.org\r\n");
    }
    std::string Fichier(const std::string& nom) const { return Joindre(partie.Dossier(), nom); }
    TEntetePartie Entete() const {
        TEntetePartie e{};
        EXPECT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0));
        return e;
    }
};

// Types texte over the whole memo, as the master would ('\n' is the Return key).
void Remplacer(QPlainTextEdit* memo, const QString& texte) {
    memo->selectAll();
    QTest::keyClick(memo, Qt::Key_Backspace);
    const auto lignes = texte.split(QChar('\n'));
    for (int i = 0; i < lignes.size(); ++i) {
        if (i) QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lignes[i]);
    }
}

TEST(Fenetre, FirstStartWithoutSettings) {
    App();
    test::DialoguesEnregistres dlg;
    test::DossierTemp config;
    std::string ini = config.Fichier("qorvel/QORVEL.INI");
    {
        TQorForm f(ini);
        EXPECT_EQ(f.PartieLabel->text(), "Aucune");
        EXPECT_EQ(f.TourEdit->text(), "0");
        EXPECT_EQ(f.TourUpDown->maximum(), 50);
        EXPECT_EQ(f.RepFic, RepertoireProgramme());
        EXPECT_TRUE(f.SousMenu("SaisieOrdres")->actions().isEmpty());
        EXPECT_TRUE(f.SousMenu("ConsulterTour")->actions().isEmpty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(Element(f, "MenuEvaluation")->shortcut(), QKeySequence(Qt::Key_F9));
        EXPECT_TRUE(Element(f, "Parametres")->isEnabled());
        // The menus are as their table says (the Editeur menu alone greyed), and
        // every tool bar button can be used.
        for (const auto& e : ElementsMenus())
            if (QAction* a = e.Genre == GenreElement::Commande ? Element(f, e.Nom.c_str()) : nullptr) {
                EXPECT_EQ(a->isEnabled(), e.Actif) << e.Nom;
                EXPECT_EQ(e.Actif, e.Menu != "MenuEditeur") << e.Nom;
            }
        for (const auto& m : MenusPrincipaux()) {
            QMenu* menu = f.findChild<QMenu*>(QString::fromStdString(m.Nom));
            ASSERT_NE(menu, nullptr) << m.Nom;
            EXPECT_EQ(menu->menuAction()->isEnabled(), m.Actif) << m.Nom;
            EXPECT_EQ(m.Actif, m.Nom != "MenuEditeur") << m.Nom;
        }
        for (const char* b : {"ToolButton1", "ToolButton3", "ToolButton4", "ToolButton5", "ToolButton6"})
            if (QAction* a = Element(f, b)) {
                EXPECT_TRUE(a->isEnabled()) << b;
            }
        // Help without a help folder says so.
        Element(f, "AideMenu")->trigger();
        ASSERT_EQ(dlg.messages.size(), 1u);
        EXPECT_NE(dlg.DernierUtf8().find("aide"), std::string::npos);
    }
    FichierIni relu;
    relu.Charger(ini);
    EXPECT_TRUE(relu.Existe("QORVEL", "NomPartie"));
    EXPECT_EQ(relu.LireChaine("QORVEL", "NomPartie", "?"), "");
    EXPECT_EQ(relu.LireChaine("QORVEL", "NoTour", "?"), "0");
    EXPECT_EQ(relu.LireChaine("QORVEL", "RepFic", "?"), RepertoireProgramme());
    EXPECT_EQ(relu.LireChaine("QORVEL", "FonteNom", "?"), "Courier New");
    EXPECT_EQ(relu.LireChaine("QORVEL", "FontSize", "?"), "10");
    for (const char* k : {"EudoraPath", "SMTPServer", "Email"}) EXPECT_EQ(relu.LireChaine("QORVEL", k, "?"), "") << k;
}

TEST(Fenetre, SettingsThatOpenNoGame) {
    {
        Jeu jeu(0, "a/b"); // refused by the name check: one message
        test::DialoguesEnregistres dlg;
        TQorForm f(jeu.ini);
        EXPECT_EQ(f.PartieLabel->text(), "Aucune");
        EXPECT_EQ(dlg.messages.size(), 1u);
    }
    {
        Jeu jeu(3);
        Ecrire(jeu.ini, "[QORVEL]\r\nNomPartie=DEMO\r\nNotour=3\r\nRepFic=/nulle/part/ici\r\n");
        test::DialoguesEnregistres dlg;
        {
            TQorForm f(jeu.ini);
            EXPECT_EQ(f.PartieLabel->text(), "Aucune");
            EXPECT_EQ(f.TourEdit->text(), "0");
            EXPECT_TRUE(dlg.messages.empty());
        }
        FichierIni relu;
        relu.Charger(jeu.ini);
        EXPECT_EQ(relu.LireChaine("QORVEL", "NomPartie", "?"), "");
        EXPECT_EQ(relu.LireChaine("QORVEL", "Notour", "?"), "0");
        EXPECT_EQ(relu.LireChaine("QORVEL", "RepFic", "?"), RepertoireProgramme());
        EXPECT_EQ(relu.LireChaine("QORVEL", "SMTPServer", "?"), ""); // the running value is written back
    }
}

TEST(Fenetre, LongNameOfAMissingGame) {
    Jeu jeu(0, "DEMOXYZ"); // cut to DEMOXY, which has no game file
    test::DialoguesEnregistres dlg;
    {
        TQorForm f(jeu.ini);
        EXPECT_EQ(dlg.messages.size(), 1u); // the store's, once
        EXPECT_EQ(f.PartieLabel->text(), "DEMOXY");
        for (const char* n : {"ConsulterTour", "SaisieOrdres", "EnvoiMessage", "EnvoiVersSMTP"})
            EXPECT_TRUE(f.SousMenu(n)->actions().isEmpty()) << n;
        EXPECT_FALSE(f.LockCheck->isChecked());
    }
    FichierIni relu;
    relu.Charger(jeu.ini);
    EXPECT_EQ(relu.LireChaine("QORVEL", "NomPartie", "?"), "DEMOXY");
}

TEST(Fenetre, PanelAndSubmenusOfAGameAtATurnNotStoredYet) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    std::string avant = Lire(jeu.Fichier("DEMO.QOR"));
    TQorForm f(jeu.ini);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
    EXPECT_EQ(f.PartieLabel->text(), "DEMO");
    EXPECT_EQ(f.TourEdit->text(), "1");
    EXPECT_FALSE(f.LockCheck->isChecked());
    EXPECT_EQ(f.SMTPServer, "smtp.example.org");

    auto ordres = f.SousMenu("SaisieOrdres")->actions();
    ASSERT_EQ(ordres.size(), 3);
    EXPECT_EQ(ordres[2]->objectName(), "SaisieOrdres03");
    EXPECT_EQ(ordres[2]->text(), QString::fromUtf8("Bérénice"));
    EXPECT_TRUE(ordres[0]->isEnabled());
    auto consulter = f.SousMenu("ConsulterTour")->actions();
    ASSERT_EQ(consulter.size(), 6);
    EXPECT_EQ(consulter[0]->objectName(), "ConsulterTour00");
    EXPECT_EQ(consulter[0]->text(), "Tous");
    EXPECT_EQ(consulter[1]->text(), QString::fromUtf8("Sélection de joueurs"));
    EXPECT_TRUE(consulter[2]->isSeparator());
    EXPECT_EQ(consulter[3]->text(), "Alice");
    EXPECT_TRUE(consulter[3]->isEnabled());
    EXPECT_EQ(f.SousMenu("EnvoiVersEudora")->actions()[0]->text(), "Tous + FLUSH");
    EXPECT_EQ(f.SousMenu("EnvoiMessage")->actions().size(), 3);
    EXPECT_EQ(f.SousMenu("MessageRencontre")->actions().size(), 3);

    // Moving between turns shows the lock and the ticks and never writes the file.
    f.TourUpDown->setValue(0);
    EXPECT_EQ(f.Tour, 0);
    f.TourUpDown->setValue(1);
    EXPECT_EQ(f.Tour, 1);
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), avant);
    // A typed turn beyond 50 is refused.
    f.TourEdit->selectAll();
    QTest::keyClicks(f.TourEdit, "77");
    EXPECT_LE(f.Tour, 50);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

TEST(Fenetre, PlayerOrderEditorWritesItsBlock) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    Ecrire(jeu.Fichier("DEMO01.DOC"), "libre\r\n@Begin Player 1\r\nA 1\r\n@End\r\n@Begin Player 2\r\nF 1 M 2\r\n@End\r\n");
    TQorForm f(jeu.ini);
    auto ordres = f.ElementsJoueurs("SaisieOrdres");
    EXPECT_TRUE(ordres[0]->isChecked());
    EXPECT_TRUE(ordres[1]->isChecked());
    EXPECT_FALSE(ordres[2]->isChecked());

    Element(f, "SaisieOrdres01")->trigger();
    auto ed = Fenetres<TSaisieOrdresJouForm>(f);
    ASSERT_EQ(ed.size(), 1u);
    EXPECT_EQ(ed[0]->windowTitle(), "Saisie des ordres de Alice pour le tour 1");
    EXPECT_EQ(ed[0]->Memo->toPlainText(), "A 1");
    EXPECT_TRUE(ordres[0]->isChecked()); // a click does not change the tick

    Remplacer(ed[0]->Memo, "F 1 M 2\n   Jo 1");
    Element(f, "Sauverlesordres")->trigger();
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")),
              "libre\r\n@Begin Player 2\r\nF 1 M 2\r\n@End\r\n@Begin Player 1\r\nF 1 M 2\r\nJo 1\r\n@End\r\n");
    EXPECT_FALSE(ed[0]->Modifie());

    // A pasted block line would give orders as another player: refused, nothing written.
    Remplacer(ed[0]->Memo, "F 1 M 2\n@Begin Player 3\nF 3 M 4");
    std::string avant = Lire(jeu.Fichier("DEMO01.DOC"));
    Element(f, "Sauverlesordres")->trigger();
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.messages[0].find("@Begin Player 3"), std::string::npos);
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), avant);
    EXPECT_TRUE(ed[0]->Modifie());

    // Closing asks; a refused save from the question keeps the window.
    dlg.reponses = {Reponse::Annuler, Reponse::Oui};
    ed[0]->close();
    ed[0]->close();
    Purger();
    ASSERT_EQ(Fenetres<TSaisieOrdresJouForm>(f).size(), 1u);
    ASSERT_EQ(dlg.questions.size(), 2u);
    EXPECT_EQ(dlg.questions[0],
              A("Saisie des ordres de Alice pour le tour 1\r\nVoulez-vous sauver les ordres ?"));
    // Emptied, the block goes away.
    Remplacer(ed[0]->Memo, "");
    dlg.reponses = {Reponse::Oui};
    ed[0]->close();
    Purger();
    EXPECT_TRUE(Fenetres<TSaisieOrdresJouForm>(f).empty());
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), "libre\r\n@Begin Player 2\r\nF 1 M 2\r\n@End\r\n");
    EXPECT_FALSE(ordres[0]->isChecked());
}

// The order-file editor never writes over the block a player's editor saved
// since it read the file: it asks; Oui overwrites, Non reloads, Annuler keeps
// everything. A player's editor writes its block into the file as it is now.
TEST(Fenetre, OrderFileEditorNeverLosesABlockSavedSince) {
    struct Cas {
        Reponse reponse;
        bool ecrase;      // the editor's text replaced the file
        const char* memo; // the order-file editor's text afterwards
        bool modifie;
    };
    const std::string bob = "@Begin Player 2\r\nF 2 M 3\r\n@End\r\n";
    const std::string alice = "@Begin Player 1\r\nA 1\r\n@End\r\n";
    for (const Cas& c : {Cas{Reponse::Annuler, false, "@Begin Player 1\nA 1\n@End\nlibre", true},
                         Cas{Reponse::Non, false, "@Begin Player 1\nA 1\n@End\n@Begin Player 2\nF 2 M 3\n@End", false},
                         Cas{Reponse::Oui, true, "@Begin Player 1\nA 1\n@End\nlibre", false}}) {
        Jeu jeu(1);
        test::DialoguesEnregistres dlg;
        Ecrire(jeu.Fichier("DEMO01.DOC"), alice);
        TQorForm f(jeu.ini);
        Element(f, "Saisiedufichierdordres1")->trigger();
        Element(f, "SaisieOrdres02")->trigger();
        auto* fichier = Fenetres<TSaisieOrdresForm>(f).at(0);
        auto* joueur = Fenetres<TSaisieOrdresJouForm>(f).at(0);
        Remplacer(joueur->Memo, "F 2 M 3");
        Element(f, "Sauverlesordres")->trigger(); // the player's editor alone was changed
        ASSERT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), alice + bob);
        EXPECT_TRUE(dlg.questions.empty());

        auto ajouterLigne = [fichier] {
            fichier->Memo->moveCursor(QTextCursor::End);
            QTest::keyClick(fichier->Memo, Qt::Key_Return);
            QTest::keyClicks(fichier->Memo, "libre");
        };
        ajouterLigne();
        dlg.reponses = {c.reponse};
        Element(f, "Sauverlesordres")->trigger();
        ASSERT_EQ(dlg.questions.size(), 1u);
        EXPECT_EQ(dlg.genres[0], Genre::Avertissement);
        EXPECT_EQ(dlg.defauts[0], Reponse::Annuler) << "Enter must lose nothing";
        EXPECT_NE(AnsiVersUtf8(dlg.questions[0]).find("a changé sur le disque"), std::string::npos);
        EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), c.ecrase ? alice + "libre\r\n" : alice + bob);
        EXPECT_EQ(fichier->Memo->toPlainText().toStdString(), c.memo);
        EXPECT_EQ(fichier->Modifie(), c.modifie);
        // What the editor now holds is saved without a question.
        if (c.reponse == Reponse::Non) {
            ajouterLigne();
            Element(f, "Sauverlesordres")->trigger();
            EXPECT_EQ(dlg.questions.size(), 1u);
            EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), alice + bob + "libre\r\n");
        }
        EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
    }
}

// A player's editor whose block was written over since it read or saved it (by
// the order-file editor's Oui, or by another program) is asked before it writes
// its block again, as the order-file editor is: Annuler (the default) keeps
// everything, Non reloads the block, Oui writes it. An editor whose block nobody
// touched saves without a question.
TEST(Fenetre, PlayerEditorIsToldWhenItsBlockWasWrittenOver) {
    struct Cas {
        bool autreProgramme; // else the order-file editor's Oui
        Reponse reponse;
        const char* memo;   // the player's editor's text afterwards
        bool modifie;
        bool ecrit;         // its block was written
    };
    const std::string alice = "@Begin Player 1\r\nA 1\r\n@End\r\n";
    for (const Cas& c : {Cas{false, Reponse::Annuler, "F 2 M 3\nF 2 M 4", true, false},
                         Cas{false, Reponse::Non, "", false, false},
                         Cas{false, Reponse::Oui, "F 2 M 3\nF 2 M 4", false, true},
                         Cas{true, Reponse::Annuler, "F 2 M 3\nF 2 M 4", true, false},
                         Cas{true, Reponse::Non, "F 2 M 9", false, false},
                         Cas{true, Reponse::Oui, "F 2 M 3\nF 2 M 4", false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.reponse) + (c.autreProgramme ? 10 : 0));
        Jeu jeu(1);
        test::DialoguesEnregistres dlg;
        Ecrire(jeu.Fichier("DEMO01.DOC"), alice);
        TQorForm f(jeu.ini);
        Element(f, "Saisiedufichierdordres1")->trigger();
        Element(f, "SaisieOrdres02")->trigger();
        Element(f, "SaisieOrdres03")->trigger();
        auto* fichier = Fenetres<TSaisieOrdresForm>(f).at(0);
        auto* bob = Fenetres<TSaisieOrdresJouForm>(f).at(0);
        auto* berenice = Fenetres<TSaisieOrdresJouForm>(f).at(1);
        ASSERT_EQ(bob->Joueur(), 2);
        Remplacer(bob->Memo, "F 2 M 3");
        Element(f, "Sauverlesordres")->trigger();
        ASSERT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), alice + "@Begin Player 2\r\nF 2 M 3\r\n@End\r\n");
        std::string ailleurs;
        if (c.autreProgramme) {
            ailleurs = alice + "@Begin Player 2\r\nF 2 M 9\r\n@End\r\n";
            Ecrire(jeu.Fichier("DEMO01.DOC"), ailleurs);
        } else {
            // The order-file editor, asked, writes over Bob's block.
            fichier->Memo->moveCursor(QTextCursor::End);
            QTest::keyClick(fichier->Memo, Qt::Key_Return);
            QTest::keyClicks(fichier->Memo, "libre");
            dlg.reponses = {Reponse::Oui};
            Element(f, "Sauverlesordres")->trigger();
            ailleurs = alice + "libre\r\n";
            ASSERT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), ailleurs);
        }
        dlg.Vider();
        bob->Memo->moveCursor(QTextCursor::End);
        QTest::keyClick(bob->Memo, Qt::Key_Return);
        QTest::keyClicks(bob->Memo, "F 2 M 4");
        dlg.reponses = {c.reponse};
        Element(f, "Sauverlesordres")->trigger();
        ASSERT_EQ(dlg.questions.size(), 1u);
        EXPECT_EQ(dlg.genres[0], Genre::Avertissement);
        EXPECT_EQ(dlg.defauts[0], Reponse::Annuler);
        EXPECT_NE(AnsiVersUtf8(dlg.questions[0]).find("ont changé sur le disque"), std::string::npos)
            << AnsiVersUtf8(dlg.questions[0]);
        const std::string nouveau = "@Begin Player 2\r\nF 2 M 3\r\nF 2 M 4\r\n@End\r\n";
        const std::string attendu =
            !c.ecrit ? ailleurs : c.autreProgramme ? alice + nouveau : alice + "libre\r\n" + nouveau;
        EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), attendu);
        EXPECT_EQ(bob->Memo->toPlainText().toStdString(), c.memo);
        EXPECT_EQ(bob->Modifie(), c.modifie);
        // What the editor holds now is its block: saved without a question, and
        // Berenice's editor, whose block nobody touched, saves without one too.
        if (c.reponse != Reponse::Annuler) {
            Remplacer(bob->Memo, "F 2 M 5");
            Remplacer(berenice->Memo, "F 3 M 1");
            Element(f, "Sauverlesordres")->trigger();
            EXPECT_EQ(dlg.questions.size(), 1u);
            const std::string fin = Lire(jeu.Fichier("DEMO01.DOC"));
            EXPECT_NE(fin.find("@Begin Player 2\r\nF 2 M 5\r\n@End\r\n"), std::string::npos) << fin;
            EXPECT_NE(fin.find("@Begin Player 3\r\nF 3 M 1\r\n@End\r\n"), std::string::npos) << fin;
        }
        EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
    }

    // Two editors of one player: the second to save is asked too, and its Oui makes
    // the last save win.
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "SaisieOrdres02")->trigger();
    Element(f, "SaisieOrdres02")->trigger();
    auto editeurs = Fenetres<TSaisieOrdresJouForm>(f);
    ASSERT_EQ(editeurs.size(), 2u);
    Remplacer(editeurs[0]->Memo, "F 2 M 3");
    ASSERT_EQ(editeurs[0]->SauverOrdres(), IssueSauvegarde::Ecrite);
    Remplacer(editeurs[1]->Memo, "F 2 M 4");
    // The recorder answers Non: reloaded.
    EXPECT_EQ(editeurs[1]->SauverOrdres(), IssueSauvegarde::Rechargee);
    EXPECT_EQ(editeurs[1]->Memo->toPlainText(), "F 2 M 3");
    Remplacer(editeurs[1]->Memo, "F 2 M 4");
    // What it holds now is the file's block.
    ASSERT_EQ(editeurs[1]->SauverOrdres(), IssueSauvegarde::Ecrite);
    Remplacer(editeurs[0]->Memo, "F 2 M 5");
    dlg.reponses = {Reponse::Oui};
    ASSERT_EQ(editeurs[0]->SauverOrdres(), IssueSauvegarde::Ecrite);
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), "@Begin Player 2\r\nF 2 M 5\r\n@End\r\n");
    EXPECT_EQ(dlg.questions.size(), 2u);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

// Two player editors whose blocks another program changed, saved in a row (by
// "Sauver les ordres", and by the evaluation, which saves every changed editor
// before it starts): each question names its player, game and turn, and is asked
// over the editor it is about, never over the one that happened to be in front.
// Non is the answer for its editor alone: it reloads that editor and the next is
// asked and saved, and the evaluation goes on; Annuler stops the command.
TEST(Fenetre, EachStaleBlockQuestionNamesItsPlayerOverItsEditor) {
    struct Enregistreur : test::DialoguesEnregistres {
        QMdiArea* zone = nullptr;
        std::vector<QMdiSubWindow*> active; // the MDI area's active window at each question
        std::vector<QMdiSubWindow*> dessus; // the window on top of the others then
        Reponse Demander(const std::string& texte, Boutons boutons, Genre genre) override {
            active.push_back(zone->currentSubWindow());
            const auto pile = zone->subWindowList(QMdiArea::StackingOrder);
            dessus.push_back(pile.isEmpty() ? nullptr : pile.last());
            return DialoguesEnregistres::Demander(texte, boutons, genre);
        }
    };
    const std::string ailleurs = "@Begin Player 2\r\nF 2 M 9\r\n@End\r\n@Begin Player 3\r\nF 3 M 9\r\n@End\r\n";
    struct Cas {
        Reponse bob, berenice;
        std::string fichier;         // the order file after the command
        QString memoBob;             // what Bob's editor holds then
        bool bobModifie, bereniceModifie;
        bool evalue;                 // the evaluation, when it was the command, ran
    };
    const Cas cas[] = {
        // Bob's Oui wrote his block; Bérénice's Annuler kept hers and stopped the
        // command (the evaluation did not start).
        {Reponse::Oui, Reponse::Annuler,
         "@Begin Player 3\r\nF 3 M 9\r\n@End\r\n@Begin Player 2\r\nF 2 M 3\r\n@End\r\n", "F 2 M 3", false, true,
         false},
        // Bob's Non kept his block from the disk and reloaded his editor; Bérénice
        // was asked still, and her Oui wrote hers from her editor.
        {Reponse::Non, Reponse::Oui,
         "@Begin Player 2\r\nF 2 M 9\r\n@End\r\n@Begin Player 3\r\nF 3 M 2\r\n@End\r\n", "F 2 M 9", false, false,
         true},
    };
    for (const Cas& c : cas) {
        for (const char* commande : {"Sauverlesordres", "MenuEvaluation"}) {
            SCOPED_TRACE(std::string(commande) + " " + std::to_string(static_cast<int>(c.bob)));
            Jeu jeu(1);
            Enregistreur dlg;
            TQorForm f(jeu.ini);
            dlg.zone = f.Mdi;
            Element(f, "SaisieOrdres02")->trigger();
            Element(f, "SaisieOrdres03")->trigger();
            const auto ed = Fenetres<TSaisieOrdresJouForm>(f);
            ASSERT_EQ(ed.size(), 2u);
            ASSERT_EQ(ed[0]->Joueur(), 2);
            Remplacer(ed[0]->Memo, "F 2 M 3");
            Remplacer(ed[1]->Memo, "F 3 M 2");
            ASSERT_EQ(f.Mdi->currentSubWindow(), ed[1]); // Bérénice's, opened last, is in front
            Ecrire(jeu.Fichier("DEMO01.DOC"), ailleurs);
            dlg.reponses = {c.bob, c.berenice};
            Element(f, commande)->trigger();
            ASSERT_EQ(dlg.questions.size(), 2u);
            const char* qui[] = {"Partie DEMO, tour 1, Bob (joueur 2) :\rles ordres de ce joueur dans le fichier\r",
                                 "Partie DEMO, tour 1, Bérénice (joueur 3) :\rles ordres de ce joueur dans le fichier\r"};
            for (size_t i = 0; i < 2; ++i) {
                EXPECT_EQ(AnsiVersUtf8(dlg.questions[i]).rfind(qui[i], 0), 0u) << AnsiVersUtf8(dlg.questions[i]);
                EXPECT_EQ(dlg.active[i], ed[i]) << i;
                EXPECT_EQ(dlg.dessus[i], ed[i]) << i;
            }
            EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), c.fichier);
            EXPECT_EQ(ed[0]->Memo->toPlainText(), c.memoBob);
            EXPECT_EQ(ed[0]->Modifie(), c.bobModifie);
            EXPECT_EQ(ed[1]->Modifie(), c.bereniceModifie);
            const bool evalue = c.evalue && std::string(commande) == "MenuEvaluation";
            EXPECT_EQ(jeu.Entete().DernierTour, evalue ? 1 : 0);
            EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
        }
    }
    // The code-page question's Non goes back to its editor: the command stops
    // there, Bérénice is not asked and nothing is written or evaluated.
    for (const char* commande : {"Sauverlesordres", "MenuEvaluation"}) {
        SCOPED_TRACE(commande);
        Jeu jeu(1);
        test::DialoguesEnregistres dlg;
        TQorForm f(jeu.ini);
        Element(f, "SaisieOrdres02")->trigger();
        Element(f, "SaisieOrdres03")->trigger();
        const auto ed = Fenetres<TSaisieOrdresJouForm>(f);
        ASSERT_EQ(ed.size(), 2u);
        ed[0]->Memo->insertPlainText(QString::fromUtf8("M 1 = \"Łódź\""));
        Remplacer(ed[1]->Memo, "F 3 M 2");
        Ecrire(jeu.Fichier("DEMO01.DOC"), ailleurs);
        dlg.reponses = {Reponse::Non};
        Element(f, commande)->trigger();
        ASSERT_EQ(dlg.questions.size(), 1u);
        EXPECT_EQ(AnsiVersUtf8(dlg.questions[0]).rfind("Partie DEMO, tour 1, Bob (joueur 2) :\rCes caractères ", 0), 0u)
            << AnsiVersUtf8(dlg.questions[0]);
        EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), ailleurs);
        EXPECT_TRUE(ed[0]->Modifie());
        EXPECT_TRUE(ed[1]->Modifie());
        EXPECT_EQ(jeu.Entete().DernierTour, 0);
    }
}

// The question about a file changed on the disk, for a player's block and for a
// whole file, as the real box lays it out: the path on a line of its own (a path
// too long for the box is broken after one of its "/", never elsewhere), and
// every other line whole, holding more than one word.
TEST(Fenetre, TheStaleFileQuestionLeavesNoWordAlone) {
    App();
    const std::string qui = A("Partie DEMO, tour 1, Bérénice (joueur 3)");
    for (const std::string& dossier :
         {std::string("/tmp/qorvel-test-aB3dE9"),
          std::string("/home/maitre-du-jeu/parties/galaxie-lointaine/") + std::string(30, 'x')}) {
        const std::string fichier = dossier + "/DEMO01.DOC";
        const QString chemin = Q(CheminAffiche(fichier));
        for (const std::string& question : {QuestionFichierChange(fichier, qui), QuestionFichierChange(fichier, "")}) {
            const QStringList vues = test::LignesAffichees(question, Boutons::OuiNonAnnuler, Genre::Avertissement);
            SCOPED_TRACE(vues.join(QStringLiteral(" | ")).toStdString());
            // The path's pieces put together again.
            QStringList lignes;
            for (const QString& l : vues) {
                if (!lignes.isEmpty() && !lignes.last().isEmpty() && lignes.last() != chemin &&
                    chemin.startsWith(lignes.last() + l))
                    lignes.last() += l;
                else
                    lignes << l;
            }
            EXPECT_EQ(lignes, TexteEcran(question).split(QChar('\n'))) << "a line was wrapped";
            EXPECT_EQ(lignes.count(chemin), 1);
            for (const QString& l : lignes)
                if (!l.isEmpty() && l != chemin) {
                    EXPECT_GE(test::Mots(l), 2) << l.toStdString();
                }
        }
    }
}

TEST(Fenetre, AFailingSaveShowsItsErrorAndKeepsTheText) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "SaisieOrdres02")->trigger();
    auto ed = Fenetres<TSaisieOrdresJouForm>(f);
    ASSERT_EQ(ed.size(), 1u);
    std::filesystem::create_directory(jeu.Fichier("DEMO01.DOC")); // cannot be replaced by a file
    Remplacer(ed[0]->Memo, "F 1 M 2");
    Element(f, "Sauverlesordres")->trigger();
    EXPECT_EQ(dlg.messages.size(), 1u);
    EXPECT_TRUE(ed[0]->Modifie());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(jeu.Fichier("DEMO01.DOC")));
}

TEST(Fenetre, CancelledTurnChangeKeepsTheOrderFileEditor) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "Saisiedufichierdordres1")->trigger();
    auto ed = Fenetres<TSaisieOrdresForm>(f);
    ASSERT_EQ(ed.size(), 1u);
    EXPECT_EQ(ed[0]->windowTitle(), "Ordres du tour 1");
    QTest::keyClicks(ed[0]->Memo, "@Begin Player 3");

    dlg.reponses = {Reponse::Annuler};
    f.TourUpDown->setValue(0);
    Purger();
    EXPECT_EQ(f.Tour, 1);
    EXPECT_EQ(f.TourEdit->text(), "1");
    EXPECT_EQ(f.EditeurFichierOrdres(), ed[0]);
    EXPECT_EQ(dlg.questions, std::vector<std::string>{A("Voulez-vous sauver les ordres ?")});

    dlg.reponses = {Reponse::Oui};
    f.TourUpDown->setValue(0);
    Purger();
    EXPECT_EQ(f.Tour, 0);
    EXPECT_EQ(f.EditeurFichierOrdres(), nullptr);
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), "@Begin Player 3\r\n");
}

TEST(Fenetre, MessageEditors) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "EnvoiMessage02")->trigger();
    ASSERT_NE(f.EditeurMessage(), nullptr);
    EXPECT_EQ(f.EditeurMessage()->windowTitle(), "Message pour Bob");
    f.EditeurMessage()->Memo->insertPlainText(QString::fromUtf8("Très bien")); // no key for it in QTest

    // Opening another saves and closes the first.
    Element(f, "MessageRencontre03")->trigger();
    Purger();
    EXPECT_EQ(Lire(jeu.Fichier("DEMO00.M02")), A("Très bien") + "\r\n");
    EXPECT_TRUE(f.ElementsJoueurs("EnvoiMessage")[1]->isChecked());
    ASSERT_NE(f.EditeurMessage(), nullptr);
    EXPECT_EQ(f.EditeurMessage()->windowTitle(), QString::fromUtf8("Message de rencontre de Bérénice"));
    f.EditeurMessage()->close(); // empty: no file
    Purger();
    EXPECT_FALSE(std::filesystem::exists(jeu.Fichier("DEMO.D03")));

    Element(f, "EnvoiMessage02")->trigger();
    EXPECT_EQ(f.EditeurMessage()->Memo->toPlainText(), QString::fromUtf8("Très bien"));
    Remplacer(f.EditeurMessage()->Memo, "");
    f.EditeurMessage()->close();
    Purger();
    EXPECT_FALSE(std::filesystem::exists(jeu.Fichier("DEMO00.M02")));
    EXPECT_FALSE(f.ElementsJoueurs("EnvoiMessage")[1]->isChecked());
    EXPECT_TRUE(dlg.questions.empty()); // a message editor never asks
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

// Characters the files' code page cannot hold: before the save the master is told
// which, as a warning; Non (the default) goes back to the editor with nothing
// written, Oui saves them as "?".
TEST(Fenetre, CharactersTheFileCannotHoldAreNamedBeforeSaving) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "EnvoiMessage02")->trigger();
    ASSERT_NE(f.EditeurMessage(), nullptr);
    f.EditeurMessage()->Memo->insertPlainText(QString::fromUtf8("Łódź \U0001F600 ok"));
    f.EditeurMessage()->close(); // the recorder answers Non
    Purger();
    ASSERT_EQ(dlg.questions.size(), 1u);
    EXPECT_EQ(dlg.genres, std::vector<Genre>{Genre::Avertissement});
    EXPECT_NE(dlg.questions[0].find("U+0141 (ligne 1), U+017A (ligne 1), U+1F600 (ligne 1)"), std::string::npos)
        << AnsiVersUtf8(dlg.questions[0]);
    ASSERT_NE(f.EditeurMessage(), nullptr) << "Non returns to the editor";
    EXPECT_FALSE(std::filesystem::exists(jeu.Fichier("DEMO00.M02")));

    dlg.reponses = {Reponse::Oui};
    f.EditeurMessage()->close();
    Purger();
    EXPECT_EQ(Lire(jeu.Fichier("DEMO00.M02")), A("?ód? ? ok") + "\r\n");

    // A player's order editor: Non keeps the file and the editor's changes.
    Element(f, "SaisieOrdres02")->trigger();
    auto joueur = Fenetres<TSaisieOrdresJouForm>(f);
    ASSERT_EQ(joueur.size(), 1u);
    joueur[0]->Memo->selectAll();
    joueur[0]->Memo->insertPlainText(QString::fromUtf8("M 1 = \"Kraków Ł\""));
    dlg.Vider();
    EXPECT_EQ(joueur[0]->SauverOrdres(), IssueSauvegarde::Arretee);
    ASSERT_EQ(dlg.questions.size(), 1u);
    // It says whom it is about, as the player editor's other question does.
    EXPECT_EQ(AnsiVersUtf8(dlg.questions[0]).rfind("Partie DEMO, tour 0, Bob (joueur 2) :\rCes caractères ", 0), 0u)
        << AnsiVersUtf8(dlg.questions[0]);
    EXPECT_TRUE(joueur[0]->Modifie());
    EXPECT_FALSE(std::filesystem::exists(jeu.Fichier("DEMO00.DOC")));
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

TEST(Fenetre, MessageTicksFollowTheFilesAndTheTurn) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    Ecrire(jeu.Fichier("DEMO00.M01"), "a\r\n");
    Ecrire(jeu.Fichier("DEMO01.M03"), "b\r\n");
    Ecrire(jeu.Fichier("DEMO.D02"), "c\r\n");
    TQorForm f(jeu.ini);
    auto coches = [&](const char* sousMenu) {
        std::string r;
        for (QAction* a : f.ElementsJoueurs(sousMenu)) r += a->isChecked() ? 'x' : '-';
        return r;
    };
    EXPECT_EQ(coches("EnvoiMessage"), "x--");
    EXPECT_EQ(coches("MessageRencontre"), "-x-"); // one file per player for the whole game
    f.TourUpDown->setValue(1);
    EXPECT_EQ(coches("EnvoiMessage"), "--x");
    EXPECT_EQ(coches("MessageRencontre"), "-x-");
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

TEST(Fenetre, LockAndUnlock) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    EXPECT_EQ(jeu.Entete().TourVerrouille, -1);
    f.LockCheck->click();
    EXPECT_TRUE(f.LockCheck->isChecked());
    EXPECT_EQ(jeu.Entete().TourVerrouille, 0);
    EXPECT_EQ(jeu.Entete().DernierTour, 0);

    std::string avant = Lire(jeu.Fichier("DEMO.QOR"));
    f.TourUpDown->setValue(1);
    EXPECT_FALSE(f.LockCheck->isChecked());
    f.TourUpDown->setValue(2);
    f.LockCheck->click(); // turn 1 is not locked
    EXPECT_EQ(dlg.DernierUtf8(), "Il faut d'abord verrouiller les tours précédents");
    EXPECT_FALSE(f.LockCheck->isChecked());
    f.TourUpDown->setValue(0);
    EXPECT_TRUE(f.LockCheck->isChecked());
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), avant); // showing the lock writes nothing

    Element(f, "MenuEvaluation")->trigger();
    EXPECT_EQ(dlg.DernierUtf8(), "Impossible de faire l'évaluation\rcar le tour est verrouillé");

    f.LockCheck->click();
    EXPECT_FALSE(f.LockCheck->isChecked());
    EXPECT_EQ(jeu.Entete().TourVerrouille, -1);
    Element(f, "MenuEvaluation")->trigger();
    EXPECT_EQ(dlg.DernierUtf8(), "Pas d'évaluation au tour 0\rIl faut être au moins au tour 1");
    EXPECT_EQ(dlg.messages.size(), 3u);
}

// Whatever stops a lock change (a write the system refuses, a header that
// cannot be read), the box shows the lock that is on the disk.
TEST(Fenetre, LockBoxShowsTheDiskWhenAChangeFails) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    const std::string octets = Lire(jeu.Fichier("DEMO.QOR"));
    {
        test::EcrituresRefusees refus;
        f.LockCheck->click();
    }
    EXPECT_FALSE(f.LockCheck->isChecked());
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(AnsiVersUtf8(dlg.messages[0]).find("fichier trop grand"), std::string::npos) << dlg.DernierUtf8();
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), octets);

    f.LockCheck->click(); // written
    ASSERT_TRUE(f.LockCheck->isChecked());
    {
        test::EcrituresRefusees refus;
        f.LockCheck->click();
    }
    EXPECT_TRUE(f.LockCheck->isChecked());
    EXPECT_EQ(jeu.Entete().TourVerrouille, 0);

    Ecrire(jeu.Fichier("DEMO.QOR"), Lire(jeu.Fichier("DEMO.QOR")).substr(0, 100)); // the header cut
    f.LockCheck->click();
    EXPECT_TRUE(f.LockCheck->isChecked());
    EXPECT_EQ(dlg.messages.size(), 3u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While another program holds the game, the lock box, the network dialog's data
// and the integrity check's repair are refused with the message and write nothing.
TEST(Fenetre, CommandsThatWriteTheGameWaitForAnotherProgram) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    const std::string avant = Lire(jeu.Fichier("DEMO.QOR"));
    {
        test::AutreProgramme autre(jeu.partie.NomFichier());
        f.LockCheck->click();
        EXPECT_FALSE(f.LockCheck->isChecked());
        QTimer::singleShot(0, [&] {
            f.ConfigReseauForm->EmailEdit->setText("autre@example.org");
            f.ConfigReseauForm->findChild<QPushButton*>("OKBtn")->click();
        });
        Element(f, "Configurationrseau1")->trigger();
        Element(f, "Testerlesconnexions1")->trigger();
        EXPECT_EQ(dlg.messages, std::vector<std::string>(3, A("La partie est utilisée par un autre programme")));
        EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), avant);
    }
    f.LockCheck->click();
    EXPECT_TRUE(f.LockCheck->isChecked());
    EXPECT_EQ(jeu.Entete().TourVerrouille, 0);
}

// Whatever the commands that write the game under its lock have to say (a
// refusal, what the store says, what the integrity check found), they say it
// once the lock is released, in the same words and order: another program never
// meets the lock for as long as a box stays on the screen. The lock box still
// shows the lock that is on the disk.
TEST(Fenetre, CommandsThatWriteTheGameLetItGoBeforeTheyTalk) {
    auto verrouillerTour0 = [](Jeu& j) {
        TEntetePartie e = j.Entete();
        e.TourVerrouille = 0;
        ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
    };
    auto changerTour0 = [](Jeu& j, const std::function<void(TTour&)>& changer) {
        auto t = std::make_unique<TTour>();
        ASSERT_TRUE(LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, j.partie.NomFichier(), 0));
        changer(*t);
        ASSERT_TRUE(EcrireTour(t.get(), nullptr, nullptr, nullptr, nullptr, j.partie.NomFichier(), 0));
    };
    auto convertisNegatifs = [](TTour& t) { t.Flottes[1].Conv = -5; };
    // The network dialog accepted with another address, after avant().
    auto reseau = [](TQorForm& f, const std::function<void()>& avant) {
        QTimer::singleShot(0, [&f, avant] {
            avant();
            f.ConfigReseauForm->EmailEdit->setText("autre@example.org");
            f.ConfigReseauForm->findChild<QPushButton*>("OKBtn")->click();
        });
        Element(f, "Configurationrseau1")->trigger();
    };
    struct Cas {
        const char* nom;
        std::function<void(Jeu&)> preparer; // before the window opens
        std::function<void(Jeu&, TQorForm&)> commande;
        std::vector<std::string> messages; // UTF-8; <partie> stands for the game file's path
    };
    const std::vector<Cas> cas = {
        {"lock box, an earlier turn unlocked", nullptr,
         [](Jeu&, TQorForm& f) {
             f.TourUpDown->setValue(2);
             f.LockCheck->click();
         },
         {"Il faut d'abord verrouiller les tours précédents"}},
        {"unlock box, a later turn locked",
         [](Jeu& j) {
             auto c = j.partie.Charger(0);
             ASSERT_TRUE(c.ok);
             ASSERT_TRUE(EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, {}, j.partie.NomFichier(), 1));
             TEntetePartie e = j.Entete();
             e.TourVerrouille = 1;
             ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
         },
         [](Jeu&, TQorForm& f) { f.LockCheck->click(); },
         {"Il faut d'abord déverrouiller les tours suivants"}},
        {"integrity check, a fault found and repaired",
         [&](Jeu& j) {
             changerTour0(j, [&](TTour& t) {
                 t.Mondes[3].Connexions[8] = 1; // world 1 has no link back
                 convertisNegatifs(t);
             });
         },
         [](Jeu&, TQorForm& f) { Element(f, "Testerlesconnexions1")->trigger(); },
         {"Pb de connexion entre les monde 3 et 1", "1 pbs de connexion ont été trouvés",
          "Des problèmes concernant les convertis ont\n\rété détectée. Ils sont maintenant réparés"}},
        {"integrity check, the repair refused by the locked turn",
         [&](Jeu& j) {
             changerTour0(j, convertisNegatifs);
             verrouillerTour0(j);
         },
         [](Jeu&, TQorForm& f) { Element(f, "Testerlesconnexions1")->trigger(); },
         {"Le tour n'a pu être sauvé car il est verrouillé",
          "Des problèmes concernant les convertis ont\n\rété détectée. Mais il y a eu une erreur lors de la\n\r"
          "sauvegarde du fichier corrigé (Tour verrouillé ?)"}},
        {"network settings, the turn locked", verrouillerTour0,
         [&](Jeu&, TQorForm& f) { reseau(f, [] {}); },
         {"Le tour n'a pu être sauvé car il est verrouillé"}},
        {"network settings, the game removed while the dialog is open", nullptr,
         [&](Jeu& j, TQorForm& f) { reseau(f, [&j] { std::filesystem::remove(j.Fichier("DEMO.QOR")); }); },
         {"Erreur : la partie n'est pas stocké dans le fichier <partie>"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Jeu jeu(0);
        if (c.preparer) c.preparer(jeu);
        test::DialoguesVerrou dlg;
        dlg.nomFichier = jeu.partie.NomFichier();
        TQorForm f(jeu.ini);
        dlg.Vider();
        c.commande(jeu, f);
        std::vector<std::string> vus;
        for (const std::string& m : dlg.messages) vus.push_back(AnsiVersUtf8(m));
        std::vector<std::string> attendus = c.messages;
        for (std::string& m : attendus)
            if (auto i = m.find("<partie>"); i != std::string::npos) m.replace(i, 8, jeu.Fichier("DEMO.QOR"));
        EXPECT_EQ(vus, attendus);
        EXPECT_EQ(dlg.libre, std::vector<bool>(dlg.messages.size(), true));
        EXPECT_TRUE(dlg.questions.empty());
        EXPECT_TRUE(test::VerrouLibre(jeu.partie.NomFichier()));
        if (std::filesystem::exists(jeu.Fichier("DEMO.QOR"))) {
            EXPECT_EQ(f.LockCheck->isChecked(), jeu.Entete().TourVerrouille >= f.Tour);
        }
    }
}

// A stopped evaluation's note that cannot be read makes the recovery talk at the
// first command that takes the game's lock: whichever it is (a reading command
// that puts the game in order first, the evaluation, a command that writes the
// game, the opening), the recovery's message comes once the lock is released.
TEST(Fenetre, TheRecoveryTalksOnceTheGameIsLetGo) {
    auto declencher = [](const char* nom) { return [nom](TQorForm& f) { Element(f, nom)->trigger(); }; };
    struct Cas {
        const char* nom;
        std::function<void(TQorForm&)> commande; // none: the opening
        int tour = 0;
    };
    const std::vector<Cas> cas = {
        {"opening", nullptr},
        {"report view", declencher("ConsulterTour01")},
        {"listings", declencher("GenerationListings")},
        {"data files", declencher("GenerationFichiersDonnees")},
        {"map", declencher("AfficherPlan")},
        {"log view", declencher("CompteRenduEval")},
        {"evaluation", declencher("MenuEvaluation"), 1},
        {"lock box", [](TQorForm& f) { f.LockCheck->click(); }},
        {"integrity check", declencher("Testerlesconnexions1")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Jeu jeu(c.tour);
        test::AleatoireScripte alea;
        test::DialoguesVerrou dlg;
        dlg.nomFichier = jeu.partie.NomFichier();
        const std::string note = jeu.Fichier("DEMO.QOR.encours");
        auto poser = [&] { Ecrire(note, "QORVEL ENCOURS 3\n"); }; // its check is missing: damaged
        if (!c.commande) poser();
        TQorForm f(jeu.ini);
        if (c.commande) {
            ASSERT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
            poser();
            c.commande(f);
        }
        std::string vus;
        for (const std::string& m : dlg.messages) vus += AnsiVersUtf8(m) + "\n";
        EXPECT_NE(vus.find("DEMO.QOR.encours d'une évaluation interrompue est endommagée"), std::string::npos) << vus;
        EXPECT_EQ(dlg.libre, std::vector<bool>(dlg.messages.size(), true)) << vus;
        EXPECT_FALSE(std::filesystem::exists(note));
    }
}

TEST(Fenetre, EvaluationStoresTheTurnAfterSavingTheEditors) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    jeu.partie.EcrireOrdres(1, "@Begin Player 1\nF 1 M 2\n@End");
    TQorForm f(jeu.ini);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    Element(f, "SaisieOrdres02")->trigger();
    auto ed = Fenetres<TSaisieOrdresJouForm>(f);
    ASSERT_EQ(ed.size(), 1u);

    // A block line in an editor stops the evaluation before anything is run.
    QTest::keyClicks(ed[0]->Memo, "@End");
    Element(f, "MenuEvaluation")->trigger();
    EXPECT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(jeu.Entete().DernierTour, 0);
    EXPECT_NE(f.EvalForm->Etape->text(), "Evaluation OK");

    Remplacer(ed[0]->Memo, "F 2 M 3");
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_F9);

    EXPECT_EQ(dlg.messages.size(), 1u) << dlg.DernierUtf8();
    EXPECT_EQ(jeu.Entete().DernierTour, 1);
    EXPECT_EQ(f.EvalForm->Etape->text(), "Evaluation OK");
    EXPECT_FALSE(f.EvalForm->isVisible());
    EXPECT_EQ(f.EvalForm->ProgressBar->value(), 24);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")),
              "@Begin Player 1\r\nF 1 M 2\r\n@End\r\n@Begin Player 2\r\nF 2 M 3\r\n@End\r\n");
    EXPECT_FALSE(ed[0]->Modifie());

    // Lock 0 and 1; from turn 0, turn 1 must be unlocked first.
    f.TourUpDown->setValue(0);
    f.LockCheck->click();
    f.TourUpDown->setValue(1);
    f.LockCheck->click();
    EXPECT_EQ(jeu.Entete().TourVerrouille, 1);
    f.TourUpDown->setValue(0);
    EXPECT_TRUE(f.LockCheck->isChecked());
    f.LockCheck->click();
    EXPECT_EQ(dlg.DernierUtf8(), "Il faut d'abord déverrouiller les tours suivants");
    EXPECT_TRUE(f.LockCheck->isChecked());
    EXPECT_EQ(jeu.Entete().TourVerrouille, 1);
    EXPECT_EQ(jeu.Entete().DernierTour, 1);

    // The data files of the stored turn, from the tool bar.
    f.TourUpDown->setValue(1);
    size_t avant = dlg.messages.size();
    Element(f, "ToolButton5")->trigger();
    EXPECT_EQ(dlg.messages.size(), avant + 1); // the closing message
    for (const char* n : {"DEMO0101.HLD", "DEMO0201.HLD", "DEMO0301.HLD"})
        EXPECT_TRUE(std::filesystem::exists(jeu.Fichier(n))) << n;
}

TEST(Fenetre, AFailedEvaluationIsNeverReportedAsDone) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    std::filesystem::remove(jeu.partie.CheminNoms()); // the run stops on the missing names file
    std::string avant = Lire(jeu.Fichier("DEMO.QOR"));
    TQorForm f(jeu.ini);
    Element(f, "MenuEvaluation")->trigger();
    EXPECT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(f.EvalForm->Etape->text(), "Evaluation OK");
    EXPECT_FALSE(f.EvalForm->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), avant);
}

// The buttons of a question box by its kind: Enter answers Oui to a question, and
// to a warning Annuler when there is one, else Non (what the recorder notes as the
// default); Escape answers Annuler when there is one, else Non.
TEST(Fenetre, QuestionBoxDefaultsFollowTheirKind) {
    App();
    struct Cas {
        Boutons boutons;
        Genre genre;
        QMessageBox::Icon icone;
        const char* defaut;
        const char* echap;
    };
    for (const Cas& c : {Cas{Boutons::OuiNon, Genre::Question, QMessageBox::Question, "Oui", "Non"},
                         Cas{Boutons::OuiNonAnnuler, Genre::Question, QMessageBox::Question, "Oui", "Annuler"},
                         Cas{Boutons::OuiNon, Genre::Avertissement, QMessageBox::Warning, "Non", "Non"},
                         Cas{Boutons::OuiNonAnnuler, Genre::Avertissement, QMessageBox::Warning, "Annuler", "Annuler"},
                         Cas{Boutons::OuiNon, Genre::Information, QMessageBox::Information, "Oui", "Non"}}) {
        SCOPED_TRACE(static_cast<int>(c.genre) * 10 + static_cast<int>(c.boutons));
        QMessageBox box;
        PreparerQuestion(box, c.boutons, c.genre);
        EXPECT_EQ(box.icon(), c.icone);
        ASSERT_NE(box.defaultButton(), nullptr);
        EXPECT_EQ(box.defaultButton()->text(), QString(c.defaut));
        const Reponse r = ReponseParDefaut(c.boutons, c.genre);
        EXPECT_EQ(QString(c.defaut), r == Reponse::Oui ? "Oui" : r == Reponse::Non ? "Non" : "Annuler");
        ASSERT_NE(box.escapeButton(), nullptr);
        EXPECT_EQ(box.escapeButton()->text(), QString(c.echap));
    }
}

TEST(Fenetre, EvaluationAsksBeforeLosingLaterTurns) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "MenuEvaluation")->trigger();
    ASSERT_EQ(jeu.Entete().DernierTour, 1);
    f.TourUpDown->setValue(2);
    Element(f, "MenuEvaluation")->trigger();
    ASSERT_EQ(jeu.Entete().DernierTour, 2);
    f.TourUpDown->setValue(1);
    dlg.reponses = {Reponse::Non};
    Element(f, "MenuEvaluation")->trigger();
    EXPECT_EQ(dlg.questions, std::vector<std::string>{A("Le tour 2 va être perdu")});
    EXPECT_EQ(dlg.genres, std::vector<Genre>{Genre::Avertissement}) << "Enter must not delete turns";
    EXPECT_EQ(jeu.Entete().DernierTour, 2);
    dlg.reponses = {Reponse::Oui};
    Element(f, "MenuEvaluation")->trigger();
    EXPECT_EQ(jeu.Entete().DernierTour, 1);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

TEST(Fenetre, EvaluationSavesOnlyTheChangedEditors) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "MenuEvaluation")->trigger(); // turn 1 is stored: its message editors can open
    ASSERT_EQ(jeu.Entete().DernierTour, 1);
    Ecrire(jeu.Fichier("DEMO01.DOC"), "@Begin Player 1\r\nF 1 M 2\r\n@End\r\n");
    Ecrire(jeu.Fichier("DEMO01.M03"), "Bonjour\r\n");

    // An order-file editor left unchanged while a player's editor saves his block.
    Element(f, "Saisiedufichierdordres1")->trigger();
    Element(f, "SaisieOrdres02")->trigger();
    auto joueur = Fenetres<TSaisieOrdresJouForm>(f);
    ASSERT_EQ(joueur.size(), 1u);
    Remplacer(joueur[0]->Memo, "F 2 M 3");
    dlg.reponses = {Reponse::Oui};
    joueur[0]->close();
    Purger();
    const std::string ordres = "@Begin Player 1\r\nF 1 M 2\r\n@End\r\n@Begin Player 2\r\nF 2 M 3\r\n@End\r\n";
    ASSERT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), ordres);
    // A master's message emptied in its editor.
    Element(f, "EnvoiMessage03")->trigger();
    ASSERT_NE(f.EditeurMessage(), nullptr);
    Remplacer(f.EditeurMessage()->Memo, "");

    f.EvalForm->Etape->clear();
    Element(f, "ToolButton3")->trigger();
    EXPECT_EQ(f.EvalForm->Etape->text(), "Evaluation OK");
    EXPECT_EQ(Lire(jeu.Fichier("DEMO01.DOC")), ordres); // the unchanged editor wrote nothing
    EXPECT_FALSE(std::filesystem::exists(jeu.Fichier("DEMO01.M03"))); // deleted, not emptied
    EXPECT_NE(f.EditeurMessage(), nullptr);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

TEST(Fenetre, ClosingAsksEveryEditor) {
    Jeu jeu(1);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    f.show();
    Element(f, "Saisiedufichierdordres1")->trigger();
    Element(f, "SaisieOrdres01")->trigger();
    QTest::keyClicks(f.EditeurFichierOrdres()->Memo, "A");
    QTest::keyClicks(Fenetres<TSaisieOrdresJouForm>(f)[0]->Memo, "B");

    // "Fermer tout" asks each window, also after an Annuler.
    dlg.reponses = {Reponse::Annuler, Reponse::Annuler};
    Element(f, "MenuFermerTout")->trigger();
    Purger();
    EXPECT_EQ(dlg.questions.size(), 2u);
    EXPECT_EQ(f.Mdi->subWindowList().size(), 2);
    // Closing the main window stops at the first Annuler: nothing is lost.
    dlg.reponses = {Reponse::Annuler};
    EXPECT_FALSE(f.close());
    Purger();
    EXPECT_EQ(dlg.questions.size(), 3u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Mdi->subWindowList().size(), 2);
    dlg.reponses = {Reponse::Non, Reponse::Non};
    EXPECT_TRUE(f.close());
    Purger();
    EXPECT_TRUE(f.Mdi->subWindowList().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(jeu.Fichier("DEMO01.DOC")));
}

// The program's own icon, never the toolkit's: the main window, the progress
// dialog and a message box show it.
TEST(Fenetre, EveryWindowShowsTheProgramsIcon) {
    Jeu jeu(0);
    TQorForm f(jeu.ini);
    const QImage attendue = IconeQorvel().pixmap(32).toImage();
    ASSERT_FALSE(attendue.isNull());
    EXPECT_FALSE(IconeQorvel().availableSizes().isEmpty());
    QMessageBox box;
    for (QWidget* w : std::initializer_list<QWidget*>{&f, f.EvalForm, &box}) {
        SCOPED_TRACE(w->metaObject()->className());
        EXPECT_EQ(w->windowIcon().pixmap(32).toImage(), attendue);
    }
    // A drawing of its own: not one plain colour.
    EXPECT_NE(attendue.pixel(16, 18), attendue.pixel(2, 2));
}

TEST(Fenetre, AboutBox) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    QString titre, nom, version;
    QPoint centre;
    f.setGeometry(0, 0, 300, 200);
    QTimer::singleShot(0, [&] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        centre = d->geometry().center();
        titre = d->windowTitle();
        nom = d->findChild<QLabel*>("TitreLabel")->text();
        version = d->findChild<QLabel*>("Version")->text();
        d->findChild<QPushButton*>("Button1")->click();
    });
    Element(f, "MenuApropos")->trigger();
    EXPECT_EQ(titre, "A propos");
    EXPECT_EQ(nom, "Qorvel");
    EXPECT_EQ(version, "Version 2.46");
    EXPECT_LE((centre - f.screen()->availableGeometry().center()).manhattanLength(), 6); // on the screen
    EXPECT_EQ(f.findChild<QDialog*>("APropos"), nullptr); // freed when it closes
}

TEST(Fenetre, PlayerSelection) {
    Jeu jeu(0);
    test::DialoguesEnregistres dlg;
    TSelectionJoueurs sel;
    for (auto& b : sel) b = true;
    {
        TSelectJouDlg d(nullptr, jeu.partie.NomFichier(), 0, sel);
        ASSERT_EQ(d.ListBox->count(), 3);
        EXPECT_EQ(d.ListBox->item(2)->text(), QString::fromUtf8("Bérénice"));
        for (auto b : sel) EXPECT_FALSE(b);
        // Two columns: players 1 and 2 in the first, player 3 at the top of the second.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QRect r1 = d.ListBox->visualItemRect(d.ListBox->item(0)), r2 = d.ListBox->visualItemRect(d.ListBox->item(1)),
              r3 = d.ListBox->visualItemRect(d.ListBox->item(2));
        EXPECT_EQ(r2.x(), r1.x());
        EXPECT_GT(r2.y(), r1.y());
        EXPECT_GT(r3.x(), r1.x());
        EXPECT_EQ(r3.y(), r1.y());
        EXPECT_TRUE(d.ListBox->viewport()->rect().contains(r3));
        d.ListBox->item(1)->setSelected(true);
        d.ListBox->item(2)->setSelected(true);
        d.findChild<QPushButton*>("OKBtn")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    for (int p = 1; p <= 32; ++p) EXPECT_EQ(sel[p], p == 2 || p == 3) << p;
    {
        TSelectJouDlg d(nullptr, jeu.partie.NomFichier(), 0, sel);
        d.ListBox->item(0)->setSelected(true);
        d.findChild<QPushButton*>("CancelBtn")->click();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
    for (auto b : sel) EXPECT_FALSE(b);
}

TEST(Fenetre, ProgressDialog) {
    App();
    TEvalForm e;
    e.Demarrer("Evaluation", 0, 24, 1);
    EXPECT_TRUE(e.isVisible());
    // On the screen before the run takes the event loop.
    ASSERT_NE(e.windowHandle(), nullptr);
    EXPECT_TRUE(e.windowHandle()->isExposed());
    EXPECT_EQ(e.size(), QSize(323, 94));
    EXPECT_EQ(e.windowTitle(), "");
    EXPECT_EQ(e.Etape->text(), "Evaluation");
    e.AfficherEtape(A("Déclarations"));
    EXPECT_EQ(e.Etape->text(), QString::fromUtf8("Progression : Déclarations"));
    for (int i = 0; i < 30; ++i) e.Avancer();
    EXPECT_EQ(e.ProgressBar->value(), 24);
    e.Terminer();
    EXPECT_FALSE(e.isVisible());

    // Centred on the screen, not over the window that owns it.
    QWidget proprietaire;
    proprietaire.setGeometry(0, 0, 200, 150);
    proprietaire.show();
    TEvalForm f(&proprietaire);
    f.Demarrer("Evaluation", 0, 24, 1);
    QPoint milieu = proprietaire.screen()->availableGeometry().center();
    EXPECT_LE((f.geometry().center() - milieu).manhattanLength(), 6)
        << f.geometry().center().x() << "," << f.geometry().center().y();
}

} // namespace
} // namespace qorvel
