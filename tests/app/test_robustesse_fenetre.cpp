// The main window under damaged settings, damaged or vanishing game files and odd
// order and message files: every command ends in a clear message or in normal
// work, the program goes on, and no file is left half-written.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextCursor>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/dialoguesqt.h"
#include "app/evalform.h"
#include "app/ini.h"
#include "app/qorform.h"
#include "app/saisieordres.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "fixtures/partie.h"
#include "outils_fenetre.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// Every test here needs the Qt application object to exist before a window or dialog is built.
void Application() { test::App(); }
using test::Element;
using test::Ecrire;
using test::Lire;
using test::Purger;

// A message is clear when it is French text for the master: not empty, no code
// page debris, no run-time library wording.
::testing::AssertionResult Clair(const std::string& ansi) {
    // Messages are checked in UTF-8 so the fragments below can be matched.
    std::string u = AnsiVersUtf8(ansi);
    if (u.empty()) return ::testing::AssertionFailure() << "empty message";
    // The byte sequences at the head of the list are the code-page debris named above. The rest
    // are C++ library wording, a generic failure phrase, and a game file path with no game name.
    for (const char* mauvais : {"\xC3\x83", "\xC3\x82", "\xEF\xBF\xBD", "std::", "basic_string", "stoi", "_M_",
                                "bad_alloc", "vector", "Erreur inattendue", "/.QOR"})
        if (u.find(mauvais) != std::string::npos) return ::testing::AssertionFailure() << "unclear: " << u;
    // Bytes are checked in the ANSI text: any control byte other than CR and LF fails.
    for (unsigned char c : ansi)
        if (c < 32 && c != '\r' && c != '\n') return ::testing::AssertionFailure() << "control byte: " << u;
    return ::testing::AssertionSuccess();
}

// A game of two players stored at turn 0 and a settings file (its text given, or
// naming the game at turn 1).
struct Jeu {
    // config is declared before partie, so it is built first. partie's initializer uses config's
    // folder when a subfolder is asked for.
    test::DossierTemp config;
    test::PartieTest partie;
    std::string ini;

    // dossier: the game's folder, a subfolder of the settings' temporary folder (or
    // a fresh temporary folder when empty).
    explicit Jeu(const std::string& nom = "DEMO", const std::string& dossier = "")
        : partie(nom, 5, 5, dossier.empty() ? "" : Creer(config.Fichier(dossier))) {
        Application();
        int m1 = partie.AjouterMonde(1, 1, 1, 50, 5);
        int m2 = partie.AjouterMonde(3, 1, 2, 50, 5);
        partie.Relier(m1, m2);
        partie.AjouterJoueur("Alice Martin", "Alice", Empereur, m1);
        partie.AjouterJoueur("Bob Durand", "Bob", Marchand, m2);
        partie.AjouterFlotte(1, m1, 5, 2);
        partie.AjouterFlotte(2, m2, 5, 2);
        partie.AjouterNomMonde("Aldebaran");
        // The game is written before the settings, so the settings name a game that already exists
        // at turn 0 in its folder.
        partie.Ecrire();
        ini = test::EcrireIni(config,
                              "[QORVEL]\r\nNomPartie=" + nom + "\r\nNotour=1\r\nRepFic=" + partie.Dossier() + "\r\n");
    }
    // Overwrites the settings file with text given by a test, replacing the default one.
    void Reglages(const std::string& texte) const { Ecrire(ini, texte); }
    static std::string Creer(const std::string& d) {
        fs::create_directories(d);
        return d;
    }
    std::string Fichier(const std::string& nom) const { return Joindre(partie.Dossier(), nom); }
};

// Every command the master can reach, one after the other, questions answered
// `reponse`; after each the program is back at rest and every message is clear.
void ToutEssayer(TQorForm& f, test::DialoguesEnregistres& dlg, const std::string& cas,
                 Reponse reponse = Reponse::Oui) {
    // Every question of every step gets this answer.
    dlg.defaut = reponse;
    // vus counts the messages already checked, so each message is checked once, after the step
    // that raised it.
    size_t vus = 0;
    auto verifier = [&](const char* etape) {
        // Pending events are run first, so that deferred work and messages are finished before the
        // check.
        Purger();
        for (; vus < dlg.messages.size(); ++vus) EXPECT_TRUE(Clair(dlg.messages[vus])) << cas << " / " << etape;
        // A cursor left overridden, or an evaluation window left shown, means that a command did
        // not return to rest.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << cas << " / " << etape;
        EXPECT_FALSE(f.EvalForm->isVisible()) << cas << " / " << etape;
    };
    const std::vector<std::pair<const char*, std::function<void()>>> etapes = {
        {"turn 0", [&] { f.TourUpDown->setValue(0); }},
        {"turn 1", [&] { f.TourUpDown->setValue(1); }},
        {"lock", [&] { f.LockCheck->click(); }},
        {"unlock", [&] { f.LockCheck->click(); }},
        {"evaluation", [&] { Element(f, "MenuEvaluation")->trigger(); }},
        {"order file editor", [&] { // (without a game it would edit a file of the program's folder)
             if (!f.NomPartie.empty()) Element(f, "Saisiedufichierdordres1")->trigger();
         }},
        {"player editor", [&] { if (QAction* a = f.findChild<QAction*>("SaisieOrdres01")) a->trigger(); }},
        {"message editor", [&] { if (QAction* a = f.findChild<QAction*>("EnvoiMessage02")) a->trigger(); }},
        {"encounter editor", [&] { if (QAction* a = f.findChild<QAction*>("MessageRencontre01")) a->trigger(); }},
        {"type", [&] {
             // Types into every open editor so that the later save and close steps have changes to
             // handle.
             for (auto* w : f.Mdi->subWindowList())
                 if (auto* m = w->findChild<QPlainTextEdit*>("Memo")) QTest::keyClicks(m, "F 1 M 2");
         }},
        {"window commands", [&] {
             for (const char* n : {"MenuCascade", "MenuMosaiqueV", "MenuMosaiqueH", "MenuAlignerIcones", "AideMenu"})
                 Element(f, n)->trigger();
             auto* fenetre = f.findChild<QMenu*>("MenuFenetre");
             // An ASSERT inside this lambda leaves only the lambda, not the test.
             ASSERT_NE(fenetre, nullptr);
             // The window menu lists its entries only when about to show, so the signal is emitted
             // by hand before they are triggered.
             emit fenetre->aboutToShow();
             for (QAction* a : fenetre->actions())
                 if (a->property("fenetreFille").toBool() && !a->isSeparator()) a->trigger();
         }},
        {"save", [&] { Element(f, "Sauverlesordres")->trigger(); }},
        {"evaluation again", [&] { Element(f, "ToolButton3")->trigger(); }},
        {"data files", [&] { Element(f, "ToolButton5")->trigger(); }},
        {"turn 2", [&] { f.TourUpDown->setValue(2); }},
        {"close all", [&] { Element(f, "MenuFermerTout")->trigger(); }},
    };
    // The steps run in the listed order. The lock is toggled twice, so it ends as it began before
    // the evaluation runs.
    for (const auto& [nom, faire] : etapes) {
        faire();
        verifier(nom);
    }
}

TEST(RobustesseFenetre, DamagedSettings) {
    struct Cas {
        const char* nom;
        std::string texte;     // settings; "@" stands for the game folder
        const char* partie;    // panel after start-up
        size_t messages;       // at start-up
        const char* jeu = "DEMO"; // the game in the folder
        const char* dossier = "";  // its folder (in UTF-8), a temporary one when empty
    };
    // A one-byte string holding NUL, since a NUL literal alone would give an empty std::string.
    const std::string nul("\0", 1);
    std::string hasard(1 << 16, ' ');
    uint32_t x = 12345;
    // Each byte is the top byte of a fixed-seed linear generator, so every run gets the same 64
    // KiB.
    for (char& ch : hasard) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    // Cases showing "Aucune" start with no game loaded. Only the NUL in the name and the missing
    // game raise a message at start-up. Duplicate keys keep the first value. A name is shown cut
    // to six characters, and an ANSI name is shown in its UTF-8 form.
    const Cas cas[] = {
        {"random bytes", hasard, "Aucune", 0},
        {"garbage", "\x01\xff\xfe" + nul + "[QO" + nul + "RVEL]\n\x80\x81=\x9d\n", "Aucune", 0},
        {"NUL in the name", "[QORVEL]\nNomPartie=DE" + nul + "MO\nRepFic=@\n", "Aucune", 1},
        {"no line end", "[QORVEL]NomPartie=DEMO", "Aucune", 0},
        {"CR only", "[QORVEL]\rNomPartie=DEMO\rRepFic=@\r", "Aucune", 0},
        {"huge turn", "[QORVEL]\nNomPartie=DEMO\nNotour=999999999999999999999999\nRepFic=@\n", "DEMO", 0},
        {"negative turn", "[QORVEL]\nNomPartie=DEMO\nNotour=-3\nRepFic=@\n", "DEMO", 0},
        {"font 0", "[QORVEL]\nNomPartie=DEMO\nFontSize=0\nRepFic=@\n", "DEMO", 0},
        {"font 100000", "[QORVEL]\nNomPartie=DEMO\nFontSize=100000\nFontSize=-99999999999999\nRepFic=@\n", "DEMO", 0},
        {"duplicates", "[QORVEL]\nNomPartie=DEMO\nRepFic=@\nnomPARTIE=XX\n[qorvel]\nNomPartie=YY\n", "DEMO", 0},
        {"RepFic a file", "[QORVEL]\nNomPartie=DEMO\nRepFic=@/DEMO.QOR\n", "Aucune", 0},
        {"accented name", "[QORVEL]\nNomPartie=D\xC3\xA9j\xC3\xA0\nNotour=1\nRepFic=@\n", "D\xC3\xA9j\xC3\xA0", 0,
         "D\xC3\xA9j\xC3\xA0"},
        {"seven accents", "[QORVEL]\nNomPartie=ééééééé\nNotour=1\nRepFic=@\n", "éééééé", 0, "éééééé"},
        {"accent sixth", "[QORVEL]\nNomPartie=ABCDE\xC3\xA9G\nNotour=1\nRepFic=@\n", "ABCDE\xC3\xA9", 0, "ABCDE\xC3\xA9"},
        {"ANSI name", "[QORVEL]\nNomPartie=D\xE9j\xE0\nNotour=1\nRepFic=@\n", "D\xC3\xA9j\xC3\xA0", 0, "D\xE9j\xE0"},
        {"accented folder", "[QORVEL]\nNomPartie=DEMO\nNotour=1\nRepFic=@\n", "DEMO", 0, "DEMO", "Parties \xC3\xA9t\xC3\xA9"},
        {"markup name", "[QORVEL]\nNomPartie=<i>AB\nNotour=1\nRepFic=@\n", "<i>AB", 0, "<i>AB"},
        {"byte order mark", "\xEF\xBB\xBF[QORVEL]\nNomPartie=DEMO\nRepFic=@\n", "DEMO", 0},
        {"missing game", "[QORVEL]\nNomPartie=AUTRE\nNotour=1\nRepFic=@\n", "AUTRE", 1},
    };
    for (const auto& c : cas) {
        Jeu jeu(c.jeu, c.dossier);
        std::string texte = c.texte;
        // Each "@" becomes the game folder, so cases can name it before it is known.
        for (size_t p; (p = texte.find('@')) != std::string::npos;) texte.replace(p, 1, jeu.partie.Dossier());
        jeu.Reglages(texte);
        test::DialoguesEnregistres dlg;
        {
            // The window is scoped, so it is destroyed and the settings are written back before
            // they are read below.
            TQorForm f(jeu.ini);
            EXPECT_EQ(f.PartieLabel->text(), QString::fromUtf8(c.partie)) << c.nom;
            EXPECT_EQ(f.PartieLabel->textFormat(), Qt::PlainText);
            EXPECT_EQ(dlg.messages.size(), c.messages) << c.nom << " " << dlg.DernierUtf8();
            // Even a huge or negative turn in the settings leaves the window on a turn from 0 to
            // 50.
            EXPECT_GE(f.Tour, 0);
            EXPECT_LE(f.Tour, 50);
            ToutEssayer(f, dlg, c.nom);
            // When start-up was clean and a game was loaded, the command run must have written the
            // order file of turn 1.
            if (c.messages == 0 && f.PartieLabel->text() != "Aucune") { // the work was done
                EXPECT_TRUE(FichierExiste(jeu.Fichier(std::string(c.jeu) + "01.DOC"))) << c.nom;
            }
        }
        // Written back whole and readable again, without a second section.
        FichierIni relu;
        relu.Charger(jeu.ini);
        EXPECT_TRUE(relu.Existe("QORVEL", "NoTour")) << c.nom;
        // Counts "[qorvel]" headers without regard to case, so a second section written in other
        // letters still counts.
        auto sections = [](std::string t) {
            for (char& ch : t) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            size_t n = 0;
            for (size_t p = 0; (p = t.find("[qorvel]", p)) != std::string::npos; ++p) ++n;
            return n;
        };
        // The file written back must not have more sections than the text it was given, with one
        // always allowed.
        EXPECT_LE(sections(Lire(jeu.ini)), std::max<size_t>(1, sections(texte))) << c.nom;
        for (const auto& m : dlg.messages) EXPECT_TRUE(Clair(m)) << c.nom;
    }
}

TEST(RobustesseFenetre, SettingsThatCannotBeWritten) {
    Jeu jeu;
    fs::remove(jeu.ini);
    // The settings path is made a folder, so reading and writing it as a file both fail.
    fs::create_directory(jeu.ini); // neither readable nor writable as a file
    test::DialoguesEnregistres dlg;
    {
        TQorForm f(jeu.ini);
        EXPECT_EQ(f.PartieLabel->text(), "Aucune");
        ToutEssayer(f, dlg, "settings folder");
    }
    // The last message is the failure to write the settings when the window closes.
    ASSERT_FALSE(dlg.messages.empty()); // the settings could not be written at exit
    EXPECT_TRUE(Clair(dlg.messages.back())) << AnsiVersUtf8(dlg.messages.back());
    EXPECT_TRUE(fs::is_directory(jeu.ini));
}

TEST(RobustesseFenetre, SettingsThatCannotBeRead) {
    Jeu jeu;
    fs::remove(jeu.ini);
    fs::create_symlink("/proc/self/mem", jeu.ini); // a file whose reading fails
    test::DialoguesEnregistres dlg;
    {
        TQorForm f(jeu.ini);
        // Exactly one message at start-up, for the failed read.
        ASSERT_EQ(dlg.messages.size(), 1u);
        EXPECT_TRUE(Clair(dlg.messages[0])) << AnsiVersUtf8(dlg.messages[0]);
        EXPECT_EQ(f.PartieLabel->text(), "Aucune");
        EXPECT_EQ(f.RepFic, RepertoireProgramme()); // as without settings
        // The start-up message was already checked, so it is cleared before the commands run.
        dlg.Vider();
        ToutEssayer(f, dlg, "unreadable settings");
    }
    EXPECT_TRUE(fs::is_symlink(jeu.ini)); // never replaced by what could not be read
    for (const auto& m : dlg.messages) EXPECT_TRUE(Clair(m)) << AnsiVersUtf8(m);
}

// A damaged game file, before the window opens it or while it is open.
TEST(RobustesseFenetre, DamagedOrVanishingGame) {
    struct Cas {
        const char* nom;
        bool ouverte; // the damage is done while the game is open
        std::function<void(Jeu&)> abimer;
    };
    auto tronquer = [](size_t n) {
        return [n](Jeu& j) {
            // n 0 empties the file. Otherwise at most half the file is kept, so 1 << 30 gives
            // exactly half.
            std::string t = Lire(j.partie.NomFichier() + ".QOR");
            Ecrire(j.partie.NomFichier() + ".QOR", t.substr(0, n == 0 ? 0 : std::min(n, t.size() / 2)));
        };
    };
    auto entete = [](Jeu& j) {
        std::string t = Lire(j.partie.NomFichier() + ".QOR");
        // The first 64 bytes, or the whole file if shorter, are set to 0xFF.
        for (size_t i = 0; i < 64 && i < t.size(); ++i) t[i] = '\xFF';
        Ecrire(j.partie.NomFichier() + ".QOR", t);
    };
    auto valeurs = [](int dernier, int verrou) { // header fields out of their range
        return [dernier, verrou](Jeu& j) {
            std::string t = Lire(j.partie.NomFichier() + ".QOR");
            // DernierTour and the lock 2 bytes after it are written as 16-bit little-endian
            // values. For example, 32767 gives the bytes 0xFF then 0x7F, and -1 gives 0xFF twice.
            const size_t d = PosEntete + offsetof(TEntetePartie, DernierTour);
            for (auto [pos, v] : {std::pair{d, dernier}, std::pair{d + 2, verrou}}) {
                t[pos] = static_cast<char>(v & 0xFF);
                t[pos + 1] = static_cast<char>((v >> 8) & 0xFF);
            }
            Ecrire(j.partie.NomFichier() + ".QOR", t);
        };
    };
    auto supprimer = [](Jeu& j) { fs::remove(j.partie.NomFichier() + ".QOR"); };
    auto autre = [](Jeu& j) { // another game of one player under the same name
        test::DossierTemp d;
        // A different one-player game is saved under the same name and then copied over the open
        // game's file.
        test::PartieTest p("DEMO", 3, 3, d.Chemin());
        p.AjouterJoueur("Zoe", "Zoe", Empereur, p.AjouterMonde(1, 1, 1, 10, 1));
        p.Ecrire();
        fs::copy_file(p.NomFichier() + ".QOR", j.partie.NomFichier() + ".QOR", fs::copy_options::overwrite_existing);
    };
    auto dossier = [](Jeu& j) { fs::remove_all(j.partie.Dossier()); };
    auto repertoire = [](Jeu& j) {
        fs::remove(j.partie.NomFichier() + ".QOR");
        fs::create_directory(j.partie.NomFichier() + ".QOR");
    };
    const Cas cas[] = {
        {"empty", false, tronquer(0)},       {"truncated", false, tronquer(100)},
        {"half", false, tronquer(1u << 30)}, {"bad header", false, entete},
        {"deleted", true, supprimer},        {"truncated while open", true, tronquer(1u << 30)},
        {"bad header while open", true, entete}, {"replaced", true, autre},
        {"folder removed", true, dossier},   {"made a folder", true, repertoire},
        {"last turn 32767", false, valeurs(32767, -1)}, {"last turn -1", false, valeurs(-1, -1)},
        {"last turn 50", false, valeurs(50, -1)},       {"lock 32767", false, valeurs(0, 32767)},
        {"lock -32768", true, valeurs(0, -32768)},
        {"names file garbage", false, [](Jeu& j) { Ecrire(j.partie.CheminNoms(), std::string("\xff\0\r\x81", 4)); }},
        {"names file made a folder", true, [](Jeu& j) {
             fs::remove(j.partie.CheminNoms());
             fs::create_directory(j.partie.CheminNoms());
         }},
    };
    // The answers cycle through the cases in turn, so each kind of damage meets Oui, Non and
    // Annuler across the list.
    const Reponse reponses[] = {Reponse::Oui, Reponse::Non, Reponse::Annuler};
    int i = 0;
    for (const auto& c : cas) {
        Jeu jeu;
        test::DialoguesEnregistres dlg;
        if (!c.ouverte) c.abimer(jeu);
        {
            TQorForm f(jeu.ini);
            // Player 1's editor is opened and typed in before the damage, so the commands then
            // meet unsaved edits on a game that changed under them.
            if (c.ouverte) {
                Element(f, "SaisieOrdres01")->trigger();
                QTest::keyClicks(f.findChild<QPlainTextEdit*>("Memo"), "A 1");
                c.abimer(jeu);
            }
            ToutEssayer(f, dlg, c.nom, reponses[i++ % 3]);
        }
        for (const auto& m : dlg.messages) EXPECT_TRUE(Clair(m)) << c.nom;
    }
}

// Line ends made CR LF, a last line ended: what an editor writes back.
std::string LignesCrLf(const std::string& t) {
    std::string r;
    for (size_t i = 0; i < t.size(); ++i) {
        // A CR LF pair makes one line end, and a lone CR or LF makes one each. For example,
        // "a\rb\r\rc\r" gives "a", "b", an empty line and "c", each ended by CR LF.
        if (t[i] == '\r' || t[i] == '\n') {
            r += "\r\n";
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            r += t[i];
        }
    }
    // A last line without an end gets one. An empty text stays empty.
    if (!r.empty() && r.back() != '\n') r += "\r\n";
    return r;
}

// Odd bytes in order and message files go through the editors unchanged (only
// their line ends become CR LF); another player's lines stay whole.
TEST(RobustesseFenetre, OddFilesInTheEditors) {
    const std::string nul("\0", 1);
    std::string ansi;
    // Every byte from 0x80 to 0xFF, once.
    for (int b = 0x80; b <= 0xFF; ++b) ansi += static_cast<char>(b);
    const std::pair<const char*, std::string> contenus[] = {
        {"ANSI bytes", "A 1 " + ansi + "\r\nB\r\n"},
        {"NUL", "A" + nul + "1\r\n" + nul + "\r\n"},
        {"controls", "A\x01\x02\x1b\x7f\tB\x0c\r\n"},
        {"long line", std::string(100000, 'x') + "\r\ny\r\n"},
        {"CR only", "a\rb\r\rc\r"},
        {"LF and no last end", "a\nb\n\nc"},
    };
    for (const auto& [nom, contenu] : contenus) {
        Jeu jeu;
        // The settings are set to turn 0, so the editors work on the DEMO00 order and message
        // files.
        jeu.Reglages("[QORVEL]\r\nNomPartie=DEMO\r\nNotour=0\r\nRepFic=" + jeu.partie.Dossier() + "\r\n");
        const std::string ordres = jeu.Fichier("DEMO00.DOC"), message = jeu.Fichier("DEMO00.M01");
        test::DialoguesEnregistres dlg;
        dlg.defaut = Reponse::Oui;
        TQorForm f(jeu.ini);
        // Typing Z at the very start marks the text as changed, so closing it saves it.
        auto taper = [](TSaisieOrdresForm* e) {
            ASSERT_NE(e, nullptr);
            e->Memo->moveCursor(QTextCursor::Start);
            e->Memo->insertPlainText("Z");
        };
        // The whole order file and a message.
        Ecrire(ordres, contenu);
        Ecrire(message, contenu);
        Element(f, "Saisiedufichierdordres1")->trigger();
        taper(f.EditeurFichierOrdres());
        Element(f, "EnvoiMessage01")->trigger();
        taper(f.EditeurMessage());
        // Closing every window, with each question answered Oui, saves both editors' text.
        Element(f, "MenuFermerTout")->trigger();
        Purger();
        EXPECT_EQ(Lire(ordres), LignesCrLf("Z" + contenu)) << nom;
        EXPECT_EQ(Lire(message), LignesCrLf("Z" + contenu)) << nom;

        // Player 1's block among another player's lines and free text.
        const std::string autres = "@Begin Player 2\r\n" + contenu + "\r\n@End\r\n" + contenu;
        Ecrire(ordres, "@Begin Player 1\r\nA 1\r\n@End\r\n" + autres);
        Element(f, "SaisieOrdres01")->trigger();
        auto* joueur = f.findChild<TSaisieOrdresJouForm*>();
        ASSERT_NE(joueur, nullptr) << nom;
        joueur->Memo->insertPlainText("Z");
        Element(f, "Sauverlesordres")->trigger();
        // Player 1's edited block goes at the end. Everything else is kept, with only its line
        // ends changed.
        EXPECT_EQ(Lire(ordres), LignesCrLf(autres) + "@Begin Player 1\r\nZA 1\r\n@End\r\n") << nom;
        EXPECT_TRUE(dlg.messages.empty()) << nom << ": " << dlg.DernierUtf8();

        // The evaluation reads such a file as orders.
        Ecrire(jeu.Fichier("DEMO01.DOC"), "@Begin Player 1\r\n" + contenu + "\r\n@End\r\n" + contenu);
        f.TourUpDown->setValue(1);
        Element(f, "MenuEvaluation")->trigger();
        for (const auto& m : dlg.messages) EXPECT_TRUE(Clair(m)) << nom;
        EXPECT_EQ(f.EvalForm->Etape->text(), "Evaluation OK") << nom << ": " << dlg.DernierUtf8();
    }
}

// A name or an order line that looks like markup is shown as typed.
TEST(RobustesseFenetre, MessageBoxesShowTextAsItIs) {
    Application();
    DialoguesQt qt;
    const std::string texte = "<b>Bob</b> <i>&amp; line\r<img src=x>";
    for (bool question : {false, true}) {
        QString vu;
        // The format starts as RichText, so the checks fail if the callback never ran.
        Qt::TextFormat format = Qt::RichText;
        // Runs once the modal box's own event loop has started. It reads the text and format the
        // master would see, then closes the box with its first button.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            vu = box->text();
            format = box->textFormat();
            box->buttons().first()->click();
        });
        if (question)
            qt.Question(texte, Boutons::OuiNon);
        else
            qt.Message(texte);
        EXPECT_EQ(format, Qt::PlainText) << question;
        // The markup stays as typed. Only the CR becomes a line feed.
        EXPECT_EQ(vu, QString::fromLatin1("<b>Bob</b> <i>&amp; line\n<img src=x>")) << question;
    }
}

} // namespace
} // namespace qorvel
