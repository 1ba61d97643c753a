// The paragraph that describes one world, for the game master and for players.
#include <gtest/gtest.h>

#include <functional>

#include "data/atomique.h"
#include "data/etat.h"
#include "data/platform.h"
#include "fixtures/partie.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// Three players (Bob the Empereur, Zia the Explorateur, Kim the Marchand) and a
// few worlds: 12 owned by Bob, linked to 3, 7 (a black hole) and 15.
struct Univers {
    std::unique_ptr<TTour> tour = test::Bloc<TTour>();
    // Turn-work data read beside the stored turn: free industries and the players present at each
    // world.
    std::unique_ptr<TTourEv> tourEv = test::Bloc<TTourEv>();

    Univers() {
        TTour& t = *tour;
        t.NbJoueurs = 3;
        t.NbMondes = 15;
        const char* pseudos[] = {"Bob", "Zia", "Kim"};
        const int classes[] = {Empereur, Explorateur, Marchand};
        for (int p = 1; p <= 3; ++p) {
            t.Joueurs[p].Pseudo = pseudos[p - 1];
            t.Joueurs[p].Classe = classes[p - 1];
            // RAD 1 for everyone is the baseline. At this level the owner and viewer 0 get the
            // coordinates "[3,7]" and the others do not, until a case raises RAD to 2.
            t.Joueurs[p].NiveauxTech[RAD] = 1;
        }
        // These fields build the expected "\"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2)": Duree 3
        // after the name, then Industries/VI, Pop(MaxPop)/VP, and MP(+PlusMP).
        TMonde& m = t.Mondes[12];
        m.Connexions[1] = 3;
        m.Connexions[2] = 7;
        m.Connexions[3] = 15;
        m.Proprio = 1;
        m.Duree = 3;
        m.Industries = 5;
        m.VI = 10;
        m.Pop = 12;
        m.MaxPop = 20;
        m.VP = 4;
        m.MP = 5;
        m.PlusMP = 2;
        m.X = 3;
        m.Y = 7;
        // Free industries equal to Industries print as "I=5". Fewer free ones, as 2, print as
        // "I=2/5".
        tourEv->MondesTour[12].IndLibres = 5;
        // Shown as "@7" in world 12's links only to the Explorateur and to viewer 0; other viewers
        // get a plain "7".
        t.Mondes[7].SetTrouNoir(true);
        t.Mondes[7].X = 2;
        t.Mondes[7].Y = 2;
        // The links back to 12 give worlds 3 and 15 their "(12)".
        t.Mondes[3].Connexions[1] = 12;
        t.Mondes[3].X = 1;
        t.Mondes[3].Y = 1;
        t.Mondes[15].Connexions[1] = 12;
        t.Mondes[15].X = 5;
        t.Mondes[15].Y = 5;
        // Bit p-1 marks player p as present. In a later case world 3 keeps only Bit(0), and viewer
        // 2 then sees the fleet's origin as "M_?".
        for (int w : {3, 12, 15}) tourEv->PresenceMondes[w] = Bit(0) | Bit(1) | Bit(2);
    }
    TMonde& M(int w) { return tour->Mondes[w]; }
    TMondeTour& MT(int w) { return tourEv->MondesTour[w]; }
    // Only ever raises NbFlottes, so that fleet f is counted; a lower index leaves the count as it
    // is.
    TFlotte& F(int f) {
        if (tour->NbFlottes < f) tour->NbFlottes = f;
        return tour->Flottes[f];
    }
    TFlotteTour& FT(int f) { return tourEv->FlottesTour[f]; }

    // The paragraph of world w as viewer v sees it, outside a report run.
    std::string Paragraphe(int v, int w) {
        // A fresh temporary file for each call, so paragraphs from earlier calls never end up in
        // the result.
        test::DossierTemp d;
        std::string f = d.Fichier("MONDE.TXT");
        FichierRapport.Ouvrir(f, false);
        // The printing state must point at this universe before DecrireMonde runs. The file is
        // closed before it is read back.
        InitImpression(tour.get(), tourEv.get());
        DecrireMonde(tour->Mondes, *tourEv, v, w);
        FichierRapport.Fermer();
        return LireFichier(f);
    }
};

// One table row. A null preparer keeps the base universe, and viewer 0 is the game master.
struct Cas {
    const char* nom;
    std::function<void(Univers&)> preparer;
    int spectateur, monde;
    std::string attendu; // lines joined by '\n'
};

// Turns each '\n' into CRLF and adds a final CRLF, so "a\nb" becomes "a\r\nb\r\n", as the report
// writes lines.
std::string EnCRLF(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return r + "\r\n";
}

void Verifier(const Cas* debut, const Cas* fin) {
    RepertoireImpr.clear(); // no names file: no name line
    // Cleared together with the folder, so no names file is looked for.
    PartieImpr.clear();
    for (const Cas* c = debut; c != fin; ++c) {
        SCOPED_TRACE(c->nom);
        // A new Univers for each case, so no case's changes reach the next one.
        Univers u;
        if (c->preparer) c->preparer(u);
        EXPECT_EQ(u.Paragraphe(c->spectateur, c->monde), EnCRLF(c->attendu));
    }
}

TEST(ParagrapheMonde, LigneDuMonde) {
    const Cas cas[] = {
        {"le proprietaire avec RAD 1", nullptr, 1, 12,
         "M_12   (3,7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2) [3,7]"},
        {"un autre joueur RAD 1 ne voit pas les coordonnees", nullptr, 3, 12,
         "M_12   (3,7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2)"},
        {"l'Explorateur voit le trou noir lie", nullptr, 2, 12,
         "M_12   (3,@7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2)"},
        {"l'arbitre voit tout", nullptr, 0, 12, "M_12   (3,@7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2) [3,7]"},
        {"RAD 2 donne les coordonnees", [](Univers& u) { u.tour->Joueurs[3].NiveauxTech[RAD] = 2; }, 3, 12,
         "M_12   (3,7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2) [3,7]"},
        {"trou noir", nullptr, 0, 7, "M_7    *** Trou noir *** [2,2]"},
        {"monde de depart, robots", [](Univers& u) {
             // Zia's own start world prints "Md_3"; robots equal to the population give "P=4R".
             u.tour->Joueurs[2].MondeDepart = 3;
             u.M(3).Proprio = 2;
             u.M(3).Pop = 4;
             u.M(3).Rob = 4;
             u.M(3).MaxPop = 100;
         }, 2, 3, "Md_3   (12) \"Zia\" P=4R(100)  [1,1]"},
        {"le depart d'un autre n'est pas montre", [](Univers& u) { u.tour->Joueurs[2].MondeDepart = 3; }, 3, 3,
         "M_3    (12) P=0(0)"},
        {"population toute convertie", [](Univers& u) {
             // Converts equal to the population print "P=12C(20)". The next case's 5 converts out
             // of 12 print "/5C:" followed by the name of ProprioConv 3, Kim.
             u.M(15).Pop = 12;
             u.M(15).Conv = 12;
             u.M(15).MaxPop = 20;
             u.M(15).ProprioConv = 3;
         }, 0, 15, "M_15   (12) P=12C(20)  [5,5]"},
        {"convertis d'un autre joueur", [](Univers& u) {
             u.M(15).Pop = 12;
             u.M(15).Conv = 5;
             u.M(15).MaxPop = 20;
             u.M(15).ProprioConv = 3;
         }, 0, 15, "M_15   (12) P=12(20)/5C:\"Kim\"  [5,5]"},
        {"monde sans lien, bombarde", [](Univers& u) {
             // With its only link removed the world shows "()", and the bomb flag turns "M_" into
             // "M#".
             u.M(15).Connexions[1] = 0;
             u.M(15).SetBombe(true);
         }, 3, 15, "M#15   () P=0(0)"},
        // A long line wraps at its last blank and goes on at column 8.
        {"evenements, tirs, morts, pillage : la ligne se coupe", [](Univers& u) {
             // Former owner 3 prints as "(Kim)" after the owner. The line passes 80 characters, so
             // it is cut at its last blank and goes on at column 8.
             u.MT(12).AncienProprio = 3;
             u.MT(12).Statut = 1 | 2;
             u.MT(12).IndLibres = 2;
             u.MT(12).ActionVI = 3;
             u.MT(12).CibleVI = 4;
             u.MT(12).ActionVP = 1;
             u.MT(12).PopMortes = 3;
             u.MT(12).ConvMorts = 1;
             u.M(12).PC = 3;
             // One pillage and pillage turn 2 print as "Pi=1/2".
             u.M(12).SetNbPille(1);
             u.M(12).SetTourPille(2);
         }, 0, 12,
         "M_12   (3,@7,15) \"Bob(Kim):3\"!P [I=2/5]=10*F_4 [P=12{-2P}{-1C}(20)]=4*C\n"
         "       MP=5(+2) Pi=1/2 PC=3 [3,7]"},
        {"tir conditionnel et embuscade", [](Univers& u) {
             u.MT(12).ActionVI = 128 + 3;
             u.MT(12).ActionVP = 4;
             u.M(12).NbExplorations = 2; // no count outside a run
             u.M(12).NbExplorationsCM = 1;
         }, 1, 12, "M_12   (3,7,15) \"Bob:3:5\" [I=5]=10 [P=12(20)]=4** MP=5(+2) [3,7]"},
    };
    Verifier(std::begin(cas), std::end(cas));
}

TEST(ParagrapheMonde, FlottesEtTresors) {
    // Kim's fleet 1 at world 12: 5 VC, 2 VT, 3 MP and 2 population aboard.
    auto flotteKim = [](Univers& u) {
        TFlotte& f = u.F(1);
        f.Localisation = 12;
        f.Proprio = 3;
        f.VC = 5;
        f.VT = 2;
        f.MP = 3;
        f.Pop = 2;
    };
    // Viewer 1 owns world 12 and so gets the coordinates; ligne12 is the same line without them,
    // for viewer 3.
    const std::string ligne12 = "M_12   (3,7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2)\n";
    const std::string ligne12Bob = "M_12   (3,7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2) [3,7]\n";
    const Cas cas[] = {
        {"flotte etrangere vue sans ALI", flotteKim, 1, 12, ligne12Bob + "       F_1    \"Kim\" [?]=7? "},
        {"sans ALI la somme des vaisseaux sature", [&](Univers& u) {
             flotteKim(u);
             // Without ALI only the ship total shows. 30000 + 5000 = 35000 is above the int16
             // maximum, so it prints as 32767; Kim's plain 5 + 2 prints "7?".
             u.F(1).VC = 30000;
             u.F(1).VT = 5000;
         }, 1, 12, ligne12Bob + "       F_1    \"Kim\" [?]=32767? "},
        {"flotte etrangere vue avec ALI 1", [&](Univers& u) {
             flotteKim(u);
             // ALI 1 splits the total into "5+2T".
             u.tour->Joueurs[1].NiveauxTech[ALI] = 1;
         }, 1, 12, ligne12Bob + "       F_1    \"Kim\" [?]=5+2T "},
        {"sa propre flotte", flotteKim, 3, 12, ligne12 + "       F_1    \"Kim\" [3,2N]=5+2T "},
        {"flotte en paix, prise, avec un ordre de tir", [&](Univers& u) {
             flotteKim(u);
             u.F(1).SetEnPaix(true);
             u.FT(1).AncienProprio = 2;
             u.FT(1).Statut = 1 | 8;
             u.FT(1).OrdreExclusif = 1;
             u.FT(1).Cible = 9;
         }, 0, 12,
         "M_12   (3,@7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2) [3,7]\n"
         "       F_1    (\"Kim(Zia)\")! [3,2N]=5+2T*F_9** "},
        {"flotte sans vaisseau ni ordre, avec la BOMBE et un tresor a bord", [](Univers& u) {
             // A fleet with no ships but the bomb prints "F#2". Its treasure line starts at column
             // 15.
             u.F(2).Localisation = 12;
             u.F(2).Proprio = 1;
             u.F(2).SetBombe(true);
             // With SurFlotte set, Localisation 2 puts the treasure on fleet 2, and it is listed
             // under that fleet.
             u.tour->Tresors[5].Localisation = 2;
             u.tour->Tresors[5].SurFlotte = 1;
         }, 1, 12, ligne12Bob + "       F#2    \"Bob\" \n              T_5   <" + NomTresor(5) + ">"},
        {"tresor pose sur le monde", [](Univers& u) { u.tour->Tresors[100].Localisation = 12; }, 3, 12,
         ligne12 + "              T_100 <" + NomTresor(100) + ">"},
        // Fleet 3 of Bob went 3 -> 12 -> 15 during the turn.
        {"flotte de passage", [](Univers& u) {
             // The fleet went 3, 12, 15, so world 12 lists it in braces as passing through.
             u.F(3).Localisation = 15;
             u.F(3).Proprio = 1;
             u.FT(3).AncienProprio = 1;
             u.FT(3).Chemin[1] = 3;
             u.FT(3).Chemin[2] = 12;
         }, 1, 12, ligne12Bob + "      {F_3    \"Bob\" du M_3 vers M_15}"},
        {"un joueur qui ne voit pas le monde d'ou vient la flotte de passage", [](Univers& u) {
             u.F(3).Localisation = 15;
             u.F(3).Proprio = 1;
             u.FT(3).AncienProprio = 1;
             u.FT(3).Chemin[1] = 3;
             u.FT(3).Chemin[2] = 12;
             u.tourEv->PresenceMondes[3] = Bit(0);
         }, 2, 12,
         "M_12   (3,@7,15) \"Bob:3\" [I=5]=10 [P=12(20)]=4 MP=5(+2)\n      {F_3    \"Bob\" du M_? vers M_15}"},
        {"ni celui d'ou vient la flotte arrivee", [](Univers& u) {
             u.F(3).Localisation = 15;
             u.F(3).Proprio = 1;
             // One VC and no former owner make this an arrival at 15. Origin 3 is hidden from
             // viewer 2, so it prints "du M_?".
             u.F(3).VC = 1;
             u.FT(3).Chemin[1] = 3;
             u.tourEv->PresenceMondes[3] = Bit(0);
         }, 2, 15, "M_15   (12) P=0(0)\n       F_3    \"Bob\" [?]=1? du M_?"},
    };
    Verifier(std::begin(cas), std::end(cas));
}

// The name line comes from the names file, found whatever the case of its name.
TEST(ParagrapheMonde, LigneDuNom) {
    // The names file is lowercase "demo.nom" while the game is "DEMO", which checks the case-blind
    // lookup.
    test::DossierTemp d;
    // NomIndex counts lines from 1: "Terra" is 1, "@Tour 01" is 2, and the 90-character name is 3.
    EcrireFichierAtomique(d.Fichier("demo.nom"), "Terra\r\n@Tour 01\r\n" + std::string(90, 'n') + "\r\n");
    RepertoireImpr = d.Chemin();
    PartieImpr = "DEMO";
    Univers u;
    u.M(15).NomIndex = 1;
    EXPECT_EQ(u.Paragraphe(0, 15), "\"Terra\"\r\nM_15   (12) P=0(0) [5,5]\r\n");
    // A name without blanks longer than the line is cut hard at column 80.
    u.M(15).NomIndex = 3;
    // The quoted name is 92 characters. The cut at column 80 keeps the quote and 79 letters, and
    // the remaining 90 - 79 = 11 letters go on the next line with the closing quote.
    EXPECT_EQ(u.Paragraphe(0, 15),
              "\"" + std::string(79, 'n') + "\r\n" + std::string(11, 'n') + "\"\r\nM_15   (12) P=0(0) [5,5]\r\n");
    u.M(15).NomIndex = 9; // beyond the end of the file: an empty name
    EXPECT_EQ(u.Paragraphe(0, 15), "\"\"\r\nM_15   (12) P=0(0) [5,5]\r\n");
    // Reset so that later tests print no name line.
    RepertoireImpr.clear();
    PartieImpr.clear();
}

} // namespace
} // namespace qorvel
