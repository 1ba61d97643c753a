/*
 * Checks the scoring routines, each of which adds points to one numbered category of one player's
 * Stats.Points and the same amount to that player's Score. Every test builds a fresh Univers and
 * applies the same class and world setup from Preparer. The table test then calls one routine and
 * checks that no other player got points and that the category total matches the player's whole
 * total. Further tests cover player 0 and players out of range, saturation of Score against the
 * unbounded category, and the explorer routines, which read presence and earlier sightings.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/apipoints.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

using essai::Univers;

// 1 Pirate, 2 Marchand, 3 Missionnaire (Jihad against 4), 4 Robotron,
// 5 Empereur, 6 and 7 Explorateur. World 1 of player 1 (20 industries, PC 2),
// world 2 of player 2, world 3 without owner (PC 0), world 4 (PC 9).
void Preparer() {
    // Entry 0 is never read by the loop, so classes[p] is the class of player p.
    const int classes[] = {0, Pirate, Marchand, Missionnaire, Robotron, Empereur, Explorateur, Explorateur};
    for (int p = 1; p <= 7; ++p) Joueurs[p].Classe = classes[p];
    Joueurs[3].CibleJihad = 4;
    Mondes[1].Proprio = 1;
    Mondes[1].Industries = 20;
    Mondes[1].PC = 2;
    Mondes[2].Proprio = 2;
    Mondes[2].Industries = 100;
    Mondes[4].PC = 9;
    // With ContactsAvant these give the three meeting cases: 1 is known and newly met (50 points),
    // 2 was already known (0) and 3 was never known (0).
    Univers::Connait(6, 1);
    Univers::Connait(6, 2);
    ContactsAvant[6] = Bit(1);
}

long long TotalPoints(int p) {
    long long t = 0;
    // Sums every category from 1 to NbCategoriesPoints into a long long, so a total is only zero
    // when the categories cancel or all stay empty.
    for (int k = 1; k <= NbCategoriesPoints; ++k) t += Stats.Points[p][k];
    return t;
}

// One call to check: which player should score, in which category, and how many points.
struct Cas {
    const char* nom;
    std::function<void()> appel;
    int joueur, categorie, points;
};

// Pillage points depend on the class and on the count passed: the Pirate's 3rd gives 40 and its
// 7th gives 20, while the Merchant's 1st costs 40. The exploration cases follow 15 R with halves
// rounded up, so 0.5 gives 7.5 and 8, and 0.1 gives 1.5 and 2.
TEST(APIPoints, ChaqueRoutineDonneSesPointsDansSaCategorie) {
    const Cas cas[] = {
        {"3e pillage pirate", [] { PointsPillage(1, 3); }, 1, 11, 40},
        {"3e pillage marchand", [] { PointsPillage(2, 3); }, 2, 11, -20},
        {"1er pillage marchand", [] { PointsPillage(2, 1); }, 2, 11, -40},
        {"7e pillage pirate", [] { PointsPillage(1, 7); }, 1, 11, 20},
        {"martyrs", [] { PointsMartyrs(1, 3, 5); }, 3, 12, 10},
        {"martyrs sans auteur", [] { PointsMartyrs(-1, 3, 5); }, 3, 12, 10},
        {"martyrs de la cible", [] { PointsMartyrs(4, 3, 5); }, 3, 12, 0},
        {"martyrs de soi", [] { PointsMartyrs(3, 3, 5); }, 3, 12, 0},
        {"martyrs hors classe", [] { PointsMartyrs(1, 2, 5); }, 2, 12, 0},
        {"pop tuees robotron", [] { PointsPopulationsTuees(4, 1, 5); }, 4, 13, 10},
        {"pop tuees de la cible", [] { PointsPopulationsTuees(3, 4, 5); }, 3, 13, 10},
        {"pop tuees hors cible", [] { PointsPopulationsTuees(3, 1, 5); }, 3, 20, -5},
        {"pop tuees sans proprio", [] { PointsPopulationsTuees(3, 0, 5); }, 3, 20, -5},
        {"pop tuees empereur", [] { PointsPopulationsTuees(5, 1, 5); }, 5, 20, -5},
        {"vaisseaux de la cible", [] { PointsVaisseauxDetruits(3, 4, 10); }, 3, 14, 20},
        {"vaisseaux hors cible", [] { PointsVaisseauxDetruits(3, 1, 10); }, 3, 19, -10},
        {"vaisseaux robotron", [] { PointsVaisseauxDetruits(4, 1, 3); }, 4, 14, 6},
        {"vaisseaux empereur", [] { PointsVaisseauxDetruits(5, 1, 10); }, 5, 14, 0},
        {"bombe robotron", [] { PointsLargageBombe(4, 1); }, 4, 15, 200},
        {"bombe sur la cible", [] { PointsLargageBombe(3, 4); }, 3, 15, 0},
        {"bombe hors cible", [] { PointsLargageBombe(3, 1); }, 3, 15, -100},
        {"bombe empereur", [] { PointsLargageBombe(5, 1); }, 5, 15, -100},
        {"la chose", [] { PointsChose(5, -1000); }, 5, 16, -1000},
        {"MP chez autrui", [] { PointsMPDechargees(2, 1, 50); }, 2, 17, 320},
        {"MP sous le plafond", [] { PointsMPDechargees(2, 1, 10); }, 2, 17, 80},
        {"MP chez soi", [] { PointsMPDechargees(2, 2, 50); }, 2, 17, 0},
        {"MP sans proprio", [] { PointsMPDechargees(2, 3, 5); }, 2, 17, 0},
        {"MP hors classe", [] { PointsMPDechargees(1, 2, 50); }, 1, 17, 0},
        {"PC apres 2 tours", [] { PointsPCDecharges(2, 1); }, 2, 18, 5},
        {"PC premiers", [] { PointsPCDecharges(2, 3); }, 2, 18, 10},
        {"PC apres 9 tours", [] { PointsPCDecharges(2, 4); }, 2, 18, 1},
        {"PC hors classe", [] { PointsPCDecharges(1, 1); }, 1, 18, 0},
        {"rencontre nouvelle", [] { PointsNouvelleRencontre(6, 1); }, 6, 21, 50},
        {"rencontre ancienne", [] { PointsNouvelleRencontre(6, 2); }, 6, 21, 0},
        {"rencontre inconnue", [] { PointsNouvelleRencontre(6, 3); }, 6, 21, 0},
        {"exploration 0.5", [] { PointsExploration(5, 0.5L); }, 5, 26, 8},
        {"exploration 0.25", [] { PointsExploration(5, 0.25L); }, 5, 26, 4},
        {"exploration 0", [] { PointsExploration(5, 0); }, 5, 26, 0},
        // 1/6 kept in 40 bits lies just above 1/6, so 15 R is just above 2.5.
        {"exploration 1/6", [] { PointsExploration(6, 1.0L / 6.0L); }, 6, 26, 3},
        {"exploration 1/6 en double", [] { PointsExploration(6, static_cast<double>(1.0L / 6.0L)); }, 6, 26, 3},
        {"exploration 1/10", [] { PointsExploration(6, 0.1L); }, 6, 26, 2},
    };
    // Each case runs in its own Univers, so points from an earlier case never show up in a later
    // check.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Univers u(7, 5, 0);
        Preparer();
        c.appel();
        EXPECT_EQ(int32_t(Stats.Points[c.joueur][c.categorie]), c.points);
        EXPECT_EQ(int(Joueurs[c.joueur].Score), c.points);
        for (int p = 1; p <= 7; ++p) {
            // Comparing whole totals also catches points written into a second category of the
            // scoring player, such as the penalties in categories 19 and 20.
            EXPECT_EQ(TotalPoints(p), p == c.joueur ? c.points : 0) << "joueur " << p;
            if (p != c.joueur) {
                EXPECT_EQ(int(Joueurs[p].Score), 0) << "joueur " << p;
            }
        }
    }
}

TEST(APIPoints, LeJoueurZeroNeMarqueRienSaufPourLaChose) {
    Univers u(7, 5, 0);
    Preparer();
    PointsPillage(0, 1);
    PointsMartyrs(1, 0, 3);
    PointsPopulationsTuees(0, 1, 3);
    PointsVaisseauxDetruits(0, 1, 3);
    PointsLargageBombe(0, 1);
    PointsMPDechargees(0, 1, 3);
    PointsPCDecharges(0, 1);
    PointsNouvelleRencontre(0, 1);
    PointsNouvelleRencontre(6, 0);
    PointsMondeLocalise(0, 1, 1);
    PointsMondeObserve(0, 1, 1);
    PointsExploration(0, 1);
    for (int p = 1; p <= 7; ++p) EXPECT_EQ(TotalPoints(p), 0);
    EXPECT_THROW(PointsChose(0, 10), RunTimeError);
    EXPECT_THROW(PointsPillage(33, 1), RunTimeError);
}

// Score saturates, because 32700 plus 200 stops at 32767. Stats.Points keeps the whole 200.
TEST(APIPoints, LeScoreSatureEtLaCategorieGardeTout) {
    Univers u(7, 5, 0);
    Preparer();
    Joueurs[4].Score = 32700;
    PointsLargageBombe(4, 1);
    EXPECT_EQ(int(Joueurs[4].Score), 32767);
    EXPECT_EQ(int32_t(Stats.Points[4][15]), 200);
    Joueurs[5].Score = -32700;
    // From -32700, adding -1000 stops at -32768. Adding 999 then gives -31769, while the category
    // holds -1000 + 999 = -1.
    PointsChose(5, -1000);
    EXPECT_EQ(int(Joueurs[5].Score), -32768);
    PointsChose(5, 999);
    EXPECT_EQ(int(Joueurs[5].Score), -31769);
    EXPECT_EQ(int32_t(Stats.Points[5][16]), -1);
}

TEST(APIPoints, ExplorateursQuiLocalisentEtObserventEnsemble) {
    Univers u(7, 5, 0);
    Preparer();
    Joueurs[1].Classe = Explorateur;
    Joueurs[2].MondeDepart = 3;
    Joueurs[5].MondeDepart = 3;
    // Locating counts only for explorers marked present at the world, so all three are marked
    // first.
    for (int p : {1, 6, 7}) MarquerPresence(3, p);
    // Three explorers see world 3 (a home world) first: 20 + 1000 + 10 div 3.
    for (int p : {1, 6, 7}) PointsMondeLocalise(p, 3, 3);
    // Each explorer gets 20 in category 22, 1000 in category 27 because world 3 is a home world,
    // and 10 div 3 = 3 in category 23, for 1023 in all.
    for (int p : {1, 6, 7}) {
        EXPECT_EQ(int32_t(Stats.Points[p][22]), 20);
        EXPECT_EQ(int32_t(Stats.Points[p][27]), 1000);
        EXPECT_EQ(int32_t(Stats.Points[p][23]), 3);
        EXPECT_EQ(int(Joueurs[p].Score), 1023);
    }
    // Somebody saw world 4 before; player 6 not present at world 5; player 5 no explorer.
    Stats.ConnexionsVuesPar[4] = Bit(1) | Bit(6);
    MarquerPresence(4, 6);
    MarquerPresence(4, 7);
    // An earlier sighting by someone else leaves the 20 of category 22, which takes player 6 to
    // 40. The last argument is 0, so category 23 stays at 3.
    PointsMondeLocalise(6, 4, 0);
    PointsMondeLocalise(7, 4, 0); // seen by him before
    PointsMondeLocalise(6, 5, 1);
    MarquerPresence(5, 5);
    PointsMondeLocalise(5, 5, 1);
    EXPECT_EQ(int32_t(Stats.Points[6][22]), 40);
    EXPECT_EQ(int32_t(Stats.Points[6][23]), 3);
    // Player 5 is present at world 5 but is no explorer, so its total stays zero.
    EXPECT_EQ(TotalPoints(5), 0);
    EXPECT_EQ(TotalPoints(7), 1023);

    // The first two observers of world 2 each get 30 in category 24, and player 6 also gets 10 in
    // category 25.
    PointsMondeObserve(6, 2, 2);
    PointsMondeObserve(7, 2, 2);
    EXPECT_EQ(int32_t(Stats.Points[6][24]), 30);
    EXPECT_EQ(int32_t(Stats.Points[6][25]), 10);
    Stats.ObservePar[1] = Bit(0);
    PointsMondeObserve(7, 1, 1);
    Stats.ObservePar[2] = Bit(6);
    PointsMondeObserve(7, 2, 1); // already observed by him
    // Player 7's world 1 adds another 30 to category 24 but nothing to 25. World 2, already
    // observed by him, adds nothing, so the totals are 60 and 10.
    EXPECT_EQ(int32_t(Stats.Points[7][24]), 60);
    EXPECT_EQ(int32_t(Stats.Points[7][25]), 10);
    EXPECT_THROW(PointsMondeObserve(6, 3, 0), RunTimeError);
}

} // namespace
} // namespace qorvel
