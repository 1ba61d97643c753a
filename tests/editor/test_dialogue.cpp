// The turn editor's dialog driven as the master drives it (offscreen platform):
// opening, the pages following the world, fleet, treasure and player boxes, the
// preview, OK storing exactly the edits, Annuler storing nothing, and the main
// window's command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextLayout>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>

#include "app/dialoguesqt.h"
#include "app/qorform.h"
#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "data/store.h"
#include "editor/modif.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"
#include "refus_enregistrement.h"
#include "../app/outils_fenetre.h"

// Font configuration keeps a cache for the life of the process; the leak checker
// of sanitized builds is told so.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace qorvel {
namespace {

using test::App;

// The example game, stored at turn 0.
struct Demo {
    test::DossierTemp dossier;
    std::string nomFichier;
    std::string chemin;
    Demo() {
        App();
        test::GenererDemo(dossier.Chemin());
        nomFichier = Joindre(dossier.Chemin(), "DEMO");
        chemin = CheminPartie(nomFichier);
    }
    std::string Octets() const { return LireFichier(chemin); }
    std::unique_ptr<TTour> Tour() const {
        auto t = test::Bloc<TTour>();
        EXPECT_TRUE(LireTour(t.get(), nullptr, nullptr, nullptr, nullptr, nomFichier, 0));
        return t;
    }
};

template <class T>
T* Enfant(QWidget* w, const char* nom) {
    T* t = w->findChild<T*>(QString::fromLatin1(nom));
    EXPECT_NE(t, nullptr) << nom;
    return t;
}

// Replaces the box's text by typing, one keystroke after the other.
void Taper(QLineEdit* e, const QString& t) {
    e->selectAll();
    if (t.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, t);
}
void Taper(QSpinBox* s, const QString& t) {
    s->selectAll();
    QTest::keyClicks(s, t);
}
void Taper(QComboBox* c, const QString& t) { Taper(c->lineEdit(), t); }

QString DeAnsiPourTest(const std::string& ansi) { return QString::fromStdString(AnsiVersUtf8(ansi)); }

QLineEdit* Boite(QWidget* d, const char* nom) { return Enfant<QLineEdit>(d, nom); }

// Selects in the list the items of the given players (by the number they carry).
void Selectionner(QListWidget* l, const std::set<int>& joueurs) {
    l->clearSelection();
    for (int i = 0; i < l->count(); ++i)
        if (joueurs.count(l->item(i)->data(Qt::UserRole).toInt())) l->item(i)->setSelected(true);
}

QStringList Textes(QListWidget* l) {
    QStringList r;
    for (int i = 0; i < l->count(); ++i) r << l->item(i)->text();
    return r;
}

// Turn 0 of the game as stored: where its blocks lie in the file.
size_t DebutTour(const std::string& nomFichier) {
    TEntetePartie e{};
    EXPECT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, nomFichier, 0));
    return static_cast<size_t>(static_cast<int32_t>(e.PositionsTours[0])) + 4; // after the size prefix
}

TEST(DialogueEditeur, OuvertureSurLePremierMonde) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    TDialog d(nullptr, demo.nomFichier, 0);
    ASSERT_TRUE(d.Charge());
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Modifier le tour courant"));
    EXPECT_EQ(d.TabbedNoteBook->count(), 7);
    EXPECT_EQ(d.TabbedNoteBook->tabText(1), QString::fromUtf8("Événements"));
    EXPECT_EQ(d.TabbedNoteBook->currentIndex(), 0);
    EXPECT_EQ(d.NoMondeEdit->value(), 1);
    EXPECT_TRUE(d.OKBtn->isDefault());
    EXPECT_EQ(Enfant<QComboBox>(&d, "VisibiliteCombo")->currentText(), "[M] Vu par");
    EXPECT_EQ(Enfant<QLabel>(&d, "LabelListBox1")->text(), "Monde vu par");
    EXPECT_EQ(Enfant<QLabel>(&d, "LabelListBox2")->text(), "Monde non vu par");
    // World 1 is the home of player 1, who alone sees it.
    EXPECT_EQ(Textes(Enfant<QListWidget>(&d, "ListBox1")), QStringList{QString::fromUtf8("Impératrice")});
    EXPECT_EQ(Enfant<QListWidget>(&d, "ListBox2")->count(), 6);
    EXPECT_EQ(Boite(&d, "Pop")->text(), "50");
    auto* flottes = Enfant<QComboBox>(&d, "NoFlotte");
    ASSERT_EQ(flottes->count(), 3);
    EXPECT_EQ(flottes->itemText(0), "1");
    EXPECT_EQ(flottes->currentText(), "1");
    EXPECT_EQ(Enfant<QComboBox>(&d, "NoTresor")->currentText(), "1");
    EXPECT_EQ(Enfant<QComboBox>(&d, "NomTresor")->count(), 200);
    EXPECT_EQ(Enfant<QComboBox>(&d, "NomTresor")->itemText(11), DeAnsiPourTest("T_12 <" + NomTresor(12) + ">"));
    EXPECT_EQ(Enfant<QSpinBox>(&d, "NoJoueur")->value(), 1);
    EXPECT_EQ(Enfant<QComboBox>(&d, "Classe")->count(), 7);
    EXPECT_EQ(Enfant<QComboBox>(&d, "Classe")->itemText(6), "Explorateur");
    EXPECT_FALSE(Boite(&d, "CA")->isEnabled());
    EXPECT_EQ(Boite(&d, "PasswordEdit")->echoMode(), QLineEdit::Password);
    // The preview is the report writer's paragraph of world 1.
    QString apercu = d.FenMonde->toPlainText();
    EXPECT_TRUE(apercu.contains("P=50")) << apercu.toStdString();
    EXPECT_TRUE(d.FenMonde->isReadOnly());
    EXPECT_TRUE(dlg.messages.empty());
}

// The whole road: change a world's population, a fleet's owner, a treasure's
// place, a player's class and a visibility bit, watch the preview, press OK: the
// stored turn holds exactly those changes.
TEST(DialogueEditeur, OKStockeExactementLesModifications) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    const std::string avant = demo.Octets();
    {
        TDialog d(nullptr, demo.nomFichier, 0);
        ASSERT_TRUE(d.Charge());
        d.show();
        // World 3, the Pirate's home: its population.
        Taper(d.NoMondeEdit, "3");
        EXPECT_EQ(d.Modele().MondeCourant, 3);
        Taper(Boite(&d, "Pop"), "77");
        EXPECT_TRUE(d.FenMonde->toPlainText().contains("P=77")) << d.FenMonde->toPlainText().toStdString();
        // Fleet 8 lies there: its owner becomes player 5.
        auto* noFlotte = Enfant<QComboBox>(&d, "NoFlotte");
        EXPECT_EQ(noFlotte->findText("8"), 1);
        Taper(noFlotte, "8");
        EXPECT_EQ(Boite(&d, "FlotteProprio")->text(), "3");
        Taper(Boite(&d, "FlotteProprio"), "5");
        EXPECT_TRUE(d.FenMonde->toPlainText().contains("R2")) << d.FenMonde->toPlainText().toStdString();
        // Treasure 1 is brought to world 3: the preview lists it.
        Taper(Enfant<QComboBox>(&d, "NoTresor"), "1");
        EXPECT_TRUE(Enfant<QRadioButton>(&d, "TresorMonde")->isChecked());
        EXPECT_FALSE(d.FenMonde->toPlainText().contains("T_1 "));
        Taper(Boite(&d, "TresorLocalisation"), "3");
        EXPECT_TRUE(d.FenMonde->toPlainText().contains("T_1 ")) << d.FenMonde->toPlainText().toStdString();
        // Player 2 becomes a Robotron.
        Taper(Enfant<QSpinBox>(&d, "NoJoueur"), "2");
        EXPECT_EQ(Boite(&d, "Pseudo")->text(), "Le Marchand");
        Enfant<QComboBox>(&d, "Classe")->setCurrentIndex(Robotron - 1);
        // Player 3 becomes the ally of player 5.
        d.TabbedNoteBook->setCurrentIndex(2);
        Enfant<QComboBox>(&d, "VisibiliteCombo")->setCurrentIndex(3);
        Enfant<QComboBox>(&d, "JoueurCombo")->setCurrentIndex(2);
        EXPECT_EQ(Enfant<QLabel>(&d, "LabelListBox1")->text(), QString::fromUtf8("Allié avec"));
        auto* dehors = Enfant<QListWidget>(&d, "ListBox2");
        Selectionner(dehors, {5});
        Enfant<QPushButton>(&d, "GaucheBouton")->click();
        EXPECT_EQ(Textes(Enfant<QListWidget>(&d, "ListBox1")), QStringList{"R2"});
        EXPECT_EQ(demo.Octets(), avant); // nothing is stored before OK
        d.OKBtn->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();

    // Byte comparison: only the bytes of the five fields may differ.
    const std::string apres = demo.Octets();
    ASSERT_EQ(apres.size(), avant.size());
    const size_t t = DebutTour(demo.nomFichier);
    struct Zone {
        size_t debut, taille;
    };
    const Zone zones[] = {
        {t + offsetof(TTour, Mondes) + 2 * sizeof(TMonde) + offsetof(TMonde, Pop), 2},
        {t + offsetof(TTour, Flottes) + 7 * sizeof(TFlotte) + offsetof(TFlotte, Proprio), 1},
        {t + offsetof(TTour, Tresors) + offsetof(TTresor, Localisation), 2},
        {t + offsetof(TTour, Joueurs) + sizeof(TJoueur) + offsetof(TJoueur, Classe), 2},
        {t + offsetof(TTour, Allies) + 2 * 4, 4},
    };
    std::set<size_t> permis;
    for (const auto& z : zones)
        for (size_t i = 0; i < z.taille; ++i) permis.insert(z.debut + i);
    for (size_t i = 0; i < avant.size(); ++i)
        if (avant[i] != apres[i]) {
            EXPECT_TRUE(permis.count(i)) << "byte " << i << " changed";
        }
    auto tour = demo.Tour();
    EXPECT_EQ(tour->Mondes[3].Pop, 77);
    EXPECT_EQ(tour->Flottes[8].Proprio, 5);
    EXPECT_EQ(tour->Tresors[1].Localisation, 3);
    EXPECT_EQ(tour->Joueurs[2].Classe, Robotron);
    EXPECT_EQ(uint32_t(tour->Allies[3]), Bit(4));
}

// Annuler, Escape and the close box write nothing, whatever was edited.
TEST(DialogueEditeur, AnnulerNEcritRien) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    const std::string avant = demo.Octets();
    for (int maniere = 0; maniere < 3; ++maniere) {
        TDialog d(nullptr, demo.nomFichier, 0);
        d.show();
        Taper(Boite(&d, "Pop"), "12");
        Taper(Boite(&d, "MP"), "3");
        if (maniere == 0) d.CancelBtn->click();
        if (maniere == 1) QTest::keyClick(&d, Qt::Key_Escape);
        if (maniere == 2) d.close();
        EXPECT_EQ(d.result(), QDialog::Rejected) << maniere;
        EXPECT_FALSE(d.isVisible()) << maniere;
        EXPECT_EQ(demo.Octets(), avant) << maniere;
    }
}

// Looking at every world, fleet and player stores the turn as it was read, odd
// values included; OK without a change rewrites the same bytes.
TEST(DialogueEditeur, RegarderNeChangeRien) {
    App();
    test::DialoguesEnregistres dlg;
    test::PartieTest p("ODD", 4, 4);
    p.AjouterJoueur("Un", "Un", Empereur, 1);
    p.AjouterJoueur("Deux", "", Pirate, 2);
    p.AjouterMonde(1, 1, 1, 20);
    p.AjouterMonde(2, 1, 9, 5); // an owner above the players
    p.AjouterFlotte(1, 1, 3);
    p.AjouterFlotte(2, 2, 3);
    p.Tour().Mondes[1].Etat = 0x05;         // just pillaged: 5 turns to recover
    p.Tour().Mondes[2].SetTrouNoir(true);
    p.Tour().Mondes[2].Conv = 9;            // converts above a population of 5
    p.TourEv().MondesTour[1].ActionVI = 131; // a conditional fire
    p.TourEv().FlottesTour[2].OrdreExclusif = 130;
    p.Tour().Joueurs[2].Classe = 12;         // no such class
    p.Ecrire();
    const std::string chemin = CheminPartie(p.NomFichier());
    const std::string avant = LireFichier(chemin);
    TDialog d(nullptr, p.NomFichier(), 0);
    ASSERT_TRUE(d.Charge());
    d.show();
    EXPECT_EQ(Boite(&d, "TourPille")->text(), "5");
    EXPECT_TRUE(Enfant<QRadioButton>(&d, "VITireF")->isChecked()); // 131 shows "*F_f"
    EXPECT_FALSE(Enfant<QCheckBox>(&d, "TNoir")->isChecked());
    Taper(d.NoMondeEdit, "2");
    EXPECT_TRUE(Enfant<QCheckBox>(&d, "TNoir")->isChecked());
    EXPECT_EQ(Boite(&d, "Proprio")->text(), "9");
    EXPECT_EQ(Boite(&d, "Conv")->text(), "9");
    for (const char* w : {"1", "0", "3"}) Taper(d.NoMondeEdit, w);
    EXPECT_EQ(d.NoMondeEdit->value(), 1); // 0 gave the last world, 3 the first
    // Fleet 2's order 130 has no button: those of fleet 1 stay as they were.
    EXPECT_TRUE(Enfant<QRadioButton>(&d, "FlotteRien")->isChecked());
    Taper(Enfant<QComboBox>(&d, "NoFlotte"), "2");
    EXPECT_TRUE(Enfant<QRadioButton>(&d, "FlotteRien")->isChecked());
    EXPECT_EQ(Boite(&d, "FlotteProprio")->text(), "2");
    Taper(Enfant<QComboBox>(&d, "NoFlotte"), "1");
    for (const char* j : {"2", "1"}) Taper(Enfant<QSpinBox>(&d, "NoJoueur"), j);
    for (int k = 0; k < 7; ++k) Enfant<QComboBox>(&d, "VisibiliteCombo")->setCurrentIndex(k);
    Enfant<QComboBox>(&d, "NomTresor")->setCurrentIndex(99);
    EXPECT_EQ(Enfant<QComboBox>(&d, "NoTresor")->currentText(), "100");
    d.OKBtn->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(LireFichier(chemin), avant);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

// The world and player boxes wrap with their arrows; the fleet box follows the
// fleets; the go-to buttons choose the world of the fleet or treasure.
TEST(DialogueEditeur, ChoixAuxFleches) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    TDialog d(nullptr, demo.nomFichier, 0);
    d.show();
    const int nbMondes = d.Modele().Tour().NbMondes;
    d.NoMondeEdit->stepDown();
    EXPECT_EQ(d.NoMondeEdit->value(), nbMondes);
    EXPECT_EQ(d.Modele().MondeCourant, nbMondes);
    d.NoMondeEdit->stepUp();
    EXPECT_EQ(d.NoMondeEdit->value(), 1);
    auto* noJoueur = Enfant<QSpinBox>(&d, "NoJoueur");
    noJoueur->stepDown();
    EXPECT_EQ(noJoueur->value(), 7);
    EXPECT_EQ(Boite(&d, "Pseudo")->text(), "Vasco");
    // Fleet 4 lies at world 2; the fleet box keeps it after the change of world.
    auto* noFlotte = Enfant<QComboBox>(&d, "NoFlotte");
    Taper(noFlotte, "4");
    Enfant<QToolButton>(&d, "AllerPosFlotte")->click();
    EXPECT_EQ(d.NoMondeEdit->value(), 2);
    EXPECT_EQ(noFlotte->currentText(), "4");
    EXPECT_EQ(noFlotte->itemText(0), "4");
    // Above the fleets: the last one; below 0: "0".
    const int nbFlottes = d.Modele().Tour().NbFlottes;
    Taper(noFlotte, "999");
    EXPECT_EQ(noFlotte->currentText(), QString::number(nbFlottes));
    EXPECT_EQ(d.Modele().FlotteCourante, nbFlottes);
    Taper(noFlotte, "-3");
    EXPECT_EQ(noFlotte->currentText(), "0");
    // Treasure 13 is aboard fleet 2, at world 1.
    Taper(Enfant<QComboBox>(&d, "NoTresor"), "13");
    EXPECT_TRUE(Enfant<QRadioButton>(&d, "TresorFlotte")->isChecked());
    Enfant<QToolButton>(&d, "AllerTresorPos")->click();
    EXPECT_EQ(d.NoMondeEdit->value(), 1);
    EXPECT_NE(Enfant<QComboBox>(&d, "NoTresor")->findText("13"), -1);
}

// A refused value is said; the field keeps its value and the box its text. The
// caps rewrite their box.
TEST(DialogueEditeur, ValeursRefuseesEtPlafonds) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    TDialog d(nullptr, demo.nomFichier, 0);
    d.show();
    Taper(Boite(&d, "Duree"), "300");
    EXPECT_EQ(Boite(&d, "Duree")->text(), "300");
    EXPECT_EQ(d.Modele().Tour().Mondes[1].Duree, 30); // "30" went in before the third keystroke
    ASSERT_FALSE(dlg.messages.empty());
    EXPECT_NE(dlg.DernierUtf8().find("0..255"), std::string::npos) << dlg.DernierUtf8();
    dlg.Vider();
    Taper(Boite(&d, "Connexion1"), "9999");
    EXPECT_FALSE(dlg.messages.empty());
    EXPECT_LE(d.Modele().Tour().Mondes[1].Connexions[1], d.Modele().Tour().NbMondes);
    Taper(Boite(&d, "NbPille"), "9");
    EXPECT_EQ(Boite(&d, "NbPille")->text(), "7");
    EXPECT_EQ(d.Modele().Tour().Mondes[1].NbPille(), 7);
    Taper(Boite(&d, "ProprioConv"), "");
    EXPECT_EQ(Boite(&d, "ProprioConv")->text(), "0");
    Taper(Boite(&d, "Conv"), "12");
    EXPECT_EQ(Boite(&d, "Conv")->text(), "0");
    // ATT of the Empereur: CA follows, in its disabled box.
    Taper(Boite(&d, "ATT"), "9");
    EXPECT_EQ(Boite(&d, "CA")->text(), QString::number(d.Modele().Tour().Joueurs[1].CA));
    EXPECT_EQ(Boite(&d, "ATT")->text(), "9");
    // Score: an empty box stores 0 and leaving it shows "0".
    auto* score = Boite(&d, "Score");
    Taper(score, "");
    EXPECT_EQ(d.Modele().Tour().Joueurs[1].Score, 0);
    EXPECT_EQ(score->text(), "");
    emit score->editingFinished();
    EXPECT_EQ(score->text(), "0");
    // An empty home world box is an error and stores nothing.
    dlg.Vider();
    const int depart = d.Modele().Tour().Joueurs[1].MondeDepart;
    Taper(Boite(&d, "MdEdit"), "");
    EXPECT_EQ(d.Modele().Tour().Joueurs[1].MondeDepart, depart);
    EXPECT_FALSE(dlg.messages.empty());
    EXPECT_TRUE(d.isVisible());
}

// A new pseudonym shows at once in the visibility lists; players who share a
// pseudonym are moved one by one, by number.
TEST(DialogueEditeur, VisibiliteParNumero) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    TDialog d(nullptr, demo.nomFichier, 0);
    d.show();
    Taper(Enfant<QSpinBox>(&d, "NoJoueur"), "4");
    // A pseudonym is cut to 30 characters, and the box shows what is stored.
    Taper(Boite(&d, "Pseudo"), QString(35, QChar('z')));
    EXPECT_EQ(Boite(&d, "Pseudo")->text(), QString(30, QChar('z')));
    EXPECT_EQ(Enfant<QComboBox>(&d, "JoueurCombo")->itemText(3), QString(30, QChar('z')));
    Taper(Boite(&d, "Pseudo"), "R2");
    auto* joueurs = Enfant<QComboBox>(&d, "JoueurCombo");
    EXPECT_EQ(joueurs->itemText(3), "R2");
    auto* combo = Enfant<QComboBox>(&d, "VisibiliteCombo");
    combo->setCurrentIndex(6); // [J] Joueurs en contact
    joueurs->setCurrentIndex(0);
    auto* dedans = Enfant<QListWidget>(&d, "ListBox1");
    auto* dehors = Enfant<QListWidget>(&d, "ListBox2");
    ASSERT_EQ(dehors->count(), 7);
    Selectionner(dehors, {5, 2});
    Enfant<QPushButton>(&d, "GaucheBouton")->click();
    EXPECT_EQ(Textes(dedans), (QStringList{"Le Marchand", "R2"}));
    EXPECT_EQ(uint32_t(d.Modele().TourEv().Rencontres[1]), Bit(1) | Bit(4)); // player 4, also "R2", stays out
    // Nothing selected: nothing moves.
    dedans->clearSelection();
    Enfant<QPushButton>(&d, "DroiteBouton")->click();
    EXPECT_EQ(dedans->count(), 2);
    Selectionner(dedans, {5});
    Enfant<QPushButton>(&d, "DroiteBouton")->click();
    EXPECT_EQ(Textes(dehors).last(), "R2"); // at the end of the other list
    EXPECT_EQ(uint32_t(d.Modele().TourEv().Rencontres[1]), Bit(1));
}

// A save the store refuses keeps the dialog open, and the edits in it, with the
// store's message and a word on what is left in the dialog.
TEST(DialogueEditeur, SauvegardeRefuseeGardeLeDialogue) {
    Demo demo;
    test::DialoguesEnregistres dlg;
    TDialog d(nullptr, demo.nomFichier, 0);
    d.show();
    Taper(Boite(&d, "Pop"), "12");
    TEntetePartie e{};
    ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, demo.nomFichier, 0));
    e.TourVerrouille = 0;
    ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, demo.nomFichier, 0));
    const std::string verrouille = demo.Octets();
    d.OKBtn->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(dlg.DernierUtf8(), test::RefusTourVerrouille);
    EXPECT_EQ(d.Modele().Tour().Mondes[1].Pop, 12); // the edit is still there
    EXPECT_EQ(Boite(&d, "Pop")->text(), "12");
    // Unlocked again, OK stores it.
    e.TourVerrouille = -1;
    ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, demo.nomFichier, 0));
    d.OKBtn->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(demo.Tour()->Mondes[1].Pop, 12);
}

// Each refusal of the save is shown with every line holding more than one word:
// none is wrapped to leave a word (or a colon) alone.
TEST(DialogueEditeur, LesRefusDeSauvegardeNeLaissentAucunMotSeul) {
    test::App();
    // The box does wrap a line too wide for it: what is checked below is seen.
    std::string large;
    for (int i = 0; i < 40; ++i) large += "mot ";
    EXPECT_GT(test::LignesAffichees(large).size(), 1);
    for (const std::string& refus : test::RefusEnregistrement()) {
        const QStringList lignes = test::LignesAffichees(Utf8VersAnsi(refus));
        SCOPED_TRACE(lignes.join(QStringLiteral(" | ")).toStdString());
        EXPECT_EQ(lignes.size(), std::count(refus.begin(), refus.end(), '\r') + 1) << "a line was wrapped";
        for (const QString& l : lignes) {
            if (!l.isEmpty()) {
                EXPECT_GE(test::Mots(l), 2) << l.toStdString();
            }
        }
    }
}

// A game with a settings file naming DEMO at turn `tour`.
struct Fenetre {
    Demo demo;
    test::DossierTemp config;
    std::string ini = config.Fichier("QORVEL.INI");
    explicit Fenetre(int tour) {
        test::Ecrire(ini, "[QORVEL]\r\nNomPartie=DEMO\r\nNotour=" + std::to_string(tour) +
                              "\r\nRepFic=" + demo.dossier.Chemin() + "\r\n");
    }
};

QAction* Commande(TQorForm& f) {
    auto* a = f.findChild<QAction*>(QStringLiteral("MenuModifierTour"));
    EXPECT_NE(a, nullptr);
    return a;
}

TEST(DialogueEditeur, CommandeDeLaFenetrePrincipale) {
    Fenetre jeu(0);
    test::DialoguesEnregistres dlg;
    const std::string avant = jeu.demo.Octets();
    TQorForm f(jeu.ini);
    ASSERT_TRUE(Commande(f)->isEnabled());
    QString titre;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        titre = d->windowTitle();
        // F1: the editor's help (absent here, which is said).
        auto* f1 = d->findChild<QShortcut*>(QStringLiteral("AideEditeur"));
        ASSERT_NE(f1, nullptr);
        emit f1->activated();
        Taper(Boite(d, "VP"), "8");
        d->OKBtn->click();
    });
    Commande(f)->trigger();
    EXPECT_EQ(titre, QString::fromUtf8("Modifier le tour courant"));
    EXPECT_EQ(jeu.demo.Tour()->Mondes[1].VP, 8);
    EXPECT_EQ(f.findChild<TDialog*>(), nullptr); // destroyed when it closes
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.DernierUtf8().find("aide"), std::string::npos) << dlg.DernierUtf8();
    // The shared state no longer points into the editor's blocks.
    EXPECT_FALSE(Mondes);
}

TEST(DialogueEditeur, CommandeRefuseeSansEditeur) {
    struct Cas {
        int tour;
        int verrou;
        const char* message;
    };
    const Cas cas[] = {
        {0, 0, "La modification est impossible\rcar le tour est verrouillé"},
        {1, -1, nullptr}, // not stored: the store's message, no editor
    };
    for (const auto& c : cas) {
        Fenetre jeu(c.tour);
        test::DialoguesEnregistres dlg;
        if (c.verrou >= 0) {
            TEntetePartie e{};
            ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, jeu.demo.nomFichier, 0));
            e.TourVerrouille = c.verrou;
            ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, jeu.demo.nomFichier, 0));
        }
        const std::string avant = jeu.demo.Octets();
        TQorForm f(jeu.ini);
        dlg.Vider();
        bool ouvert = false;
        QTimer::singleShot(0, [&] {
            if (auto* d = QApplication::activeModalWidget()) {
                ouvert = true;
                d->close();
            }
        });
        Commande(f)->trigger();
        QCoreApplication::processEvents();
        EXPECT_FALSE(ouvert) << c.tour;
        ASSERT_EQ(dlg.messages.size(), 1u) << c.tour;
        if (c.message) {
            EXPECT_EQ(dlg.DernierUtf8(), c.message);
        } else {
            EXPECT_NE(dlg.DernierUtf8().find("n'est pas stocké"), std::string::npos) << dlg.DernierUtf8();
        }
        EXPECT_EQ(jeu.demo.Octets(), avant);
    }
    // Without a game: said so.
    test::DossierTemp config;
    test::DialoguesEnregistres dlg;
    TQorForm f(config.Fichier("QORVEL.INI"));
    dlg.Vider();
    Commande(f)->trigger();
    EXPECT_EQ(dlg.DernierUtf8(), "Aucune partie n'est ouverte");
}

} // namespace
} // namespace qorvel
