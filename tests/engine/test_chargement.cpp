// Initialising the turn: previous owners, cleared facts, black holes, presence,
// treasure owners and the deaths of overpopulation.
#include <gtest/gtest.h>

#include <memory>

#include "data/etat.h"
#include "engine/chargement.h"
#include "engine/moteur.h"
#include "fixtures/partie.h"
#include "test_phases_etat.h"

namespace qorvel {
namespace {

TEST(InitialisationDuTour, PrepareLEtatChargePourLeTour) {
    auto mondes = test::Bloc<TMondes>();
    auto flottes = test::Bloc<TFlottes>();
    auto tresors = test::Bloc<TTresors>();
    auto mondesTour = test::Bloc<TMondesTour>();
    auto flottesTour = test::Bloc<TFlottesTour>();
    auto presence = test::Bloc<TEnsemblesMondes>();
    auto marques = test::Bloc<TEnsemblesMondes>();
    Mondes = mondes.get();
    Flottes = flottes.get();
    Tresors = tresors.get();
    MondesTour = mondesTour.get();
    FlottesTour = flottesTour.get();
    PresenceMondes = presence.get();
    MarquesZ = marques.get();
    NbJoueurs = 3;
    NbMondes = 5;
    NbFlottes = 3;

    for (int w = 1; w <= 5; ++w) Mondes[w].MaxPop = 100;
    TMonde& trou = Mondes[1];
    trou.SetTrouNoir(true);
    trou.Proprio = 1;
    trou.ProprioConv = 2;
    trou.Rob = 4;
    trou.Conv = 2;
    trou.Pop = 7;
    TMonde& plein = Mondes[2];
    plein.Proprio = 1;
    plein.ProprioConv = 2;
    plein.Pop = 15;
    plein.MaxPop = 10;
    plein.Conv = 6;
    Mondes[3].Proprio = 3;
    Mondes[3].Rob = 5;
    Mondes[3].Pop = 8;
    for (int w = 1; w <= 5; ++w) {
        MondesTour[w].IndLibres = 9;
        MondesTour[w].Statut = 3;
        MondesTour[w].PopMortes = 2;
        MondesTour[w].PCDech = 1;
        PresenceMondes[w] = 0xFFu;
        MarquesZ[w] = 0xFFu;
    }
    PresenceMondes[0] = 0xFFu;
    const int proprios[] = {0, 2, 3, 1, 2};
    const int lieux[] = {0, 4, 2, 1, 5};
    for (int f = 1; f <= 4; ++f) {
        Flottes[f].Proprio = proprios[f];
        Flottes[f].Localisation = lieux[f];
        FlottesTour[f].Cible = 7;
        FlottesTour[f].Chemin[9] = 4;
        FlottesTour[f].Pertes = 2;
        FlottesTour[f].RobotsLargues = 1;
    }
    Tresors[1].Localisation = 2; // aboard fleet 2
    Tresors[1].SurFlotte = 1;
    Tresors[1].Proprio = 1;
    Tresors[2].Localisation = 3; // on world 3
    Tresors[2].Proprio = 0;
    Tresors[3].Proprio = 2; // not in play
    Stats.Points[1][5] = 9;
    Rencontres[1] = 3u;
    Contacts[1] = 6u;

    test::AleatoireScripte aleatoire;
    aleatoire.entiers = {0, 0, 1, 0, 0}; // four of the five units above the limit die
    InitialiserTour();

    // Black hole: no owners, converts or robots; population kept.
    EXPECT_EQ(int(trou.Proprio), 0);
    EXPECT_EQ(int(trou.ProprioConv), 0);
    EXPECT_EQ(int(trou.Rob), 0);
    EXPECT_EQ(int(trou.Conv), 0);
    EXPECT_EQ(int(trou.Pop), 7);
    EXPECT_EQ(int(MondesTour[1].AncienProprio), 0);
    // Overpopulation: 4 die, 6 x 4 div 15 = 1 convert with them.
    EXPECT_EQ(aleatoire.bornes, (std::vector<int>{2, 2, 2, 2, 2}));
    EXPECT_EQ(int(plein.Pop), 11);
    EXPECT_EQ(int(plein.Conv), 5);
    EXPECT_EQ(int(MondesTour[2].PopMortes), 4);
    EXPECT_EQ(int(MondesTour[2].ConvMorts), 1);
    EXPECT_EQ(int(MondesTour[2].PopLibres), 15); // from before the deaths
    EXPECT_EQ(int(MondesTour[3].PopLibres), 5);  // robots work in place of population
    for (int w = 1; w <= 5; ++w) {
        SCOPED_TRACE(w);
        EXPECT_EQ(int(MondesTour[w].IndLibres), 9);
        EXPECT_EQ(int(MondesTour[w].Statut), 0);
        EXPECT_EQ(int(MondesTour[w].PCDech), 0);
        EXPECT_EQ(uint32_t(MarquesZ[w]), 0u);
    }
    EXPECT_EQ(int(MondesTour[2].AncienProprio), 1);
    EXPECT_EQ(int(MondesTour[3].AncienProprio), 3);
    // Presence: owners, converts' owners, fleets' owners; nothing else.
    const uint32_t presents[] = {0, 0b001, 0b111, 0b100, 0b010, 0};
    for (int w = 0; w <= 5; ++w) EXPECT_EQ(uint32_t(PresenceMondes[w]), presents[w]) << w;
    // Fleets of the game cleared, the others left as loaded.
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(int(FlottesTour[f].AncienProprio), proprios[f]);
        EXPECT_EQ(int(FlottesTour[f].Cible), 0);
        EXPECT_EQ(int(FlottesTour[f].Chemin[9]), 0);
        EXPECT_EQ(int(FlottesTour[f].Pertes), 0);
        EXPECT_EQ(int(FlottesTour[f].RobotsLargues), 0);
    }
    EXPECT_EQ(int(FlottesTour[4].Cible), 7);
    // Treasures belong to their holders.
    EXPECT_EQ(int(Tresors[1].Proprio), 3);
    EXPECT_EQ(int(Tresors[2].Proprio), 3);
    EXPECT_EQ(int(Tresors[3].Proprio), 2);
    EXPECT_EQ(int32_t(Stats.Points[1][5]), 0);
    EXPECT_EQ(uint32_t(Rencontres[1]), 0u);
    EXPECT_EQ(uint32_t(ContactsAvant[1]), 6u);

    Mondes = nullptr;
    Flottes = nullptr;
    Tresors = nullptr;
    MondesTour = nullptr;
    FlottesTour = nullptr;
    PresenceMondes = nullptr;
    MarquesZ = nullptr;
}

// A limit below zero (a damaged turn) kills at most every unit there is, and a
// world without population loses nobody: no division by an empty population.
TEST(InitialisationDuTour, LaSurpopulationNeTuePasPlusQuIlNyEnA) {
    struct Cas {
        int pop, conv, maxPop;
        int tirages; // draws made, every one of them a death
        int popApres, convApres;
    } cas[] = {
        {15, 6, 10, 5, 10, 4},
        {5, 2, -1, 5, 0, 0},
        {0, 0, -1, 0, 0, 0},
        {0, 0, -32768, 0, 0, 0},
        {3, 3, -32768, 3, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.maxPop);
        essai::Univers u(1, 1, 0);
        Mondes[1].Pop = c.pop;
        Mondes[1].Conv = c.conv;
        Mondes[1].MaxPop = c.maxPop;
        u.tirages.entiers.assign(static_cast<size_t>(c.tirages), 0);
        InitialiserTour();
        EXPECT_TRUE(u.tirages.entiers.empty());
        EXPECT_EQ(int(Mondes[1].Pop), c.popApres);
        EXPECT_EQ(int(Mondes[1].Conv), c.convApres);
        EXPECT_EQ(int(MondesTour[1].PopMortes), c.pop - c.popApres);
    }
}

} // namespace
} // namespace qorvel
