// The values a stored turn may not hold: counts outside the arrays, players of
// the game without a class, counts of worlds and fleets below zero, owners and
// every other stored index outside the arrays the rules reach with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/codepage.h"
#include "data/controle.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

std::vector<std::string> Utf8(const std::vector<std::string>& v) {
    std::vector<std::string> r;
    for (const auto& s : v) r.push_back(AnsiVersUtf8(s));
    return r;
}

// Three players of classes 1..3, four worlds, two fleets, all counts at zero.
std::unique_ptr<TTour> TourSain() {
    auto t = test::Bloc<TTour>();
    t->NbJoueurs = 3;
    t->NbMondes = 4;
    t->NbFlottes = 2;
    for (int p = 1; p <= 3; ++p) t->Joueurs[p].Classe = p;
    return t;
}

TEST(ValeursInterdites, ChaqueValeurEstNommeeAvecSonObjetEtSonChamp) {
    struct Cas {
        const char* quoi;
        std::function<void(TTour&)> abimer;
        std::vector<std::string> messages;
    } cas[] = {
        {"sound, at the counts' maxima and with values beyond the players, worlds and fleets",
         [](TTour& t) {
             t.Mondes[4].Pop = 32767;
             t.Mondes[4].Conv = 32767;
             t.Flottes[2].Rob = 32767;
             t.Joueurs[4].Classe = 0;   // not a player of the game
             t.Mondes[1].Proprio = 4;   // slots beyond the players are records: owners
             t.Mondes[1].Pop = 1;
             t.Mondes[1].Conv = 1;
             t.Mondes[1].ProprioConv = 32;
             t.Mondes[2].ProprioConv = 200; // no converts: no converts' owner
             t.Flottes[1].Proprio = 32;
             t.Mondes[5].Rob = -1;      // not a world of the game
             t.Flottes[3].VC = -32768;  // not a fleet of the game
         },
         {}},
        {"players without a class",
         [](TTour& t) {
             t.Joueurs[2].Classe = 0;
             t.Joueurs[3].Classe = 8;
         },
         {"Le joueur 2 n'a pas de classe (0)", "Le joueur 3 n'a pas de classe (8)"}},
        {"owners outside the players' records",
         [](TTour& t) {
             t.Mondes[1].Proprio = 33;
             t.Mondes[2].Proprio = -1;
             t.Mondes[3].Pop = 5;
             t.Mondes[3].Conv = 2;
             t.Mondes[3].ProprioConv = 40;
             t.Flottes[2].Proprio = 255;
         },
         {"Le monde 1 a un propriétaire hors de 0..32 : Proprio = 33",
          "Le monde 2 a un propriétaire hors de 0..32 : Proprio = -1",
          "Le monde 3 a un propriétaire hors de 0..32 : ProprioConv = 40",
          "La flotte 2 a un propriétaire hors de 0..32 : Proprio = 255"}},
        {"every count of a world",
         [](TTour& t) {
             TMonde& m = t.Mondes[3];
             m.Industries = -1;
             m.Pop = -2;
             m.Conv = -3;
             m.Rob = -4;
             m.MaxPop = -5;
             m.MP = -6;
             m.VI = -7;
             m.VP = -32768;
         },
         {"Le monde 3 a une valeur négative : Industries = -1", "Le monde 3 a une valeur négative : Pop = -2",
          "Le monde 3 a une valeur négative : Conv = -3", "Le monde 3 a une valeur négative : Rob = -4",
          "Le monde 3 a une valeur négative : MaxPop = -5", "Le monde 3 a une valeur négative : MP = -6",
          "Le monde 3 a une valeur négative : VI = -7", "Le monde 3 a une valeur négative : VP = -32768"}},
        {"every count of a fleet",
         [](TTour& t) {
             TFlotte& f = t.Flottes[2];
             f.VC = -1;
             f.VT = -2;
             f.MP = -3;
             f.Pop = -4;
             f.Conv = -5;
             f.Rob = -6;
         },
         {"La flotte 2 a une valeur négative : VC = -1", "La flotte 2 a une valeur négative : VT = -2",
          "La flotte 2 a une valeur négative : MP = -3", "La flotte 2 a une valeur négative : Pop = -4",
          "La flotte 2 a une valeur négative : Conv = -5", "La flotte 2 a une valeur négative : Rob = -6"}},
        {"indexes at the arrays' bounds, and places the rules read safely",
         [](TTour& t) {
             t.Joueurs[1].CibleJihad = 32;
             t.Joueurs[2].CibleJihad = 0;
             t.Joueurs[4].CibleJihad = 99;   // not a player of the game
             t.Flottes[1].Localisation = 0;  // on no world
             t.Flottes[2].Localisation = 1024; // beyond the game's worlds, inside the array
             t.Flottes[3].Localisation = 2000; // not a fleet of the game
             t.Mondes[1].Connexions[1] = 1024;
             t.Mondes[1].Connexions[2] = -5; // links to nothing
             t.Mondes[5].Connexions[1] = 2000; // not a world of the game
             t.Tresors[1].Localisation = 1024;
             t.Tresors[2].Localisation = 1024;
             t.Tresors[2].SurFlotte = 1;
             t.Tresors[3].Localisation = -3; // out of play: its place is not read
             t.Tresors[3].SurFlotte = 1;
             t.Tresors[4].Localisation = 0;
             t.Tresors[4].SurFlotte = 2;
             t.Tresors[5].Localisation = 3;  // neither on a world nor aboard: no Chose
             t.Tresors[5].SurFlotte = 2;
             t.Flottes[3].Proprio = 200;
             t.Tresors[100].Localisation = 4; // la Chose takes the owner of fleet 4, a record
             t.Tresors[100].SurFlotte = 7;
             t.Flottes[4].Proprio = 32;
         },
         {}},
        {"indexes outside the arrays",
         [](TTour& t) {
             t.Joueurs[2].CibleJihad = 33;
             t.Joueurs[3].CibleJihad = -1;
             t.Mondes[2].Connexions[3] = 1025;
             t.Mondes[2].Connexions[8] = 32767;
             t.Flottes[1].Localisation = 2000;
             t.Flottes[2].Localisation = -3;
             t.Tresors[6].Localisation = 2000;
             t.Tresors[7].Localisation = 2000;
             t.Tresors[7].SurFlotte = 1;
             t.Tresors[100].Localisation = 1025; // la Chose aboard a fleet outside the fleets
             t.Tresors[100].SurFlotte = 1;
         },
         {"Le joueur 2 a une cible de Jihad hors de 0..32 : CibleJihad = 33",
          "Le joueur 3 a une cible de Jihad hors de 0..32 : CibleJihad = -1",
          "Le monde 2 a un lien hors de 1..1024 : Connexions[3] = 1025",
          "Le monde 2 a un lien hors de 1..1024 : Connexions[8] = 32767",
          "La flotte 1 a un monde hors de 0..1024 : Localisation = 2000",
          "La flotte 2 a un monde hors de 0..1024 : Localisation = -3",
          "Le trésor 6 a un monde hors de 1..1024 : Localisation = 2000",
          "Le trésor 7 a une flotte hors de 1..1024 : Localisation = 2000",
          "Le trésor 100 a une flotte hors de 1..1024 : Localisation = 1025"}},
        {"la Chose neither on a world nor aboard, taking an owner without a record",
         [](TTour& t) {
             t.Tresors[100].Localisation = 3;
             t.Tresors[100].SurFlotte = 2;
             t.Flottes[3].Proprio = 33;
         },
         {"Le trésor 100 a une valeur hors de 0..1 : SurFlotte = 2"}},
        {"counts beyond the arrays: the records are walked up to the arrays",
         [](TTour& t) {
             t.NbJoueurs = 33;
             t.NbMondes = 1025;
             t.NbFlottes = -1;
             for (int p = 4; p <= 32; ++p) t.Joueurs[p].Classe = 7;
             t.Mondes[1024].Rob = -1;
         },
         {"Le nombre de joueurs (33) est hors de 0..32", "Le nombre de mondes (1025) est hors de 0..1024",
          "Le nombre de flottes (-1) est hors de 0..1024", "Le monde 1024 a une valeur négative : Rob = -1"}},
    };
    for (const Cas& c : cas) {
        auto t = TourSain();
        c.abimer(*t);
        EXPECT_EQ(Utf8(ValeursInterdites(*t)), c.messages) << c.quoi;
    }
}

TEST(ValeursInterdites, LaListeMontreLesPremieresEtCompteLesAutres) {
    const std::vector<std::string> trois = {"a", "b", "c"};
    EXPECT_EQ(ListeValeursInterdites(trois), "a\rb\rc");
    EXPECT_EQ(AnsiVersUtf8(ListeValeursInterdites(trois, 2)), "a\rb\r... et 1 autres");
    EXPECT_EQ(ListeValeursInterdites({}), "");
}

} // namespace
} // namespace qorvel
