// Order lists, the walk of a list and the error texts.
#include <gtest/gtest.h>

#include <cstring>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/ordres.h"

using namespace qorvel;

namespace {

TOrdre Ordre(int liste, int genre, int sujet, int joueur = 1) {
    TOrdre o{};
    o.Liste = liste;
    o.Genre = genre;
    o.Args[0] = sujet;
    o.Args[1] = 100 + sujet;
    o.Mots[1] = "F";
    o.Mots[2] = "M";
    o.Joueur = joueur;
    return o;
}

bool MemesOctetsSaufErreur(TOrdre a, TOrdre b) {
    a.Erreur = 0;
    b.Erreur = 0;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class Listes : public ::testing::Test {
protected:
    void SetUp() override { ViderListes(); }
    void TearDown() override { ViderListes(); }
};

} // namespace

TEST_F(Listes, ParcoursRecopieLesOrdres) {
    AjouterOrdre(Ordre(3, 1, 10));
    AjouterOrdre(Ordre(3, 2, 11));
    AjouterOrdre(Ordre(3, 7, 12)); // a kind the phase does not know
    AjouterOrdre(Ordre(3, 1, 13));
    const TOrdre refuse = ListeOrdres[3][1];

    std::vector<int> vus;
    ParcourirListe(3, [&](int genre) {
        EXPECT_TRUE(OrdreValide); // every order starts accepted, even after a refusal
        vus.push_back(OrdreCourant.Args[0]);
        switch (genre) {
        case 1:
            OrdreCourant.Args[2] = 7; // what a handler writes into the order is kept
            OrdreCourant.Erreur = 12; // reduced: recorded, still executed
            break;
        case 2:
            OrdreEnErreur(5);
            break;
        default:
            break;
        }
    });

    EXPECT_EQ(vus, (std::vector<int>{10, 11, 12, 13}));
    const auto& l = ListeOrdres[3];
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].Args[2], 7);
    EXPECT_EQ(l[0].Erreur, 12);
    EXPECT_EQ(l[1].Erreur, 5);
    EXPECT_TRUE(MemesOctetsSaufErreur(l[1], refuse)); // a refusal keeps every other field
    EXPECT_EQ(l[2].Erreur, 0);
    EXPECT_EQ(l[2].Args[2], 0);
    EXPECT_EQ(l[3].Args[2], 7);
    EXPECT_EQ(CurseurListe[3], l.size()); // the walk ends at the end of the list
    EXPECT_EQ(OrdreCourant.Args[0], 13);  // the last order executed

    // Other lists are untouched; walking an empty list or one already walked does nothing.
    int appels = 0;
    ParcourirListe(4, [&](int) { ++appels; });
    ParcourirListe(3, [&](int) { ++appels; });
    EXPECT_EQ(appels, 0);
}

TEST_F(Listes, Liste20ParcourueDeuxFois) {
    AjouterOrdre(Ordre(20, 1, 1));
    AjouterOrdre(Ordre(20, 2, 2));
    std::vector<int> premier, second;
    ParcourirListe(20, [&](int) {
        premier.push_back(OrdreCourant.Args[0]);
        OrdreCourant.Args[3] = 1; // noted by the first walk
    });
    RembobinerListe(20);
    EXPECT_EQ(CurseurListe[20], 0u);
    ParcourirListe(20, [&](int genre) {
        second.push_back(OrdreCourant.Args[0]);
        EXPECT_EQ(OrdreCourant.Args[3], 1);
        if (genre == 2) OrdreEnErreur(25);
    });
    EXPECT_EQ(premier, (std::vector<int>{1, 2}));
    EXPECT_EQ(second, premier);
    EXPECT_EQ(ListeOrdres[20][1].Erreur, 25);
}

TEST_F(Listes, TousLesOrdresListeParListe) {
    AjouterOrdre(Ordre(21, 0, 1));
    AjouterOrdre(Ordre(3, 4, 2));
    AjouterOrdre(Ordre(1, 1, 3));
    AjouterOrdre(Ordre(3, 1, 4));
    AjouterOrdre(Ordre(1, 8, 5));
    std::vector<int> sujets;
    for (const TOrdre& o : TousLesOrdres()) sujets.push_back(o.Args[0]);
    EXPECT_EQ(sujets, (std::vector<int>{3, 5, 2, 4, 1}));

    // A line that is not an order has no list to go to.
    EXPECT_THROW(AjouterOrdre(Ordre(0, 0, 9)), RunTimeError);
    EXPECT_THROW(AjouterOrdre(Ordre(22, 0, 9)), RunTimeError);
    EXPECT_THROW(ParcourirListe(0, nullptr), RunTimeError);

    ParcourirListe(1, nullptr); // no handler at all: the orders stay executed
    EXPECT_EQ(ListeOrdres[1][0].Erreur, 0);
    ViderListes();
    EXPECT_TRUE(TousLesOrdres().empty());
    EXPECT_EQ(CurseurListe[1], 0u);
}

TEST(TextesErreur, Table) {
    struct { int code; const char* texte; } cas[] = {
        {1, "L'auteur ne connait pas ce joueur"},
        {2, "L'auteur n''a pas la bonne classe"},
        {3, "L'auteur a déjà déclaré deux fois le Jihad"},
        {12, "Pas assez d'industries disponibles sur le monde"},
        {19, "Les vaisseaux ont déjà reçu un ordre exclusif"},
        {21, "Erreur de syntaxe"},
        {24, "Le monde n'a pas encore récupéré d'un pillage"},
        {32, "La flotte ne contient pas assez  de robots"},
        {34, "Vous depassez le seuil maximum de la technologie"},
        {35, "Le nombre de robots doit être pair"},
        {40, "Cette catégorie d'espion n'existe pas"},
        {41, "Le monde est surpeuplé"},
        {44, "Ce trésor n'existe pas"},
        {45, "Ce joueur n'existe pas"},
        {0, ""}, {46, ""}, {47, ""}, {-1, ""}};
    for (auto& c : cas) EXPECT_EQ(TexteErreur(c.code), A(c.texte)) << c.code;
    for (int code = 1; code <= 45; ++code) {
        EXPECT_FALSE(TexteErreur(code).empty()) << code;
        EXPECT_LE(TexteErreur(code).size(), 60u) << code;
        if (code > 1) {
            EXPECT_NE(TexteErreur(code), TexteErreur(code - 1)) << code;
        }
    }
}
