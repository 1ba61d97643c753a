#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/codepage.h"
#include "engine/decompte.h"
#include "engine/evaluation.h"
#include "fixtures/partie.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

TEST(Decompte, ValeurDesTresorsParClasse) {
    struct Cas { int t, classe, valeur; };
    const Cas cas[] = {
        // A Marchand (favourite family 2): the family, the position 3, both, the
        // tenth of the family, the tenth of another family.
        {23, Marchand, 15}, {21, Marchand, 5}, {33, Marchand, 5}, {30, Marchand, -5}, {50, Marchand, -10},
        {44, Marchand, 0},
        // An Antiquaire (family 0, position 1) never loses on a tenth.
        {1, Antiquaire, 90}, {5, Antiquaire, 30}, {11, Antiquaire, 30}, {20, Antiquaire, 15},
        {91, Antiquaire, 30}, {94, Antiquaire, 30}, {95, Antiquaire, 15}, {99, Antiquaire, 15},
        {100, Antiquaire, 0}, {110, Antiquaire, 0}, {121, Antiquaire, 30}, {200, Antiquaire, 15},
        // The single treasures and the worthless range, for the other classes.
        {91, Empereur, -30}, {92, Pirate, -15}, {93, Robotron, 20}, {94, Explorateur, 10}, {97, Missionnaire, 0},
        {100, Empereur, 0}, {105, Pirate, 0}, {110, Marchand, 0},
        // Families 11 to 19 are nobody's favourite, their positions still count.
        {117, Explorateur, 5}, {120, Explorateur, -10}, {120, Missionnaire, -10}, {111, Robotron, 0},
        // Each class's favourite family and position.
        {12, Empereur, 15}, {45, Pirate, 15}, {56, Robotron, 15}, {34, Missionnaire, 15}, {67, Explorateur, 15},
        {70, Explorateur, -5}, {2, Empereur, 5}, {19, Empereur, 5},
    };
    for (const Cas& c : cas) EXPECT_EQ(int(ValeurTresor(c.t, c.classe)), c.valeur) << c.t << " " << c.classe;
}

// Player 1, of the class under test, holds: world 1 (population 40, all
// converted, 7 industries, mining 3), world 2 (population 95 with 5 converts, 4
// industries, mining 2, 6 robots), converts on world 3 of player 2, fleet 1
// (10 population, 6 converts) and an empty fleet 2; treasures 23, 50 and 95 on
// world 1, where 9 more of player 2 lie (some aboard fleet 1): 12 in all.
void Avoirs() {
    TMonde& m1 = Mondes[1];
    m1.Proprio = 1; m1.Pop = 40; m1.Conv = 40; m1.ProprioConv = 1; m1.Industries = 7; m1.PlusMP = 3;
    TMonde& m2 = Mondes[2];
    m2.Proprio = 1; m2.Pop = 95; m2.Conv = 5; m2.ProprioConv = 1; m2.Industries = 4; m2.PlusMP = 2; m2.Rob = 6;
    TMonde& m3 = Mondes[3];
    m3.Proprio = 2; m3.Pop = 50; m3.Conv = 20; m3.ProprioConv = 1; m3.Industries = 30;
    Mondes[4].ProprioConv = 1; // no converts: no converts' owner
    TFlotte& f1 = Univers::Flotte(1, 1, 1, 1);
    f1.Pop = 10; f1.Conv = 6;
    Univers::Flotte(2, 1, 2, 0);
    Univers::Flotte(3, 2, 3, 4).Conv = 30;
    for (int t : {23, 50, 95}) {
        Tresors[t].Proprio = 1;
        Tresors[t].Localisation = 1;
    }
    for (int t = 101; t <= 109; ++t) {
        Tresors[t].Proprio = 2;
        Tresors[t].Localisation = 1;
        Tresors[t].SurFlotte = t % 2;
    }
}

void ScoresDeClasse(int p) {
    PointsPopulations(p);
    PointsIndustries(p);
    PointsCapacitesMinieres(p);
    PointsFlottes(p);
    PointsMondes(p);
    PointsMondesConvertis(p);
    PointsConvertis(p);
    PointsMondesRobotises(p);
    PointsTresors(p);
}

TEST(Decompte, ChaqueClasseEstPayeePourSesAvoirs) {
    struct Cas { int classe; int categories[11]; int score; };
    // Categories 1 to 10, then 28.
    const Cas cas[] = {
        {Empereur, {15, 11, 5, 0, 0, 0, 0, 0, 0, -10, 0}, 21},
        {Marchand, {0, 0, 0, 0, 0, 0, 0, 0, 15, -10, 0}, 5},
        {Pirate, {0, 0, 0, 10, 0, 0, 0, 0, 0, -5, 0}, 5},
        {Antiquaire, {0, 0, 0, 0, 0, 0, 0, 0, 45, 0, 100}, 145},
        {Robotron, {0, 0, 0, 0, 0, 0, 0, 10, 0, -10, 0}, 0},
        {Missionnaire, {0, 0, 0, 0, 10, 5, 7, 0, 0, -10, 0}, 12},
        {Explorateur, {0, 0, 0, 0, 0, 0, 0, 0, 0, -10, 0}, -10},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(NomClasse(c.classe));
        Univers u(2, 4, 3);
        Joueurs[1].Classe = c.classe;
        Joueurs[2].Classe = c.classe;
        Avoirs();
        ScoresDeClasse(1);
        for (int k = 1; k <= 10; ++k) EXPECT_EQ(int32_t(Stats.Points[1][k]), c.categories[k - 1]) << k;
        EXPECT_EQ(int32_t(Stats.Points[1][28]), c.categories[10]);
        EXPECT_EQ(int(Joueurs[1].Score), c.score);
        ScoresDeClasse(0); // nobody: nothing changes
        EXPECT_EQ(int(Joueurs[1].Score), c.score);
    }

    // Eleven treasures make no museum; the score saturates at its bound.
    Univers u(2, 4, 3);
    Joueurs[1].Classe = Antiquaire;
    Avoirs();
    Tresors[109].Localisation = 0;
    Joueurs[1].Score = 32700;
    PointsTresors(1);
    EXPECT_EQ(int32_t(Stats.Points[1][28]), 0);
    EXPECT_EQ(int32_t(Stats.Points[1][9]), 45);
    EXPECT_EQ(int(Joueurs[1].Score), 32745);
    PointsTresors(1);
    EXPECT_EQ(int(Joueurs[1].Score), 32767);
    EXPECT_EQ(int32_t(Stats.Points[1][9]), 90);
}

TEST(Decompte, BonusDeFinDePartie) {
    struct Cas {
        const char* nom;
        int classe;
        std::function<void()> avant;
        int bonus;
    };
    auto donner = [](std::initializer_list<int> tresors, int p) {
        for (int t : tresors) {
            Tresors[t].Proprio = p;
            Tresors[t].Localisation = 3;
        }
    };
    // In every case treasures 1 and 12 are in play with player 2, so that families
    // 0 and 1 and positions 1 and 2 are not complete for player 1.
    const Cas cas[] = {
        {"rien", Empereur, nullptr, 0},
        {"trois tomes", Empereur, [=] { donner({96, 97, 98}, 1); }, 500},
        {"quatre tomes", Empereur, [=] { donner({95, 96, 97, 98}, 1); }, 1000},
        {"cinq tomes", Empereur, [=] { donner({95, 96, 97, 98, 99}, 1); }, 1500},
        {"deux tomes", Empereur, [=] { donner({95, 99}, 1); }, 0},
        {"famille complete en jeu", Empereur, [=] { donner({11, 12, 15}, 1); donner({22}, 2); }, 500},
        {"famille et position completes", Empereur, [=] { donner({11, 12, 15, 22}, 1); }, 1000},
        {"famille sans tresor en jeu, position incomplete", Marchand, [=] { donner({3}, 2); }, 500},
        {"ni famille ni position en jeu", Marchand, nullptr, 1000},
        {"antiquaire: famille 0 et position 1", Antiquaire,
         [=] { donner({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 21, 31, 41, 51, 61, 71, 81}, 1); }, 3000},
        {"antiquaire: cinq tomes", Antiquaire, [=] { donner({95, 96, 97, 98, 99}, 1); }, 1500},
        {"antiquaire: un musee de 12", Antiquaire,
         [=] {
             Mondes[3].Proprio = 1;
             donner({101, 102, 103, 104, 105, 106, 107, 108, 109, 110}, 2);
             Tresors[140].Localisation = 3;
             Tresors[141].Localisation = 3; // aboard fleet 3: counted all the same
             Tresors[141].SurFlotte = 1;
         },
         1000},
        {"antiquaire: 11 ne font pas un musee", Antiquaire,
         [=] {
             Mondes[3].Proprio = 1;
             donner({101, 102, 103, 104, 105, 106, 107, 108, 109, 110}, 2);
             Tresors[140].Localisation = 3;
         },
         0},
        {"musee d'un autre que l'antiquaire", Empereur,
         [=] { Mondes[3].Proprio = 1; donner({101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 140, 141}, 2); }, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(2, 3, 3);
        Joueurs[1].Classe = c.classe;
        for (int t : {1, 12}) {
            Tresors[t].Proprio = 2;
            Tresors[t].Localisation = 1;
        }
        if (c.avant) c.avant();
        EXPECT_EQ(BonusFinDePartie(1), c.bonus);
        EXPECT_EQ(BonusFinDePartie(0), 0);
        EXPECT_EQ(int(Joueurs[1].Score), 0); // reads only
    }
}

// The phase on two players with bonuses 500 and 1000 and one without: category 30
// set, the table in both logs, and at the last turn the bonus added and the end
// announced.
// The phase takes every player's holdings in one walk: each player must be paid
// as the class scores called for him alone pay him, an owner outside the players
// being nobody's, and the scores saturating in the same order.
TEST(Decompte, LaPhasePaieChaqueJoueurCommeSesScoresDeClasse) {
    struct Resultat {
        std::vector<int32_t> points;
        std::vector<int> scores;
        bool operator==(const Resultat&) const = default;
    };
    auto jouer = [](bool phase) {
        Univers u(3, 5, 4);
        Joueurs[1].Classe = Empereur;
        Joueurs[2].Classe = Missionnaire;
        Joueurs[3].Classe = Robotron;
        Avoirs();
        Mondes[4].Proprio = 3;
        Mondes[4].Rob = 12;
        Mondes[5].Proprio = 40; // nobody's
        Mondes[5].Pop = 100;
        Mondes[5].Industries = 9;
        Univers::Flotte(4, 3, 4, 2).Pop = 50;
        Joueurs[1].Score = 32760;
        Tour = 3;
        TourFinal = 10;
        if (phase) {
            DecompteDesPoints();
        } else {
            for (int p = 1; p <= NbJoueurs; ++p) {
                ScoresDeClasse(p);
                if (const int32_t b = BonusFinDePartie(p)) Stats.Points[p][30] = b;
            }
        }
        Resultat r;
        for (int p = 1; p <= MaxJoueurs; ++p) {
            for (int k = 1; k <= NbCategoriesPoints; ++k) r.points.push_back(Stats.Points[p][k]);
            r.scores.push_back(Joueurs[p].Score);
        }
        return r;
    };
    const Resultat seuls = jouer(false);
    EXPECT_EQ(seuls.scores[0], 32757); // 32760 + 31 saturates before the treasures take 10
    EXPECT_NE(seuls.points, std::vector<int32_t>(seuls.points.size(), 0));
    EXPECT_TRUE(jouer(true) == seuls);
}

TEST(Decompte, PhaseTableDesBonusEtFinDePartie) {
    for (bool derniertour : {false, true}) {
        SCOPED_TRACE(derniertour ? "dernier tour" : "tour ordinaire");
        Univers u(3, 1, 0);
        test::DossierTemp dossier;
        test::DialoguesEnregistres dialogues;
        Joueurs[1].Pseudo = A("Cél%s%n");
        Joueurs[3].Pseudo = "Robert";
        for (int t : {1, 12, 23}) {
            Tresors[t].Proprio = 3;
            Tresors[t].Localisation = 1;
        }
        for (int t : {95, 96, 97}) Tresors[t].Proprio = 1;
        for (int t : {95, 96, 97, 98}) Tresors[t].Localisation = 1;
        Tresors[98].Proprio = 3;
        Joueurs[2].Classe = Marchand;
        Tresors[3].Localisation = 1;
        Tresors[3].Proprio = 3;
        Tresors[21].Localisation = 1;
        Tresors[21].Proprio = 3;
        // Player 1: three tomes, 500. Player 2 (Marchand): family 2 and position 3
        // held by another: 0. Player 3 (Empereur): tome IV, family 1 (treasure 12)
        // and position 2 (treasure 12) complete: 1000.
        Stats.Points[1][30] = 7;
        Stats.Points[2][30] = 7;
        Joueurs[3].Score = 32000;
        Tour = 20;
        TourFinal = derniertour ? 20 : 21;
        {
            JournauxEvaluation journaux(dossier.Chemin());
            DecompteDesPoints();
            journaux.Fermer();
        }
        EXPECT_EQ(int32_t(Stats.Points[1][30]), 500);
        EXPECT_EQ(int32_t(Stats.Points[2][30]), 7);
        EXPECT_EQ(int32_t(Stats.Points[3][30]), 1000);
        const std::string journal = LireFichier(dossier.Fichier("HELDOR.LOG"));
        const std::string attendu = A("\r\nEtat des bonus de fin de partie en l'état des choses :") +
                                    std::string(23, ' ') + A("Cél%s%n :  500\r") + std::string(24, ' ') +
                                    "Robert : 1000\r";
        EXPECT_EQ(journal, attendu);
        EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR2.LOG")), AnsiVersOem(attendu));
        // Treasures: player 1 holds tomes worth 0; player 3 treasures 1 (0), 12
        // (15), 23 (0), 3 (0), 21 (0), tome 98 (0) and has 32000.
        if (derniertour) {
            EXPECT_EQ(int(Joueurs[1].Score), 500);
            EXPECT_EQ(int(Joueurs[3].Score), 32767);
            ASSERT_EQ(dialogues.messages.size(), 1u);
            EXPECT_EQ(dialogues.DernierUtf8(), "La partie est terminée. Voir stat.");
        } else {
            EXPECT_EQ(int(Joueurs[1].Score), 0);
            EXPECT_EQ(int(Joueurs[3].Score), 32015);
            EXPECT_TRUE(dialogues.messages.empty());
        }
    }
}

} // namespace
} // namespace qorvel
