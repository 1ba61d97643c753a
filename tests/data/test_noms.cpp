// The world-names file and the utilities.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/etat.h"
#include "data/noms.h"
#include "data/platform.h"

using namespace qorvel;
namespace fs = std::filesystem;

namespace {

// Real draws given in advance; fails the test when it runs out.
class TiragesNoms : public IAleatoire {
public:
    std::deque<long double> reels;
    int Random(int) override {
        ADD_FAILURE() << "tirage entier inattendu";
        return 0;
    }
    long double RandomReel() override {
        if (reels.empty()) {
            ADD_FAILURE() << "tirage inattendu";
            return 0;
        }
        long double v = reels.front();
        reels.pop_front();
        return v;
    }
    void Randomize() override {}
};

std::string Lire(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void Ecrire(const fs::path& p, const std::string& contenu) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << contenu;
}

class FichierNoms : public ::testing::Test {
protected:
    fs::path rep;
    std::string partie; // the game path without extension, as the commands give it
    fs::path fichier;   // the names file, named as a game prepared on Windows names it

    void SetUp() override {
        std::string modele = (fs::temp_directory_path() / "qorvel-noms-XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        rep = modele;
        partie = Joindre(rep.string(), "demo");
        fichier = rep / "DEMO.NOM";
    }
    void TearDown() override { fs::remove_all(rep); }
};

} // namespace

TEST_F(FichierNoms, AjouterPuisLireParNumero) {
    std::string contenu;
    for (int i = 1; i <= 12; ++i) contenu += "Nom" + std::to_string(i) + "\r\n";
    Ecrire(fichier, contenu);

    EXPECT_EQ(AjouterNom("Terre Neuve", partie), 13);
    EXPECT_EQ(Lire(fichier), contenu + "Terre Neuve\r\n");
    EXPECT_EQ(LireNom(13, partie), "Terre Neuve");
    EXPECT_EQ(LireNom(1, partie), "Nom1");
    EXPECT_EQ(LireNom(12, partie), "Nom12");
    EXPECT_EQ(LireNom(0, partie), "");
    EXPECT_EQ(LireNom(-3, partie), "");
    EXPECT_EQ(LireNom(14, partie), "");
    EXPECT_EQ(AjouterNom("", partie), 14); // an empty line is still a line
    EXPECT_EQ(AjouterNom("Gaia", partie), 15);
    EXPECT_EQ(LireNom(15, partie), "Gaia");
}

TEST_F(FichierNoms, LignesParticulieres) {
    // A last line without its end keeps its own number; the new name gets the next.
    Ecrire(fichier, "Alpha\r\nBeta");
    EXPECT_EQ(LireNom(2, partie), "Beta");
    EXPECT_EQ(AjouterNom("Gamma", partie), 3);
    EXPECT_EQ(Lire(fichier), "Alpha\r\nBeta\r\nGamma\r\n");
    EXPECT_EQ(LireNom(2, partie), "Beta");

    // Lines are read up to 255 characters; a line ended by LF alone is one line.
    Ecrire(fichier, std::string(300, 'x') + "\r\nUn\nDeux\r\n");
    EXPECT_EQ(LireNom(1, partie), std::string(255, 'x'));
    EXPECT_EQ(LireNom(2, partie), "Un");
    EXPECT_EQ(LireNom(3, partie), "Deux");
    EXPECT_EQ(LireNom(4, partie), "");

    Ecrire(fichier, "");
    EXPECT_EQ(AjouterNom("Premier", partie), 1);
    EXPECT_EQ(Lire(fichier), "Premier\r\n");
}

TEST_F(FichierNoms, CouperAuMarqueurDuTour) {
    EXPECT_EQ(MarqueurTour(5), "@Tour 05");
    EXPECT_EQ(MarqueurTour(12), "@Tour 12");
    const std::string debut = "Nom1\r\n@Tour 02\r\nNom2\r\nNom3\r\n";
    const std::string tout = debut + "@Tour 03\r\nNom4\r\n@Tour 04\r\nNom5\r\n";
    Ecrire(fichier, tout);

    CouperNoms(3, partie);
    EXPECT_EQ(Lire(fichier), debut);
    CouperNoms(3, partie); // a second cut changes nothing more
    EXPECT_EQ(Lire(fichier), debut);

    // Without the marker (the turn was never evaluated) the file is left whole, byte
    // for byte; a line that only begins like the marker is no marker.
    const std::string sansMarqueur = "Nom1\n@Tour 02\r\n@Tour 033\r\n@tour 03\r\nNom2";
    Ecrire(fichier, sansMarqueur);
    CouperNoms(3, partie);
    EXPECT_EQ(Lire(fichier), sansMarqueur);

    // The first marker counts; a marker on the first line empties the file.
    Ecrire(fichier, "@Tour 01\r\nNom1\r\n@Tour 01\r\n");
    CouperNoms(1, partie);
    EXPECT_EQ(Lire(fichier), "");
    EXPECT_EQ(AjouterNom("Nouveau", partie), 1);
}

TEST_F(FichierNoms, CopieFigeeLueUneFois) {
    Ecrire(fichier, "Alpha\r\nBeta\r\n");
    {
        NomsFiges figes;
        EXPECT_EQ(LireNom(1, partie), "Alpha");
        // Written by someone else meanwhile: the copy answers.
        Ecrire(fichier, "Gamma\r\nDelta\r\n");
        EXPECT_EQ(LireNom(2, partie), "Beta");
        // A name added through the names file drops the copy.
        EXPECT_EQ(AjouterNom("Epsilon", partie), 3);
        EXPECT_EQ(LireNom(1, partie), "Gamma");
        EXPECT_EQ(LireNom(3, partie), "Epsilon");
        CouperNoms(9, partie);
        Ecrire(fichier, "Zeta\r\n");
        EXPECT_EQ(LireNom(1, partie), "Zeta");
        {
            NomsFiges dedans; // nested: the copy lives until the outer one ends
        }
        Ecrire(fichier, "Eta\r\n");
        EXPECT_EQ(LireNom(1, partie), "Zeta");
    }
    // Without a copy, every lookup reads the file.
    EXPECT_EQ(LireNom(1, partie), "Eta");
    Ecrire(fichier, "Theta\r\n");
    EXPECT_EQ(LireNom(1, partie), "Theta");
    fs::remove(fichier);
    NomsFiges figes;
    EXPECT_THROW(LireNom(1, partie), RunTimeError);
}

// The held copy finds a line by where it starts: every line, past the last one
// and at odd line ends, it answers as the file read for each lookup does.
TEST_F(FichierNoms, CopieFigeeRepondCommeLeFichier) {
    for (const std::string texte : {"", "Seul", "A\r\n\r\nC\nD\r\n", "A\r\nB\r\n\r\n", "\nX"}) {
        Ecrire(fichier, texte);
        std::vector<std::string> lus;
        for (int n = 0; n <= 6; ++n) lus.push_back(LireNom(n, partie));
        NomsFiges figes;
        for (int n = 0; n <= 6; ++n) EXPECT_EQ(LireNom(n, partie), lus[static_cast<size_t>(n)]) << texte << " " << n;
    }
}

TEST_F(FichierNoms, FichierAbsent) {
    EXPECT_THROW(LireNom(1, partie), RunTimeError);
    EXPECT_THROW(AjouterNom("X", partie), RunTimeError);
    EXPECT_THROW(CouperNoms(1, partie), RunTimeError);
    EXPECT_FALSE(fs::exists(fichier)); // nothing creates it
    EXPECT_FALSE(fs::exists(rep / "demo.NOM"));
}

TEST(Utilitaires, CadrerEtEstNombre) {
    EXPECT_EQ(Cadrer("7", 3, '0'), "007");
    EXPECT_EQ(Cadrer("1234", 3, '0'), "1234");
    EXPECT_EQ(Cadrer("abc", 3, ' '), "abc");
    EXPECT_EQ(Cadrer("", 2, ' '), "  ");
    EXPECT_EQ(Cadrer("5", 0, '0'), "5");

    struct { const char* s; bool attendu; } cas[] = {
        {"", false},          {"0", false},           {"00", false},         {"12a", false},
        {"-5", false},        {"+5", false},          {" 5", false},         {"007", true},
        {"1", true},          {"2147483647", true},   {"2147483648", false}, {"4294967297", false},
        {"000000000000012", true}, {"99999999999999999999", false}};
    for (auto& c : cas) EXPECT_EQ(EstNombre(c.s), c.attendu) << '"' << c.s << '"';
}

TEST(Utilitaires, Arrondi) {
    struct { long double x; int attendu; } cas[] = {
        {2.5L, 3}, {2.6L, 3}, {2.4L, 2}, {3.5L, 4}, {0.5L, 1}, {0.0L, 0}, {7.0L, 7},
        // Other values go to the nearest whole number, halves below zero to the even one.
        {-2.5L, -2}, {-3.5L, -4}, {-2.6L, -3}, {-2.4L, -2},
        // Just below one half in extended precision, but one half as a six-byte real.
        {2.5L - 1.0L / (1LL << 45), 3}};
    for (auto& c : cas) EXPECT_EQ(Arrondi(c.x), c.attendu) << static_cast<double>(c.x);
    EXPECT_THROW(Arrondi(3e9L), RunTimeError);
}

TEST(Utilitaires, PourcentagesAttaqueEtDefense) {
    struct { int niveau, ca, cd; } cas[] = {
        {1, 50, 100},   {2, 55, 90},    {3, 61, 81}, {4, 67, 73}, {5, 73, 66},
        {10, 118, 39},  {20, 306, 14},  {0, 50, 100}, {-4, 50, 100}};
    for (auto& c : cas) {
        EXPECT_EQ(CalculerCA(c.niveau), c.ca) << c.niveau;
        EXPECT_EQ(CalculerCD(c.niveau), c.cd) << c.niveau;
    }
    EXPECT_EQ(CalculerCD(52), 0);
    EXPECT_EQ(CalculerCA(70), 35898); // the full value, above what a 16-bit field holds
    EXPECT_EQ(BornerPourcentage(CalculerCA(70)), 32767);
    EXPECT_EQ(CalculerCA(150), CalculerCA(100)); // levels are capped at 100
    EXPECT_EQ(CalculerCD(101), CalculerCD(100));

    auto arrondiDouble = [](double v) {
        double t = std::trunc(v);
        return v - t == 0.5 ? static_cast<int>(t) + 1 : static_cast<int>(std::nearbyint(v));
    };
    for (int n = 1; n <= 100; ++n) {
        EXPECT_EQ(CalculerCA(n), arrondiDouble(50 * std::pow(1.1, n - 1))) << n;
        EXPECT_EQ(CalculerCD(n), arrondiDouble(100 * std::pow(0.9, n - 1))) << n;
    }
}

TEST(Utilitaires, DechargerSurplusAvecTiragesFixes) {
    auto tour = std::make_unique<TTour>();
    DefinirEtatPartage(*tour, nullptr);
    TiragesNoms tirages;
    DefinirAleatoire(&tirages);
    TFlotte& f = tour->Flottes[3];

    // Capacity 10, 8 MP and 4 robots: exactly two units go, each drawn over the
    // current load (12, then 11).
    f.VC = 10;
    f.MP = 8;
    f.Rob = 4;
    tirages.reels = {0.0L, 0.99L};
    DechargerSurplus(3);
    EXPECT_EQ(f.MP, 7);
    EXPECT_EQ(f.Rob, 3);
    EXPECT_TRUE(tirages.reels.empty());

    // r x T equal to the running sum does not pick that kind: 0.5 x 12 = 6 is not
    // below the 6 MP, so a robot goes, then another one.
    f.MP = 6;
    f.Rob = 6;
    tirages.reels = {0.5L, 0.99L};
    DechargerSurplus(3);
    EXPECT_EQ(f.MP, 6);
    EXPECT_EQ(f.Rob, 4);

    // Every kind in its order: MP, population, converts, robots.
    f.MP = 1;
    f.Pop = 1;
    f.Conv = 1;
    f.Rob = 11; // load 14, capacity 10
    tirages.reels = {0.10L, 0.10L, 0.10L, 0.10L};
    DechargerSurplus(3); // 1.4 -> population, 1.3 -> converts, 1.2 -> robots, 1.1 -> robots
    EXPECT_EQ(f.MP, 1);
    EXPECT_EQ(f.Pop, 0);
    EXPECT_EQ(f.Conv, 0);
    EXPECT_EQ(f.Rob, 9);

    // The capacity counts the owner's CAR level; within it nothing is drawn.
    Joueurs[2].NiveauxTech[CAR] = 5;
    f.Proprio = 2;
    f.VT = 2; // capacity 20
    f.Rob = 19;
    DechargerSurplus(3);
    EXPECT_EQ(f.Rob, 19);
    EXPECT_TRUE(tirages.reels.empty());

    DefinirAleatoire(nullptr);
}

TEST(Utilitaires, UneCapaciteNegativeNeVidePasLaFlotteSousZero) {
    auto tour = std::make_unique<TTour>();
    DefinirEtatPartage(*tour, nullptr);
    TiragesNoms tirages;
    DefinirAleatoire(&tirages);
    TFlotte& f = tour->Flottes[3];
    // A CAR level of -3 (la Chose can lower it) would give 2 - 3 x 4 = -10: the
    // capacity is 0, so the whole cargo goes and no kind goes below 0.
    Joueurs[2].NiveauxTech[CAR] = -3;
    f.Proprio = 2;
    f.VC = 2;
    f.VT = 4;
    EXPECT_EQ(CapaciteFlotte(3), 0);
    f.MP = 1;
    f.Rob = 2;
    tirages.reels = {0.0L, 0.0L, 0.0L};
    DechargerSurplus(3);
    EXPECT_EQ(f.MP, 0);
    EXPECT_EQ(f.Rob, 0);
    EXPECT_EQ(f.Pop, 0);
    EXPECT_EQ(f.Conv, 0);
    EXPECT_TRUE(tirages.reels.empty());
    DechargerSurplus(3); // nothing aboard: nothing drawn
    DefinirAleatoire(nullptr);
}
