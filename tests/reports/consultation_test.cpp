// The report commands' rules without windows: the players chosen, the captions,
// the pages of a printed report, the listing files and the clipboard moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "data/codepage.h"
#include "data/platform.h"
#include "fixtures/partie.h"
#include "reports/consultation.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// Report texts are built in the ANSI code page; converting them lets the expectations below be
// written as UTF-8 literals with their accents.
std::string U(const std::string& ansi) { return AnsiVersUtf8(ansi); }

// Player 0 stands for players 1..nb, 1..32 for that player alone when not above nb, and 33 for the
// selection cut to nb; anything else, or a null selection with 33, gives no player.
TEST(Consultation, PlayersOfACommand) {
    // Indexed by player number 1..32; slot 0 stays unused.
    bool sel[33] = {};
    sel[2] = sel[7] = true;
    struct Cas {
        int joueur, nb;
        const bool* selection;
        std::vector<int> attendu;
    } cas[] = {
        {0, 3, nullptr, {1, 2, 3}}, {0, 0, nullptr, {}},   {0, 99, nullptr, {}}, {5, 3, nullptr, {}},
        {5, 9, nullptr, {5}},       {33, 9, sel, {2, 7}}, {33, 3, sel, {2}},    {33, 3, nullptr, {}},
        {34, 3, nullptr, {}},       {-1, 3, nullptr, {}},
    };
    for (auto& c : cas) {
        auto r = JoueursChoisis(c.joueur, c.nb, c.selection);
        // With nb = 99 the list stops at 32, since no game holds more player records.
        if (c.joueur == 0 && c.nb == 99) EXPECT_EQ(r.size(), 32u); // never beyond the 32 records
        else EXPECT_EQ(r, c.attendu) << c.joueur << " " << c.nb;
    }
}

TEST(Consultation, CaptionsAndTitles) {
    // The consultation caption writes the turn on two digits (7 gives "07"), while the print
    // header below keeps it plain; 0 and 33 take the place of a name.
    EXPECT_EQ(U(TitreConsultation("DEMO", 7, 3, "Zoe")), "Consultation -- Partie DEMO, Tour 07, Joueur Zoe");
    EXPECT_EQ(U(TitreConsultation("DEMO", 12, 0, "")), "Consultation -- Partie DEMO, Tour 12, tous les joueurs");
    EXPECT_EQ(U(TitreConsultation("DEMO", 0, 33, "")), "Consultation -- Partie DEMO, Tour 00, sélection de joueurs");
    EXPECT_EQ(U(TitreImpression(3, "Zoe")), "Qorvel -- Zoe");
    EXPECT_EQ(U(TitreImpression(0, "")), "Qorvel -- tous les joueurs");
    EXPECT_EQ(U(TitreImpression(33, "")), "Qorvel -- sélection de joueurs");
    EXPECT_EQ(EnteteImpression("DEMO", 7), "Partie DEMO, tour 7");
}

TEST(Consultation, LinesOfAReportFile) {
    struct Cas {
        std::string texte;
        std::vector<std::string> attendu;
    } cas[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"", {}},
        {std::string(300, 'x') + "\r\ny", {std::string(255, 'x'), "y"}},
    };
    // CRLF, a lone LF and a lone CR each end a line, a final ending adds no empty line, and a
    // 300-character line keeps only its first 255.
    for (const auto& c : cas) EXPECT_EQ(LignesRapport(c.texte), c.attendu) << c.texte;
}

// Lines "L1".."Ln" on pages of width 1000; every character is 10 pixels wide.
std::vector<PageImpr> Pages(int n, int hauteur, int h) {
    std::vector<std::string> l;
    for (int i = 1; i <= n; ++i) l.push_back("L" + std::to_string(i));
    // Page width 1000 and this header of 19 characters, measured at 10 pixels each, give the
    // header x = 810 checked below.
    return MiseEnPage(l, "Partie DEMO, tour 7", 1000, hauteur, h,
                      [](const std::string& s) { return static_cast<int>(s.size()) * 10; });
}

TEST(Consultation, Pagination) {
    struct Cas {
        int lignes, hauteur, h;
        std::vector<int> parPage; // lines on each page
    } cas[] = {
        {0, 1000, 10, {}},
        {1, 1000, 10, {1}},
        {94, 1000, 10, {94}},         // lines at y = 30..960: the last one reaches 970 = 1000 - 30
        {95, 1000, 10, {94, 1}},
        {200, 1000, 10, {94, 94, 12}},
        {3, 50, 10, {1, 1, 1}},       // a page too short for more: one line each
        {5, 100, 20, {1, 1, 1, 1, 1}}, // 3h = 60 is already past 100 - 60
        {4, 110, 10, {4}},
    };
    for (const auto& c : cas) {
        auto pages = Pages(c.lignes, c.hauteur, c.h);
        std::vector<int> parPage;
        // Counts across pages, so the body lines must run L1..Ln with no gap or repeat between
        // pages.
        int ligne = 1;
        for (size_t i = 0; i < pages.size(); ++i) {
            const auto& t = pages[i].Traces;
            ASSERT_GE(t.size(), 3u);
            EXPECT_EQ(pages[i].Numero, static_cast<int>(i) + 1);
            // Header right-aligned at the top, body from three lines down, footer centred.
            EXPECT_EQ(t.front(), (TraceImpr{1000 - 190, 0, "Partie DEMO, tour 7"}));
            // Footer "Page 1" is 60 pixels wide, so it sits at x = (1000 - 60) / 2 = 470 and at y
            // = hauteur - h.
            std::string pied = "Page " + std::to_string(i + 1);
            EXPECT_EQ(t.back(), (TraceImpr{(1000 - static_cast<int>(pied.size()) * 10) / 2, c.hauteur - c.h, pied}));
            // Every trace between the header (first) and the footer (last) is a body line, h
            // pixels below the one before.
            for (size_t k = 1; k + 1 < t.size(); ++k, ++ligne)
                EXPECT_EQ(t[k], (TraceImpr{0, 3 * c.h + static_cast<int>(k - 1) * c.h, "L" + std::to_string(ligne)}));
            parPage.push_back(static_cast<int>(t.size()) - 2);
        }
        EXPECT_EQ(parPage, c.parPage) << c.lignes << " lines, page " << c.hauteur << ", line " << c.h;
    }
    // A text wider than the page gives a header that starts left of the margin: drawn as it is.
    auto p = MiseEnPage({"x"}, std::string(200, 'e'), 1000, 1000, 10, [](const std::string& s) { return int(s.size()) * 10; });
    // The 200-character header measures 2000 pixels, so right alignment gives 1000 - 2000 = -1000.
    EXPECT_EQ(p[0].Traces[0].X, -1000);
}

TEST(Consultation, ClipboardMoves) {
    struct Cas {
        int courant, nb, suivant, precedent;
    } cas[] = {
        {1, 3, 2, 3}, {3, 3, 1, 2}, {2, 3, 3, 1}, {1, 1, 1, 1}, {1, 0, 1, 1}, {1, -4, 1, 1},
        {32, 32, 1, 31}, {1, 300, 2, 32}, {5, 3, 1, 3},
    };
    // Moves wrap over 1..nb; nb below 1 acts as 1, nb above 32 as 32, and a current player beyond
    // nb goes next to 1 and back to nb.
    for (const auto& c : cas) {
        EXPECT_EQ(JoueurSuivant(c.courant, c.nb), c.suivant) << c.courant << "/" << c.nb;
        EXPECT_EQ(JoueurPrecedent(c.courant, c.nb), c.precedent) << c.courant << "/" << c.nb;
    }
}

std::string LireTout(const std::string& chemin) {
    // Binary mode keeps the CRLF line ends of the listing as written.
    std::ifstream f(chemin, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(Consultation, ListingsOfEveryPlayer) {
    test::PartieTest p("Demo", 5, 5);
    int m = p.AjouterMonde(1, 1, 1, 50, 5);
    p.AjouterJoueur("Jean Dupont", "Bob", Empereur, m);
    p.AjouterJoueur("Marie Curie", "Zia", Explorateur, 0);
    p.AjouterNomMonde("Aldebaran");
    p.Ecrire();
    test::DialoguesEnregistres dlg;
    EXPECT_TRUE(GenererListings("Demo", p.Dossier(), 0, true));
    EXPECT_EQ(dlg.messages, std::vector<std::string>{A("Génération des listings effectuée")});
    // Listing names are the first three letters of the game, R, the player on two digits and the
    // turn on two digits.
    for (const char* n : {"DemR0100.TXT", "DemR0200.TXT"}) {
        std::string t = LireTout(Joindre(p.Dossier(), n));
        EXPECT_EQ(t.rfind(A("Résultat du tour No. 0"), 0), 0u) << n;
        EXPECT_EQ(t.find(std::string(62, '-')), std::string::npos) << n; // one report, no separator
    }
    EXPECT_FALSE(std::filesystem::exists(Joindre(p.Dossier(), "DemR0300.TXT")));

    dlg.Vider();
    EXPECT_FALSE(GenererListings("Demo", p.Dossier(), 4, true)); // not stored
    ASSERT_EQ(dlg.messages.size(), 2u);
    // Turn 4 was never stored, so the store's message comes first and the listing's own message
    // second.
    EXPECT_EQ(dlg.messages[1], A("Impossible d'ouvrir le fichier ") + Joindre(p.Dossier(), "Demo.QOR"));
    EXPECT_FALSE(std::filesystem::exists(Joindre(p.Dossier(), "DemR0104.TXT")));
    dlg.Vider();
    EXPECT_FALSE(GenererListings("Demo", p.Dossier(), 4, false));
    EXPECT_EQ(dlg.messages.size(), 1u); // the store's alone
}

} // namespace
} // namespace qorvel
