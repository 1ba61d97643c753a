// The main window's parameters dialog, integrity check, order status views and
// statistics, driven as the master drives them (offscreen platform).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/ordrrend.h"
#include "app/param.h"
#include "app/qorform.h"
#include "app/saisieordres.h"
#include "app/stat.h"
#include "data/codepage.h"
#include "data/ordres.h"
#include "data/platform.h"
#include "data/store.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"
#include "outils_fenetre.h"

namespace qorvel {
namespace {

using test::App;
using test::Element;
using test::Ecrire;
using test::Lire;
using test::Purger;
using test::SurModal;

// A game DEMO of three players stored at turn 0, and a settings file naming it
// at the given turn.
struct JeuInfo {
    // Temporary directory holding the settings file, kept apart from the game's own directory.
    test::DossierTemp config;
    test::PartieTest partie{"DEMO", 5, 5};
    std::string ini;

    // Builds three players through test::TroisJoueurs, then lets the optional callback alter the
    // game before it is written. That way every prepared fault is already on disk as turn 0. The
    // settings file uses CRLF line ends and names DEMO, the given turn, the game directory and an
    // address.
    explicit JeuInfo(int tour, const std::function<void(test::PartieTest&)>& avant = {}) {
        App();
        auto& p = partie;
        test::TroisJoueurs(p, Missionnaire);
        // Must come before Ecrire: a change made after it would stay in memory and never reach the
        // stored turn 0.
        if (avant) avant(p);
        p.Ecrire();
        ini = test::EcrireIni(config, "[QORVEL]\r\nNomPartie=DEMO\r\nNotour=" + std::to_string(tour) +
                                          "\r\nRepFic=" + p.Dossier() + "\r\nEmail=mj@example.org\r\n");
    }
    // Full path of a file inside the game directory, for example "DEMO.QOR".
    std::string Fichier(const std::string& nom) const { return Joindre(partie.Dossier(), nom); }
    // Stores turn t (after the last stored one) from turn 0 changed by modifier, with its orders.
    void StockerTour(int t, const std::vector<TOrdre>& ordres, const std::function<void(TTour&)>& modifier = {}) {
        // Always starts from turn 0, not from the last stored turn. Each stored turn is therefore
        // turn 0 plus `modifier`, whatever was stored before it. An ASSERT here only returns from
        // this function, so the calling test goes on.
        auto c = partie.Charger(0);
        ASSERT_TRUE(c.ok);
        if (modifier) modifier(*c.tour);
        // The turn is written together with its stats, its evaluation and the given orders, at
        // index t.
        ASSERT_TRUE(EcrireTourEvaluation(*c.tour, *c.stats, *c.tourEv, ordres, partie.NomFichier(), t));
    }
    // Reads only the header of turn 0 (every other buffer is null), sets the locked turn, and
    // writes that header back through turn t.
    void Verrouiller(int t) {
        TEntetePartie e{};
        ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0));
        e.TourVerrouille = t;
        ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), t));
    }
};

// Item texts in list order, so tests can compare a whole list in one expectation.
std::vector<std::string> Textes(QListWidget* l) {
    std::vector<std::string> r;
    for (int i = 0; i < l->count(); ++i) r.push_back(l->item(i)->text().toStdString());
    return r;
}

// Setup: turns 1 and 2 stored, turn 0 locked, and a second game AUTRE with the single player Zed
// in the same directory.
TEST(FenetreParametres, OpensAGameOfTheDirectoryAtTheProposedTurn) {
    JeuInfo jeu(0);
    jeu.StockerTour(1, {});
    jeu.StockerTour(2, {});
    jeu.Verrouiller(0);
    test::PartieTest autre("AUTRE", 5, 5, jeu.partie.Dossier());
    autre.AjouterJoueur("Zed", "Zed", Pirate);
    autre.Ecrire();
    // Rewrites the settings to name only the directory, so the form starts with no game open.
    Ecrire(jeu.ini, "[QORVEL]\r\nRepFic=" + jeu.partie.Dossier() + "\r\n"); // no game open
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    ASSERT_TRUE(Element(f, "Parametres")->isEnabled());
    EXPECT_EQ(Element(f, "Parametres")->shortcut(), QKeySequence(Qt::Key_F6));
    // With no game open, the turn submenu holds no entries.
    ASSERT_TRUE(f.SousMenu("ConsulterTour")->actions().isEmpty());

    bool ouvert;
    std::vector<std::string> liste;
    QString tour, titre;
    // The callback receives the dialog opened by the trigger below. `ouvert` tells afterwards
    // whether one appeared.
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = qobject_cast<TParam*>(w);
        ASSERT_NE(d, nullptr);
        titre = d->windowTitle();
        liste = Textes(d->PartieListe);
        EXPECT_EQ(d->RepEdit->text().toStdString(), jeu.partie.Dossier());
        EXPECT_EQ(d->EmailEdit->text(), "");
        // Row 1 is DEMO, because the list comes out as AUTRE, DEMO. The mouse click on the item's
        // rectangle is what makes the dialog fill in the turn field; setting the row alone is not
        // relied on.
        d->PartieListe->setCurrentRow(1);
        QTest::mouseClick(d->PartieListe->viewport(), Qt::LeftButton, {},
                          d->PartieListe->visualItemRect(d->PartieListe->item(1)).center());
        tour = d->TourEdit->text();
        d->EmailEdit->setText("mj@example.org");
        // BitBtn1 confirms the dialog; BitBtn2, used further down, cancels it.
        d->BitBtn1->click();
    });
    // ToolButton1 opens the same dialog as the F6 command.
    Element(f, "ToolButton1")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(titre, QString::fromUtf8("Paramètres"));
    EXPECT_EQ(liste, (std::vector<std::string>{"AUTRE", "DEMO"}));
    EXPECT_EQ(tour, "1"); // turns up to 2 stored, turn 0 locked
    EXPECT_EQ(f.NomPartie, "DEMO");
    EXPECT_EQ(f.Tour, 1);
    EXPECT_EQ(f.RepFic, jeu.partie.Dossier());
    EXPECT_EQ(f.Email, "mj@example.org");
    EXPECT_EQ(f.PartieLabel->text(), "DEMO");
    EXPECT_EQ(f.TourEdit->text(), "1");
    // One order-entry entry per player of DEMO: three.
    EXPECT_EQ(f.ElementsJoueurs("SaisieOrdres").size(), 3u);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();

    // A typed name is upper-cased; another game rebuilds the submenus.
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TParam*>(w);
        EXPECT_EQ(d->PartieEdit->text(), "DEMO");
        EXPECT_EQ(d->TourEdit->text(), "1");
        d->PartieEdit->clear();
        // Typed in lower case, the name reaches the field upper-cased.
        QTest::keyClicks(d->PartieEdit, "autre");
        EXPECT_EQ(d->PartieEdit->text(), "AUTRE");
        // AUTRE was written with only its turn 0.
        d->TourEdit->setText("0");
        d->BitBtn1->click();
    });
    Element(f, "Parametres")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(f.NomPartie, "AUTRE");
    // The submenus are rebuilt for AUTRE's single player.
    ASSERT_EQ(f.ElementsJoueurs("SaisieOrdres").size(), 1u);
    EXPECT_EQ(f.ElementsJoueurs("SaisieOrdres")[0]->text(), "Zed");

    // A name that would leave the directory is refused; the dialog stays open.
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TParam*>(w);
        // A name climbing out of the directory. It brings one message while the dialog stays
        // visible; cancelling then leaves AUTRE open.
        d->PartieEdit->setText("../X");
        d->BitBtn1->click();
        EXPECT_TRUE(d->isVisible());
        // The count is 1 because no message arrived before, and `dlg` has not been cleared.
        EXPECT_EQ(dlg.messages.size(), 1u);
        d->BitBtn2->click();
    });
    Element(f, "Parametres")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(f.NomPartie, "AUTRE");

    // Return in the directory edit lists that directory without confirming; a game
    // picked in the list has its turn proposed from the directory OK keeps.
    test::DossierTemp ailleurs;
    // In this directory AUTRE is really DEMO's bytes: turns up to 2, with turn 0 locked. ZETA is
    // really AUTRE's: only turn 0.
    std::filesystem::copy_file(jeu.Fichier("DEMO.QOR"), ailleurs.Fichier("AUTRE.QOR")); // proposes turn 1
    std::filesystem::copy_file(jeu.Fichier("AUTRE.QOR"), ailleurs.Fichier("ZETA.QOR"));
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TParam*>(w);
        d->RepEdit->setText(QString::fromStdString(ailleurs.Chemin()));
        // Return in the directory field relists that directory and empties the name field, without
        // closing the dialog.
        QTest::keyClick(d->RepEdit, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(Textes(d->PartieListe), (std::vector<std::string>{"AUTRE", "ZETA"}));
        EXPECT_EQ(d->PartieEdit->text(), "");
        d->PartieListe->setCurrentRow(0);
        QTest::mouseClick(d->PartieListe->viewport(), Qt::LeftButton, {},
                          d->PartieListe->visualItemRect(d->PartieListe->item(0)).center());
        // The proposed turn is 1, read from the copy of DEMO held under the name AUTRE.
        EXPECT_EQ(d->TourEdit->text(), "1");
        // Typed without Return, the directory is the one the turn is read from.
        d->RepEdit->setText(QString::fromStdString(jeu.partie.Dossier()));
        d->PartieListe->setCurrentRow(0);
        QTest::mouseClick(d->PartieListe->viewport(), Qt::LeftButton, {},
                          d->PartieListe->visualItemRect(d->PartieListe->item(0)).center());
        // Row 0 is still AUTRE. Its turn is now read from the typed game directory, where AUTRE
        // holds only turn 0.
        EXPECT_EQ(d->PartieEdit->text(), "AUTRE");
        EXPECT_EQ(d->TourEdit->text(), "0");
        // Cancelled, so the directory kept is still the game directory.
        d->BitBtn2->click();
    });
    Element(f, "Parametres")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(f.RepFic, jeu.partie.Dossier());

    // A missing directory gives the program's directory; a turn that is not a number gives 0.
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TParam*>(w);
        // A directory that does not exist, with a turn field that is not a number.
        d->RepEdit->setText(QString::fromStdString(jeu.Fichier("absent")));
        d->PartieEdit->setText("DEMO");
        d->TourEdit->setText("A");
        d->BitBtn1->click();
    });
    Element(f, "Parametres")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(dlg.messages.size(), 2u); // DEMO is not in the program's directory: nothing changes
    EXPECT_EQ(f.RepFic, jeu.partie.Dossier());
    EXPECT_EQ(f.NomPartie, "AUTRE");
}

// A game that cannot be opened (a file empty, cut inside its last turn, with a
// damaged header, or missing) leaves the panel, the menus and the current game as
// they were, with the store's message; the commands go on acting on the game shown.
TEST(FenetreParametres, AGameThatCannotBeOpenedChangesNothing) {
    // Settings at turn 1, with turn 1 stored. `octets` is the sound file, and three broken games
    // are built from it.
    JeuInfo jeu(1);
    jeu.StockerTour(1, {});
    const std::string octets = Lire(jeu.Fichier("DEMO.QOR"));
    Ecrire(jeu.Fichier("VIDE.QOR"), "");
    // Cut 1000 bytes before the end, that is, inside the last stored turn.
    Ecrire(jeu.Fichier("COUPE.QOR"), octets.substr(0, octets.size() - 1000));
    // The first 300 bytes are overwritten, which damages the header while the turn data behind it
    // stays.
    Ecrire(jeu.Fichier("ENTETE.QOR"), std::string(300, '\xFF') + octets.substr(300));
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    ASSERT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
    // ABSENT has no file at all. Each name is tried through the dialog at turn 1, with the
    // messages cleared first.
    for (const char* nom : {"VIDE", "COUPE", "ENTETE", "ABSENT"}) {
        dlg.Vider();
        bool ouvert;
        SurModal(ouvert, [nom](QWidget* w) {
            auto* d = static_cast<TParam*>(w);
            d->PartieEdit->setText(nom);
            d->TourEdit->setText("1");
            d->BitBtn1->click();
        });
        Element(f, "Parametres")->trigger();
        ASSERT_TRUE(ouvert) << nom;
        // At least one message, because the store's own text may come with others.
        EXPECT_GE(dlg.messages.size(), 1u) << nom;
        EXPECT_EQ(f.NomPartie, "DEMO") << nom;
        EXPECT_EQ(f.Tour, 1) << nom;
        EXPECT_EQ(f.CheminPartie(), jeu.partie.NomFichier()) << nom;
        EXPECT_EQ(f.PartieLabel->text(), "DEMO") << nom;
        ASSERT_EQ(f.ElementsJoueurs("SaisieOrdres").size(), 3u) << nom;
        EXPECT_EQ(f.ElementsJoueurs("SaisieOrdres")[0]->text(), "Alice") << nom;
        // No busy cursor is left behind after the failed opening.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << nom;
    }
    dlg.Vider();
    Element(f, "Testerlesconnexions1")->trigger(); // on DEMO, which is sound
    EXPECT_EQ(dlg.messages, std::vector<std::string>{A("Aucun problème n'a été détecté")});
    // Neither the failed openings nor the check rewrote DEMO's file.
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), octets);

    // Named by the settings, a game cut inside its last turn is shown by its name,
    // with the store's message and no submenus.
    Ecrire(jeu.ini, "[QORVEL]\r\nNomPartie=COUPE\r\nNotour=1\r\nRepFic=" + jeu.partie.Dossier() + "\r\n");
    dlg.Vider();
    // The name and turn are still shown. Exactly one message appears, and no player submenu is
    // built.
    TQorForm g(jeu.ini);
    EXPECT_EQ(g.PartieLabel->text(), "COUPE");
    EXPECT_EQ(g.TourEdit->text(), "1");
    EXPECT_EQ(dlg.messages.size(), 1u);
    EXPECT_TRUE(g.ElementsJoueurs("SaisieOrdres").empty());
}

// The generated example game sits alone in its directory and is opened through the dialog.
TEST(FenetreParametres, TheExampleGame) {
    App();
    test::DossierTemp dossier, config;
    test::GenererDemo(dossier.Chemin());
    std::string ini = config.Fichier("QORVEL.INI");
    Ecrire(ini, "[QORVEL]\r\nRepFic=" + dossier.Chemin() + "\r\n");
    test::DialoguesEnregistres dlg;
    TQorForm f(ini);
    bool ouvert;
    QString tour;
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TParam*>(w);
        ASSERT_EQ(Textes(d->PartieListe), std::vector<std::string>{"DEMO"});
        QTest::mouseClick(d->PartieListe->viewport(), Qt::LeftButton, {},
                          d->PartieListe->visualItemRect(d->PartieListe->item(0)).center());
        tour = d->TourEdit->text();
        d->BitBtn1->click();
    });
    Element(f, "Parametres")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(tour, "0"); // only turn 0 is stored, none is locked
    EXPECT_EQ(f.NomPartie, "DEMO");
    // The example game has seven players.
    EXPECT_EQ(f.ElementsJoueurs("SaisieOrdres").size(), 7u);
    Element(f, "Testerlesconnexions1")->trigger();
    EXPECT_EQ(dlg.messages, std::vector<std::string>{A("Aucun problème n'a été détecté")});
}

// Setup: the order-file editor with "A" typed in it, and the editor of player 02. `ailleurs` holds
// a byte copy of DEMO.QOR.
TEST(FenetreParametres, EditorsAndTheChangeOfTurnOrDirectory) {
    JeuInfo jeu(1);
    test::DossierTemp ailleurs;
    std::filesystem::copy_file(jeu.Fichier("DEMO.QOR"), ailleurs.Fichier("DEMO.QOR"));
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "Saisiedufichierdordres1")->trigger();
    ASSERT_NE(f.EditeurFichierOrdres(), nullptr);
    QTest::keyClicks(f.EditeurFichierOrdres()->Memo, "A");
    Element(f, "SaisieOrdres02")->trigger();
    // Sets the directory only when `rep` is not null, then the turn and the address, and confirms.
    // Purger runs before the checks that follow.
    auto change = [&](const char* rep, const char* tour, const char* email) {
        bool ouvert;
        SurModal(ouvert, [=](QWidget* w) {
            auto* d = static_cast<TParam*>(w);
            if (rep) d->RepEdit->setText(QString::fromStdString(rep));
            d->TourEdit->setText(tour);
            d->EmailEdit->setText(email);
            d->BitBtn1->click();
        });
        Element(f, "Parametres")->trigger();
        Purger();
        EXPECT_TRUE(ouvert);
    };

    // Only the address: nothing else changes, the editors stay.
    change(nullptr, "1", "autre@example.org");
    EXPECT_EQ(f.Email, "autre@example.org");
    EXPECT_NE(f.EditeurFichierOrdres(), nullptr);
    EXPECT_TRUE(dlg.questions.empty());

    // Another turn, Annuler to the save question: nothing changes at all.
    dlg.reponses = {Reponse::Annuler};
    change(nullptr, "0", "x@example.org");
    EXPECT_EQ(dlg.questions.size(), 1u);
    EXPECT_EQ(f.Tour, 1);
    EXPECT_EQ(f.Email, "autre@example.org");
    EXPECT_NE(f.EditeurFichierOrdres(), nullptr);

    // Another turn, Non: the order-file editor goes, the player's editor stays.
    dlg.reponses = {Reponse::Non};
    change(nullptr, "0", "autre@example.org");
    EXPECT_EQ(f.Tour, 0);
    EXPECT_EQ(f.EditeurFichierOrdres(), nullptr);
    EXPECT_EQ(f.Mdi->subWindowList().size(), 1);

    // The same game and turn in another directory: every editor is closed, each
    // asked once.
    auto* joueur = qobject_cast<TSaisieOrdresJouForm*>(f.Mdi->subWindowList()[0]);
    ASSERT_NE(joueur, nullptr);
    QTest::keyClicks(joueur->Memo, "F 1 M 2");
    Element(f, "Saisiedufichierdordres1")->trigger();
    QTest::keyClicks(f.EditeurFichierOrdres()->Memo, "B");
    Element(f, "EnvoiMessage01")->trigger();
    ASSERT_NE(f.EditeurMessage(), nullptr);
    // Clears the earlier question, so the count below counts only this change.
    dlg.questions.clear();
    // Two Non answers, for the two editors that were typed into.
    dlg.reponses = {Reponse::Non, Reponse::Non};
    change(ailleurs.Chemin().c_str(), "0", "autre@example.org");
    EXPECT_EQ(dlg.questions.size(), 2u);
    EXPECT_EQ(f.RepFic, ailleurs.Chemin());
    EXPECT_TRUE(f.Mdi->subWindowList().isEmpty());
    EXPECT_EQ(f.EditeurMessage(), nullptr);
    EXPECT_EQ(f.EditeurFichierOrdres(), nullptr);
    // Same game and turn, so the submenus still list three players.
    EXPECT_EQ(f.ElementsJoueurs("SaisieOrdres").size(), 3u);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

// Prepared faults: a one-way link from world 3, a fleet with negative converts carrying
// population, and converts owned by players 3 and 2 on worlds 3 and 2.
TEST(FenetreIntegrite, FindsAndRepairsAPreparedFault) {
    JeuInfo jeu(0, [](test::PartieTest& p) {
        p.Tour().Mondes[3].Connexions[8] = 1; // world 1 has no link back
        p.Tour().Flottes[1].Conv = -5;
        p.Tour().Flottes[1].Pop = 3;
        p.Tour().Mondes[3].Conv = 4; // converts of the Pirate
        p.Tour().Mondes[3].ProprioConv = 3;
        p.Tour().Mondes[2].Conv = 4; // converts of the Missionnaire
        p.Tour().Mondes[2].ProprioConv = 2;
    });
    test::DialoguesEnregistres dlg;
    auto avant = jeu.partie.Charger(0);
    TQorForm f(jeu.ini);
    Element(f, "Testerlesconnexions1")->trigger();
    // Three messages in this order: the link, the link count, then the repair of the converts.
    // Their line breaks are "\n\r", not "\r\n".
    std::vector<std::string> attendu = {"Pb de connexion entre les monde 3 et 1", "1 pbs de connexion ont été trouvés",
                                        "Des problèmes concernant les convertis ont\n\rété détectée. Ils sont "
                                        "maintenant réparés"};
    ASSERT_EQ(dlg.messages.size(), attendu.size());
    // Messages are recorded in the ANSI code page and converted before comparing.
    for (size_t i = 0; i < attendu.size(); ++i) EXPECT_EQ(AnsiVersUtf8(dlg.messages[i]), attendu[i]);
    auto apres = jeu.partie.Charger(0);
    // The fleet's converts and its population are both reset to 0.
    EXPECT_EQ(apres.tour->Flottes[1].Conv, 0);
    EXPECT_EQ(apres.tour->Flottes[1].Pop, 0);
    // World 3 loses its converts and ends with population 50. World 2's converts stay at 4.
    EXPECT_EQ(apres.tour->Mondes[3].Conv, 0);
    EXPECT_EQ(apres.tour->Mondes[3].Pop, 50);
    EXPECT_EQ(apres.tour->Mondes[2].Conv, 4);
    EXPECT_EQ(apres.tour->Mondes[3].Connexions[8], 1); // links are never repaired
    // A byte comparison of the whole structures: the repair rewrites the turn but keeps the stats
    // and the evaluation exactly.
    EXPECT_EQ(std::memcmp(apres.stats.get(), avant.stats.get(), sizeof(TStats)), 0);
    EXPECT_EQ(std::memcmp(apres.tourEv.get(), avant.tourEv.get(), sizeof(TTourEv)), 0);

    // Repaired: only the link is left.
    dlg.Vider();
    // Run again, only the two link messages remain, so the converts were really stored repaired.
    Element(f, "Testerlesconnexions1")->trigger();
    EXPECT_EQ(dlg.messages.size(), 2u);
}

TEST(FenetreIntegrite, CleanAndLockedTurns) {
    // Turn 0 has a negative value in fleet 2. Turn 1 is stored with that value at 0, and turn 0 is
    // locked.
    JeuInfo jeu(0, [](test::PartieTest& p) { p.Tour().Flottes[2].Rob = -1; });
    jeu.StockerTour(1, {}, [](TTour& t) { t.Flottes[2].Rob = 0; });
    jeu.Verrouiller(0);
    test::DialoguesEnregistres dlg;
    std::string octets = Lire(jeu.Fichier("DEMO.QOR"));
    TQorForm f(jeu.ini);
    Element(f, "Testerlesconnexions1")->trigger();
    // At the locked turn 0, the fault is found but cannot be saved: first the lock message, then
    // the converts message with the save error.
    ASSERT_EQ(dlg.messages.size(), 2u);
    EXPECT_EQ(dlg.messages[0], A("Le tour n'a pu être sauvé car il est verrouillé"));
    EXPECT_EQ(AnsiVersUtf8(dlg.messages[1]),
              "Des problèmes concernant les convertis ont\n\rété détectée. Mais il y a eu une erreur lors de la\n\r"
              "sauvegarde du fichier corrigé (Tour verrouillé ?)");
    // Nothing reached the file.
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), octets);

    dlg.Vider();
    // At turn 1 the same fleet is sound: no problem, and again no write.
    f.TourUpDown->setValue(1);
    Element(f, "Testerlesconnexions1")->trigger();
    EXPECT_EQ(dlg.messages, std::vector<std::string>{A("Aucun problème n'a été détecté")});
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), octets);
}

// A repair that cannot be stored (the game file may not be written here): what
// was found is said, then that it could not be stored, and why.
TEST(FenetreIntegrite, ARepairThatCannotBeWrittenSaysWhatItFound) {
    JeuInfo jeu(0, [](test::PartieTest& p) { p.Tour().Flottes[1].Conv = -5; });
    test::DialoguesEnregistres dlg;
    const std::string octets = Lire(jeu.Fichier("DEMO.QOR"));
    TQorForm f(jeu.ini);
    {
        test::EcrituresRefusees refus;
        Element(f, "Testerlesconnexions1")->trigger();
    }
    ASSERT_EQ(dlg.messages.size(), 1u);
    const std::string m = AnsiVersUtf8(dlg.messages[0]);
    // rfind with position 0 tests that the message starts with this text. The reason for the
    // failure follows after the final "\r".
    EXPECT_EQ(m.rfind("Des problèmes concernant les convertis ont\n\rété détectée. Mais il y a eu une erreur lors "
                      "de la\n\rsauvegarde du fichier corrigé (Tour verrouillé ?)\r",
                      0),
              0u)
        << m;
    // The refusal shows up as a file-too-large reason inside that message.
    EXPECT_NE(m.find("fichier trop grand"), std::string::npos) << m;
    EXPECT_EQ(Lire(jeu.Fichier("DEMO.QOR")), octets);
}

TEST(FenetreOrdres, ReturnedOrdersAndRefusedOrders) {
    JeuInfo jeu(1);
    std::vector<TOrdre> ordres;
    // Twelve orders from player 3 with second argument 0, which appear in no error list.
    for (int i = 0; i < 12; ++i) ordres.push_back(test::Ordre(3, 0, "F 3 M 2"));
    // Player 1 gets three orders: two with nonzero second arguments, listed below as errors, and
    // one with 0. Player 0 gets one listed order.
    ordres.push_back(test::Ordre(1, 6, "F 12 M 34 C 5 VC"));
    ordres.push_back(test::Ordre(1, 2, "F 1 C : 3"));
    ordres.push_back(test::Ordre(1, 0, "F 1 M 2"));
    ordres.push_back(test::Ordre(0, 1, "ZZ"));
    jeu.StockerTour(1, ordres);
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);

    bool ouvert;
    std::vector<std::string> rendus, nonRendus;
    QString titre;
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = qobject_cast<TRendusDialog*>(w);
        ASSERT_NE(d, nullptr);
        titre = d->windowTitle();
        rendus = Textes(d->RenduListBox);
        nonRendus = Textes(d->PasRenduListBox);
        // The dialog is closed with its OK button, looked up by object name.
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    Element(f, "OrdresRendus")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(titre, "Ordres rendus");
    // Returned orders show each player with its count: Bérénice 12, Alice 3. Bob returned none.
    EXPECT_EQ(rendus, (std::vector<std::string>{"Bérénice (12)", "Alice (3)"}));
    EXPECT_EQ(nonRendus, std::vector<std::string>{"Bob"});
    // After Purger the closed dialog no longer exists among the form's children.
    Purger();
    EXPECT_EQ(f.findChild<TRendusDialog*>(), nullptr);

    Element(f, "Ordresnonexcuts1")->trigger();
    // The list window is reached through the global pointer, which stays set while the window is
    // open.
    ASSERT_NE(ErreursOrdresForm, nullptr);
    TErreursOrdresForm* liste = ErreursOrdresForm;
    EXPECT_EQ(liste->windowTitle(), QString::fromUtf8("Récapitulatif des erreurs d'exécution des ordres"));
    // Grouped by player: a header with the error count, one line per order with its text, then an
    // empty line. In the order text, "F 12 M 34" appears as "F_12 M_34" and the player number 3 as
    // Bérénice.
    std::vector<std::string> attendu = {"0 : 1 erreur(s)",
                                        "  ZZ  <- " + AnsiVersUtf8(TexteErreur(1)),
                                        "",
                                        "\"Alice:1\" : 2 erreur(s)",
                                        "  F_12 M_34 C 5 VC  <- Les mondes ne sont pas connectés",
                                        "  F_1 C : Bérénice  <- " + AnsiVersUtf8(TexteErreur(2)),
                                        ""};
    EXPECT_EQ(Textes(liste->ListBox), attendu);
    // Open, it is only brought forward, even at another turn.
    f.TourUpDown->setValue(0);
    Element(f, "Ordresnonexcuts1")->trigger();
    EXPECT_EQ(ErreursOrdresForm, liste);
    EXPECT_EQ(Textes(liste->ListBox).size(), attendu.size());
    EXPECT_EQ(f.Mdi->subWindowList().size(), 1);
    // Closing and purging clears the global pointer, so the next trigger builds a fresh list.
    liste->close();
    Purger();
    EXPECT_EQ(ErreursOrdresForm, nullptr);
    // Turn 0 holds no orders: an empty list.
    Element(f, "Ordresnonexcuts1")->trigger();
    ASSERT_NE(ErreursOrdresForm, nullptr);
    EXPECT_EQ(ErreursOrdresForm->ListBox->count(), 0);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();

    // A turn that is not stored: the store's message and empty lists.
    f.TourUpDown->setValue(5);
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TRendusDialog*>(w);
        rendus = Textes(d->RenduListBox);
        nonRendus = Textes(d->PasRenduListBox);
        d->accept();
    });
    Element(f, "OrdresRendus")->trigger();
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(rendus.empty());
    EXPECT_TRUE(nonRendus.empty());
    EXPECT_EQ(dlg.messages.size(), 1u);
}

// A form built from a settings file that does not exist has no game open.
TEST(FenetreInfo, CommandsWithoutAGame) {
    App();
    test::DossierTemp config;
    std::string ini = config.Fichier("QORVEL.INI");
    test::DialoguesEnregistres dlg;
    TQorForm f(ini);
    ASSERT_TRUE(f.NomPartie.empty());
    // Each of these eight commands gives exactly one message and opens no dialog. processEvents
    // lets any deferred dialog show before `ouvert` is checked.
    for (const char* n : {"Testerlesconnexions1", "OrdresRendus", "Ordresnonexcuts1", "Statistques",
                          "GenerationListings", "ListingPressePapier", "ToolButton4", "Saisiedufichierdordres1"}) {
        dlg.Vider();
        bool ouvert;
        SurModal(ouvert, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
        Element(f, n)->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(ouvert) << n;
        EXPECT_EQ(dlg.messages, std::vector<std::string>{"Aucune partie n'est ouverte"}) << n;
    }
    EXPECT_TRUE(f.Mdi->subWindowList().isEmpty());
    // With no editor open, saving writes no order file.
    Element(f, "Sauverlesordres")->trigger(); // no editor: nothing is written
    EXPECT_FALSE(std::filesystem::exists(Joindre(f.RepFic, "00.DOC")));
}

// Starts at row 1 because row 0 of the grid holds the titles.
std::vector<std::string> Colonne(QTableWidget* g, int c) {
    std::vector<std::string> r;
    for (int i = 1; i < g->rowCount(); ++i) r.push_back(g->item(i, c)->text().toStdString());
    return r;
}

// Scores at turn 0 are 10, 20, 5; at turn 1 they are 30, 22, 5.
TEST(FenetreStatistiques, RanksThePlayersOfAStoredTurn) {
    JeuInfo jeu(0, [](test::PartieTest& p) {
        p.Tour().Joueurs[1].Score = 10;
        p.Tour().Joueurs[2].Score = 20;
        p.Tour().Joueurs[3].Score = 5;
    });
    // Differences: Alice 30-10=+20, Bob 22-20=+2, Bérénice 5-5=0.
    jeu.StockerTour(1, {}, [](TTour& t) {
        t.Joueurs[1].Score = 30; // +20
        t.Joueurs[2].Score = 22; // +2
        t.Joueurs[3].Score = 5;  // 0
        t.Mondes[1].Industries = 9;
    });
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);

    // At turn 0 nothing is shown.
    bool ouvert;
    // At turn 0 no statistics dialog opens.
    SurModal(ouvert, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    Element(f, "Statistques")->trigger();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ouvert);

    f.TourUpDown->setValue(1);
    // One snapshot of the grid: the title cell (row 0, column 2), the pseudonyms (column 1) and
    // the values (column 2).
    struct Vue {
        std::string titre;
        std::vector<std::string> pseudos, valeurs;
    };
    std::vector<Vue> vues;
    int lignes = 0;
    SurModal(ouvert, [&](QWidget* w) {
        auto* s = qobject_cast<TStatForm*>(w);
        ASSERT_NE(s, nullptr);
        // One title row plus three player rows gives 4.
        lignes = s->StatGrid->rowCount();
        auto noter = [&] {
            vues.push_back({s->StatGrid->item(0, 2)->text().toStdString(), Colonne(s->StatGrid, 1),
                            Colonne(s->StatGrid, 2)});
        };
        noter();                                     // opens on the points
        s->DiffButton->click();                      // points gained in the turn
        noter();
        // The active-industries measure shows plain values, 0 for each player, even with the
        // difference button pressed.
        s->findChild<QPushButton*>("StatindAct")->click(); // never a difference
        noter();
        s->DiffButton->click(); // shows the points again, without the difference
        noter();
        // The worlds button switches the notebook to page 2 before the industries measure is
        // picked.
        s->findChild<QPushButton*>("BoutonMondes")->click();
        EXPECT_EQ(s->Notebook1->currentIndex(), 2);
        s->findChild<QPushButton*>("StatInd")->click();
        noter();
        // Column 0 ranks the rows 1, 2, 3.
        EXPECT_EQ(Colonne(s->StatGrid, 0), (std::vector<std::string>{"1", "2", "3"}));
        s->BitBtn1->click();
    });
    Element(f, "Statistques")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(lignes, 4);
    ASSERT_EQ(vues.size(), 5u);
    EXPECT_EQ(vues[0].titre, "Points");
    EXPECT_EQ(vues[0].pseudos, (std::vector<std::string>{"Alice", "Bob", "Bérénice"}));
    // Rows are ordered by the measure shown: 30, 22, 5 for the points.
    EXPECT_EQ(vues[0].valeurs, (std::vector<std::string>{"30", "22", "5"}));
    EXPECT_EQ(vues[1].valeurs, (std::vector<std::string>{"+20", "+2", "0"}));
    EXPECT_EQ(vues[2].titre, "I actives");
    EXPECT_EQ(vues[2].valeurs, (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_EQ(vues[2].pseudos, (std::vector<std::string>{"Alice", "Bob", "Bérénice"}));
    EXPECT_EQ(vues[3].titre, "Points");
    EXPECT_EQ(vues[3].valeurs, (std::vector<std::string>{"30", "22", "5"}));
    EXPECT_EQ(vues[4].titre, "Industries");
    EXPECT_EQ(vues[4].pseudos, (std::vector<std::string>{"Alice", "Bob", "Bérénice"}));
    // The industries view lists 9, then 5 and 5.
    EXPECT_EQ(vues[4].valeurs, (std::vector<std::string>{"9", "5", "5"}));
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

// With 32 players every row is 15 pixels high and in sight with the title row,
// and the longest title of a measure is read whole.
TEST(FenetreStatistiques, ThirtyTwoPlayersInSightAndTitlesReadWhole) {
    App();
    // A bare turn with only the player count and the pseudonyms set.
    auto tour = std::make_unique<TTour>();
    auto ev = std::make_unique<TTourEv>();
    tour->NbJoueurs = 32;
    for (int p = 1; p <= 32; ++p) tour->Joueurs[p].Pseudo = "Joueur" + std::to_string(p);
    // The form is built directly, with the same turn passed as both turn arguments, and with no
    // parent window.
    TStatForm s(nullptr, *tour, *ev, *tour);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    QTableWidget* g = s.StatGrid;
    ASSERT_EQ(g->rowCount(), 33);
    // 33 rows of 15 pixels, 495 in all, must fit the viewport: neither scroll bar shows, and the
    // last pixel row of the viewport falls on row 32.
    for (int r = 0; r < 33; ++r) EXPECT_EQ(g->rowHeight(r), 15) << r;
    EXPECT_FALSE(g->verticalScrollBar()->isVisible());
    EXPECT_FALSE(g->horizontalScrollBar()->isVisible());
    EXPECT_EQ(g->rowAt(0), 0);
    EXPECT_EQ(g->rowAt(g->viewport()->height() - 1), 32);
    const QFontMetrics fm(g->item(0, 2)->font());
    // Every measure button except OK and the difference toggle is clicked. Each title it puts in
    // column 2 must fit that column's width in the title cell's font.
    for (auto* b : s.findChildren<QPushButton*>()) {
        if (b == s.BitBtn1 || b == s.DiffButton) continue;
        b->click();
        const QString titre = g->item(0, 2)->text();
        EXPECT_LE(fm.horizontalAdvance(titre), g->columnWidth(2)) << titre.toStdString();
    }
}

} // namespace
} // namespace qorvel
