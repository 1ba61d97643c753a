// The turn editor's model without a window: what each box writes into the
// blocks (and nothing else), the ranges, the caps and recodings, the choice of the
// world, fleet, treasure and player, the visibility sets, the preview, the save.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/store.h"
#include "editor/modele.h"
#include "fixtures/partie.h"
#include "../app/outils_fenetre.h"
#include "refus_enregistrement.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// Three players on five worlds: world 2 owned by player 1 with fleets 1 and 3,
// fleet 2 at world 4, treasure 12 aboard fleet 2, treasure 5 on world 2,
// treasure 7 aboard "fleet 0".
struct Jeu {
    test::PartieTest partie{"EDIT", 5, 5};
    TModeleTour m;
    test::DialoguesEnregistres dlg;

    Jeu() {
        auto& p = partie;
        p.AjouterJoueur("Anne", "Alpha", Empereur, 2);
        p.AjouterJoueur("Bruno", "Beta", Missionnaire, 3);
        p.AjouterJoueur("Chloé", "Gamma", Pirate, 4);
        p.AjouterMonde(1, 1);
        p.AjouterMonde(2, 1, 1, 10, 4);
        p.AjouterMonde(3, 1, 2, 20, 2);
        p.AjouterMonde(4, 1, 3, 30, 1);
        p.AjouterMonde(5, 1);
        p.Relier(1, 2);
        p.AjouterFlotte(1, 2, 5);
        p.AjouterFlotte(3, 4, 2, 2);
        p.AjouterFlotte(1, 2, 1);
        p.PlacerTresor(5, 2);
        p.PlacerTresor(12, 2, true);
        p.Tour().Tresors[7].SurFlotte = 1; // aboard no fleet
        p.Tour().TechMaxClasse[ATT][Empereur] = 5;
        p.Tour().TechMaxClasse[DEF][Empereur] = 5;
        p.Ecrire();
        EXPECT_TRUE(m.Ouvrir(p.NomFichier(), 0));
    }
};

// The three blocks as bytes, to find which of them a change touched.
std::string Octets(TModeleTour& m) {
    std::string s(reinterpret_cast<const char*>(&m.Tour()), sizeof(TTour));
    s.append(reinterpret_cast<const char*>(&m.Stats()), sizeof(TStats));
    s.append(reinterpret_cast<const char*>(&m.TourEv()), sizeof(TTourEv));
    return s;
}

std::set<size_t> Differences(const std::string& a, const std::string& b) {
    std::set<size_t> d;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) d.insert(i);
    return d;
}

// Offsets in the concatenation of the three blocks.
constexpr size_t BaseStats = sizeof(TTour);
constexpr size_t BaseTourEv = sizeof(TTour) + sizeof(TStats);
size_t DuMonde(int w, size_t champ) { return offsetof(TTour, Mondes) + (w - 1) * sizeof(TMonde) + champ; }
size_t DuMondeTour(int w, size_t champ) { return BaseTourEv + (w - 1) * sizeof(TMondeTour) + champ; }
size_t DeFlotte(int f, size_t champ) { return offsetof(TTour, Flottes) + (f - 1) * sizeof(TFlotte) + champ; }
size_t DeFlotteTour(int f, size_t champ) {
    return BaseTourEv + offsetof(TTourEv, FlottesTour) + (f - 1) * sizeof(TFlotteTour) + champ;
}
size_t DuTresor(int t, size_t champ) { return offsetof(TTour, Tresors) + (t - 1) * sizeof(TTresor) + champ; }
size_t DuJoueur(int p, size_t champ) { return offsetof(TTour, Joueurs) + (p - 1) * sizeof(TJoueur) + champ; }

// Each number box writes its own field of the current world 3, fleet 2,
// treasure 5 or player 2, and nothing else.
TEST(ModeleEditeur, ChaqueChampEcritSonChampEtRienDAutre) {
    Jeu j;
    j.m.MondeCourant = 3;
    j.m.FlotteCourante = 2;
    j.m.TresorCourant = 5;
    j.m.JoueurCourant = 2;
    struct Cas {
        Champ champ;
        size_t offset;
        int octets;
        int valeur;
        bool apercu;
    };
    const Cas cas[] = {
        {Champ::Connexion1, DuMonde(3, offsetof(TMonde, Connexions)), 2, 5, true},
        {Champ::Connexion8, DuMonde(3, offsetof(TMonde, Connexions) + 14), 2, 4, true},
        {Champ::Proprio, DuMonde(3, offsetof(TMonde, Proprio)), 2, 3, true},
        {Champ::ProprioConv, DuMonde(3, offsetof(TMonde, ProprioConv)), 1, 2, true},
        {Champ::Duree, DuMonde(3, offsetof(TMonde, Duree)), 1, 200, true},
        {Champ::MP, DuMonde(3, offsetof(TMonde, MP)), 2, 1234, true},
        {Champ::PlusMP, DuMonde(3, offsetof(TMonde, PlusMP)), 1, 9, true},
        {Champ::PC, DuMonde(3, offsetof(TMonde, PC)), 1, 7, true},
        {Champ::Industries, DuMonde(3, offsetof(TMonde, Industries)), 2, 300, true},
        {Champ::VI, DuMonde(3, offsetof(TMonde, VI)), 2, 5, true},
        {Champ::Pop, DuMonde(3, offsetof(TMonde, Pop)), 2, 777, true},
        {Champ::Rob, DuMonde(3, offsetof(TMonde, Rob)), 2, 32767, true},
        {Champ::MaxPop, DuMonde(3, offsetof(TMonde, MaxPop)), 2, 150, true},
        {Champ::VP, DuMonde(3, offsetof(TMonde, VP)), 2, 11, true},
        {Champ::NomIndex, DuMonde(3, offsetof(TMonde, NomIndex)), 2, 42, true},
        {Champ::MondeAncienProprio, DuMondeTour(3, offsetof(TMondeTour, AncienProprio)), 2, 1, true},
        {Champ::IndLibres, DuMondeTour(3, offsetof(TMondeTour, IndLibres)), 2, 13, true},
        {Champ::PopLibres, DuMondeTour(3, offsetof(TMondeTour, PopLibres)), 2, 14, true},
        {Champ::PCDech, DuMondeTour(3, offsetof(TMondeTour, PCDech)), 2, 15, true},
        {Champ::PopMortes, DuMondeTour(3, offsetof(TMondeTour, PopMortes)), 2, 16, true},
        {Champ::ConvMorts, DuMondeTour(3, offsetof(TMondeTour, ConvMorts)), 2, 17, true},
        {Champ::RobMorts, DuMondeTour(3, offsetof(TMondeTour, RobMorts)), 2, 18, true},
        {Champ::CibleVI, DuMondeTour(3, offsetof(TMondeTour, CibleVI)), 2, 900, true},
        {Champ::CibleVP, DuMondeTour(3, offsetof(TMondeTour, CibleVP)), 2, 901, true},
        {Champ::FlotteProprio, DeFlotte(2, offsetof(TFlotte, Proprio)), 1, 2, true},
        {Champ::FlotteAncienProprio, DeFlotteTour(2, offsetof(TFlotteTour, AncienProprio)), 2, 1, true},
        {Champ::FlotteLocalisation, DeFlotte(2, offsetof(TFlotte, Localisation)), 2, 5, true},
        {Champ::FlotteVC, DeFlotte(2, offsetof(TFlotte, VC)), 2, 21, true},
        {Champ::FlotteMP, DeFlotte(2, offsetof(TFlotte, MP)), 2, 22, true},
        {Champ::FlotteVT, DeFlotte(2, offsetof(TFlotte, VT)), 2, 23, true},
        {Champ::FlotteP, DeFlotte(2, offsetof(TFlotte, Pop)), 2, 24, true},
        {Champ::FlotteC, DeFlotte(2, offsetof(TFlotte, Conv)), 2, 25, true},
        {Champ::FlotteR, DeFlotte(2, offsetof(TFlotte, Rob)), 2, 26, true},
        {Champ::CibleFlotte, DeFlotteTour(2, offsetof(TFlotteTour, Cible)), 2, 27, true},
        {Champ::FlotteChemin1, DeFlotteTour(2, offsetof(TFlotteTour, Chemin)), 2, 3, true},
        {Champ::FlotteChemin9, DeFlotteTour(2, offsetof(TFlotteTour, Chemin) + 16), 2, 4, true},
        {Champ::TresorLocalisation, DuTresor(5, offsetof(TTresor, Localisation)), 2, 4, true},
        {Champ::Score, DuJoueur(2, offsetof(TJoueur, Score)), 2, -120, false},
        {Champ::DEP, DuJoueur(2, offsetof(TJoueur, NiveauxTech)), 2, 6, true},
        {Champ::RAD, DuJoueur(2, offsetof(TJoueur, NiveauxTech) + 6), 2, 7, true},
        {Champ::ALI, DuJoueur(2, offsetof(TJoueur, NiveauxTech) + 8), 2, 8, true},
        {Champ::CAR, DuJoueur(2, offsetof(TJoueur, NiveauxTech) + 10), 2, 9, true},
        {Champ::PopTuees, DuJoueur(2, offsetof(TJoueur, PopTuees)), 2, 31, true},
        {Champ::MdesPilles, DuJoueur(2, offsetof(TJoueur, MdesPilles)), 2, 32, true},
        {Champ::DifMdesPilles, DuJoueur(2, offsetof(TJoueur, DifMdesPilles)), 2, 33, true},
        {Champ::TourFinal, offsetof(TTour, TourFinal), 2, 40, false},
        {Champ::NbJoueurs, offsetof(TTour, NbJoueurs), 2, 2, false},
        {Champ::NbFlottes, offsetof(TTour, NbFlottes), 2, 2, false},
        {Champ::NbMondes, offsetof(TTour, NbMondes), 2, 4, false},
    };
    for (const auto& c : cas) {
        std::string avant = Octets(j.m);
        Effet e = j.m.Saisir(c.champ, std::to_string(c.valeur));
        std::string apres = Octets(j.m);
        EXPECT_EQ(j.m.Valeur(c.champ), c.valeur) << int(c.champ);
        EXPECT_EQ(e.apercu, c.apercu) << int(c.champ);
        EXPECT_FALSE(e.pages) << int(c.champ);
        for (size_t i : Differences(avant, apres))
            EXPECT_TRUE(i >= c.offset && i < c.offset + c.octets) << int(c.champ) << " wrote byte " << i;
        long long lu = c.octets == 1 ? static_cast<unsigned char>(apres[c.offset])
                                     : static_cast<int16_t>(static_cast<uint8_t>(apres[c.offset]) |
                                                            (static_cast<uint8_t>(apres[c.offset + 1]) << 8));
        EXPECT_EQ(lu, c.valeur) << int(c.champ);
    }
    // The last rows leave 2 players, 2 fleets and 4 worlds; nothing else moved.
    EXPECT_EQ(j.m.Tour().NbJoueurs, 2);
}

// Values that do not fit the field, and owners, places and links outside the
// turn's players, worlds and fleets, are refused: the field keeps its value.
TEST(ModeleEditeur, ValeursHorsLimitesRefusees) {
    Jeu j;
    j.m.MondeCourant = 2;
    j.m.FlotteCourante = 1;
    j.m.TresorCourant = 5;
    struct Cas {
        Champ champ;
        const char* texte;
    };
    const Cas cas[] = {
        {Champ::Duree, "256"},        {Champ::PlusMP, "-1"},         {Champ::PC, "300"},
        {Champ::ProprioConv, "256"},  {Champ::MP, "32768"},          {Champ::Pop, "-32769"},
        {Champ::Score, "99999"},      {Champ::TourFinal, "40000"},   {Champ::Connexion3, "6"},
        {Champ::Connexion1, "-1"},    {Champ::FlotteChemin2, "9"},   {Champ::FlotteProprio, "4"},
        {Champ::FlotteAncienProprio, "-2"}, {Champ::FlotteLocalisation, "6"}, {Champ::TresorLocalisation, "6"},
        {Champ::Proprio, "-1"},       {Champ::MondeAncienProprio, "-3"}, {Champ::NbPille, "-1"},
        {Champ::NbJoueurs, "33"},     {Champ::NbMondes, "1025"},     {Champ::NbFlottes, "-1"},
        {Champ::ATT, "40000"},
        // Counts of things are never below zero.
        {Champ::MP, "-1"},            {Champ::Industries, "-1"},     {Champ::VI, "-5"},
        {Champ::Pop, "-1"},           {Champ::Conv, "-1"},           {Champ::Rob, "-1"},
        {Champ::MaxPop, "-1"},        {Champ::VP, "-32768"},         {Champ::FlotteVC, "-1"},
        {Champ::FlotteMP, "-1"},      {Champ::FlotteVT, "-1"},       {Champ::FlotteP, "-1"},
        {Champ::FlotteC, "-1"},       {Champ::FlotteR, "-1"},
    };
    for (const auto& c : cas) {
        std::string avant = Octets(j.m);
        EXPECT_THROW(j.m.Saisir(c.champ, c.texte), RunTimeError) << int(c.champ) << " " << c.texte;
        EXPECT_EQ(Octets(j.m), avant) << int(c.champ);
    }
    // A treasure aboard a fleet names a fleet of the turn: 3 is one, 4 is not.
    j.m.PlacerTresor(true);
    j.m.Saisir(Champ::TresorLocalisation, "3");
    EXPECT_EQ(j.m.Tour().Tresors[5].Localisation, 3);
    EXPECT_THROW(j.m.Saisir(Champ::TresorLocalisation, "4"), RunTimeError);
}

TEST(ModeleEditeur, LectureDesNombres) {
    struct Cas {
        const char* texte;
        bool entier;
        long long valeur;
    };
    const Cas cas[] = {{"12", true, 12},   {"-7", true, -7},         {"+3", true, 3},   {"", false, 0},
                       {"-", false, 0},    {"1a", false, 0},         {" 5", false, 0},  {"2147483647", true, 2147483647},
                       {"2147483648", false, 0}, {"-2147483648", true, -2147483648LL}};
    for (const auto& c : cas) {
        EXPECT_EQ(EstEntier(c.texte), c.entier) << c.texte;
        EXPECT_EQ(LireNombre(c.texte), c.valeur) << c.texte;
    }
}

// The world owners: a number above the players stores nobody (the box keeps the
// text); an empty converts' owner box is rewritten to "0".
TEST(ModeleEditeur, ProprietairesDuMonde) {
    Jeu j;
    j.m.MondeCourant = 2;
    Effet e = j.m.Saisir(Champ::Proprio, "40");
    EXPECT_EQ(j.m.Tour().Mondes[2].Proprio, 0);
    EXPECT_FALSE(e.texte);
    j.m.Saisir(Champ::MondeAncienProprio, "4");
    EXPECT_EQ(j.m.TourEv().MondesTour[2].AncienProprio, 0);
    j.m.Saisir(Champ::ProprioConv, "2");
    EXPECT_EQ(j.m.Tour().Mondes[2].ProprioConv, 2);
    e = j.m.Saisir(Champ::ProprioConv, "9");
    EXPECT_EQ(j.m.Tour().Mondes[2].ProprioConv, 0);
    EXPECT_FALSE(e.texte);
    for (const char* t : {"", "x", "0"}) {
        j.m.Tour().Mondes[2].ProprioConv = 3;
        e = j.m.Saisir(Champ::ProprioConv, t);
        EXPECT_EQ(j.m.Tour().Mondes[2].ProprioConv, 0) << t;
        EXPECT_EQ(e.texte.value_or("-"), std::string(t) == "0" ? "-" : "0") << t;
    }
}

// The pillage boxes cap at 7 and 4 with a beep and a rewritten box, and change
// only their own bits of the state byte.
TEST(ModeleEditeur, PillageEtBitsDEtat) {
    Jeu j;
    j.m.MondeCourant = 2;
    TMonde& m = j.m.Tour().Mondes[2];
    m.Etat = 0xC5; // black hole, bombed, TourPille 5
    EXPECT_EQ(j.m.Valeur(Champ::TourPille), 5); // shown as stored
    struct Cas {
        Champ champ;
        const char* texte;
        int etat;
        bool bip;
        const char* reecrit;
    };
    const Cas cas[] = {
        {Champ::NbPille, "9", 0xC5 | 0x38, true, "7"},
        {Champ::NbPille, "2", 0xC5 | 0x10, false, nullptr},
        {Champ::TourPille, "5", 0xC4 | 0x10, true, "4"},
        {Champ::TourPille, "1", 0xC1 | 0x10, false, nullptr},
        {Champ::NbPille, "", 0xC1, false, nullptr},
    };
    for (const auto& c : cas) {
        Effet e = j.m.Saisir(c.champ, c.texte);
        EXPECT_EQ(int(m.Etat), c.etat) << c.texte;
        EXPECT_EQ(e.bip, c.bip) << c.texte;
        EXPECT_EQ(e.texte.value_or(""), c.reecrit ? c.reecrit : "") << c.texte;
        EXPECT_TRUE(e.apercu);
    }
    j.m.Cocher(Case::TNoir, false);
    EXPECT_EQ(int(m.Etat), 0x81);
    j.m.Cocher(Case::BOMBE, false);
    j.m.Cocher(Case::TNoir, true);
    EXPECT_EQ(int(m.Etat), 0x41);
    EXPECT_TRUE(j.m.Coche(Case::TNoir));
    EXPECT_FALSE(j.m.Coche(Case::BOMBE));
}

// Converts need an owner and never outnumber the population.
TEST(ModeleEditeur, Convertis) {
    Jeu j;
    j.m.MondeCourant = 2; // Pop 10, no owner of the converts
    Effet e = j.m.Saisir(Champ::Conv, "12");
    EXPECT_TRUE(e.bip);
    EXPECT_EQ(e.texte.value_or(""), "0");
    EXPECT_EQ(j.m.Tour().Mondes[2].Conv, 0);
    j.m.Saisir(Champ::ProprioConv, "2");
    e = j.m.Saisir(Champ::Conv, "12");
    EXPECT_FALSE(e.bip);
    EXPECT_EQ(e.texte.value_or(""), "10");
    EXPECT_EQ(j.m.Tour().Mondes[2].Conv, 10);
    e = j.m.Saisir(Champ::Conv, "4");
    EXPECT_FALSE(e.texte);
    EXPECT_EQ(j.m.Tour().Mondes[2].Conv, 4);
}

// ATT and DEF stop at the class maximum (0: none) and recompute CA and CD as the
// constructions do, up to the 16-bit ceiling.
TEST(ModeleEditeur, NiveauxAttaqueDefense) {
    Jeu j;
    struct Cas {
        int joueur; // 1 Empereur (maximum 5), 2 Missionnaire (no maximum)
        Champ champ;
        const char* texte;
        int niveau;
        int pourcentage;
    };
    const Cas cas[] = {
        {1, Champ::ATT, "9", 5, 73},   {2, Champ::ATT, "9", 9, 107},  {2, Champ::ATT, "1", 1, 50},
        {2, Champ::ATT, "0", 0, 50},   {2, Champ::ATT, "80", 80, 32767}, {1, Champ::DEF, "0", 0, 100},
        {1, Champ::DEF, "1", 1, 100},  {1, Champ::DEF, "2", 2, 90},  {1, Champ::DEF, "7", 5, 66},
    };
    for (const auto& c : cas) {
        j.m.JoueurCourant = c.joueur;
        Effet e = j.m.Saisir(c.champ, c.texte);
        const TJoueur& p = j.m.Tour().Joueurs[c.joueur];
        const int t = c.champ == Champ::ATT ? ATT : DEF;
        EXPECT_EQ(p.NiveauxTech[t], c.niveau) << c.texte;
        EXPECT_EQ(c.champ == Champ::ATT ? int(p.CA) : int(p.CD), c.pourcentage) << c.texte;
        EXPECT_TRUE(e.apercu);
    }
    // A class outside 1..7 has no maximum.
    j.m.JoueurCourant = 3;
    j.m.Tour().Joueurs[3].Classe = 9;
    j.m.Saisir(Champ::ATT, "9");
    EXPECT_EQ(j.m.Tour().Joueurs[3].CA, 107);
    EXPECT_EQ(j.m.IndexClasse(), -1);
}

TEST(ModeleEditeur, CodesDesOrdres) {
    Jeu j;
    j.m.MondeCourant = 2;
    j.m.FlotteCourante = 1;
    TMondeTour& mt = j.m.TourEv().MondesTour[2];
    TFlotteTour& ft = j.m.TourEv().FlottesTour[1];
    struct Cas {
        Groupe g;
        int stocke;
        std::optional<int> bouton;
    };
    const Cas cas[] = {
        {Groupe::ActionVP, 129, 1},  {Groupe::ActionVP, 4, 4},   {Groupe::ActionVP, 6, std::nullopt},
        {Groupe::ActionVI, 131, 3},  {Groupe::ActionVI, 1, std::nullopt}, {Groupe::ActionVI, 0, 0},
        {Groupe::OrdreExclusif, 7, 7}, {Groupe::OrdreExclusif, 130, std::nullopt},
        {Groupe::OrdreExclusif, 8, std::nullopt},
    };
    for (const auto& c : cas) {
        Int16& champ = c.g == Groupe::ActionVI ? mt.ActionVI : c.g == Groupe::ActionVP ? mt.ActionVP : ft.OrdreExclusif;
        champ = c.stocke;
        EXPECT_EQ(j.m.CodeAffiche(c.g), c.bouton) << c.stocke;
    }
    // A click stores the plain code.
    mt.ActionVP = 129;
    j.m.Choisir(Groupe::ActionVP, 2);
    EXPECT_EQ(mt.ActionVP, 2);
}

TEST(ModeleEditeur, CasesDesFlottesEtDuMonde) {
    Jeu j;
    j.m.MondeCourant = 2;
    j.m.FlotteCourante = 3;
    struct Cas {
        Case c;
        size_t offset;
        int bit;
    };
    const Cas cas[] = {
        {Case::MondeCapture, DuMondeTour(2, offsetof(TMondeTour, Statut)), 1},
        {Case::MondePille, DuMondeTour(2, offsetof(TMondeTour, Statut)), 2},
        {Case::MondeOffert, DuMondeTour(2, offsetof(TMondeTour, Statut)), 4},
        {Case::FlotteEnPaix, DeFlotte(3, offsetof(TFlotte, Etat)), 1},
        {Case::FlotteBombe, DeFlotte(3, offsetof(TFlotte, Etat)), 128},
        {Case::FlotteCapturee, DeFlotteTour(3, offsetof(TFlotteTour, Statut)), 1},
        {Case::FlottePiratee, DeFlotteTour(3, offsetof(TFlotteTour, Statut)), 2},
        {Case::FlotteOfferte, DeFlotteTour(3, offsetof(TFlotteTour, Statut)), 4},
        {Case::FlotteEmbuscade, DeFlotteTour(3, offsetof(TFlotteTour, Statut)), 8},
        {Case::FlottePC, DeFlotteTour(3, offsetof(TFlotteTour, Statut)), 16},
    };
    for (const auto& c : cas) {
        // Set the other bits, so that a click must leave them.
        std::string base = Octets(j.m);
        unsigned char* octet = reinterpret_cast<unsigned char*>(&j.m.Tour()) + c.offset;
        if (c.offset >= BaseTourEv) octet = reinterpret_cast<unsigned char*>(&j.m.TourEv()) + (c.offset - BaseTourEv);
        *octet = static_cast<unsigned char>(0xFF & ~c.bit);
        j.m.Cocher(c.c, true);
        EXPECT_EQ(*octet, 0xFF) << int(c.c);
        EXPECT_TRUE(j.m.Coche(c.c));
        j.m.Cocher(c.c, false);
        EXPECT_EQ(*octet, 0xFF & ~c.bit) << int(c.c);
        *octet = 0;
        EXPECT_EQ(Octets(j.m), base);
    }
}

TEST(ModeleEditeur, TextesCoupesALeurLongueur) {
    Jeu j;
    j.m.JoueurCourant = 3;
    const std::string long60(60, 'x');
    struct Cas {
        Texte t;
        size_t longueur;
        bool pages;
    };
    const Cas cas[] = {{Texte::Nom, 30, false},   {Texte::Pseudo, 30, true},       {Texte::Email, 50, false},
                       {Texte::Email2, 49, false}, {Texte::ServeurMail, 30, false}, {Texte::MotDePasse, 20, false}};
    for (const auto& c : cas) {
        Effet e = j.m.SaisirTexte(c.t, long60);
        EXPECT_EQ(j.m.TexteDe(c.t), std::string(c.longueur, 'x'));
        EXPECT_EQ(e.pages, c.pages);
        EXPECT_EQ(e.apercu, c.pages);
    }
    j.m.ChoisirClasse(6);
    EXPECT_EQ(j.m.Tour().Joueurs[3].Classe, Explorateur);
    EXPECT_EQ(j.m.IndexClasse(), 6);
}

// The home world: strict conversions, an empty box is an error and stores nothing.
TEST(ModeleEditeur, MondeDeDepart) {
    Jeu j;
    j.m.SaisirMondeDepart("2", "5");
    EXPECT_EQ(j.m.Tour().Joueurs[2].MondeDepart, 5);
    for (auto [joueur, monde] : {std::pair{"2", ""}, {"", "3"}, {"2", "a"}, {"2", "6"}, {"0", "1"}}) {
        EXPECT_THROW(j.m.SaisirMondeDepart(joueur, monde), RunTimeError) << joueur << "/" << monde;
        EXPECT_EQ(j.m.Tour().Joueurs[2].MondeDepart, 5);
    }
}

// The world box and the player box wrap around; a text that is not a number
// changes nothing; the fleet box is held to the fleets.
TEST(ModeleEditeur, ChoixDuMondeDuJoueurEtDeLaFlotte) {
    Jeu j;
    struct Cas {
        const char* texte;
        int monde;  // of 5
        int joueur; // of 3
    };
    const Cas cas[] = {{"0", 5, 3}, {"6", 1, 1}, {"-4", 5, 3}, {"3", 3, 3}, {"", 3, 3}, {"z", 3, 3}, {"4", 4, 1}};
    for (const auto& c : cas) {
        j.m.ChoisirMonde(c.texte);
        j.m.ChoisirJoueur(c.texte);
        EXPECT_EQ(j.m.MondeCourant, c.monde) << c.texte;
        EXPECT_EQ(j.m.JoueurCourant, c.joueur) << c.texte;
    }
    Effet e = j.m.ChoisirMonde("2");
    EXPECT_TRUE(e.pages && e.listes && e.apercu);
    // Without worlds or players the boxes have nothing to wrap to: 1 stays shown.
    j.m.Tour().NbMondes = 0;
    j.m.Tour().NbJoueurs = 0;
    for (const char* t : {"0", "1", "2"}) {
        j.m.ChoisirMonde(t);
        j.m.ChoisirJoueur(t);
        EXPECT_EQ(j.m.MondeCourant, 1) << t;
        EXPECT_EQ(j.m.JoueurCourant, 1) << t;
    }
    j.m.Tour().NbMondes = 5;
    j.m.Tour().NbJoueurs = 3;
    e = j.m.ChoisirMonde("2");
    e = j.m.ChoisirJoueur("2");
    EXPECT_TRUE(e.pages);
    EXPECT_FALSE(e.apercu);

    struct CasF {
        const char* texte;
        int flotte;
        const char* reecrit;
    };
    const CasF flottes[] = {{"2", 2, nullptr}, {"9", 3, "3"}, {"-3", 3, "0"}, {"0", 3, nullptr}, {"", 3, nullptr}};
    for (const auto& c : flottes) {
        e = j.m.ChoisirFlotte(c.texte);
        EXPECT_EQ(j.m.FlotteCourante, c.flotte) << c.texte;
        EXPECT_EQ(e.texte.value_or(""), c.reecrit ? c.reecrit : "") << c.texte;
        EXPECT_FALSE(e.apercu);
    }
}

TEST(ModeleEditeur, FlottesEtTresorsDuMonde) {
    Jeu j;
    j.m.ChoisirMonde("2");
    EXPECT_EQ(j.m.FlottesDuMonde(), (std::vector<int>{1, 3}));
    EXPECT_EQ(j.m.TresorsDuMonde(), (std::vector<int>{5}));
    j.m.ChoisirMonde("4");
    EXPECT_EQ(j.m.FlottesDuMonde(), (std::vector<int>{2}));
    EXPECT_EQ(j.m.TresorsDuMonde(), (std::vector<int>{12})); // aboard fleet 2
    // Treasures lying on world 0 (not in play) are listed nowhere.
    j.m.ChoisirMonde("1");
    EXPECT_TRUE(j.m.TresorsDuMonde().empty());

    struct Cas {
        const char* texte;
        std::optional<int> flotte, tresor;
    };
    const Cas cas[] = {{"2", 4, 0},   {"12", std::nullopt, 4}, {"5", std::nullopt, 2},
                       {"7", std::nullopt, std::nullopt}, {"1", 2, 0}, {"", std::nullopt, std::nullopt},
                       {"201", std::nullopt, std::nullopt}};
    for (const auto& c : cas) {
        EXPECT_EQ(j.m.MondeDeFlotte(c.texte), c.flotte) << c.texte;
        EXPECT_EQ(j.m.MondeDeTresor(c.texte), c.tresor) << c.texte;
    }
    j.m.ChoisirTresorNom(99);
    EXPECT_EQ(j.m.TresorCourant, 100);
    j.m.ChoisirTresor("201");
    EXPECT_EQ(j.m.TresorCourant, 100);
    j.m.ChoisirTresor("12");
    EXPECT_EQ(j.m.TresorCourant, 12);
    EXPECT_FALSE(j.m.TresorSurMonde());
    // The place buttons change the kind of place only when it changes.
    EXPECT_FALSE(j.m.PlacerTresor(true).apercu);
    EXPECT_TRUE(j.m.PlacerTresor(false).apercu);
    EXPECT_EQ(j.m.Tour().Tresors[12].SurFlotte, 0);
}

// Each kind edits its own set of the edited blocks; players are moved by number.
TEST(ModeleEditeur, EnsemblesDeVisibilite) {
    Jeu j;
    j.m.MondeCourant = 3;
    j.m.JoueurVisibilite = 2;
    // Players 1 and 3 share their pseudonym: only the one moved changes.
    j.m.Tour().Joueurs[3].Pseudo = "Alpha";
    struct Cas {
        int genre;
        size_t offset; // of the set in the three blocks
    };
    const Cas cas[] = {
        {0, BaseTourEv + offsetof(TTourEv, PresenceMondes) + 2 * 4},
        {1, BaseStats + offsetof(TStats, ConnexionsVuesPar) + 2 * 4},
        {2, BaseStats + offsetof(TStats, CoordonneesVuesPar) + 2 * 4},
        {3, offsetof(TTour, Allies) + 1 * 4},
        {4, offsetof(TTour, Chargeurs) + 1 * 4},
        {5, offsetof(TTour, Contacts) + 1 * 4},
        {6, BaseTourEv + offsetof(TTourEv, Rencontres) + 1 * 4},
    };
    for (const auto& c : cas) {
        j.m.GenreVisibilite = c.genre;
        j.m.ChargerEnsemble();
        EXPECT_EQ(j.m.Dedans(), std::vector<int>{}) << c.genre;
        EXPECT_EQ(j.m.Dehors(), (std::vector<int>{1, 2, 3})) << c.genre;
        std::string avant = Octets(j.m);
        j.m.Deplacer({3, 2}, true);
        EXPECT_EQ(j.m.Dedans(), (std::vector<int>{2, 3})) << c.genre;
        j.m.Deplacer({3}, false);
        j.m.Deplacer({}, false);
        std::string apres = Octets(j.m);
        EXPECT_EQ(Differences(avant, apres), std::set<size_t>{c.offset}) << c.genre;
        EXPECT_EQ(apres[c.offset], 2) << c.genre; // bit 1: player 2
    }
    EXPECT_EQ(TModeleTour::NomsVisibilite().size(), 7u);
    EXPECT_EQ(TModeleTour::Legendes(5).second, A("Joueurs non encore rencontrés"));
    // Without players there is no player set to edit and nothing to list.
    j.m.Tour().NbJoueurs = 0;
    j.m.ChargerEnsemble();
    std::string avant = Octets(j.m);
    j.m.Deplacer({1}, true);
    EXPECT_TRUE(j.m.Dedans().empty() && j.m.Dehors().empty());
    EXPECT_EQ(Octets(j.m), avant);
}

// The preview is the report writer's paragraph of the edited current world.
TEST(ModeleEditeur, ApercuSuitLesBlocs) {
    Jeu j;
    j.m.ChoisirMonde("2");
    auto texte = [&] {
        std::string s;
        for (const auto& l : j.m.Apercu()) s += l + "\n";
        return s;
    };
    EXPECT_NE(texte().find("P=10"), std::string::npos) << texte();
    j.m.Saisir(Champ::Pop, "47");
    EXPECT_NE(texte().find("P=47"), std::string::npos) << texte();
    EXPECT_NE(texte().find("Alpha"), std::string::npos) << texte();
    j.m.SaisirTexte(Texte::Pseudo, "Omega"); // the owner's new pseudonym
    EXPECT_NE(texte().find("Omega"), std::string::npos) << texte();
}

// Opening reads the stored turn and aims the shared state at the blocks; a turn
// that is not stored is refused rather than edited as zeros.
TEST(ModeleEditeur, OuvertureEtEtatPartage) {
    Jeu j;
    EXPECT_EQ(Mondes.p, &j.m.Tour().Mondes);
    EXPECT_EQ(FlottesTour.p, &j.m.TourEv().FlottesTour);
    EXPECT_EQ(Joueurs[1].Pseudo.str(), "Alpha");
    EXPECT_EQ(j.m.MondeCourant, 1);
    EXPECT_EQ(j.m.JoueurCourant, 1);
    {
        TModeleTour autre;
        j.dlg.Vider();
        EXPECT_FALSE(autre.Ouvrir(j.partie.NomFichier(), 1));
        EXPECT_EQ(j.dlg.messages.size(), 1u);
    }
    // The editor that goes leaves no pointer into its blocks.
    {
        auto m = std::make_unique<TModeleTour>();
        ASSERT_TRUE(m->Ouvrir(j.partie.NomFichier(), 0));
        m->Apercu();
    }
    EXPECT_FALSE(Mondes);
    EXPECT_EQ(TourImpr, nullptr);
}

// OK stores the three blocks as they are: unchanged, the file keeps its bytes;
// a refused save says so and returns false.
TEST(ModeleEditeur, EnregistrementDuTour) {
    Jeu j;
    const std::string chemin = CheminPartie(j.partie.NomFichier());
    auto lire = [&] { return LireFichier(chemin); };
    const std::string avant = lire();
    for (int w = 1; w <= 5; ++w) j.m.ChoisirMonde(std::to_string(w));
    ASSERT_TRUE(j.m.Enregistrer());
    EXPECT_EQ(lire(), avant);

    j.m.Saisir(Champ::Pop, "33");
    {
        // Another program on the game: refused, nothing written.
        test::AutreProgramme autre(j.partie.NomFichier());
        EXPECT_FALSE(j.m.Enregistrer());
        EXPECT_EQ(j.dlg.DernierUtf8(), test::RefusPartieOccupee);
        EXPECT_EQ(lire(), avant);
    }
    TEntetePartie e{};
    ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
    e.TourVerrouille = 0;
    ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
    const std::string verrouille = lire();
    j.dlg.Vider();
    EXPECT_FALSE(j.m.Enregistrer());
    EXPECT_EQ(j.dlg.DernierUtf8(), test::RefusTourVerrouille);
    EXPECT_EQ(lire(), verrouille);
}

// The editor's copy never writes over a turn that another program stored since
// the editor read it; its own saves, one after the other, go through.
TEST(ModeleEditeur, UnTourChangeAilleursNEstPasEcraseParLEditeur) {
    Jeu j;
    const std::string chemin = CheminPartie(j.partie.NomFichier());
    j.m.Saisir(Champ::Pop, "33");
    ASSERT_TRUE(j.m.Enregistrer());
    j.m.Saisir(Champ::Pop, "34");
    ASSERT_TRUE(j.m.Enregistrer());

    // Another program stores the same turn with another world 1.
    {
        TModeleTour autre;
        ASSERT_TRUE(autre.Ouvrir(j.partie.NomFichier(), 0));
        autre.Saisir(Champ::Pop, "40");
        ASSERT_TRUE(autre.Enregistrer());
    }
    j.m.DefinirEtat();
    const std::string apres = LireFichier(chemin);
    j.dlg.Vider();
    j.m.Saisir(Champ::Pop, "35");
    EXPECT_FALSE(j.m.Enregistrer());
    EXPECT_EQ(j.dlg.DernierUtf8(), test::RefusTourChange);
    EXPECT_EQ(LireFichier(chemin), apres);
}

// Whatever refuses a save, the game's lock is let go before the message comes,
// so that another program never meets it while the box is on the screen; the
// message says the edits stay in the editor, and they do, and its advice is true:
// held by another program, locked, damaged or not writable, the game takes the
// edits whole by OK once the cause is gone; a turn changed elsewhere refuses OK
// again, until it is reopened.
TEST(ModeleEditeur, UneSauvegardeRefuseeLacheLaPartieAvantDeLeDire) {
    enum class Cause { PartieOccupee, TourVerrouille, ChangeAilleurs, Illisible, NonEcrivable };
    struct Cas {
        Cause cause;
        std::string message; // the whole box, or its end where it names the game's path
        bool entier;
    };
    for (const Cas& c : {Cas{Cause::PartieOccupee, test::RefusPartieOccupee, true},
                         Cas{Cause::TourVerrouille, test::RefusTourVerrouille, true},
                         Cas{Cause::ChangeAilleurs, test::RefusTourChange, true},
                         Cas{Cause::Illisible, test::ConseilIllisible, false},
                         Cas{Cause::NonEcrivable, test::ConseilEcriture, false}}) {
        SCOPED_TRACE(static_cast<int>(c.cause));
        Jeu j;
        test::DialoguesVerrou dlg;
        dlg.nomFichier = j.partie.NomFichier();
        const std::string chemin = CheminPartie(j.partie.NomFichier());
        const std::string sain = LireFichier(chemin);
        j.m.Saisir(Champ::Pop, "33");
        j.m.Stats().ConnexionsVuesPar[2] = 5; // an edit of every block
        j.m.TourEv().MondesTour[3].IndLibres = 4;
        std::optional<test::AutreProgramme> autre;
        std::optional<test::EcrituresRefusees> refusees;
        TEntetePartie e{};
        switch (c.cause) {
        case Cause::PartieOccupee: autre.emplace(j.partie.NomFichier()); break;
        case Cause::TourVerrouille:
            EXPECT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
            e.TourVerrouille = 0;
            EXPECT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
            break;
        case Cause::ChangeAilleurs: {
            TModeleTour ailleurs;
            EXPECT_TRUE(ailleurs.Ouvrir(j.partie.NomFichier(), 0));
            ailleurs.Saisir(Champ::Pop, "40");
            EXPECT_TRUE(ailleurs.Enregistrer());
            j.m.DefinirEtat();
            break;
        }
        case Cause::Illisible:
            // The game file cut short: the store cannot read it back.
            std::filesystem::resize_file(chemin, 100);
            break;
        case Cause::NonEcrivable: refusees.emplace(); break;
        }
        dlg.Vider();
        const std::string avant = LireFichier(chemin);
        EXPECT_FALSE(j.m.Enregistrer());
        EXPECT_EQ(LireFichier(chemin), avant);
        ASSERT_FALSE(dlg.messages.empty());
        // Held by another program, the game's lock is not free, but not by this one.
        if (c.cause != Cause::PartieOccupee) {
            EXPECT_EQ(dlg.libre, std::vector<bool>(dlg.messages.size(), true));
        }
        const std::string vu = dlg.DernierUtf8();
        if (c.entier) {
            EXPECT_EQ(vu, c.message);
        } else {
            EXPECT_TRUE(vu.size() > c.message.size() && vu.ends_with(c.message)) << vu;
        }
        EXPECT_EQ(j.m.Valeur(Champ::Pop), 33); // the edit is still there
        EXPECT_TRUE(dlg.questions.empty());

        // The cause gone, OK saves every edit...
        switch (c.cause) {
        case Cause::PartieOccupee: autre.reset(); break;
        case Cause::TourVerrouille:
            e.TourVerrouille = -1;
            EXPECT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, j.partie.NomFichier(), 0));
            break;
        case Cause::ChangeAilleurs: break;
        case Cause::Illisible: test::Ecrire(chemin, sain); break;
        case Cause::NonEcrivable: refusees.reset(); break;
        }
        dlg.Vider();
        if (c.cause == Cause::ChangeAilleurs) {
            // ...but OK again is refused in the same words: only reopening helps.
            EXPECT_FALSE(j.m.Enregistrer());
            EXPECT_EQ(dlg.DernierUtf8(), c.message);
            EXPECT_EQ(LireFichier(chemin), avant);
            continue;
        }
        EXPECT_TRUE(j.m.Enregistrer());
        EXPECT_TRUE(dlg.messages.empty()) << dlg.DernierUtf8();
        TModeleTour relu;
        ASSERT_TRUE(relu.Ouvrir(j.partie.NomFichier(), 0));
        EXPECT_EQ(Octets(relu), Octets(j.m));
        EXPECT_EQ(relu.Valeur(Champ::Pop), 33);
        EXPECT_EQ(relu.TourEv().MondesTour[3].IndLibres, 4);
        j.m.DefinirEtat();
    }
}

} // namespace
} // namespace qorvel
