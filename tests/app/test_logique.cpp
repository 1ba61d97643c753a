// The main window's rules that need no window: settings, locks, the tick count,
// the player's block of the order file, the Evaluation command's texts, menus.
#include <gtest/gtest.h>

#include "app/ini.h"
#include "app/logique.h"
#include "data/codepage.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

// Turns the program's ANSI text into UTF-8, so that its messages can be compared with the UTF-8
// literals of this source.
std::string U(const std::string& ansi) { return AnsiVersUtf8(ansi); }

// Sections and keys are found without regard to case, and blanks around keys and values are
// trimmed. Only the asked section counts, so "[Autre] Notour=7" does not hide "[qorvel]
// notour=12". Surrounding quotes are taken off a value, as with RepFic.
TEST(Ini, KeysAndSectionsWithoutCaseAndTheRestOfTheFileKept) {
    FichierIni ini;
    ini.DefinirTexte("; comment\r\n[Autre]\r\nNotour=7\r\n\r\n[qorvel]\r\n  notour = 12 \r\nRepFic=\"C:\\jeux\"\r\n"
                     "Inconnu=x\r\n\r\n[Fin]\r\nA=1\r\n");
    EXPECT_EQ(ini.LireEntier("QORVEL", "NoTour", 0), 12); // the section [Autre] has its own entry
    EXPECT_EQ(ini.LireChaine("QORVEL", "REPFIC", ""), "C:\\jeux");
    EXPECT_EQ(ini.LireChaine("QORVEL", "Email", "def"), "def");
    EXPECT_EQ(ini.LireEntier("Absente", "X", 5), 5);

    // Writing keeps an entry's text up to the '=' and replaces only what follows, so "  notour =
    // 12 " becomes "  notour =3". A new key goes after its section's last line, before the blank
    // line. A new section goes at the end, after an empty line.
    ini.EcrireChaine("QORVEL", "NoTour", "3");
    ini.EcrireChaine("QORVEL", "Email", "a@b.c");
    ini.EcrireChaine("Neuve", "K", "v");
    EXPECT_EQ(ini.Texte(), "; comment\r\n[Autre]\r\nNotour=7\r\n\r\n[qorvel]\r\n  notour =3\r\nRepFic=\"C:\\jeux\"\r\n"
                           "Inconnu=x\r\nEmail=a@b.c\r\n\r\n[Fin]\r\nA=1\r\n\r\n[Neuve]\r\nK=v\r\n");
    FichierIni relu;
    relu.DefinirTexte(ini.Texte());
    EXPECT_EQ(relu.LireEntier("Qorvel", "Notour", 0), 3);
    EXPECT_EQ(relu.LireEntier("Autre", "Notour", 0), 7);
}

// Leading blanks and a sign are read, then digits up to the first non-digit, so "12abc" gives 12.
// A key that is present but has no digits gives 0, not the default 99.
TEST(Ini, IntegerValues) {
    struct Cas {
        const char* valeur;
        long long attendu;
    } cas[] = {{"10", 10}, {" -4", -4}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+7", 7}};
    for (const auto& c : cas) {
        FichierIni ini;
        ini.DefinirTexte(std::string("[S]\nK=") + c.valeur + "\n");
        EXPECT_EQ(ini.LireEntier("S", "K", 99), c.attendu) << c.valeur;
    }
}

TEST(Ini, FileWrittenAndReadBack) {
    test::DossierTemp d;
    // Charger on a missing file leaves the object empty, and Sauver creates the missing folder
    // "sous".
    std::string chemin = d.Fichier("sous/QORVEL.INI"); // the folder is created
    FichierIni ini;
    ini.Charger(chemin); // missing: empty
    Reglages r;
    r.NomPartie = "ALPHA";
    r.Tour = 7;
    r.RepFic = d.Chemin();
    EcrireReglages(ini, r);
    ini.Sauver(chemin);
    FichierIni relu;
    relu.Charger(chemin);
    Reglages l = LireReglages(relu);
    EXPECT_EQ(l.NomPartie, "ALPHA");
    EXPECT_EQ(l.Tour, 7);
    EXPECT_EQ(l.RepFic, d.Chemin());
    EXPECT_EQ(l.FonteNom, "Courier New");
    EXPECT_EQ(l.FontSize, 10);
    // EcrireReglages writes the key as "NoTour"; since lookup ignores case, both spellings find
    // it.
    EXPECT_EQ(relu.LireChaine("QORVEL", "NoTour", ""), "7"); // written under "NoTour", read as "Notour"
}

TEST(Reglages, ValueRules) {
    FichierIni vide;
    // An empty file gives these defaults.
    Reglages d = LireReglages(vide);
    EXPECT_EQ(d.NomPartie, "");
    EXPECT_EQ(d.Tour, 0);
    EXPECT_EQ(d.FonteNom, "Courier New");
    EXPECT_EQ(d.FontSize, 10);

    struct Cas {
        const char* tour;
        int attendu;
    } tours[] = {{"0", 0}, {"50", 50}, {"51", 0}, {"100", 0}, {"-1", 0}, {"x", 0}, {"99999999999", 0}};
    for (const auto& c : tours) {
        FichierIni ini;
        ini.DefinirTexte(std::string("[QORVEL]\nNoTour=") + c.tour + "\n");
        EXPECT_EQ(LireReglages(ini).Tour, c.attendu) << c.tour;
    }

    // Each setting has its own limit: NomPartie is cut to 6, Email to 80 and SMTPServer to 255,
    // while RepFic keeps all 400 characters.
    FichierIni longs;
    longs.DefinirTexte("[QORVEL]\nNomPartie=ABCDEFGHI\nRepFic=" + std::string(400, 'r') + "\nEmail=" +
                       std::string(90, 'e') + "\nSMTPServer=" + std::string(400, 's') + "\n");
    Reglages l = LireReglages(longs);
    EXPECT_EQ(l.NomPartie, "ABCDEF");
    EXPECT_EQ(l.RepFic.size(), 400u); // a directory is never cut
    EXPECT_EQ(l.Email.size(), 80u);
    EXPECT_EQ(l.SMTPServer.size(), 255u);

    // Lengths count characters: a UTF-8 value keeps its first 255 (or 80)
    // characters whole; in ANSI text (not UTF-8) a byte is a character.
    FichierIni utf8;
    // Worked case: EudoraPath is 254 'p' plus two two-byte 'é', which is 256 characters. It is cut
    // to 255 characters, that is 254 'p' and one whole 'é' (256 bytes). Email's 79 'e' plus two
    // three-byte '€' keeps one '€'. The lone bytes E9 are not valid UTF-8, so each counts as one
    // character and one is dropped.
    utf8.DefinirTexte("[QORVEL]\nEudoraPath=" + std::string(254, 'p') + "\xC3\xA9\xC3\xA9\nEmail=" +
                      std::string(79, 'e') + "\xE2\x82\xAC\xE2\x82\xAC\nSMTPServer=" + std::string(254, 's') +
                      "\xE9\xE9\n");
    Reglages u = LireReglages(utf8);
    EXPECT_EQ(u.EudoraPath, std::string(254, 'p') + "\xC3\xA9");
    EXPECT_EQ(u.Email, std::string(79, 'e') + "\xE2\x82\xAC");
    EXPECT_EQ(u.SMTPServer, std::string(254, 's') + "\xE9");
}

// The name is first cut to six characters and only then checked. A name holding a slash, a
// backslash or ".." yields an empty name and a message. An empty name yields neither a name nor a
// message.
TEST(Reglages, GameNameCutThenChecked) {
    EXPECT_EQ(VerifierNomPartie("").Nom, "");
    EXPECT_EQ(VerifierNomPartie("").Message, "");
    EXPECT_EQ(VerifierNomPartie("ALPHABET").Nom, "ALPHAB");
    EXPECT_EQ(VerifierNomPartie("ALPHABET").Message, "");
    // Six characters, also when accented letters take two bytes each.
    EXPECT_EQ(VerifierNomPartie("ABCDE\xC3\xA9G").Nom, "ABCDE\xC3\xA9");
    EXPECT_EQ(VerifierNomPartie("ÉCOLE12").Nom, "ÉCOLE1");
    EXPECT_EQ(VerifierNomPartie("ééééééé").Nom, "éééééé");
    for (const char* mauvais : {"../x", "a/b", "..", "ab\\cd"}) {
        auto r = VerifierNomPartie(mauvais);
        EXPECT_EQ(r.Nom, "") << mauvais;
        EXPECT_FALSE(r.Message.empty()) << mauvais;
    }
}

TEST(Noms, TurnFileBase) {
    // The turn is written with two digits after the game's name.
    EXPECT_EQ(NomFichierTour("ALPHA", 7), "ALPHA07");
    EXPECT_EQ(NomFichierTour("ALPHA", 23), "ALPHA23");
    EXPECT_EQ(NomFichierTour("ALPHA", 0), "ALPHA00");
}

// Checking a turn is accepted only for the turn right after the locked one (5 after 4, or 0 after
// -1). Unchecking is accepted only for the locked turn itself, and the new value is one less (4
// gives 3, 0 gives -1). A refusal keeps the old value and carries the message: checking 7 with 4
// locked is refused because 5 and 6 are still open.
TEST(Verrou, Decisions) {
    const std::string avant = "Il faut d'abord verrouiller les tours précédents";
    const std::string apres = "Il faut d'abord déverrouiller les tours suivants";
    struct Cas {
        bool coche;
        int tour, verrouille;
        bool acceptee;
        int nouveau;
        std::string message;
    } cas[] = {
        {true, 5, 4, true, 5, ""},  {true, 7, 4, false, 4, avant}, {false, 3, 4, false, 4, apres},
        {false, 4, 4, true, 3, ""}, {true, 0, -1, true, 0, ""},    {false, 0, 0, true, -1, ""},
        {true, 1, -1, false, -1, avant},
    };
    for (const auto& c : cas) {
        auto d = DeciderVerrou(c.coche, c.tour, c.verrouille);
        EXPECT_EQ(d.Acceptee, c.acceptee) << c.tour << " " << c.verrouille;
        EXPECT_EQ(d.NouveauTourVerrouille, c.nouveau) << c.tour;
        EXPECT_EQ(U(d.Message), c.message) << c.tour;
    }
}

TEST(FichierOrdres, LinesCutAt255) {
    // Lines end at CRLF, at LF or at a lone CR, and a final text without an end still forms a
    // line. "d\r\n\r\n" gives "d" and then "", so six lines in all. By default each line is cut to
    // 255 characters.
    auto l = DecouperLignes("a\r\nb\nc\rd\r\n\r\n" + std::string(300, 'x'));
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[3], "d");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[5].size(), 255u);
    // With npos as the limit, a line is kept whole.
    EXPECT_EQ(DecouperLignes(std::string(300, 'x'), std::string::npos)[0].size(), 300u);
}

// A block opens on "@Begin Player N" or on "JoNN", and case matters. Only an exact "@End" closes
// it, so "@End " counts as an order line. Every line inside a block counts, empty ones included.
// Lines outside blocks, and lines under a number above 32 or one that cannot be read, count for
// nobody.
TEST(FichierOrdres, TickCount) {
    struct Cas {
        const char* nom;
        std::vector<std::string> lignes;
        std::vector<std::pair<int, int>> comptes; // player, lines
    } cas[] = {
        {"block with an order and an empty line, empty block",
         {"@Begin Player 3", "F 1 M 2", "", "@End", "@Begin Player 12", "@End"},
         {{3, 2}, {12, 0}}},
        {"Jo line opens a block", {"Jo07", "F 1 M 2", "F 2 M 3"}, {{7, 2}}},
        {"@End followed by a blank does not end", {"@Begin Player 4", "A", "@End ", "B"}, {{4, 3}}},
        {"lines outside blocks count for nobody", {"hors", "@Begin Player 1", "@End", "hors"}, {{1, 0}}},
        {"unreadable numbers do not fail", {"Joueur Bob", "@Begin Player xx", "A", "Jo", "@Begin Player "}, {}},
        {"case matters", {"@begin player 2", "A", "jo02", "B"}, {{2, 0}}},
        {"number out of range", {"@Begin Player 40", "A", "@Begin Player 32", "B"}, {{32, 1}}},
    };
    for (const auto& c : cas) {
        auto n = CompterLignesOrdres(c.lignes);
        int total = 0;
        // The sum over players 1 to 32 catches any line counted for a player the case does not
        // list.
        for (int p = 1; p <= 32; ++p) total += n[static_cast<size_t>(p)];
        int attendu = 0;
        for (auto [p, k] : c.comptes) {
            EXPECT_EQ(n[static_cast<size_t>(p)], k) << c.nom;
            attendu += k;
        }
        EXPECT_EQ(total, attendu) << c.nom;
    }
}

// Leading blanks, tabs and underscores are stripped only when "Jo" follows them, with that exact
// case. Every other line is returned unchanged.
TEST(FichierOrdres, Normalisation) {
    EXPECT_EQ(NormaliserLigne("   Jo 5"), "Jo 5");
    EXPECT_EQ(NormaliserLigne("\t_ Jo"), "Jo");
    EXPECT_EQ(NormaliserLigne("   F 1 M 2"), "   F 1 M 2");
    EXPECT_EQ(NormaliserLigne("   jo"), "   jo");
    EXPECT_EQ(NormaliserLigne("   "), "   ");
    EXPECT_EQ(NormaliserLigne(""), "");
}

TEST(FichierOrdres, PlayerBlockReadAndRewritten) {
    const std::vector<std::string> fichier = {"libre",          "@Begin Player 2", "F 1 M 2", "  Jo 2",
                                              "@End",           "@Begin Player 5", "F 9 M 8", "@End",
                                              "@Begin Player 2", "F 3 M 4",        "@End"};
    // Every block of the player is gathered in file order, with its Jo lines normalised ("  Jo 2"
    // becomes "Jo 2").
    EXPECT_EQ(ExtraireBlocJoueur(fichier, 2), (std::vector<std::string>{"F 1 M 2", "Jo 2", "F 3 M 4"}));
    EXPECT_EQ(ExtraireBlocJoueur(fichier, 5), (std::vector<std::string>{"F 9 M 8"}));
    EXPECT_TRUE(ExtraireBlocJoueur(fichier, 7).empty());

    std::string msg;
    // All of the player's blocks are dropped and one new block is added at the end. Its Jo lines
    // are normalised and every line is cut to 255 characters. The other lines keep their places.
    auto r = RemplacerBlocJoueur(fichier, 2, {"   Jo 2", "  F 5 M 6", std::string(300, 'z')}, &msg);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (std::vector<std::string>{"libre", "@Begin Player 5", "F 9 M 8", "@End", "@Begin Player 2",
                                            "Jo 2", "  F 5 M 6", std::string(255, 'z'), "@End"}));

    // An empty memo removes the block; nothing else moves.
    r = RemplacerBlocJoueur(fichier, 5, {}, &msg);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (std::vector<std::string>{"libre", "@Begin Player 2", "F 1 M 2", "Jo 2", "@End",
                                            "@Begin Player 2", "F 3 M 4", "@End"}));
    // A new player's block goes last.
    r = RemplacerBlocJoueur({}, 12, {"A"}, &msg);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (std::vector<std::string>{"@Begin Player 12", "A", "@End"}));
    // Each line, the last one included, ends with CRLF.
    EXPECT_EQ(JoindreLignes(*r), "@Begin Player 12\r\nA\r\n@End\r\n");
}

TEST(FichierOrdres, BlockLinesInAMemoAreRefused) {
    const std::vector<std::string> fichier = {"@Begin Player 1", "F 1 M 2", "@End"};
    // A memo is refused, with an empty result, when one of its lines starts with "@End" or "@Begin
    // Player" in this exact case, even when the reader would not take it as a block line
    // ("@Endless"). The message quotes the line.
    for (const char* ligne : {"@Begin Player 1", "@End", "@Endless", "@Begin Player 3x"}) {
        std::string msg;
        auto r = RemplacerBlocJoueur(fichier, 2, {"F 1 M 2", ligne, "F 2 M 3"}, &msg);
        EXPECT_FALSE(r) << ligne;
        EXPECT_NE(msg.find(ligne), std::string::npos) << ligne; // the message names the line
    }
    // What the reader does not take as a block line passes.
    for (const char* ligne : {" @End", "@end", "@Begin player 1", "x @End"}) {
        std::string msg;
        EXPECT_TRUE(RemplacerBlocJoueur(fichier, 2, {ligne}, &msg)) << ligne;
    }
}

// Messages use a lone CR as line break. The lock text wins over the turn-0 text: turn 0 with 0
// locked gets the lock text. A false first argument gets the turn-0 text. With 3 as the third
// argument, turn 4 is accepted but turn 5 is refused.
TEST(Evaluation, RefusalsAndQuestion) {
    const std::string tour0 = "Pas d'évaluation au tour 0\rIl faut être au moins au tour 1";
    const std::string verrou = "Impossible de faire l'évaluation\rcar le tour est verrouillé";
    EXPECT_EQ(U(RefusEvaluation(true, 0, 3, -1)), tour0);
    EXPECT_EQ(U(RefusEvaluation(false, 2, 3, -1)), tour0);
    EXPECT_EQ(U(RefusEvaluation(true, 3, 3, 3)), verrou);
    EXPECT_EQ(U(RefusEvaluation(true, 3, 5, 4)), verrou);
    EXPECT_EQ(U(RefusEvaluation(true, 0, 3, 0)), verrou);
    EXPECT_EQ(RefusEvaluation(true, 4, 3, 2), "");
    EXPECT_EQ(RefusEvaluation(true, 1, 0, -1), "");
    EXPECT_NE(RefusEvaluation(true, 5, 3, -1), ""); // turn 4 is not stored

    // One lost turn gets the singular text; several get the range "5 à 7".
    EXPECT_EQ(U(QuestionToursPerdus(4, 5)), "Le tour 5 va être perdu");
    EXPECT_EQ(U(QuestionToursPerdus(4, 7)), "Les tours 5 à 7 vont être perdus");
}

// The characters an editor's text would lose in the files' code page, each once
// with the line of its first use.
TEST(Logique, CaracteresPerdusALaSauvegarde) {
    struct Cas { const char* texte; const char* liste; };
    for (const Cas& c : {Cas{"", ""}, Cas{"Très bien €, œ, « ok » ?", ""},
                         Cas{"a\nŁ\nŁ ő", "U+0141 (ligne 2), U+0151 (ligne 3)"},
                         Cas{"\U0001F600", "U+1F600 (ligne 1)"},
                         Cas{"αβγδεζηθικλ", "U+03B1 (ligne 1), U+03B2 (ligne 1), U+03B3 (ligne 1), U+03B4 (ligne 1), "
                                            "U+03B5 (ligne 1), U+03B6 (ligne 1), U+03B7 (ligne 1), U+03B8 (ligne 1), "
                                            "U+03B9 (ligne 1), U+03BA (ligne 1), ..."}}) {
        const std::string q = U(QuestionCaracteresPerdus(c.texte));
        if (*c.liste == 0) {
            EXPECT_EQ(q, "") << c.texte;
        } else {
            EXPECT_NE(q.find(std::string(":\r") + c.liste + "\r"), std::string::npos) << q;
        }
    }
    // A target turn equal to or before the current one loses nothing, so the text is empty.
    EXPECT_EQ(QuestionToursPerdus(4, 4), "");
    EXPECT_EQ(QuestionToursPerdus(4, 3), "");
}

TEST(Menus, PlayerSubmenusAndColumnBreaks) {
    std::vector<std::string> vingt;
    for (int p = 1; p <= 20; ++p) vingt.push_back("P" + std::to_string(p));
    // With a caption for all players, the menu holds item 00 (all), item 33 (the selection), a
    // separator, and then one item per player named with two digits, so 20 players give 23 items.
    auto consulter = ConstruireSousMenuJoueurs("ConsulterTour", "Tous", vingt);
    ASSERT_EQ(consulter.size(), 23u);
    EXPECT_EQ(consulter[0].Nom, "ConsulterTour00");
    EXPECT_EQ(consulter[0].Joueur, 0);
    EXPECT_EQ(consulter[1].Nom, "ConsulterTour33");
    EXPECT_EQ(U(consulter[1].Legende), "Sélection de joueurs");
    EXPECT_TRUE(consulter[2].Separateur);
    EXPECT_EQ(consulter[3].Nom, "ConsulterTour01");
    EXPECT_EQ(consulter[3].Legende, "P1");
    for (size_t i = 0; i < consulter.size(); ++i)
        EXPECT_EQ(consulter[i].NouvelleColonne, consulter[i].Joueur == 16 && i > 2) << i;

    auto ordres = ConstruireSousMenuJoueurs("SaisieOrdres", "", vingt);
    ASSERT_EQ(ordres.size(), 20u);
    EXPECT_EQ(ordres[6].Nom, "SaisieOrdres07");
    // Without those three leading items, the column break falls on player 17 instead of 16.
    for (const auto& e : ordres) EXPECT_EQ(e.NouvelleColonne, e.Joueur == 17);

    // With 17 players, neither kind of menu breaks into columns.
    std::vector<std::string> dixSept(vingt.begin(), vingt.begin() + 17);
    for (const auto& e : ConstruireSousMenuJoueurs("ImprimerMenu", "Tous", dixSept)) EXPECT_FALSE(e.NouvelleColonne);
    for (const auto& e : ConstruireSousMenuJoueurs("EnvoiMessage", "", dixSept)) EXPECT_FALSE(e.NouvelleColonne);
}

TEST(Menus, ItemNamesDispatch) {
    const auto& s = SousMenusJoueurs();
    // The name is split into an index in SousMenusJoueurs() and the two-digit player number. A
    // prefix of the wrong case, an unknown prefix or a non-digit suffix gives an empty result.
    auto d = DecoderElementJoueur("ImprimerMenu00");
    ASSERT_TRUE(d);
    EXPECT_EQ(s[static_cast<size_t>(d->first)], "ImprimerMenu");
    EXPECT_EQ(d->second, 0);
    d = DecoderElementJoueur("ImprimerMenu33");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->second, 33);
    d = DecoderElementJoueur("SaisieOrdres05");
    ASSERT_TRUE(d);
    EXPECT_EQ(s[static_cast<size_t>(d->first)], "SaisieOrdres");
    EXPECT_EQ(d->second, 5);
    EXPECT_FALSE(DecoderElementJoueur("saisieOrdres05")); // exact case
    EXPECT_FALSE(DecoderElementJoueur("Autre05"));
    EXPECT_FALSE(DecoderElementJoueur("SaisieOrdresxx"));
}

TEST(Menus, MainMenuCaptionsAndShortcuts) {
    struct Cas {
        const char* nom;
        const char* legende;
        const char* raccourci;
    } cas[] = {
        {"Parametres", "&Paramètres...", "F6"},
        {"Sauverlesordres", "Sauver les ordres", "Ctrl+S"},
        {"AfficherPlan", "Afficher le plan", "F7"},
        {"Quitter", "Quitter", "Alt+X"},
        {"MenuEvaluation", "&Evaluation", "F9"},
        {"CompteRenduEval", "&Compte-rendu de l'évaluation", "F8"},
        {"AideMenu", "Aide", "F1"},
        {"MenuFermerTout", "Fermer &tout", ""},
        {"MenuMosaiqueV", "Mosaïque &Verticale", ""},
    };
    for (const auto& c : cas) {
        bool trouve = false;
        for (const auto& e : ElementsMenus())
            if (e.Nom == c.nom) {
                trouve = true;
                EXPECT_EQ(e.Legende, c.legende);
                EXPECT_EQ(e.Raccourci, c.raccourci);
            }
        EXPECT_TRUE(trouve) << c.nom;
    }
    int sousMenus = 0;
    // Each submenu entry adds one, because the bool converts to 0 or 1.
    for (const auto& e : ElementsMenus()) sousMenus += e.Genre == GenreElement::SousMenu;
    EXPECT_EQ(sousMenus, 7);
}

} // namespace
} // namespace qorvel
