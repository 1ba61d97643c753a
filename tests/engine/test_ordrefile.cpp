// The order grammar: every form, the numbers and their checks, the naming order,
// word cutting, blocks and authors, and the reading of a whole order file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/atomique.h"
#include "data/codepage.h"
#include "data/noms.h"
#include "data/ordres.h"
#include "data/platform.h"
#include "engine/ordrefile.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

// A game of 3 players, 100 worlds and 200 fleets, with a names file of two lines.
class Grammaire : public ::testing::Test {
protected:
    void SetUp() override {
        ctx.NbJoueurs = 3;
        ctx.NbMondes = 100;
        ctx.NbFlottes = 200;
        ctx.NomFichier = dossier.Fichier("JEU");
        EcrireFichierAtomique(dossier.Fichier("JEU.NOM"), "Alpha\r\n@Tour 01\r\n");
    }
    std::string Noms() const { return LireFichier(dossier.Fichier("JEU.NOM")); }
    // AnalyserLigneOrdre may change the player it is given, as the block test shows; through Lire
    // that change stays in the local copy.
    TOrdre Lire(const std::string& ligne, int joueur = 1) { return AnalyserLigneOrdre(ligne, joueur, ctx); }

    test::DossierTemp dossier;
    TContexteOrdres ctx;
};

// One line's expected list, kind, arguments and error code; error 0 means accepted.
struct Cas {
    const char* ligne;
    int liste, genre;
    std::vector<int> args;
    int erreur;
};

// All 8 argument slots are checked, so any slot a case leaves out must hold 0.
void Verifier(const Cas& c, const TOrdre& o) {
    SCOPED_TRACE(c.ligne);
    EXPECT_EQ(int(o.Liste), c.liste);
    EXPECT_EQ(int(o.Genre), c.genre);
    EXPECT_EQ(int(o.Erreur), c.erreur);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(int(o.Args[i]), i < c.args.size() ? c.args[i] : 0) << "Args[" << i << "]";
}

// Words split on spaces or underscores, may be lower case, and a semicolon starts a comment, so
// "f_12_p ;un commentaire" reads as F 12 P. An optional quantity may be left out, as in F 12 D N,
// leaving its slot at 0, and MM reads up to seven worlds as bare numbers.
TEST_F(Grammaire, ChaqueFormeDonneSaListeSonGenreEtSesArguments) {
    const Cas cas[] = {
        {"A : 2", 1, 1, {2}, 0}, {"E : 2", 1, 2, {2}, 0}, {"C : 2", 1, 3, {2}, 0}, {"N : 2", 1, 4, {2}, 0},
        {"J : 2", 1, 5, {2}, 0}, {"Z", 1, 6, {}, 0}, {"Z 7", 1, 6, {7}, 0}, {"Z 0", 1, 6, {0}, 0},
        {"f_12_p ;un commentaire", 1, 7, {12}, 0}, {"F 12 G", 1, 8, {12}, 0},
        {"VI M 3 S M 4", 2, 1, {3, 4}, 0}, {"VP M 3 S M 4", 2, 2, {3, 4}, 0}, {"F 12 S M 4", 2, 3, {12, 4}, 0},
        {"M 3 C 10 VC F 12", 3, 1, {3, 10, 12}, 0}, {"M 3 C 10 VI", 3, 2, {3, 10}, 0},
        {"M 3 C 10 VP", 3, 3, {3, 10}, 0}, {"M 3 C 10 R", 3, 4, {3, 10}, 0},
        {"M 3 C 10 E 2", 3, 5, {3, 10, 2}, 0}, {"M 3 T 10 R VI", 3, 6, {3, 10}, 0},
        {"M 3 T 10 R VP", 3, 7, {3, 10}, 0}, {"M 3 C 10 DEP", 3, 8, {3, 10}, 0},
        {"M 3 C 10 ATT", 3, 9, {3, 10}, 0}, {"M 3 C 10 DEF", 3, 10, {3, 10}, 0},
        {"M 3 C 10 RAD", 3, 11, {3, 10}, 0}, {"M 3 C 10 ALI", 3, 12, {3, 10}, 0},
        {"M 3 C 10 CAR", 3, 13, {3, 10}, 0}, {"M 3 C 10 VT F 12", 3, 14, {3, 10, 12}, 0},
        {"M 3 T 10 R F 12", 3, 15, {3, 10, 12}, 0},
        {"M 3 C 10 P", 4, 0, {3, 10}, 0},
        {"M 3 E 10 P M 4", 5, 1, {3, 10, 4}, 0}, {"M 3 E 10 C M 4", 5, 2, {3, 10, 4}, 0},
        {"M 3 E 10 N M 4", 5, 3, {3, 10, 4}, 0}, {"M 3 E 10 R M 4", 5, 4, {3, 10, 4}, 0},
        {"F 12 D 5 N", 5, 5, {12, 5}, 0}, {"F 12 D N", 5, 5, {12}, 0}, {"F 12 D C", 5, 6, {12}, 0},
        {"F 12 D 5 R", 5, 7, {12, 5}, 0}, {"F 12 D P", 5, 8, {12}, 0},
        {"M 3 C 10 I", 6, 0, {3, 10}, 0}, {"M 3 T 10 R I", 6, 1, {3, 10}, 0},
        {"VI M 3 C 10 I", 7, 0, {3, 10}, 0},
        {"F 12 D 5 MP", 8, 0, {12, 5}, 0}, {"F 12 D MP", 8, 0, {12}, 0},
        {"F 12 D 5 PC", 9, 0, {12, 5}, 0}, {"F 12 D PC", 9, 0, {12}, 0},
        {"T 7 M", 10, 0, {7}, 0},
        {"M 3 T 10 VI VP", 11, 1, {3, 10}, 0}, {"M 3 T 10 VP VI", 11, 2, {3, 10}, 0},
        {"M 3 T 10 VI F 12", 11, 3, {3, 10, 12}, 0}, {"M 3 T 10 VP F 12", 11, 4, {3, 10, 12}, 0},
        {"F 12 T 5 VC VI", 11, 5, {12, 5}, 0}, {"F 12 T 5 VC VP", 11, 6, {12, 5}, 0},
        {"F 12 T 5 VC F 13", 11, 7, {12, 5, 13}, 0}, {"F 12 T 5 VT F 13", 11, 8, {12, 5, 13}, 0},
        {"F 12 T 5 VC VT", 11, 9, {12, 5}, 0}, {"F 12 T 5 VC VT F 13", 11, 10, {12, 5, 13}, 0},
        {"M 3 T 10 VI VT F 12", 11, 11, {3, 10, 12}, 0}, {"M 3 T 10 VP VT F 12", 11, 12, {3, 10, 12}, 0},
        {"F 12 C 5 MP", 12, 0, {12, 5}, 0}, {"F 12 C MP", 12, 0, {12}, 0}, {"F 12 C N", 12, 1, {12}, 0},
        {"F 12 C 5 C", 12, 2, {12, 5}, 0}, {"F 12 C R", 12, 3, {12}, 0}, {"F 12 C 5 P", 12, 4, {12, 5}, 0},
        {"T 7 F 12", 13, 0, {7, 12}, 0}, {"F 12 E 2 VC P", 13, 1, {12, 2}, 0},
        {"F 12 E 2 VC CM", 13, 2, {12, 2}, 0},
        {"VP M 3 * C", 14, 1, {3}, 0}, {"VP M 3 ? N", 14, 2, {3}, 0}, {"VI M 3 * F 12", 14, 3, {3, 12}, 0},
        {"VP M 3 ? F 12", 14, 4, {3, 12}, 0}, {"F 12 * I", 14, 5, {12}, 0}, {"F 12 ? P", 14, 6, {12}, 0},
        {"F 12 * M", 14, 7, {12}, 0}, {"F 12 * F 13", 14, 8, {12, 13}, 0}, {"F 12 L BOMBE", 14, 9, {12}, 0},
        {"F 12 T 5 R", 14, 10, {12, 5}, 0}, {"F 12 M 3", 14, 11, {12, 3}, 0},
        {"F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9", 14, 11, {12, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"F 12 MM", 14, 11, {12}, 0}, {"F 12 MM 3 4 5 6 7 8 9", 14, 11, {12, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"F 12 C BOMBE", 15, 0, {12}, 0},
        {"M 3 P", 18, 0, {3}, 0},
        {"F 12 C : 2", 20, 1, {12, 2}, 0}, {"M 3 C : 2", 20, 2, {3, 2}, 0},
    };
    for (const Cas& c : cas) Verifier(c, Lire(c.ligne));
    // The stored words are upper case, and the comment leaves no fourth word.
    const TOrdre o = Lire("f_12_p ;un commentaire");
    EXPECT_EQ(o.Mots[1].str(), "F");
    EXPECT_EQ(o.Mots[2].str(), "12");
    EXPECT_EQ(o.Mots[3].str(), "P");
    EXPECT_EQ(o.Mots[4].str(), "");
    EXPECT_EQ(int(o.Joueur), 1);
}

// Range checks use the full number while Args keep its low 16 bits as a signed value: 99999 is
// 0x1869F, whose low half 0x869F reads as -31073, and 65548 keeps 12 yet is still refused. A
// number may be hexadecimal after $ or carry a + sign. Codes 42, 43, 44 and 45 mark a world,
// fleet, T number or player out of range: worlds 1 to 100 here, fleets up to 200, players 1 to 3,
// and Z also takes 0.
TEST_F(Grammaire, NombresEtPrecedenceDesErreurs) {
    const Cas cas[] = {
        // Full values are checked; Args keep the low 16 bits.
        {"F 99999 P", 21, 0, {-31073}, 43}, {"F 70000 P", 21, 0, {4464}, 43}, {"F 65548 P", 21, 0, {12}, 43},
        {"Z 65536", 21, 0, {0}, 42}, {"F $C P", 1, 7, {12}, 0}, {"F +12 P", 1, 7, {12}, 0},
        {"F -1 P", 21, 0, {-1}, 43}, {"F 12X P", 21, 0, {}, 21}, {"F $ P", 21, 0, {}, 21},
        {"F 201 P", 21, 0, {201}, 43}, {"F 200 P", 1, 7, {200}, 0}, {"M 0 P", 21, 0, {0}, 42},
        {"M 101 P", 21, 0, {101}, 42}, {"T 250 M", 21, 0, {250}, 44}, {"T 200 M", 10, 0, {200}, 0},
        {"A : 4", 21, 0, {4}, 45}, {"A : 0", 21, 0, {0}, 45}, {"Z 101", 21, 0, {101}, 42},
        // Quantities and spy categories: 0..32767, otherwise a syntax error.
        {"F 12 D -1 MP", 21, 0, {12, -1}, 21}, {"F 12 D 32768 MP", 21, 0, {12, -32768}, 21},
        {"F 12 D 32767 MP", 8, 0, {12, 32767}, 0}, {"F 12 D 0 MP", 8, 0, {12, 0}, 0},
        {"M 3 C 10 E 40000", 21, 0, {3, 10, -25536}, 21},
        // 21 wins, then the subject, then the last wrong number.
        {"M 999 C 10 VC F 999", 21, 0, {999, 10, 999}, 42}, {"M 999 C X VC F 999", 21, 0, {999, 0, 999}, 21},
        {"M 3 C 10 VC F 999", 21, 0, {3, 10, 999}, 43}, {"VI M 3 S M 999", 21, 0, {3, 999}, 42},
        {"F 999 C : 9", 21, 0, {999, 9}, 43}, {"F 12 C : 9", 21, 0, {12, 9}, 45},
        {"M 3 E 10 P M 999", 21, 0, {3, 10, 999}, 42}, {"F 12 M 3 M 999 M 500", 21, 0, {12, 3, 999, 500}, 42},
        // Words that match no form.
        {"F 12 P X", 21, 0, {}, 21}, {"F 12", 21, 0, {}, 21}, {"XYZ", 21, 0, {}, 21}, {"F 12 D", 21, 0, {}, 21},
        {"F 12 L BOMBEEEEE", 21, 0, {}, 21}, {"f 12 l bombe", 14, 9, {12}, 0},
    };
    // An out-of-range quantity still stores its low 16 bits: 40000 becomes 40000 - 65536 = -25536.
    for (const Cas& c : cas) Verifier(c, Lire(c.ligne));
    // A refused line keeps its words.
    const TOrdre o = Lire("M 999 C 10 VC F 999");
    EXPECT_EQ(o.Mots[1].str(), "M");
    EXPECT_EQ(o.Mots[7].str(), "999");
    EXPECT_EQ(Lire("F 12 L BOMBEEEEE").Mots[4].str(), "BOMBEEEE"); // 8 characters kept
}

// At most 16 words fit. A 17th word, even a lone M, makes a syntax error, and so do trailing
// spaces or a spaced-off comment after the 16th word, while a comment glued to the 16th word, or
// trailing spaces after a shorter line, do not.
TEST_F(Grammaire, SeiziemeMotEtDixSeptiemeMot) {
    const std::string seize = "F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9";
    const Cas cas[] = {
        {"F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9", 14, 11, {12, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9;fin", 14, 11, {12, 3, 4, 5, 6, 7, 8, 9}, 0},
        {"F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9 M", 21, 0, {}, 21},
        {"F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9   ", 21, 0, {}, 21},
        {"F 12 M 3 M 4 M 5 M 6 M 7 M 8 M 9 ;fin", 21, 0, {}, 21},
        {"F 12 P   ", 1, 7, {12}, 0},
    };
    for (const Cas& c : cas) Verifier(c, Lire(c.ligne));
    // Even on the refused 17-word line the first 16 words are stored, so Mots[16] holds the 9.
    const TOrdre o = Lire(seize + " M");
    EXPECT_EQ(o.Mots[16].str(), "9");
    EXPECT_EQ(o.Mots[1].str(), "F");
}

// Each of these lines gives list 0, no error and no words, and leaves the author as it was: lines
// starting Joueur, JOUEUR or jo, blank or comment-only lines, a line of underscores, and a tab
// then #.
TEST_F(Grammaire, LignesQuiNeSontPasDesOrdres) {
    for (const char* ligne : {"Joueur 3", "jo", "JOUEUR 3 F 12 P", "   ", "; juste un commentaire", "___", "\t#x"}) {
        int joueur = 2;
        const TOrdre o = AnalyserLigneOrdre(ligne, joueur, ctx);
        EXPECT_EQ(int(o.Liste), 0) << ligne;
        EXPECT_EQ(int(o.Erreur), 0) << ligne;
        EXPECT_EQ(o.Mots[1].str(), "") << ligne;
        EXPECT_EQ(joueur, 2) << ligne;
    }
}

// A block line sets the author of the lines after it: @Begin Player with a number, padded with
// zeros or spaces, sets it even beyond the 3 players or to 0, and any line starting @End resets it
// to 0. Orders without a valid author get error 45 and author 0, which outranks a fleet out of
// range but not a syntax error. A block number with letters is refused; AB resets the author to 0
// while 3X still sets 3. Only the exact case @Begin or @End counts.
TEST_F(Grammaire, BlocsEtAuteurs) {
    struct Etape {
        const char* ligne;
        int joueurApres, liste, erreur, auteur;
    };
    const Etape etapes[] = {
        {"F 12 P", 1, 1, 0, 1},             // before any block: player 1
        {"@Begin Player 02", 2, 0, 0, 0},
        {"F 12 P", 2, 1, 0, 2},
        {"@Begin Player  3", 3, 0, 0, 0},
        {"F 12 G", 3, 1, 0, 3},
        {"@End", 0, 0, 0, 0},
        {"F 12 P", 0, 21, 45, 0},           // authorless: refused, no author
        {"F 999 P", 0, 21, 45, 0},
        {"XYZ", 0, 21, 21, 0},
        {"F X P", 0, 21, 21, 0},
        {"@Begin Player 40", 40, 0, 0, 0},
        {"F 12 P", 40, 21, 45, 0},
        {"@Begin Player 05", 5, 0, 0, 0},   // above NbJoueurs
        {"A : 1", 5, 21, 45, 0},
        {"@Begin Player 00", 0, 0, 0, 0},
        {"F 12 P", 0, 21, 45, 0},
        {"@Begin Player AB", 0, 21, 21, 0}, // refused block line, no words
        {"@Begin Player 3X", 3, 21, 21, 3},
        {"F 12 P", 3, 1, 0, 3},
        {"@begin player 02", 3, 21, 21, 3}, // lower case: an order line
        {"@end", 3, 21, 21, 3},
        {"@Endxyz", 0, 0, 0, 0},
    };
    int joueur = 1;
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.ligne);
        const TOrdre o = AnalyserLigneOrdre(e.ligne, joueur, ctx);
        EXPECT_EQ(joueur, e.joueurApres);
        EXPECT_EQ(int(o.Liste), e.liste);
        EXPECT_EQ(int(o.Erreur), e.erreur);
        EXPECT_EQ(int(o.Joueur), e.auteur);
    }
    int j = 1;
    EXPECT_EQ(AnalyserLigneOrdre("@Begin Player AB", j, ctx).Mots[1].str(), "");
}

TEST_F(Grammaire, OrdreDeNommage) {
    const std::string avant = Noms(); // two lines
    TOrdre o = Lire("m_5_=_\"Terre Neuve; #2\" suite ignorée");
    EXPECT_EQ(int(o.Liste), 18);
    EXPECT_EQ(int(o.Genre), 1);
    EXPECT_EQ(int(o.Erreur), 0);
    EXPECT_EQ(int(o.Args[0]), 5);
    EXPECT_EQ(int(o.Args[1]), 3);
    EXPECT_EQ(o.Mots[4].str(), "3");
    EXPECT_EQ(LireNom(3, ctx.NomFichier), "Terre Neuve; #2");

    o = Lire("M 5 = \"\"");
    EXPECT_EQ(int(o.Erreur), 0);
    EXPECT_EQ(int(o.Args[1]), 4);

    // Refused, nothing appended.
    const std::string apres = Noms();
    // An unquoted, unterminated or missing name, a name written like the file's own @Tour 01 line,
    // and world 0 give syntax error 21.
    for (const char* ligne : {"M 5 = 3", "M 5 = \"sans fin", "M 5 =", "M 5 = \"@Tour 03\"", "M 0 = \"x\""}) {
        SCOPED_TRACE(ligne);
        o = Lire(ligne);
        EXPECT_EQ(int(o.Liste), 21);
        EXPECT_EQ(int(o.Erreur), 21);
        EXPECT_EQ(Noms(), apres);
    }
    // Without author, or in the block of a player beyond the game: refused, but the
    // name is appended all the same, so the later names keep their line numbers.
    for (int auteur : {0, 4}) {
        SCOPED_TRACE(auteur);
        o = Lire("M 5 = \"Sans auteur\"", auteur);
        EXPECT_EQ(int(o.Liste), 21);
        EXPECT_EQ(int(o.Erreur), 45);
        EXPECT_EQ(int(o.Joueur), 0);
    }
    EXPECT_EQ(LireNom(5, ctx.NomFichier), "Sans auteur");
    EXPECT_EQ(LireNom(6, ctx.NomFichier), "Sans auteur");

    // A world out of range is refused, its name is still appended.
    o = Lire("M 999 = \"Loin\"");
    EXPECT_EQ(int(o.Erreur), 42);
    EXPECT_EQ(LireNom(7, ctx.NomFichier), "Loin");
    o = Lire("M 5 = \"@Tour 3\""); // not a marker
    EXPECT_EQ(int(o.Erreur), 0);
    // Appends never alter the two lines written at setup.
    EXPECT_EQ(Noms().substr(0, avant.size()), avant);
}

// FichierOrdres finds jeu04.doc for game JEU and turn 4 whatever the case. The leading Joueur line
// and the empty lines give no order, and the 256-character F 15 P line is cut to 255, dropping the
// X, so it still reads as fleet 15. Reading ends with the sort, which resets every cursor.
TEST_F(Grammaire, LectureDuFichierDOrdres) {
    test::ProgressionEnregistree progression;
    // The name is found without regard to case; CR LF, LF and empty lines.
    std::string texte = "Joueur 1\r\nF 12 P\r\n\r\nF 13 P\n@Begin Player 02\r\nF 14 G\r\nXYZ\r\n";
    texte += "F 15 P" + std::string(249, ' ') + "X\r\n"; // cut at 255 characters
    texte += "@End\r\nF 16 P\r\n";
    EcrireFichierAtomique(dossier.Fichier("jeu04.doc"), texte);
    const std::string chemin = FichierOrdres(dossier.Chemin(), "JEU", 4);
    ASSERT_EQ(chemin, dossier.Fichier("jeu04.doc"));
    LireFichierOrdres(chemin, ctx);

    ASSERT_EQ(ListeOrdres[1].size(), 4u);
    const int attendus[][2] = {{12, 1}, {13, 1}, {14, 2}, {15, 2}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(int(ListeOrdres[1][i].Args[0]), attendus[i][0]);
        EXPECT_EQ(int(ListeOrdres[1][i].Joueur), attendus[i][1]);
    }
    ASSERT_EQ(ListeOrdres[21].size(), 3u); // XYZ, the authorless F 16 P, the blank order
    EXPECT_EQ(int(ListeOrdres[21][0].Erreur), 21);
    EXPECT_EQ(int(ListeOrdres[21][1].Erreur), 45);
    // The blank order is all zero bytes except Liste 21, so it is compared byte for byte.
    TOrdre blanc{};
    blanc.Liste = 21;
    EXPECT_EQ(std::memcmp(&ListeOrdres[21][2], &blanc, sizeof blanc), 0);
    for (int l = 1; l <= NbListes; ++l) EXPECT_EQ(CurseurListe[l], 0u);
    EXPECT_EQ(progression.appels,
              (std::vector<std::string>{"Etape " + A("Transcription des ordres ..."), "Etape " + A("Tri ...")}));

    // No file: nobody gave orders, the lists hold only the blank order.
    progression.appels.clear();
    // Without an order file only the sort step runs: lists 1 to NbListes - 1 stay empty and list
    // 21 holds the blank order alone. ViderListes then empties the global lists so the next test
    // starts from none.
    LireFichierOrdres(FichierOrdres(dossier.Chemin(), "JEU", 5), ctx);
    for (int l = 1; l < NbListes; ++l) EXPECT_TRUE(ListeOrdres[l].empty());
    ASSERT_EQ(ListeOrdres[21].size(), 1u);
    EXPECT_EQ(progression.appels, (std::vector<std::string>{"Etape " + A("Tri ...")}));
    ViderListes();
}

// What one turn stores is bounded: a block of more than 10,000 order lines, or a
// file of more than 100,000, is refused whole before any line is parsed (its
// naming orders append nothing); 10,000 in a block are read.
TEST_F(Grammaire, UnFichierDOrdresAuDelaDeCeQuUnTourStockeEstRefuse) {
    // Builds n copies of one line, each ending in CR LF.
    auto lignes = [](int n, const std::string& ligne) {
        std::string s;
        for (int i = 0; i < n; ++i) s += ligne + "\r\n";
        return s;
    };
    const std::string nom = "M 5 = \"Jamais\"\r\n";
    std::string onzeBlocs;
    for (int p = 1; p <= 11; ++p) onzeBlocs += "@Begin Player " + std::to_string(p) + "\r\n" + lignes(9100, "F 1 P");
    struct Cas {
        const char* quoi;
        std::string texte;
        std::string message; // UTF-8
    } cas[] = {
        {"a player's block", "Joueur 3\r\n@Begin Player 3\r\n" + nom + lignes(10000, "F 1 P") + "@End\r\n",
         "le bloc du joueur 3 (ligne 2) compte 10001 lignes d'ordres, au plus 10000 par bloc"},
        {"the lines before any block", nom + lignes(10000, "x"),
         "le bloc du début du fichier (joueur 1) compte 10001 lignes d'ordres, au plus 10000 par bloc"},
        {"the lines after a closing line", "@Begin Player 1\r\nF 1 P\r\n@End\r\n" + lignes(10001, ";"),
         "le bloc sans joueur après la ligne 3 compte 10001 lignes d'ordres, au plus 10000 par bloc"},
        {"the whole file", nom + onzeBlocs, "il compte 100101 lignes d'ordres, au plus 100000 par tour"},
        {"unreadable block lines, each stored as a refused order", nom + lignes(100000, "@Begin Player AB"),
         "il compte 100001 lignes d'ordres, au plus 100000 par tour"},
    };
    // Comment-only lines count too, so 10,001 lines of ; after @End break the block bound, and the
    // names file must be unchanged after each refusal because the naming line was never parsed.
    const std::string noms = Noms();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        EcrireFichierAtomique(dossier.Fichier("JEU04.DOC"), c.texte);
        // The refusal arrives as RunTimeError, whose text is converted from the ANSI code page
        // before it is compared; afterwards no order at all is stored.
        try {
            LireFichierOrdres(dossier.Fichier("JEU04.DOC"), ctx);
            ADD_FAILURE() << "not refused";
        } catch (const RunTimeError& e) {
            EXPECT_EQ(AnsiVersUtf8(e.what()), "Fichier d'ordres refusé : " + c.message);
        }
        EXPECT_TRUE(TousLesOrdres().empty());
        EXPECT_EQ(Noms(), noms);
    }

    // At the bound: every line is read.
    EcrireFichierAtomique(dossier.Fichier("JEU04.DOC"), "@Begin Player 2\r\n" + lignes(10000, "F 1 P"));
    LireFichierOrdres(dossier.Fichier("JEU04.DOC"), ctx);
    // The @Begin line is not counted, so all 10,000 F 1 P lines land in list 1.
    EXPECT_EQ(ListeOrdres[1].size(), 10000u);
    ViderListes();
}

} // namespace
} // namespace qorvel
