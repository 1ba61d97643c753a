// Shared state, vocabulary and rule helpers.
#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/ordres.h"
#include "data/platform.h"

using namespace qorvel;

namespace {

// Draws given in advance; counts them and fails the test when it runs out.
class TiragesEtat : public IAleatoire {
public:
    // The queue of draws, handed out in order; nbTirages counts every call, including one that
    // finds the queue empty.
    std::deque<int> entiers;
    int nbTirages = 0;
    // The bound is ignored and the next queued value is returned. An empty queue records a
    // non-fatal failure and returns 0 so the test can go on and report the rest.
    int Random(int) override {
        ++nbTirages;
        if (entiers.empty()) {
            ADD_FAILURE() << "tirage inattendu";
            return 0;
        }
        int v = entiers.front();
        entiers.pop_front();
        return v;
    }
    // No test here expects a real draw, so any call is a failure.
    long double RandomReel() override {
        ADD_FAILURE() << "tirage réel inattendu";
        return 0;
    }
    void Randomize() override {}
};

// Each test gets its own blocks of the turn, the turn's events and the two world sets. SetUp
// points the shared state and the draws at them. TearDown clears the global pointers, because the
// blocks are freed with the fixture and a later test must not reach them.
class Etat : public ::testing::Test {
protected:
    std::unique_ptr<TTour> tour = std::make_unique<TTour>();
    std::unique_ptr<TTourEv> tourEv = std::make_unique<TTourEv>();
    std::unique_ptr<TEnsemblesMondes> presence = std::make_unique<TEnsemblesMondes>();
    std::unique_ptr<TEnsemblesMondes> marques = std::make_unique<TEnsemblesMondes>();
    TiragesEtat tirages;

    void SetUp() override {
        DefinirEtatPartage(*tour, tourEv.get());
        PresenceMondes = presence.get();
        MarquesZ = marques.get();
        DefinirAleatoire(&tirages);
    }
    void TearDown() override {
        DefinirAleatoire(nullptr);
        PresenceMondes = nullptr;
        MarquesZ = nullptr;
    }
};

} // namespace

// Index 0 and index 8 both have an empty name, so only classes 1 to 7 are named.
TEST(Vocabulaire, ClassesEtCategories) {
    const char* classes[] = {"", "Empereur", "Marchand", "Pirate", "Antiquaire", "Robotron", "Missionnaire", "Explorateur", ""};
    for (int c = 0; c <= 8; ++c) EXPECT_EQ(NomClasse(c), A(classes[c])) << c;

    struct { int k; const char* nom; } cas[] = {
        {1, "Populations"}, {3, "Capacités minières"}, {16, "LA Chose"}, {17, "MP Déchargées"},
        {23, "Bonus 1er à localiser un monde"}, {28, "Musées"}, {29, ""}, {30, "(Bonus potentiel de fin de partie)"},
        {0, ""}, {31, ""}};
    for (auto& c : cas) EXPECT_EQ(NomCategoriePoints(c.k), A(c.nom)) << c.k;
    // Among categories 1 to 30, only 29 has an empty name.
    for (int k = 1; k <= 30; ++k) EXPECT_EQ(NomCategoriePoints(k).empty(), k == 29) << k;

    // The industry cost has six entries: a seventh class is outside the table.
    const int bareme[] = {0, 4, 5, 5, 5, 5, 5};
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(BaremeIndustrieClasse[c], bareme[c]) << c;
    // The table throws for any class outside 1..6, here Explorateur and 0.
    EXPECT_THROW(BaremeIndustrieClasse[Explorateur], RunTimeError);
    EXPECT_THROW(BaremeIndustrieClasse[0], RunTimeError);
}

TEST(Vocabulaire, NomsDesTresors) {
    struct { int n; const char* nom; } cas[] = {
        {1, "La statue ancienne"},       {15, "La couronne brillante"},   {45, "L'épée brillante"},
        {90, "La serpe maudite"},        {91, "Le Grand mangeur de points"}, {95, "1001 Sorts Magiques, Tome I"},
        {99, "1001 Sorts Magiques, Tome V"}, {100, "La Chose"},           {101, "La statmuche minière"},
        {105, "La statmuche flottante"}, {110, "La statmuche maudite"},   {119, "La corne d'abondance"},
        {120, "La corne maudite"},       {121, "La pierre ancienne"},     {129, "La pierre précieuse"},
        {134, "L'armure sacrée"},        {139, "L'armure de Thorak"},     {143, "La bague d'or"},
        {158, "La baguette magique"},    {169, "L'arme de Knoptère"},     {170, "L'arme maudite"},
        {179, "La ceinture précieuse"},  {189, "La perle de Miranda"},    {186, "La perle noire"},
        {199, "La gemme de vision"},     {200, "La gemme maudite"}};
    for (auto& c : cas) EXPECT_EQ(NomTresor(c.n), A(c.nom)) << c.n;
    // Numbers outside the treasures, tested at 0 and 201, throw instead of giving an empty name.
    EXPECT_THROW(NomTresor(0), RunTimeError);
    EXPECT_THROW(NomTresor(201), RunTimeError);
}

TEST(Vocabulaire, CoefficientsDesVT) {
    // The stored reals are the six-byte reals nearest to 0.3 and 0.7, one step of
    // 2^-42 off in opposite directions, so that they add up to exactly 1.
    Real48 tir = VersReal48(0.3L), defense = VersReal48(0.7L);
    // The stored constants match, byte for byte, what VersReal48 gives for 0.3 and 0.7.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tir.b[i], CoefTirVTReel.b[i]) << i;
        EXPECT_EQ(defense.b[i], CoefDefenseVTReel.b[i]) << i;
    }
    const long double ecart = 1.0L / 5497558138880.0L;
    // The difference is divided by the step before the cast to double, so the step is not lost in
    // double's shorter mantissa.
    EXPECT_NEAR(static_cast<double>((CoefTirVT() - 0.3L) / ecart), 1.0, 1e-6);
    EXPECT_NEAR(static_cast<double>((0.7L - CoefDefenseVT()) / ecart), 1.0, 1e-6);
    // The equality is exact because the two errors cancel.
    EXPECT_EQ(CoefTirVT() + CoefDefenseVT(), 1.0L);
}

TEST(Regles, BitEtPlafond) {
    // The cases show that Bit takes its shift modulo 32 and gives 0 for -1, so Bit(32) equals
    // Bit(0). Player k is bit k-1: DansEnsemble finds 32 at bit 31 and never finds player 0.
    EXPECT_EQ(Bit(-1), 0u);
    EXPECT_EQ(Bit(0), 1u);
    EXPECT_EQ(Bit(31), 0x80000000u);
    EXPECT_EQ(Bit(32), 1u);
    EXPECT_FALSE(DansEnsemble(0xFFFFFFFFu, 0));
    EXPECT_TRUE(DansEnsemble(0x80000000u, 32));

    struct { long double x; int attendu; } cas[] = {
        {2.0L, 2}, {2.01L, 3}, {-1.5L, -1}, {0.0L, 0}, {-0.5L, 0}, {7.999L, 8},
        // Just above 3 in extended precision, but 3 once handed over as a six-byte real.
        {3.0L + 1.0L / (1LL << 50), 3}};
    // Plafond rounds up to the next integer: -1.5 gives -1 and -0.5 gives 0.
    for (auto& c : cas) EXPECT_EQ(Plafond(c.x), c.attendu) << static_cast<double>(c.x);
    // 1e12 already throws, so the results are held to a range narrower than 64-bit integers.
    EXPECT_THROW(Plafond(1e12L), RunTimeError);
    // Beyond every integer type: an error, never an undefined conversion.
    EXPECT_THROW(Plafond(1e30L), RunTimeError);
    EXPECT_THROW(Plafond(-1e30L), RunTimeError);
}

TEST_F(Etat, AccroissementAvecTiragesFixes) {
    // The cases fit a growth of v/10, plus one when the draw is below v mod 10, capped at max. For
    // 15 that is 1 plus one for draws 0 to 4, giving 17, and 16 for draws 5 to 9. For 40 it is
    // always 44, and 95 stops at 100.
    struct { int v, max, tirage, attendu; } cas[] = {
        {0, 100, 0, 0},    {15, 100, 4, 17}, {15, 100, 5, 16}, {15, 100, 9, 16}, {15, 100, 0, 17},
        {95, 100, 0, 100}, {95, 100, 9, 100}, {40, 100, 0, 44}, {9, 100, 8, 10},  {9, 100, 9, 9}};
    for (auto& c : cas) {
        tirages.entiers = {c.tirage};
        tirages.nbTirages = 0;
        EXPECT_EQ(Accroissement(c.v, c.max), c.attendu) << c.v << " " << c.tirage;
        // Exactly one draw is required even when v is 0 or the cap absorbs the growth, so the
        // number of draws never depends on the values.
        EXPECT_EQ(tirages.nbTirages, 1) << "one draw per call, even when it cannot matter";
    }
}

TEST_F(Etat, EnsemblesDeJoueurs) {
    // Allies[a] holds b at bit b-1. Player 3 is its own ally only because bit 2 is set, and player
    // 4, whose set is empty, is not.
    Allies[3] = Bit(2) | Bit(4); // 3 and 5
    Chargeurs[2] = Bit(0);       // 1
    Contacts[1] = Bit(1);        // 2
    EXPECT_TRUE(EstAllieDe(3, 3));
    EXPECT_TRUE(EstAllieDe(3, 5));
    EXPECT_FALSE(EstAllieDe(5, 3));
    EXPECT_FALSE(EstAllieDe(4, 4));
    EXPECT_FALSE(EstAllieDe(0, 3));
    EXPECT_FALSE(EstAllieDe(3, 0));
    EXPECT_TRUE(EstChargeurDe(2, 1));
    EXPECT_FALSE(EstChargeurDe(1, 2));
    EXPECT_FALSE(EstChargeurDe(2, 0));
    EXPECT_TRUE(ConnaitJoueur(1, 2));
    EXPECT_FALSE(ConnaitJoueur(2, 1));
    EXPECT_FALSE(ConnaitJoueur(1, 0));
    EXPECT_FALSE(ConnaitJoueur(0, 2));

    MarquerPresence(7, 32);
    // Player 0 has no bit, so this call sets nothing and slot 7 keeps only bit 31 for player 32.
    MarquerPresence(7, 0);
    EXPECT_EQ(uint32_t((*presence)[7]), 0x80000000u);
    EXPECT_TRUE(EstPresent(7, 32));
    EXPECT_FALSE(EstPresent(7, 1));
    MarquerPresence(0, 1); // slot 0 exists
    // World slot 0 can be marked; slot 1025 throws.
    EXPECT_THROW(MarquerPresence(1025, 1), RunTimeError);

    (*marques)[4] = Bit(1);
    EXPECT_FALSE(SansMarqueZ(4, 2));
    EXPECT_TRUE(SansMarqueZ(4, 1));
    // Player 0 is never marked, so SansMarqueZ is true for it.
    EXPECT_TRUE(SansMarqueZ(4, 0));
}

TEST_F(Etat, MondesEtFlottes) {
    tour->Mondes[1].Connexions[8] = 9;
    tour->Mondes[1].Connexions[1] = 2;
    // Every link slot up to 8 is searched. A link runs one way only: 1 reaches 2, but 2 does not
    // reach 1.
    EXPECT_TRUE(MondesConnectes(1, 9));
    EXPECT_TRUE(MondesConnectes(1, 2));
    EXPECT_FALSE(MondesConnectes(2, 1));
    EXPECT_THROW(MondesConnectes(1025, 1), RunTimeError);
    // World 0 is no world: nothing is linked to it, and it is linked to nothing.
    EXPECT_FALSE(MondesConnectes(0, 2));
    EXPECT_FALSE(MondesConnectes(2, 0));

    // The capacity takes the owner's CAR level from the shared copy of the players.
    Joueurs[4].NiveauxTech[CAR] = 3;
    // The DEP level is set to show that only CAR enters the capacity.
    Joueurs[4].NiveauxTech[DEP] = 7;
    TFlotte& f = tour->Flottes[10];
    f.VC = 5;
    f.VT = 4;
    f.Proprio = 4;
    // VC plus VT times the owner's CAR level: 5 + 4 * 3 = 17. With no owner the result, 9, is VC
    // plus VT.
    EXPECT_EQ(CapaciteFlotte(10), 5 + 4 * 3);
    f.Proprio = 0;
    EXPECT_EQ(CapaciteFlotte(10), 9);
    f.MP = 3;
    f.Pop = 4;
    f.Conv = 5;
    f.Rob = 6;
    // The load is MP + Pop + Conv + Rob = 3 + 4 + 5 + 6 = 18.
    EXPECT_EQ(ChargeFlotte(10), 18);

    f.SetEnPaix(true);
    // The peace flag counts only for a fleet that has an owner.
    EXPECT_FALSE(FlotteEnPaix(10)); // no owner
    f.Proprio = 4;
    EXPECT_TRUE(FlotteEnPaix(10));
    f.SetEnPaix(false);
    EXPECT_FALSE(FlotteEnPaix(10));
}

TEST_F(Etat, DefinirEtatPartageCopieLesJoueursEtViseLesBlocs) {
    tour->Joueurs[2].Classe = Pirate;
    tour->Allies[2] = Bit(0);
    tour->TechMaxClasse[CAR][Marchand] = 9;
    DefinirEtatPartage(*tour, tourEv.get());
    // Joueurs is a copy taken when DefinirEtatPartage is called, while Mondes and FlottesTour read
    // the blocks themselves, so changes made to the blocks later show through them.
    EXPECT_EQ(Joueurs[2].Classe, Pirate);
    EXPECT_TRUE(EstAllieDe(2, 1));
    EXPECT_EQ(TechMaxClasse[CAR][Marchand], 9);
    tour->Joueurs[2].Classe = Marchand; // a copy: later changes to the block do not show
    EXPECT_EQ(Joueurs[2].Classe, Pirate);
    tour->Mondes[5].Pop = 12; // the worlds are the block's own
    EXPECT_EQ(Mondes[5].Pop, 12);
    tourEv->FlottesTour[3].Cible = 8;
    EXPECT_EQ(FlottesTour[3].Cible, 8);

    DefinirEtatPartage(*tour, nullptr);
    // With no events block, MondesTour and FlottesTour throw when read instead of returning a
    // record.
    EXPECT_THROW(MondesTour[1], RunTimeError);
    EXPECT_THROW(FlottesTour[1], RunTimeError);
}

TEST_F(Etat, OrdreEnErreur) {
    OrdreCourant = TOrdre{};
    OrdreCourant.Args[0] = 12;
    OrdreValide = true;
    // Only the error code and the validity flag change: the arguments are kept.
    OrdreEnErreur(11);
    EXPECT_EQ(OrdreCourant.Erreur, 11);
    EXPECT_EQ(OrdreCourant.Args[0], 12);
    EXPECT_FALSE(OrdreValide);
}
