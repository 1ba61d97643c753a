// The player view written into a player's data file: its byte layout and what a
// player may see of the turn.
#include <gtest/gtest.h>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/platform.h"
#include "fixtures/partie.h"
#include "reports/donnees.h"

namespace qorvel {
namespace {

// Little-endian reads from the raw record.
struct Octets {
    std::string s;
    int U8(size_t o) const { return static_cast<uint8_t>(s.at(o)); }
    int I16(size_t o) const { return static_cast<int16_t>(U8(o) | (U8(o + 1) << 8)); }
    int U16(size_t o) const { return U8(o) | (U8(o + 1) << 8); }
    std::string Chaine(size_t o) const { return s.substr(o + 1, U8(o)); }
};

constexpr size_t Monde(int w) { return 1014 + 27 * static_cast<size_t>(w - 1); }
constexpr size_t Flotte(int f) { return 28662 + 8 * static_cast<size_t>(f - 1); }
constexpr size_t Tresor(int t) { return 36854 + 5 * static_cast<size_t>(t - 1); }

// Bob (1, home world 1, RAD 2, DEP 3, ALI 0) knows Kim (3) by name; Zia (2) knows
// nobody. World 1 (1,1) is Bob's; 2 (3,1) is placed but unseen; 3 (3,3) is seen
// this turn, position unknown; 4 (5,5) is a black hole Bob has seen and placed.
// Links 1-2 (east from 1) and 1-4 (north-west from 1, across the edge).
struct Scene {
    test::PartieTest p{"ARCTUR", 5, 5};
    Scene() {
        p.AjouterJoueur("Bob Martin", "Bob", Empereur, 1);
        p.AjouterJoueur("Zia", "Zia", Explorateur, 4);
        p.AjouterJoueur("Kim", "Kim", Marchand, 0);
        TTour& t = p.Tour();
        t.Joueurs[1].NiveauxTech[RAD] = 2;
        t.Joueurs[1].NiveauxTech[DEP] = 3;
        t.Joueurs[1].NiveauxTech[ALI] = 0;
        t.Contacts[1] = Bit(2);
        p.AjouterMonde(1, 1, 1, 50, 7);
        p.AjouterMonde(3, 1);
        p.AjouterMonde(3, 3, 3, 10, 2);
        p.AjouterMonde(5, 5);
        t.Mondes[1].VI = 3;
        t.Mondes[1].VP = 4;
        t.Mondes[4].SetTrouNoir(true);
        t.Mondes[1].Connexions[1] = 2;
        t.Mondes[1].Connexions[2] = 4;
        t.Mondes[2].Connexions[1] = 1;
        t.Mondes[4].Connexions[1] = 1;
        TGrilleUnivers& g = p.Grille();
        g.Liens[1][1][4] = 1; // east: 2
        g.Liens[3][1][8] = 1; // west: 1
        g.Liens[1][1][1] = 1; // north-west, wrapping: 4
        g.Liens[5][5][5] = 1; // south-east, wrapping: 1
        TStats& s = p.Stats();
        TTourEv& e = p.TourEv();
        for (int w : {1, 3}) e.PresenceMondes[w] = Bit(0);
        for (int w : {1, 4}) s.ConnexionsVuesPar[w] = Bit(0);
        for (int w : {1, 2, 4}) s.CoordonneesVuesPar[w] = Bit(0);
        p.AjouterFlotte(1, 1, 5, 2); // 1: Bob's
        p.AjouterFlotte(3, 3, 4, 3); // 2: Kim's, at a world Bob sees
        p.AjouterFlotte(3, 2, 9, 9); // 3: Kim's, out of sight
        p.PlacerTresor(5, 1);
        p.PlacerTresor(6, 2, true);
        p.PlacerTresor(7, 2);
    }
    Octets Plan(int joueur, int tour) {
        auto plan = test::Bloc<TPlan>();
        std::memset(static_cast<void*>(plan.get()), 0x5A, sizeof(TPlan)); // cleared by the fill
        RemplirPlan(*plan, joueur, "ARCTUR", tour, p.Tour(), p.Stats(), p.Grille(), p.TourEv());
        return {std::string(reinterpret_cast<const char*>(plan.get()), sizeof(TPlan))};
    }
};

TEST(FichierDonnees, EnTeteEtPseudos) {
    Scene sc;
    Octets o = sc.Plan(1, 7);
    ASSERT_EQ(o.s.size(), 37854u);
    EXPECT_EQ(o.I16(0), 233);
    EXPECT_EQ(o.Chaine(2), "ARCTUR");
    EXPECT_EQ(o.U8(9), 1);
    EXPECT_EQ(o.Chaine(10), "Bob");
    EXPECT_EQ(o.U8(10 + 31), 0); // Zia is not known by name
    EXPECT_EQ(o.Chaine(10 + 62), "Kim");
    EXPECT_EQ(o.U8(10 + 31 * 3), 0);
    EXPECT_EQ(o.U8(1002), 7);
    EXPECT_EQ(o.I16(1003), 1);
    EXPECT_EQ(o.U8(1005), Empereur);
    EXPECT_EQ(o.U8(1006), 2);
    EXPECT_EQ(o.U8(1007), 3);
    EXPECT_EQ(o.I16(1008), 4);
    EXPECT_EQ(o.I16(1010), 5);
    EXPECT_EQ(o.I16(1012), 5);
    // Who knows nobody gets his own pseudonym only.
    Octets z = sc.Plan(2, 7);
    for (int p = 1; p <= 32; ++p) EXPECT_EQ(z.Chaine(10 + 31 * (p - 1)), p == 2 ? "Zia" : "") << p;
}

TEST(FichierDonnees, Mondes) {
    Scene sc;
    Octets o = sc.Plan(1, 7);
    struct Attendu {
        int w, c1, c2, directions, x, y, proprio, industries, trouNoir, vi, vp;
    };
    const Attendu cas[] = {
        // seen, placed: links and both direction bits (east and north-west)
        {1, 2, 4, 0x09, 1, 1, 1, 7, 0, 3, 4},
        // placed, not seen: only the far end of the link from 1 (west)
        {2, 0, 0, 0x80, 3, 1, 0, 0, 0, 0, 0},
        // seen this turn, position unknown
        {3, 0, 0, 0, 0, 0, 3, 2, 0, 0, 0},
        // a black hole: no links of its own
        {4, 0, 0, 0, 5, 5, 0, 0, 1, 0, 0},
        // beyond NbMondes
        {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Attendu& a : cas) {
        SCOPED_TRACE(a.w);
        size_t e = Monde(a.w);
        EXPECT_EQ(o.U16(e), a.c1);
        EXPECT_EQ(o.U16(e + 2), a.c2);
        for (int k = 3; k <= 8; ++k) EXPECT_EQ(o.U16(e + 2 * (k - 1)), 0);
        EXPECT_EQ(o.U8(e + 16), a.directions);
        EXPECT_EQ(o.U8(e + 17), a.x);
        EXPECT_EQ(o.U8(e + 18), a.y);
        EXPECT_EQ(o.U8(e + 19), a.proprio);
        EXPECT_EQ(o.I16(e + 20), a.industries);
        EXPECT_EQ(o.U8(e + 22), a.trouNoir);
        EXPECT_EQ(o.I16(e + 23), a.vi);
        EXPECT_EQ(o.I16(e + 25), a.vp);
    }
    // At turn 0 the home world carries its links, even a black hole never seen.
    Octets z = sc.Plan(2, 0);
    EXPECT_EQ(z.U16(Monde(4)), 1);
    EXPECT_EQ(z.U16(Monde(1)), 0);
    EXPECT_EQ(sc.Plan(2, 1).U16(Monde(4)), 0);
}

TEST(FichierDonnees, FlottesEtTresors) {
    Scene sc;
    Octets o = sc.Plan(1, 7);
    // location, owner, VC, VT
    EXPECT_EQ(o.U16(Flotte(1)), 1);
    EXPECT_EQ(o.U16(Flotte(1) + 2), 1);
    EXPECT_EQ(o.I16(Flotte(1) + 4), 5);
    EXPECT_EQ(o.I16(Flotte(1) + 6), 2);
    // Without ALI a foreign fleet's transports are counted with its combat ships.
    EXPECT_EQ(o.U16(Flotte(2)), 3);
    EXPECT_EQ(o.U16(Flotte(2) + 2), 3);
    EXPECT_EQ(o.I16(Flotte(2) + 4), 7);
    EXPECT_EQ(o.I16(Flotte(2) + 6), 0);
    EXPECT_EQ(o.s.substr(Flotte(3), 8), std::string(8, '\0'));
    sc.p.Tour().Joueurs[1].NiveauxTech[ALI] = 1;
    Octets ali = sc.Plan(1, 7);
    EXPECT_EQ(ali.I16(Flotte(2) + 4), 4);
    EXPECT_EQ(ali.I16(Flotte(2) + 6), 3);
    // world, fleet, owner
    EXPECT_EQ(o.I16(Tresor(5)), 1);
    EXPECT_EQ(o.I16(Tresor(5) + 2), 0);
    EXPECT_EQ(o.U8(Tresor(5) + 4), 1);
    EXPECT_EQ(o.I16(Tresor(6)), 3);
    EXPECT_EQ(o.I16(Tresor(6) + 2), 2);
    EXPECT_EQ(o.U8(Tresor(6) + 4), 3);
    EXPECT_EQ(o.s.substr(Tresor(7), 5), std::string(5, '\0'));
    EXPECT_EQ(o.s.substr(Tresor(100), 5), std::string(5, '\0'));
}

// Counts of ships that are legal alone but whose sum passes 32,767: the sum seen
// without ALI saturates, and every player still gets his data file.
TEST(FichierDonnees, SommeDesVaisseauxSaturee) {
    Scene sc;
    sc.p.Tour().Flottes[2].VC = 30000;
    sc.p.Tour().Flottes[2].VT = 5000;
    EXPECT_EQ(sc.Plan(1, 7).I16(Flotte(2) + 4), 32767);
    sc.p.Ecrire();
    TFichiersEcrits e = GenererFichiersDonnees("ARCTUR", sc.p.Dossier(), 0, 0, false);
    for (int p = 1; p <= 3; ++p) EXPECT_TRUE(e[p]) << p;
}

// La Chose takes technology levels below 0, and a class without a maximum may
// invest above 255: the bytes of the record keep the levels within 0..255, and
// every player still gets his data file.
TEST(FichierDonnees, NiveauxHorsDUnOctetSatures) {
    const struct { int rad, dep, octetRad, octetDep; } cas[] = {
        {-1, -2, 0, 0},
        {0, 255, 0, 255},
        {300, 32767, 255, 255},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.rad);
        Scene sc;
        sc.p.Tour().Joueurs[1].NiveauxTech[RAD] = c.rad;
        sc.p.Tour().Joueurs[1].NiveauxTech[DEP] = c.dep;
        Octets o = sc.Plan(1, 7);
        EXPECT_EQ(o.U8(1006), c.octetRad);
        EXPECT_EQ(o.U8(1007), c.octetDep);
        sc.p.Ecrire();
        TFichiersEcrits e = GenererFichiersDonnees("ARCTUR", sc.p.Dossier(), 0, 0, false);
        for (int p = 1; p <= 3; ++p) EXPECT_TRUE(e[p]) << p;
    }
}

TEST(FichierDonnees, ValeurTropGrande) {
    Scene sc;
    auto plan = test::Bloc<TPlan>();
    EXPECT_THROW(RemplirPlan(*plan, 1, "ARCTUR", 300, sc.p.Tour(), sc.p.Stats(), sc.p.Grille(), sc.p.TourEv()),
                 RunTimeError);
    sc.p.Tour().Mondes[1].Connexions[3] = -2;
    EXPECT_THROW(RemplirPlan(*plan, 1, "ARCTUR", 7, sc.p.Tour(), sc.p.Stats(), sc.p.Grille(), sc.p.TourEv()),
                 RunTimeError);
}

TEST(FichierDonnees, NomsDesFichiers) {
    EXPECT_EQ(NomFichierDonnees("/jeu", "AB", 3, 7), Joindre("/jeu", "AB0307.HLD"));
    EXPECT_EQ(NomFichierDonnees("/jeu", "ARCTUR", 12, 10), Joindre("/jeu", "ARCT1210.HLD"));
}

TEST(FichierDonnees, Generation) {
    test::DialoguesEnregistres dialogues;
    Scene sc;
    sc.p.Ecrire();
    const std::string rep = sc.p.Dossier();

    TFichiersEcrits e = GenererFichiersDonnees("ARCTUR", rep, 0, 0, true);
    for (int p = 1; p <= 32; ++p) EXPECT_EQ(e[p], p <= 3) << p;
    for (int p = 1; p <= 3; ++p) {
        std::string f = NomFichierDonnees(rep, "ARCTUR", p, 0);
        ASSERT_TRUE(FichierExiste(f)) << f;
        EXPECT_EQ(LireFichier(f).size(), 37854u);
    }
    EXPECT_EQ(dialogues.DernierUtf8(), "Génération des fichiers de données effectuée");

    dialogues.Vider();
    e = GenererFichiersDonnees("ARCTUR", rep, 0, 2, false);
    EXPECT_TRUE(e[2]);
    EXPECT_FALSE(e[1]);
    EXPECT_TRUE(dialogues.messages.empty());

    // A selection is refused; so is a turn that is not stored.
    for (int tour : {0, 5}) {
        dialogues.Vider();
        e = GenererFichiersDonnees("ARCTUR", rep, tour, tour == 0 ? 33 : 0, true);
        for (int p = 1; p <= 32; ++p) EXPECT_FALSE(e[p]);
        EXPECT_EQ(dialogues.DernierUtf8(), "La génération des fichiers de données a échoué");
    }
    EXPECT_FALSE(FichierExiste(NomFichierDonnees(rep, "ARCTUR", 1, 5)));
}

} // namespace
} // namespace qorvel
