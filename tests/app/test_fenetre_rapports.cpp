// The report commands of the main window, driven as the master drives them
// (offscreen platform): viewing, printing to PDF, listings, the clipboard, the
// evaluation log, the printer set-up and the print font.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/impression.h"
#include "app/listppap.h"
#include "app/qorform.h"
#include "app/selectjou.h"
#include "app/visu.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "data/temporaires.h"
#include "fixtures/partie.h"
#include "outils_fenetre.h"
#include "reports/consultation.h"
#include "reports/courrier.h"

namespace qorvel {
namespace {

using test::App;
using test::Element;
using test::Ecrire;
using test::Lire;
using test::Purger;
using test::SurModal;

const std::string Separateur(62, '-');

// The characters a report can hold (the printable ones of Windows-1252) whose
// advance differs from the blank's in the font laid out for the program's printer
// (UTF-8, "" when they all have one width): the reports are printed in columns, and what
// keeps them straight is that, not what the font says of itself (fontconfig marks
// some fixed-pitch fonts as proportional).
std::string HorsChasse(const QFont& police) {
    const QFont f(police, &Imprimante());
    const QFontMetricsF fm(f, &Imprimante());
    const qreal blanc = fm.horizontalAdvance(QChar(' '));
    QString autres;
    if (blanc <= 0) return " ";
    for (int b = 0x21; b <= 0xFF; ++b) {
        const QString c = QString::fromUtf8(AnsiVersUtf8(std::string(1, static_cast<char>(b))));
        if (c.size() == 1 && c[0].isPrint() && fm.horizontalAdvance(c) != blanc) autres += c;
    }
    return autres.toStdString();
}

// A game DEMO of three players stored at turn 0, and a settings file naming it.
struct JeuRapports {
    test::DossierTemp config;
    test::PartieTest partie{"DEMO", 5, 5};
    std::string ini;

    explicit JeuRapports(const std::string& reglages = "") {
        App();
        auto& p = partie;
        test::TroisJoueurs(p, Marchand);
        p.AjouterNomMonde("Aldebaran");
        p.Ecrire();
        ini = test::EcrireIni(config,
                              "[QORVEL]\r\nNomPartie=DEMO\r\nNotour=0\r\nRepFic=" + p.Dossier() + "\r\n" + reglages);
    }
    std::string Fichier(const std::string& nom) const { return Joindre(partie.Dossier(), nom); }
};

std::vector<TVisuTexte*> Visus(TQorForm& f) { return test::Fenetres<TVisuTexte>(f); }

size_t Compter(const std::string& texte, const std::string& motif) {
    size_t n = 0;
    for (size_t p = texte.find(motif); p != std::string::npos; p = texte.find(motif, p + 1)) ++n;
    return n;
}

// The pages of a PDF file: its page objects.
int PagesPdf(const std::string& chemin) {
    QString t = QString::fromLatin1(QByteArray::fromStdString(Lire(chemin)));
    return static_cast<int>(t.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

TEST(FenetreRapports, ViewingTheReports) {
    JeuRapports jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    auto consulter = f.SousMenu("ConsulterTour")->actions();
    ASSERT_EQ(consulter.size(), 6);
    for (QAction* a : consulter) EXPECT_FALSE(a->isCheckable());
    EXPECT_TRUE(consulter[5]->isEnabled());

    Element(f, "ConsulterTour03")->trigger();
    Element(f, "ConsulterTour00")->trigger();
    auto v = Visus(f);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0]->windowTitle(), QString::fromUtf8("Consultation -- Partie DEMO, Tour 00, Joueur Bérénice"));
    EXPECT_EQ(v[1]->windowTitle(), "Consultation -- Partie DEMO, Tour 00, tous les joueurs");
    std::string un = v[0]->BigText->toPlainText().toStdString(), tous = v[1]->BigText->toPlainText().toStdString();
    EXPECT_EQ(un.rfind("Résultat du tour No. 0", 0), 0u);
    EXPECT_EQ(Compter(un, Separateur), 0u);
    EXPECT_EQ(Compter(tous, "Résultat du tour No. 0"), 3u);
    EXPECT_EQ(Compter(tous, Separateur), 3u);
    EXPECT_NE(un.find("Bérénice"), std::string::npos);
    EXPECT_TRUE(v[0]->BigText->isReadOnly());
    EXPECT_EQ(v[0]->BigText->lineWrapMode(), QPlainTextEdit::NoWrap);

    // A selection of two players; cancelled, an empty viewer.
    bool ouvert;
    SurModal(ouvert, [](QWidget* w) {
        auto* d = qobject_cast<TSelectJouDlg*>(w);
        ASSERT_NE(d, nullptr);
        d->ListBox->item(0)->setSelected(true);
        d->ListBox->item(2)->setSelected(true);
        d->findChild<QPushButton*>("OKBtn")->click();
    });
    Element(f, "ConsulterTour33")->trigger();
    ASSERT_TRUE(ouvert);
    SurModal(ouvert, [](QWidget* w) { w->findChild<QPushButton*>("CancelBtn")->click(); });
    Element(f, "ConsulterTour33")->trigger();
    ASSERT_TRUE(ouvert);
    v = Visus(f);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[2]->windowTitle(), QString::fromUtf8("Consultation -- Partie DEMO, Tour 00, sélection de joueurs"));
    std::string choisis = v[2]->BigText->toPlainText().toStdString();
    EXPECT_EQ(Compter(choisis, "Résultat du tour No. 0"), 2u);
    EXPECT_EQ(Compter(choisis, Separateur), 2u);
    EXPECT_EQ(v[3]->BigText->toPlainText(), "");

    // Closing frees the viewer.
    v[0]->close();
    Purger();
    EXPECT_EQ(Visus(f).size(), 3u);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

TEST(FenetreRapports, PrintingToPdf) {
    JeuRapports jeu("FonteNom=DejaVu Sans Mono\r\nFontSize=40\r\n");
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    QPrinter& imprimante = Imprimante();
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    std::string pdf = jeu.Fichier("rapports.pdf");
    imprimante.setOutputFileName(QString::fromStdString(pdf));

    // One player: pages numbered from 1, each with its header; the first line is the report's.
    auto pages = ImprimerRapports(imprimante, PoliceImpression(f.FonteNom, f.FontSize), "DEMO", 0,
                                  jeu.partie.Dossier(), {2}, TitreImpression(2, "Bob"));
    ASSERT_GE(pages.size(), 2u); // 40 points: a few lines per page
    EXPECT_EQ(PagesPdf(pdf), static_cast<int>(pages.size()));
    EXPECT_EQ(imprimante.docName(), "Qorvel -- Bob");
    for (size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].Numero, static_cast<int>(i) + 1);
        EXPECT_EQ(pages[i].Traces.front().Texte, "Partie DEMO, tour 0");
        EXPECT_EQ(pages[i].Traces.back().Texte, "Page " + std::to_string(i + 1));
    }
    EXPECT_EQ(AnsiVersUtf8(pages[0].Traces[1].Texte), "Résultat du tour No. 0 de la partie DEMO");
    int parPage = static_cast<int>(pages[0].Traces.size()) - 2;

    // From the menu, every player: the second and third reports start on new pages numbered 1.
    std::filesystem::remove(pdf);
    Element(f, "ImprimerMenu00")->trigger();
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
    int tous = PagesPdf(pdf);
    EXPECT_GE(tous, 3 * static_cast<int>(pages.size()) - 1);
    auto toutes = ImprimerRapports(imprimante, PoliceImpression(f.FonteNom, f.FontSize), "DEMO", 0,
                                   jeu.partie.Dossier(), JoueursChoisis(0, 3), TitreImpression(0, ""));
    EXPECT_EQ(PagesPdf(pdf), static_cast<int>(toutes.size()));
    EXPECT_EQ(tous, static_cast<int>(toutes.size()));
    int premieres = 0;
    for (const auto& p : toutes) {
        EXPECT_LE(static_cast<int>(p.Traces.size()) - 2, parPage);
        if (p.Numero == 1) {
            ++premieres;
            EXPECT_EQ(AnsiVersUtf8(p.Traces[1].Texte), "Résultat du tour No. 0 de la partie DEMO");
        }
    }
    EXPECT_EQ(premieres, 3);
    EXPECT_EQ(imprimante.docName(), "Qorvel -- tous les joueurs");

    // The selection dialog cancelled prints nothing.
    std::filesystem::remove(pdf);
    bool ouvert;
    SurModal(ouvert, [](QWidget* w) { w->findChild<QPushButton*>("CancelBtn")->click(); });
    Element(f, "ImprimerMenu33")->trigger();
    EXPECT_TRUE(ouvert);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // So does a selection of nobody: no blank page.
    SurModal(ouvert, [](QWidget* w) { w->findChild<QPushButton*>("OKBtn")->click(); });
    Element(f, "ImprimerMenu33")->trigger();
    EXPECT_TRUE(ouvert);
    EXPECT_FALSE(std::filesystem::exists(pdf));

    // A printer that cannot start says so.
    imprimante.setOutputFileName(QString::fromStdString(jeu.Fichier("absent/x.pdf")));
    Element(f, "ImprimerMenu01")->trigger();
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.DernierUtf8().find("Impossible de commencer l'impression"), std::string::npos);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    imprimante.setOutputFileName(QString());
}

// The temporary files of the report commands (viewing, printing, listings) lie in
// the program's own folder, held locked while in use so that the start-up sweep of
// another instance leaves them; each goes with its lock, none is left.
TEST(FenetreRapports, ReportTemporariesAreHeldWhileInUseAndGoWithTheirLock) {
    test::TmpdirDuTest tmp;
    auto descripteurs = [] {
        int n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
        return n;
    };
    const std::string programme = tmp.Programme();
    {
        FichierTemporaire temp;
        EXPECT_EQ(DossierDe(temp.Chemin()), programme);
        const int fd = ::open(temp.Chemin().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0) << "held by its user";
        ::close(fd);
        SupprimerTemporairesOublies(std::time(nullptr) + 3600, {SuffixeMessage}); // however old it looks
        EXPECT_TRUE(std::filesystem::exists(temp.Chemin()));
        const std::string chemin = temp.Chemin();
        temp.Supprimer();
        EXPECT_FALSE(std::filesystem::exists(chemin));
        EXPECT_EQ(DescripteurFichierTemp(chemin), -1);
    }
    {
        JeuRapports jeu;
        test::DialoguesEnregistres dlg;
        TQorForm f(jeu.ini);
        QPrinter& imprimante = Imprimante();
        imprimante.setOutputFormat(QPrinter::PdfFormat);
        imprimante.setOutputFileName(QString::fromStdString(jeu.Fichier("rapports.pdf")));
        // A first print opens what the printing keeps (fonts); the second one must
        // leave no descriptor behind.
        Element(f, "ImprimerMenu00")->trigger();
        const int avant = descripteurs();
        Element(f, "ImprimerMenu00")->trigger();
        EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
        EXPECT_TRUE(std::filesystem::exists(jeu.Fichier("rapports.pdf")));
        imprimante.setOutputFileName(QString());
        EXPECT_TRUE(std::filesystem::is_empty(programme));
        EXPECT_EQ(descripteurs(), avant);
    }
}

// On a system without printers, a print asked before any PDF file was chosen is
// refused with its message, and the printer still takes the file chosen after it.
TEST(FenetreRapports, PrintRefusedWithoutPrinterLeavesThePrinterUsable) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "this system has a printer";
    JeuRapports jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    QPrinter& imprimante = Imprimante();
    imprimante.setOutputFileName(QString());
    Element(f, "ImprimerMenu01")->trigger();
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_NE(dlg.DernierUtf8().find("Impossible de commencer l'impression"), std::string::npos);

    std::string pdf = jeu.Fichier("apres.pdf");
    imprimante.setOutputFileName(QString::fromStdString(pdf));
    EXPECT_EQ(imprimante.outputFileName().toStdString(), pdf);
    Element(f, "ImprimerMenu01")->trigger();
    EXPECT_EQ(dlg.messages.size(), 1u) << dlg.DernierUtf8();
    EXPECT_GE(PagesPdf(pdf), 1);
    imprimante.setOutputFileName(QString());
}

TEST(FenetreRapports, ListingsAndTheClipboard) {
    JeuRapports jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    Element(f, "ToolButton4")->trigger();
    EXPECT_EQ(dlg.messages, std::vector<std::string>{A("Génération des listings effectuée")});
    for (const char* n : {"DEMR0100.TXT", "DEMR0200.TXT", "DEMR0300.TXT"})
        EXPECT_EQ(Lire(jeu.Fichier(n)).rfind(A("Résultat du tour No. 0"), 0), 0u) << n;
    f.TourUpDown->setValue(3); // not stored
    dlg.Vider();
    Element(f, "GenerationListings")->trigger();
    ASSERT_EQ(dlg.messages.size(), 2u);
    EXPECT_EQ(dlg.messages[1], A("Impossible d'ouvrir le fichier ") + jeu.Fichier("DEMO.QOR"));
    f.TourUpDown->setValue(0);

    dlg.Vider();
    QApplication::clipboard()->clear();
    bool ouvert;
    std::vector<std::string> vus;
    std::string copie;
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = qobject_cast<TListingToClipboard*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Listings -> presse-papier");
        EXPECT_FALSE(d->NoJouEdit->isEnabled());
        auto noter = [&] { vus.push_back(d->NoJouEdit->text().toStdString() + " " + d->PseudoEdit->text().toStdString()); };
        noter();
        d->JouPrecBouton->click();
        noter();
        d->EnvoyerBouton->click(); // player 3, then on to player 1
        copie = QApplication::clipboard()->text().toStdString();
        noter();
        d->JouSuivBouton->click();
        noter();
        d->OKBouton->click();
    });
    Element(f, "ListingPressePapier")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(vus, (std::vector<std::string>{"1 Alice", "3 Bérénice", "1 Alice", "2 Bob"}));
    EXPECT_EQ(copie.rfind("Résultat du tour No. 0", 0), 0u);
    EXPECT_NE(copie.find("Bérénice"), std::string::npos);
    EXPECT_EQ(copie.find(Separateur), std::string::npos);
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();

    // An unreadable turn: no players, the number stays 1.
    f.TourUpDown->setValue(3);
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = static_cast<TListingToClipboard*>(w);
        d->JouPrecBouton->click();
        EXPECT_EQ(d->JoueurCourant(), 1);
        d->JouSuivBouton->click();
        EXPECT_EQ(d->JoueurCourant(), 1);
        d->OKBouton->click();
    });
    Element(f, "ListingPressePapier")->trigger();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(dlg.messages.size(), 1u); // the store's
}

TEST(FenetreRapports, EvaluationLog) {
    JeuRapports jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    EXPECT_EQ(Element(f, "CompteRenduEval")->shortcut(), QKeySequence(Qt::Key_F8));
    // Missing before the first evaluation: that is said, and no window.
    Element(f, "CompteRenduEval")->trigger();
    ASSERT_EQ(dlg.messages.size(), 1u);
    EXPECT_EQ(dlg.messages[0], A("Aucune évaluation n'a encore écrit le fichier ") + jeu.Fichier("HELDOR.LOG"));
    EXPECT_TRUE(Visus(f).empty());
    // A folder of that name: the same, never read.
    std::filesystem::create_directory(jeu.Fichier("HELDOR.LOG"));
    Element(f, "CompteRenduEval")->trigger();
    ASSERT_EQ(dlg.messages.size(), 2u);
    EXPECT_EQ(dlg.messages[1], A("Impossible de lire le fichier ") + jeu.Fichier("HELDOR.LOG"));
    EXPECT_TRUE(Visus(f).empty());
    std::filesystem::remove(jeu.Fichier("HELDOR.LOG"));
    Ecrire(jeu.Fichier("HELDOR.LOG"), A("HELDOR, partie DEMO, tour 1\r\nTrésor trouvé\r\n"));
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    QTest::keyClick(&f, Qt::Key_F8);
    auto v = Visus(f);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0]->windowTitle(), QString::fromUtf8("Evénements notables"));
    EXPECT_EQ(v[0]->BigText->toPlainText(), QString::fromUtf8("HELDOR, partie DEMO, tour 1\nTrésor trouvé\n"));
}

TEST(FenetreRapports, PrinterSetupAndPrintFont) {
    JeuRapports jeu;
    test::DialoguesEnregistres dlg;
    TQorForm f(jeu.ini);
    EXPECT_EQ(f.FonteNom, "Courier New");
    EXPECT_EQ(f.FontSize, 10);
    bool ouvert;
    QPrinter* vu = nullptr;
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = qobject_cast<QPrintDialog*>(w);
        ASSERT_NE(d, nullptr);
        vu = d->printer();
        auto* boutons = d->findChild<QDialogButtonBox*>();
        ASSERT_NE(boutons, nullptr);
        EXPECT_EQ(boutons->button(QDialogButtonBox::Ok)->text(), "OK"); // it sets up, it does not print
        d->reject();
    });
    Element(f, "Configurationdelimprimante1")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(vu, &Imprimante());

    // Cancelled: nothing changes; confirmed: the chosen font and size.
    SurModal(ouvert, [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    Element(f, "Policedimpression1")->trigger();
    EXPECT_TRUE(ouvert);
    EXPECT_EQ(f.FonteNom, "Courier New");
    QString famille;
    SurModal(ouvert, [&](QWidget* w) {
        auto* d = qobject_cast<QFontDialog*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->currentFont().pointSize(), 10);
        EXPECT_EQ(HorsChasse(d->currentFont()), "") << d->currentFont().family().toStdString();
        QFont p = d->currentFont();
        p.setPointSize(14);
        d->setCurrentFont(p);
        famille = d->currentFont().family();
        d->accept();
    });
    Element(f, "Policedimpression1")->trigger();
    ASSERT_TRUE(ouvert);
    EXPECT_EQ(f.FontSize, 14);
    EXPECT_EQ(f.FonteNom, famille.toStdString());
    EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
}

// The reports are printed in columns: a print font that this system does not have
// (a blank name among them) becomes its fixed-pitch font; one it has is kept.
TEST(FenetreRapports, PrintFontIsAFixedPitchFontThatExists) {
    App();
    for (const char* nom : {"Courier New", "Police Qui N'Existe Pas", "", " "}) {
        QFont p = PoliceImpression(nom, 12);
        EXPECT_TRUE(QFontDatabase::hasFamily(p.family())) << nom << " -> " << p.family().toStdString();
        EXPECT_EQ(HorsChasse(p), "") << nom << " -> " << p.family().toStdString();
        EXPECT_EQ(p.pointSize(), 12);
    }
    const QString proportionnelle = QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family();
    ASSERT_TRUE(QFontDatabase::hasFamily(proportionnelle));
    EXPECT_NE(HorsChasse(QFont(proportionnelle, 12)), ""); // the check tells the two apart
    EXPECT_EQ(PoliceImpression(proportionnelle.toStdString(), 10).family(), proportionnelle); // the master's choice
}

// Qt's own dialogs and buttons speak French, whatever the system's language.
TEST(FenetreRapports, QtsOwnTextsAreFrench) {
    JeuRapports jeu;
    TQorForm f(jeu.ini);
    QDialogButtonBox boutons(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(boutons.button(QDialogButtonBox::Cancel)->text().remove('&'), "Annuler");
    EXPECT_EQ(boutons.button(QDialogButtonBox::Save)->text().remove('&'), "Enregistrer");
    QFontDialog d;
    EXPECT_EQ(d.windowTitle(), "Choisir une police");
}

} // namespace
} // namespace qorvel
