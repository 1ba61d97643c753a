// The rules without windows of the parameters dialog, the integrity check, the
// order status views and the statistics.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/calcstat.h"
#include "app/integrite.h"
#include "app/ordresrendus.h"
#include "app/parametres.h"
#include "data/codepage.h"
#include "data/ordres.h"
#include "fixtures/partie.h"
#include "outils_fenetre.h"

namespace qorvel {
namespace {

// Expectations are written as UTF-8 literals, while the code under test returns text in the ANSI
// code page, so each result is converted before it is compared.
std::string U(const std::string& ansi) { return AnsiVersUtf8(ansi); }

// The values the integrity check names, in UTF-8.
std::vector<std::string> ValeursU(const ResultatIntegrite& r) {
    std::vector<std::string> valeurs;
    // The order of the values is kept, so a test also checks the order in which the check names
    // them.
    for (const auto& v : r.Valeurs) valeurs.push_back(U(v));
    return valeurs;
}

TEST(Parametres, GamesOfADirectory) {
    test::DossierTemp d;
    // GAMEB is created before GAMEA, yet the expected list is in name order. The lower-case
    // petit.qor counts as a game. NOTES.TXT, X.QORA and ".QOR" (no base name) are left out, and so
    // is the directory named like a game.
    for (const char* n : {"GAMEB.QOR", "GAMEA.QOR", "petit.qor", "NOTES.TXT", "X.QORA", ".QOR"}) test::Ecrire(d.Fichier(n), "x");
    std::filesystem::create_directory(d.Fichier("DOSSIER.QOR")); // not a file
    EXPECT_EQ(ListerParties(d.Chemin()), (std::vector<std::string>{"GAMEA", "GAMEB", "petit"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ListerParties(d.Fichier("absent")).empty());
}

TEST(Parametres, ProposedTurn) {
    struct Cas {
        int dernier, verrouille, attendu;
    } cas[] = {{6, 4, 5}, {6, 6, 6}, {6, -1, 0}, {0, -1, 0}, {0, 0, 0}, {6, 9, 6}, {-1, -1, 0}};
    for (const auto& c : cas)
        EXPECT_EQ(TourPropose(c.dernier, c.verrouille), c.attendu) << c.dernier << " " << c.verrouille;
}

TEST(Parametres, TurnText) {
    struct Cas {
        const char* texte;
        int attendu;
    } cas[] = {{"7", 7}, {"07", 7}, {"50", 50}, {"51", 0}, {"", 0}, {"A", 0}, {"-1", 0}, {" 3", 0}};
    for (const auto& c : cas) EXPECT_EQ(TourDeTexte(c.texte), c.attendu) << c.texte;
}

TEST(Parametres, ValuesKeptOnOK) {
    test::DossierTemp d;
    std::string long100(100, 'e');
    // The four fields are name, turn, folder and referee e-mail. The second argument is the folder
    // used when the given one is empty or missing.
    TParametres p = ValeursConfirmees({"ABCDEFGH", "123", d.Chemin(), long100}, "/prog");
    // The name is cut to 6 characters, the turn text to 2 and the e-mail to 80, whatever the
    // length that was typed.
    EXPECT_EQ(p.NomPartie, "ABCDEF");
    EXPECT_EQ(p.Tour, "12");
    EXPECT_EQ(p.Repertoire, d.Chemin());
    EXPECT_EQ(p.EmailArbitre, std::string(80, 'e'));
    // An empty folder and one that does not exist both fall back to "/prog".
    EXPECT_EQ(ValeursConfirmees({"", "", d.Fichier("absent"), ""}, "/prog").Repertoire, "/prog");
    EXPECT_EQ(ValeursConfirmees({"", "", "", ""}, "/prog").Repertoire, "/prog");
    // Names are cut in characters, never in bytes.
    EXPECT_EQ(ValeursConfirmees({"ÉÉÉÉ", "", "", ""}, "/p").NomPartie, "ÉÉÉÉ");
    // "ÉCOLE12" keeps six characters, "ÉCOLE1". É takes more than one byte, so a cut counted in
    // bytes would drop a letter.
    EXPECT_EQ(ValeursConfirmees({"ÉCOLE12", "", "", "é"}, "/p").NomPartie, "ÉCOLE1");
}

TEST(Parametres, WhatTheMainWindowDoes) {
    using S = SuiteParametres;
    struct Cas {
        const char* nom;
        int tour;
        const char* rep;
        bool menus;
        S attendu;
    } cas[] = {
        {"DEMO", 3, "/a", true, S::Rien},         {"DEMO", 4, "/a", true, S::AutreTour},
        {"AUTRE", 3, "/a", true, S::AutrePartie}, {"DEMO", 3, "/b", true, S::AutrePartie},
        {"DEMO", 4, "/b", true, S::AutrePartie},  {"DEMO", 3, "/a", false, S::AutrePartie},
        {"demo", 3, "/a", true, S::AutrePartie},
    };
    // The game shown is DEMO at turn 3 in "/a". Only a turn change with the same name, the same
    // folder and menus on gives AutreTour. A different name or folder gives AutrePartie even when
    // the turn differs as well, and so do menus off or a name differing only in case.
    for (const auto& c : cas)
        EXPECT_EQ(DeciderSuiteParametres("DEMO", 3, "/a", c.nom, c.tour, c.rep, c.menus), c.attendu)
            << c.nom << " " << c.tour << " " << c.rep << " " << c.menus;
}

// Three worlds linked in a ring, a Missionnaire (player 1) and a Pirate (player 2).
std::unique_ptr<TTour> TourPropre() {
    auto t = test::Bloc<TTour>();
    t->NbJoueurs = 2;
    t->Joueurs[1].Classe = Missionnaire;
    t->Joueurs[2].Classe = Pirate;
    t->NbMondes = 3;
    // Every link has its reverse, in any slot: world 1 slot 1 leads to 2 and world 2 slot 1 leads
    // to 1. World 2 slot 2 leads to 3 and world 3 slot 5 leads to 2. The clean case therefore
    // reports nothing.
    t->Mondes[1].Connexions[1] = 2;
    t->Mondes[2].Connexions[1] = 1;
    t->Mondes[2].Connexions[2] = 3;
    t->Mondes[3].Connexions[5] = 2;
    t->NbFlottes = 2;
    // Fleet 2's population of 3 is checked later to stay unchanged when only fleet 1 is damaged.
    t->Flottes[1].Pop = 10;
    t->Flottes[2].Pop = 3;
    return t;
}

// Links are reported, never repaired; the values the evaluation refuses are named
// beside them, never repaired either.
TEST(Integrite, LinksAreReportedNeverRepaired) {
    // prepare damages a fresh clean turn. messages are the expected link reports, and valeurs are
    // the values the evaluation refuses, in the order they are named.
    struct Cas {
        const char* nom;
        void (*prepare)(TTour&);
        std::vector<std::string> messages;
        std::vector<std::string> valeurs = {}; // what the evaluation refuses (UTF-8)
    } cas[] = {
        {"clean", [](TTour&) {}, {}},
        {"one-way link 3 -> 1", [](TTour& t) { t.Mondes[3].Connexions[8] = 1; },
         {"Pb de connexion entre les monde 3 et 1"}},
        {"both links of world 2 lost",
         [](TTour& t) {
             // With world 2 emptied, worlds 1 and 3 still point at it, so each one-way link is
             // reported once. The world that still holds the link is named first.
             t.Mondes[2].Connexions[1] = 0;
             t.Mondes[2].Connexions[2] = 0;
         },
         {"Pb de connexion entre les monde 1 et 2", "Pb de connexion entre les monde 3 et 2"}},
        {"link beyond the worlds", [](TTour& t) { t.Mondes[1].Connexions[2] = 4; },
         {"Pb de connexion entre les monde 1 et 4"}},
        // A link beyond the worlds' array stops a radar; one below zero links to nothing.
        {"link outside every array",
         [](TTour& t) {
             // 2000 lies past the 1..1024 world array, so it is reported as a link and also named
             // as a refused value. -7 is only reported as a link.
             t.Mondes[1].Connexions[3] = 2000;
             t.Mondes[1].Connexions[4] = -7;
         },
         {"Pb de connexion entre les monde 1 et 2000", "Pb de connexion entre les monde 1 et -7"},
         {"Le monde 1 a un lien hors de 1..1024 : Connexions[3] = 2000"}},
        // Places and Jihad targets the evaluation would follow outside the arrays
        // are named; those the rules read safely (a fleet on no world, a place
        // beyond the game's counts but inside the arrays, a treasure out of play)
        // leave the turn clean.
        {"read safely",
         [](TTour& t) {
             // The accepted ranges seen here are 0..1024 for a fleet's world and 1..1024 for a
             // treasure's world or carrying fleet. A treasure at -3 that is not aboard is out of
             // play, and the Jihad target range is 0..32.
             t.Flottes[1].Localisation = 0;
             t.Flottes[2].Localisation = 1024;
             t.Tresors[1].Localisation = 1024;
             t.Tresors[2].Localisation = 1024;
             t.Tresors[2].SurFlotte = 1;
             t.Tresors[3].Localisation = -3;
             t.Tresors[100].Localisation = 1000;
             t.Tresors[100].SurFlotte = 1;
             t.Joueurs[2].CibleJihad = 32;
         },
         {}, {}},
        {"outside the arrays",
         [](TTour& t) {
             // Each damage is one step past the ranges above. The expected names come players
             // first, then fleets, then treasures.
             t.Joueurs[1].CibleJihad = 40;
             t.Flottes[1].Localisation = 2000;
             t.Flottes[2].Localisation = -3;
             t.Tresors[1].Localisation = 2000;
             t.Tresors[2].Localisation = 2000;
             t.Tresors[2].SurFlotte = 1;
             t.Tresors[100].Localisation = 1025;
             t.Tresors[100].SurFlotte = 1;
         },
         {},
         {"Le joueur 1 a une cible de Jihad hors de 0..32 : CibleJihad = 40",
          "La flotte 1 a un monde hors de 0..1024 : Localisation = 2000",
          "La flotte 2 a un monde hors de 0..1024 : Localisation = -3",
          "Le trésor 1 a un monde hors de 1..1024 : Localisation = 2000",
          "Le trésor 2 a une flotte hors de 1..1024 : Localisation = 2000",
          "Le trésor 100 a une flotte hors de 1..1024 : Localisation = 1025"}},
        {"la Chose neither on a world nor aboard, taking an owner without a record",
         [](TTour& t) {
             // Fleet 3 lies past NbFlottes (2), so its owner 50 is not named. Only the treasure's
             // SurFlotte, which must be 0 or 1, is refused.
             t.Tresors[100].Localisation = 3;
             t.Tresors[100].SurFlotte = 2;
             t.Flottes[3].Proprio = 50;
         },
         {},
         {"Le trésor 100 a une valeur hors de 0..1 : SurFlotte = 2"}},
    };
    for (const auto& c : cas) {
        auto t = TourPropre();
        c.prepare(*t);
        // The copy is taken after the damage, so the memcmp below proves that the check wrote
        // nothing to a turn it only reports on.
        auto avant = *t;
        ResultatIntegrite r = TesterIntegrite(*t);
        EXPECT_EQ(r.Connexions, c.messages) << c.nom;
        EXPECT_EQ(ValeursU(r), c.valeurs) << c.nom;
        EXPECT_FALSE(r.Repare) << c.nom;
        EXPECT_EQ(std::memcmp(t.get(), &avant, sizeof avant), 0) << c.nom;
        // "No problem" only when nothing was found.
        EXPECT_EQ(U(MessageFinIntegrite(r, false)),
                  c.messages.empty() && c.valeurs.empty() ? "Aucun problème n'a été détecté" : "")
            << c.nom;
    }
}

TEST(Integrite, FleetsAndConvertsAreRepaired) {
    struct Cas {
        const char* nom;
        // convApres, popApres and robApres are the same fleet's values expected after the check.
        int conv, pop, rob;             // fleet 1 before
        int convApres, popApres, robApres;
        bool repare;
    } cas[] = {
        {"sound", 4, 10, 2, 4, 10, 2, false},
        {"converts -5 with 3 population", -5, 3, 0, 0, 0, 0, true},
        {"converts -2 with 10 population", -2, 10, 0, 0, 8, 0, true},
        {"population below zero", 0, -4, 0, 0, 0, 0, true},
        {"robots below zero", 0, 10, -1, 0, 10, 0, true},
        {"both at their lowest", -32768, -32768, -32768, 0, 0, 0, true},
    };
    for (const auto& c : cas) {
        auto t = TourPropre();
        t->Flottes[1].Conv = c.conv;
        t->Flottes[1].Pop = c.pop;
        t->Flottes[1].Rob = c.rob;
        ResultatIntegrite r = TesterIntegrite(*t);
        EXPECT_EQ(r.Repare, c.repare) << c.nom;
        EXPECT_EQ(t->Flottes[1].Conv, c.convApres) << c.nom;
        EXPECT_EQ(t->Flottes[1].Pop, c.popApres) << c.nom;
        EXPECT_EQ(t->Flottes[1].Rob, c.robApres) << c.nom;
        // Only fleet 1 is damaged. The other fleet must come out as it went in.
        EXPECT_EQ(t->Flottes[2].Pop, 3) << c.nom;
    }

    // Converts owned by nobody or by a player who is no Missionnaire are cleared;
    // an owner outside the players' records is named as the evaluation's load
    // check names it, with its world, field and value, and left for the master.
    struct CasConv {
        int proprioConv, conv;
        int convApres;
        std::vector<std::string> valeurs;
    } conv[] = {{1, 7, 7, {}},
                {2, 7, 0, {}},
                {0, 7, 0, {}},
                {3, 7, 0, {}},
                {33, 7, 7, {"Le monde 2 a un propriétaire hors de 0..32 : ProprioConv = 33"}},
                {255, 7, 7, {"Le monde 2 a un propriétaire hors de 0..32 : ProprioConv = 255"}},
                {33, 0, 0, {}},
                {2, 0, 0, {}},
                {2, -3, -3, {"Le monde 2 a une valeur négative : Conv = -3"}}};
    for (const auto& c : conv) {
        auto t = TourPropre();
        // The world's population is set so the test can show that clearing converts leaves it at
        // 20.
        t->Mondes[2].Pop = 20;
        t->Mondes[2].ProprioConv = c.proprioConv;
        t->Mondes[2].Conv = c.conv;
        ResultatIntegrite r = TesterIntegrite(*t);
        EXPECT_EQ(t->Mondes[2].Conv, c.convApres) << c.proprioConv << " " << c.conv;
        EXPECT_EQ(t->Mondes[2].Pop, 20);
        // Repare is true exactly when the converts were changed, so naming alone never sets it.
        EXPECT_EQ(r.Repare, c.convApres != c.conv) << c.proprioConv << " " << c.conv;
        EXPECT_EQ(ValeursU(r), c.valeurs) << c.proprioConv << " " << c.conv;
        // What is named is said once, as the evaluation would refuse it; no
        // repair message comes for it.
        if (!c.valeurs.empty() && !r.Repare) {
            EXPECT_EQ(U(MessageFinIntegrite(r, false)), "");
            // The text is a header followed by the named values, each after a CR. Here there is a
            // single value.
            EXPECT_EQ(U(MessageValeursInterdites(r)),
                      "Valeurs que l'évaluation refuse (à corriger dans l'éditeur de tour) :\r" + c.valeurs[0]);
        }
    }
}

// What the evaluation would refuse is named after the repairs and never repaired:
// a player without a class, a count below zero that no repair mends.
TEST(Integrite, ValuesTheEvaluationRefusesAreNamedNotRepaired) {
    auto t = TourPropre();
    t->Joueurs[2].Classe = 0;
    t->Mondes[3].Rob = -1;
    t->Flottes[2].VC = -4;
    // Fleet 1 starts with 10 population, so -2 converts are repaired to 0 converts and 8
    // population, and nothing is named for them. The three values that cannot be repaired are
    // named: the player first, then the world, then the fleet.
    t->Flottes[1].Conv = -2; // repaired: not named
    ResultatIntegrite r = TesterIntegrite(*t);
    EXPECT_EQ(ValeursU(r), (std::vector<std::string>{"Le joueur 2 n'a pas de classe (0)",
                                                 "Le monde 3 a une valeur négative : Rob = -1",
                                                 "La flotte 2 a une valeur négative : VC = -4"}));
    EXPECT_TRUE(r.Repare);
    EXPECT_EQ(t->Flottes[1].Pop, 8);
    // The named values are left exactly as found, for the master to correct in the turn editor.
    EXPECT_EQ(t->Joueurs[2].Classe, 0);
    EXPECT_EQ(t->Mondes[3].Rob, -1);
    EXPECT_EQ(t->Flottes[2].VC, -4);
    EXPECT_EQ(U(MessageValeursInterdites(r)),
              "Valeurs que l'évaluation refuse (à corriger dans l'éditeur de tour) :\r"
              "Le joueur 2 n'a pas de classe (0)\rLe monde 3 a une valeur négative : Rob = -1\r"
              "La flotte 2 a une valeur négative : VC = -4");

    // Named only: no "no problem" message, and nothing to store.
    auto seul = TourPropre();
    // A negative maximum population is refused like any other negative count.
    seul->Mondes[1].MaxPop = -1;
    ResultatIntegrite n = TesterIntegrite(*seul);
    EXPECT_FALSE(n.Repare);
    EXPECT_EQ(n.Valeurs.size(), 1u);
    EXPECT_EQ(MessageFinIntegrite(n, false), "");
    // A result with nothing named gives an empty text, so no box needs to be shown.
    EXPECT_EQ(MessageValeursInterdites(ResultatIntegrite{}), "");
}

// Owners: a slot beyond the game's players is a record the evaluation reads (no
// class, no class maxima), so the check lets it be; a number outside the records
// is named as the evaluation refuses it.
TEST(Integrite, OwnersBeyondThePlayers) {
    auto t = TourPropre();
    // Owner 9 is past NbJoueurs (2) but inside the 32 player records, so it is accepted and the
    // turn counts as clean.
    t->Mondes[1].Proprio = 9;
    t->Flottes[1].Proprio = 9;
    ResultatIntegrite r = TesterIntegrite(*t);
    EXPECT_TRUE(r.Valeurs.empty());
    EXPECT_FALSE(r.Repare);
    EXPECT_EQ(U(MessageFinIntegrite(r, false)), "Aucun problème n'a été détecté");

    // 33 and 200 are outside 0..32 and are named for both the world and the fleet. The stored
    // value is kept, as the check after the cast shows.
    t->Mondes[2].Proprio = 33;
    t->Flottes[2].Proprio = 200;
    r = TesterIntegrite(*t);
    EXPECT_EQ(ValeursU(r), (std::vector<std::string>{"Le monde 2 a un propriétaire hors de 0..32 : Proprio = 33",
                                                 "La flotte 2 a un propriétaire hors de 0..32 : Proprio = 200"}));
    EXPECT_FALSE(r.Repare);
    EXPECT_EQ(int(t->Mondes[2].Proprio), 33);
}

TEST(Integrite, CountsBeyondTheArraysAndTheMessages) {
    auto t = TourPropre();
    // NbMondes is far past the array and is read as 1024 worlds. NbFlottes is negative and is read
    // as no fleets, so fleet 1's negative population is never looked at.
    t->NbMondes = 30000;
    t->NbFlottes = -3;
    t->Flottes[1].Pop = -1; // not looked at: no fleets
    // A report naming world 1024 proves that the last slot of the array is checked. World 1023 has
    // no link back, so the link is one-way.
    t->Mondes[1024].Connexions[1] = 1023;
    ResultatIntegrite r = TesterIntegrite(*t);
    EXPECT_EQ(r.Connexions, std::vector<std::string>{"Pb de connexion entre les monde 1024 et 1023"});
    EXPECT_FALSE(r.Repare);

    // No link problem gives no text. Any other count is put into a fixed sentence, even for a
    // single problem.
    EXPECT_EQ(MessageNombreConnexions(0), "");
    EXPECT_EQ(U(MessageNombreConnexions(1)), "1 pbs de connexion ont été trouvés");
    ResultatIntegrite propre, liens, repare;
    liens.Connexions = {"x"};
    repare.Repare = true;
    EXPECT_EQ(U(MessageFinIntegrite(propre, false)), "Aucun problème n'a été détecté");
    EXPECT_EQ(MessageFinIntegrite(liens, false), "");
    // The second argument tells whether the repaired turn was saved. true gives the "repaired"
    // text.
    EXPECT_EQ(U(MessageFinIntegrite(repare, true)),
              "Des problèmes concernant les convertis ont\n\rété détectée. Ils sont maintenant réparés");
    // false gives the same opening followed by the save failure. A result with only link reports
    // gives an empty text either way.
    EXPECT_EQ(U(MessageFinIntegrite(repare, false)),
              "Des problèmes concernant les convertis ont\n\rété détectée. Mais il y a eu une erreur lors de la\n\r"
              "sauvegarde du fichier corrigé (Tour verrouillé ?)");
}

std::unique_ptr<TTour> TroisJoueurs() {
    auto t = test::Bloc<TTour>();
    t->NbJoueurs = 3;
    // Pseudonyms are picked so that name order and order by count differ in the tests below.
    t->Joueurs[1].Pseudo = "Alice";
    t->Joueurs[2].Pseudo = "Bob";
    t->Joueurs[3].Pseudo = "Zoe";
    return t;
}

TEST(OrdresRendus, WhoReturnedOrders) {
    auto t = TroisJoueurs();
    std::vector<TOrdre> o;
    // Player 1 has three orders, one of them refused (error 5), and refused orders still count as
    // returned.
    for (int i = 0; i < 3; ++i) o.push_back(test::Ordre(1, i == 0 ? 5 : 0, "F 1 M 2"));
    for (int i = 0; i < 12; ++i) o.push_back(test::Ordre(3, 0, "F 1 M 2"));
    // Player 0 and player 40 are no players of the game, so their orders are counted for nobody.
    o.push_back(test::Ordre(0, 3, "X"));  // outside every block
    o.push_back(test::Ordre(40, 0, "X")); // no such player
    OrdresRendus r = CompterOrdresRendus(*t, o);
    // Rendus is ordered by count, highest first ("Zoe (12)" before "Alice (3)"). NonRendus follows
    // player order.
    EXPECT_EQ(r.Rendus, (std::vector<std::string>{"Zoe (12)", "Alice (3)"}));
    EXPECT_EQ(r.NonRendus, std::vector<std::string>{"Bob"});
    r = CompterOrdresRendus(*t, {});
    EXPECT_TRUE(r.Rendus.empty());
    EXPECT_EQ(r.NonRendus, (std::vector<std::string>{"Alice", "Bob", "Zoe"}));
    // A player count of 200 is read as at most the 32 player records.
    t->NbJoueurs = 200; // damaged: never beyond the 32 records
    EXPECT_EQ(CompterOrdresRendus(*t, {}).NonRendus.size(), 32u);
}

TEST(OrdresRendus, WordsOfARefusedOrder) {
    auto t = TroisJoueurs();
    struct Cas {
        const char* mots;
        int erreur;
        const char* attendu;
    } cas[] = {
        {"F 12 M 34 C 5 VC", 9, "F_12 M_34 C 5 VC "},
        {"F 12 C : 3", 2, "F_12 C : Zoe "},
        {"F 12 C : 3", 1, "F_12 C : 3 "},
        {"F 12 C : 40 VC", 2, "F_12 C : !! ERREUR !!"},
        {"F 12 C : ZOE VC", 2, "F_12 C : !! ERREUR !!"},
        {"F 12 C : 0", 2, "F_12 C : !! ERREUR !!"},
        {"T 3 M 4", 5, "T_3 M_4 "},
        {"F 1 T 3 M", 5, "F_1 T 3 M "},
        {"M 2 F", 5, "M_2 F_"},
    };
    for (const auto& c : cas) EXPECT_EQ(JoindreMotsOrdre(test::Ordre(1, c.erreur, c.mots), *t), c.attendu) << c.mots;

    // Empty words are skipped with their separator; word 16 has no next word.
    TOrdre o = test::Ordre(1, 4, "F 1");
    o.Mots[4] = "M";
    o.Mots[16] = "M";
    EXPECT_EQ(JoindreMotsOrdre(o, *t), "F_1 M M ");
}

TEST(OrdresRendus, ErrorListLines) {
    // The players are Alice, Bob and Zoe, as numbers 1 to 3.
    auto t = TroisJoueurs();
    std::vector<TOrdre> o = {
        test::Ordre(2, 0, "F 1 M 2"), test::Ordre(2, 6, "F 12 M 34 C 5 VC"), test::Ordre(0, 1, "ZZ"),
        test::Ordre(2, 4, "F 3 M 4"),  test::Ordre(1, 0, "F 5 M 6"),         test::Ordre(3, 46, "F 7 M 8"),
    };
    // Only refused orders are listed, grouped by author in player order. Player 0 comes first and
    // is shown as a bare number. A group opens with its error count, each order follows indented
    // by two spaces with "<-" and the error text, and a blank line closes the group. Error 46 has
    // an empty text.
    std::vector<std::string> attendu = {
        "0 : 1 erreur(s)",
        "  ZZ  <- " + TexteErreur(1),
        "",
        "\"Bob:2\" : 2 erreur(s)",
        "  F_12 M_34 C 5 VC  <- " + A("Les mondes ne sont pas connectés"),
        "  F_3 M_4  <- " + A("L'auteur ne possède pas le monde"),
        "",
        "\"Zoe:3\" : 1 erreur(s)",
        "  F_7 M_8  <- ",
        "",
    };
    EXPECT_EQ(LignesErreursOrdres(*t, o), attendu);
    // When every order is accepted there are no lines at all, not even a blank one.
    EXPECT_TRUE(LignesErreursOrdres(*t, {test::Ordre(1, 0, "F 1 M 2")}).empty());

    // A long error text is cut at 59 characters, the whole line at 255.
    TOrdre l = test::Ordre(1, 12, "F 1");
    for (int i = 3; i <= 16; ++i) l.Mots[i] = "ABCDEFGH";
    auto lignes = LignesErreursOrdres(*t, {l});
    ASSERT_EQ(lignes.size(), 3u);
    // The expected length is 2 (indent) + 4 ("F_1 ") + 14 words of 9 ("ABCDEFGH ") + 4 (" <- ") =
    // 136, plus the error text cut to at most 59 characters.
    EXPECT_EQ(lignes[1].size(), 2 + 4 + 14 * 9 + 4 + std::min<size_t>(59, TexteErreur(12).size()));
    t->Joueurs[1].Pseudo = std::string(30, 'p');
    for (int i = 1; i <= 16; ++i) l.Mots[i] = i % 2 ? ":" : "1";
    l.Erreur = 12;
    lignes = LignesErreursOrdres(*t, {l});
    EXPECT_LE(lignes[1].size(), 255u);
    // The pseudonym and the many short words make the line longer than 255, so the line is cut to
    // exactly 255.
    EXPECT_EQ(lignes[1].size(), 255u);
}

TEST(CalcStat, Measures) {
    auto t = test::Bloc<TTour>();
    auto ev = test::Bloc<TTourEv>();
    t->NbJoueurs = 5;
    t->NbMondes = 3;
    t->NbFlottes = 3;
    t->Joueurs[2].Score = 40;
    for (int k = 1; k <= 6; ++k) t->Joueurs[2].NiveauxTech[k] = k;
    // World 1 of player 2, whose converts belong to player 5.
    TMonde& m1 = t->Mondes[1];
    m1.Proprio = 2;
    m1.VI = 3;
    m1.VP = 4;
    m1.Industries = 11;
    m1.MP = 9;
    m1.PlusMP = 2;
    m1.Pop = 50;
    m1.Conv = 6;
    m1.ProprioConv = 5;
    m1.Rob = 8;
    // IndLibres comes from the evaluation's data, not from the turn. Only CalcIndActives reads it.
    ev->MondesTour[1].IndLibres = 7;
    TMonde& m2 = t->Mondes[2];
    m2.Proprio = 2;
    m2.VI = 1;
    m2.Industries = 1;
    ev->MondesTour[2].IndLibres = 1;
    t->Mondes[3].Proprio = 5;
    t->Mondes[3].Conv = 2;
    t->Mondes[3].ProprioConv = 2;
    // Two fleets of player 2, one of player 5.
    for (int f : {1, 2}) {
        TFlotte& fl = t->Flottes[f];
        fl.Proprio = 2;
        fl.VC = 10;
        fl.VT = 5;
        fl.MP = 4;
        fl.Pop = 3;
        fl.Conv = 2;
        fl.Rob = 1;
    }
    t->Flottes[3].Proprio = 5;
    t->Flottes[3].VC = 100;
    struct Cas {
        const char* nom;
        FonctionStat f;
        int32_t joueur2, joueur5;
    } cas[] = {
        {"Points", CalcPoints, 40, 0},           {"VC", CalcVC, 3 + 4 + 1 + 20, 100},
        {"VT", CalcVT, 10, 0},                   {"Vaisseaux", CalcVaisseaux, 28 + 10, 100},
        {"VI", CalcVI, 4, 0},                    {"VP", CalcVP, 4, 0},
        {"VProtec", CalcVProtec, 8, 0},          {"Mondes", CalcMondes, 2, 1},
        {"Flottes", CalcFlottes, 2, 1},          {"Industries", CalcIndustries, 12, 0},
        {"MP", CalcMP, 9, 0},                    {"CapMin", CalcCapMin, 2 + 0, 0},
        {"Pop", CalcPop, 50 + 10, 0},            {"Convertis", CalcConvertis, 2 + 4, 6},
        {"NonConvertis", CalcNonConvertis, 54, -6}, {"Robots", CalcRobots, 8 + 2, 0},
        {"MPTransp", CalcMPTransp, 8, 0},        {"ConvTransp", CalcConvTransp, 4, 0},
        {"NConvTransp", CalcNConvTransp, 6, 0},  {"PopTransp", CalcPopTransp, 10, 0},
        {"RobTransp", CalcRobTransp, 2, 0},      {"Cargaison", CalcCargaison, 4 + 6 + 2 + 8, 0},
        {"DEP", CalcDEP, 1, 0},                  {"ATT", CalcATT, 2, 0},
        {"DEF", CalcDEF, 3, 0},                  {"RAD", CalcRAD, 4, 0},
        {"ALI", CalcALI, 5, 0},                  {"CAR", CalcCAR, 6, 0},
        {"TechTot", CalcTechTot, 21, 0},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(c.f(*t, 2), c.joueur2) << c.nom;
        EXPECT_EQ(c.f(*t, 5), c.joueur5) << c.nom;
    }
    // 8 is the sum of IndLibres on player 2's two worlds (7 + 1). Player 5 has none.
    EXPECT_EQ(CalcIndActives(*t, *ev, 2), 8);
    EXPECT_EQ(CalcIndActives(*t, *ev, 5), 0);
    // Damaged counts never reach beyond the arrays.
    t->NbMondes = 5000;
    t->NbFlottes = 5000;
    EXPECT_EQ(CalcMondes(*t, 2), 2);
    // With 5000 fleets read as 1024 and three of them owned, owner 0 counts the remaining 1021.
    EXPECT_EQ(CalcFlottes(*t, 0), 1024 - 3);
}

TEST(CalcStat, Ranking) {
    struct Cas {
        std::vector<int32_t> valeurs;
        bool signe;
        std::vector<std::pair<int, std::string>> attendu;
    } cas[] = {
        {{5, 9, 1}, false, {{2, "9"}, {1, "5"}, {3, "1"}}},
        {{3, 7, 3, 7}, false, {{2, "7"}, {4, "7"}, {1, "3"}, {3, "3"}}},
        {{0, -2, 4, 1}, true, {{3, "+4"}, {4, "+1"}, {1, "0"}, {2, "-2"}}},
        {{0, -2, 4}, false, {{3, "4"}, {1, "0"}, {2, "-2"}}},
        {{}, true, {}},
    };
    for (const auto& c : cas) {
        auto r = ClasserStat(c.valeurs, c.signe);
        std::vector<std::pair<int, std::string>> v;
        for (const auto& x : r) v.push_back({x.Joueur, x.Valeur});
        EXPECT_EQ(v, c.attendu);
    }
}

} // namespace
} // namespace qorvel
