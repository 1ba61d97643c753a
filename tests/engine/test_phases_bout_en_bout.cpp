#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/noms.h"
#include "data/store.h"
#include "test_bout_en_bout.h"

namespace qorvel {
namespace {

// Turn 1 of a three-player game with only declarations and probes:
//   1 Ali (Explorateur, RAD 3, home world 1, knows 3), 2 Bru (Missionnaire,
//   knows 1), 3 Cél (Pirate, knows 1). Worlds in a row: 1 (Ali) - 2 - 3 (Bru) - 4
//   - 5 (Cél); worlds 2 and 4 unowned with one VI. Fleets of Ali (3 VC) and Bru
//   (2 VC) at world 2, of Cél (2 VC) at world 4.
TEST(PhasesBoutEnBout, TourDeDeclarations) {
    essai::PartieEvaluee partie("TEST", 5, 1);
    test::PartieTest& p = partie.p;
    p.AjouterJoueur("Alice", "Ali", Explorateur, 1);
    p.AjouterJoueur("Bruno", "Bru", Missionnaire, 3);
    p.AjouterJoueur("Céline", "Cél", Pirate, 5);
    ASSERT_EQ(p.AjouterMonde(1, 1, 1, 50, 10), 1);
    ASSERT_EQ(p.AjouterMonde(2, 1), 2);
    ASSERT_EQ(p.AjouterMonde(3, 1, 2, 50, 10), 3);
    ASSERT_EQ(p.AjouterMonde(4, 1), 4);
    ASSERT_EQ(p.AjouterMonde(5, 1, 3, 50, 10), 5);
    partie.RelierEnLigne(5);
    TTour& t0 = p.Tour();
    for (int w : {1, 3, 5}) t0.Mondes[w].MaxPop = 50; // no growth, no draw
    t0.Mondes[1].VI = 2;
    t0.Mondes[2].VI = 1;
    t0.Mondes[4].VI = 1;
    t0.Joueurs[1].NiveauxTech[RAD] = 3;
    t0.Contacts[1] = Bit(2);
    t0.Contacts[2] = Bit(0);
    t0.Contacts[3] = Bit(0);
    p.AjouterFlotte(1, 2, 3);
    p.AjouterFlotte(2, 2, 2);
    p.AjouterFlotte(3, 4, 2);
    p.Ecrire();
    p.EcrireOrdres(1,
                   "@Begin Player 1\n"
                   "A : 3\nC : 3\nA : 2\nZ\nF 1 P\nF 2 G\n"
                   "@End\n"
                   "@Begin Player 2\n"
                   "J : 1\nJ : 2\nF 2 P\n"
                   "@End\n"
                   "@Begin Player 3\n"
                   "J : 1\nF 3 P\nF 3 S M 3\nVI M 5 S M 4\n"
                   "@End\n");
    { std::ofstream(Joindre(p.Dossier(), "TEST.D01"), std::ios::binary) << "Bonjour de Ali\r\n"; }
    { std::ofstream(Joindre(p.Dossier(), "TEST.D03"), std::ios::binary) << "Pirate !\r\n"; }

    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    EXPECT_TRUE(partie.dialogues.messages.empty());

    const TTour& t = *c.tour;
    const TStats& s = *c.stats;
    const TTourEv& ev = *c.tourEv;
    // Relations, Jihad, stances and the probe.
    EXPECT_EQ(t.Allies[1], Bit(2));
    EXPECT_EQ(t.Chargeurs[1], Bit(2));
    EXPECT_EQ(t.Allies[2], 0u);
    EXPECT_EQ(int(t.Joueurs[2].NbJihad), 1);
    EXPECT_EQ(int(t.Joueurs[2].CibleJihad), 1);
    EXPECT_EQ(int(t.Joueurs[3].NbJihad), 0);
    for (int f = 1; f <= 3; ++f) EXPECT_TRUE(t.Flottes[f].EnPaix()) << f;
    EXPECT_EQ(int(t.Flottes[3].VC), 1);
    // Contacts and encounters.
    EXPECT_EQ(t.Contacts[1], Bit(1) | Bit(2));
    EXPECT_EQ(t.Contacts[2], Bit(0));
    EXPECT_EQ(t.Contacts[3], Bit(0) | Bit(1));
    EXPECT_EQ(ev.Rencontres[1], Bit(1));
    EXPECT_EQ(ev.Rencontres[2], Bit(0));
    EXPECT_EQ(ev.Rencontres[3], 0u);
    EXPECT_EQ(ev.PresenceMondes[3], Bit(1) | Bit(2));
    // Production: world 1 mines its 2 MP, counts its duration and may build 2.
    EXPECT_EQ(int(t.Mondes[1].MP), 2);
    EXPECT_EQ(int(t.Mondes[1].Duree), 1);
    EXPECT_EQ(int(ev.MondesTour[1].IndLibres), 2);
    // Knowledge of the map.
    const uint32_t vues[] = {0, Bit(0), Bit(0) | Bit(1), Bit(1) | Bit(2), Bit(2), Bit(2)};
    const uint32_t radar[] = {0, Bit(0), Bit(0), Bit(0) | Bit(1), 0, Bit(2)};
    const uint32_t observes[] = {0, Bit(0), Bit(0) | Bit(1), 0, Bit(2), 0};
    for (int w = 1; w <= 5; ++w) {
        EXPECT_EQ(s.ConnexionsVuesPar[w], vues[w]) << w;
        EXPECT_EQ(s.CoordonneesVuesPar[w], radar[w]) << w;
        EXPECT_EQ(s.ObservePar[w], observes[w]) << w;
    }
    // The explorer's points: encounter, sightings (his own home world included),
    // observations (alone at world 1, with Bru at world 2).
    const int categories[][2] = {{21, 50}, {22, 40}, {23, 10 + 5}, {24, 60}, {25, 20 + 10}, {27, 1000}};
    for (const auto& k : categories) EXPECT_EQ(int32_t(s.Points[1][k[0]]), k[1]) << k[0];
    for (int k = 21; k <= 27; ++k) {
        EXPECT_EQ(int32_t(s.Points[2][k]), 0) << k;
        EXPECT_EQ(int32_t(s.Points[3][k]), 0) << k;
    }

    // The orders section: each list sorted by kind and subject, two blank orders.
    std::vector<TOrdre> ordres = LireOrdresTour(p.NomFichier(), 1);
    struct Attendu { int liste, genre, arg0, auteur, erreur; };
    const Attendu attendus[] = {
        {1, 1, 2, 1, 1}, {1, 1, 3, 1, 0}, {1, 3, 3, 1, 0}, {1, 5, 1, 2, 0}, {1, 5, 1, 3, 2},
        {1, 5, 2, 2, 9}, {1, 6, 0, 1, 0}, {1, 7, 1, 1, 0}, {1, 7, 2, 2, 0}, {1, 7, 3, 3, 0},
        {1, 8, 2, 1, 5}, {2, 1, 5, 3, 7}, {2, 3, 3, 3, 0}, {21, 0, 0, 0, 0}, {21, 0, 0, 0, 0},
    };
    ASSERT_EQ(ordres.size(), std::size(attendus));
    for (size_t i = 0; i < ordres.size(); ++i) {
        const Attendu& a = attendus[i];
        EXPECT_EQ(int(ordres[i].Liste), a.liste) << i;
        EXPECT_EQ(int(ordres[i].Genre), a.genre) << i;
        EXPECT_EQ(int(ordres[i].Args[0]), a.arg0) << i;
        EXPECT_EQ(int(ordres[i].Joueur), a.auteur) << i;
        EXPECT_EQ(int(ordres[i].Erreur), a.erreur) << i;
    }

    // Messages: Ali's standing message reaches Bru; a one-sided encounter delivers none.
    EXPECT_EQ(LireFichier(Joindre(p.Dossier(), "TEST01.A02")), "Message de Ali\r\n     Bonjour de Ali\r\n");
    EXPECT_FALSE(FichierExiste(Joindre(p.Dossier(), "TEST01.A01")));
    EXPECT_FALSE(FichierExiste(Joindre(p.Dossier(), "TEST01.A03")));

    // Both logs: the title, la Chose's sentence (nobody owns it: it teleports), then
    // the new encounters (what the points count writes after them is its own).
    const std::string journal = LireFichier(Joindre(p.Dossier(), "HELDOR.LOG"));
    const std::string journalOem = LireFichier(Joindre(p.Dossier(), "HELDOR2.LOG"));
    const std::string attendu =
        A("HELDOR, partie TEST, tour 1\r\n\r\nLa Chose s'est téléportée au M_3\r\n\r\n"
          "\r\nNouvelles rencontres : \r\nAli <=> Bru\r\nCél a vu Bru\r\n");
    EXPECT_EQ(journal.substr(0, attendu.size()), attendu);
    EXPECT_EQ(journalOem.substr(0, attendu.size()), AnsiVersOem(attendu));
    EXPECT_EQ(journalOem, AnsiVersOem(journal));
    EXPECT_NE(journalOem.find("C\x82l a vu Bru\r\n"), std::string::npos);

    // The upkeep's own step texts follow its phase's.
    auto it = std::find(partie.progression.appels.begin(), partie.progression.appels.end(), "Etape Mise au point");
    ASSERT_NE(it, partie.progression.appels.end());
    const std::vector<std::string> sousEtapes(it + 1, it + 6);
    EXPECT_EQ(sousEtapes, (std::vector<std::string>{"Etape Mise au point des mondes", "Etape Mise au point des flottes",
                                                    "Etape Mise au point, nouvelles rencontres", "Etape Tri ...",
                                                    "Etape Fin Tri"}));
}

// A quiet game: Cél (Empereur) and Bob (Marchand) on worlds 1 and 3 at their
// population limit, world 2 between them, la Chose on Cél's world; no orders.
struct PartieCalme : essai::PartieEvaluee {
    explicit PartieCalme(int tourFinal) : PartieEvaluee("TEST", 3, 1) {
        p.AjouterJoueur("Céline", "Cél", Empereur, 1);
        p.AjouterJoueur("Bob", "Bob", Marchand, 3);
        p.AjouterMonde(1, 1, 1, 50, 10);
        p.AjouterMonde(2, 1);
        p.AjouterMonde(3, 1, 2, 50, 10);
        RelierEnLigne(3);
        for (int w : {1, 3}) p.Tour().Mondes[w].MaxPop = 50;
        p.PlacerTresor(100, 1);
        p.Tour().TourFinal = tourFinal;
        p.Ecrire();
        aleatoire.entiers = {0}; // la Chose does nothing
    }
};

// Each bonus line is right-aligned in 30 + 3 + 4 characters and ends with a bare
// carriage return.
const char* const JournalCalme = "HELDOR, partie TEST, tour 1\r\n\r\n"
                                 "La Chose n'a rien fait\r\n\r\n"
                                 "\r\nNouvelles rencontres : \r\n"
                                 "\r\nEtat des bonus de fin de partie en l'état des choses :"
                                 "                           Cél : 1000\r"
                                 "                           Bob : 1000\r";

TEST(PhasesBoutEnBout, TourCalmeJournalOctetParOctet) {
    PartieCalme partie(20);
    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    EXPECT_TRUE(partie.dialogues.messages.empty());
    EXPECT_EQ(partie.aleatoire.bornes, (std::vector<int>{2})); // la Chose's one draw
    const std::string journal = LireFichier(Joindre(partie.p.Dossier(), "HELDOR.LOG"));
    EXPECT_EQ(journal, A(JournalCalme));
    EXPECT_EQ(LireFichier(Joindre(partie.p.Dossier(), "HELDOR2.LOG")), AnsiVersOem(journal));

    // The potential bonus is in the statistics, not in the scores: Cél is paid
    // for population 50, 10 industries and mining 2.
    EXPECT_EQ(int32_t(c.stats->Points[1][30]), 1000);
    EXPECT_EQ(int32_t(c.stats->Points[2][30]), 1000);
    EXPECT_EQ(int(c.tour->Joueurs[1].Score), 5 + 10 + 2);
    EXPECT_EQ(int(c.tour->Joueurs[2].Score), 0);
}

TEST(PhasesBoutEnBout, DernierTourFinitLaPartie) {
    PartieCalme partie(1);
    for (int fois = 1; fois <= 2; ++fois) {
        SCOPED_TRACE(fois);
        partie.dialogues.Vider();
        partie.aleatoire.entiers = {0};
        test::PartieTest::Charge c;
        ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
        ASSERT_EQ(partie.dialogues.messages.size(), 1u);
        EXPECT_EQ(partie.dialogues.DernierUtf8(), "La partie est terminée. Voir stat.");
        const std::string journal = LireFichier(Joindre(partie.p.Dossier(), "HELDOR.LOG"));
        EXPECT_EQ(journal, A(JournalCalme));
        EXPECT_EQ(LireFichier(Joindre(partie.p.Dossier(), "HELDOR2.LOG")), AnsiVersOem(journal));
        // The bonus reaches the scores once, however often the last turn is run.
        EXPECT_EQ(int(c.tour->Joueurs[1].Score), 5 + 10 + 2 + 1000);
        EXPECT_EQ(int(c.tour->Joueurs[2].Score), 1000);
        EXPECT_EQ(int32_t(c.stats->Points[1][30]), 1000);
    }
}

// Turn 1 of three players, where the rules after the combats all act:
//   1 Pir (Pirate) owns world 1, where la Chose lies; his fleet 1 (30 VC) is at
//   world 2, unowned and undefended (population 20), beside fleet 2 of Emp at
//   peace (5 VT); world 3 of 2 Emp (Empereur) is wholly converted to 3 Mis
//   (Missionnaire). Pir pillages world 2 and names world 1.
TEST(PhasesBoutEnBout, ConversionCapturePillagePiraterieEtPoints) {
    essai::PartieEvaluee partie("TEST", 3, 1);
    test::PartieTest& p = partie.p;
    p.AjouterJoueur("Pierre", "Pir", Pirate, 1);
    p.AjouterJoueur("Emile", "Emp", Empereur);
    p.AjouterJoueur("Michel", "Mis", Missionnaire);
    p.AjouterMonde(1, 1, 1, 50, 10);
    p.AjouterMonde(2, 1, 0, 20);
    p.AjouterMonde(3, 1, 2, 10);
    partie.RelierEnLigne(3);
    TTour& t0 = p.Tour();
    t0.Mondes[1].MaxPop = 50;
    t0.Mondes[2].MaxPop = 20;
    t0.Mondes[3].Conv = 10;
    t0.Mondes[3].ProprioConv = 3;
    p.AjouterFlotte(1, 2, 30);
    p.AjouterFlotte(2, 2, 0, 5);
    t0.Flottes[2].SetEnPaix(true);
    p.PlacerTresor(100, 1);
    p.Ecrire();
    p.EcrireOrdres(1, "@Begin Player 1\nM 2 P\nM 1 = \"Port\"\n@End\n");
    partie.aleatoire.entiers = {0}; // la Chose does nothing

    test::PartieTest::Charge c;
    ASSERT_NO_FATAL_FAILURE(partie.Evaluer(1, c));
    const TTour& t = *c.tour;
    const TTourEv& ev = *c.tourEv;
    // Conversion: world 3 passes to its converts' owner.
    EXPECT_EQ(int(t.Mondes[3].Proprio), 3);
    EXPECT_EQ(int(t.Mondes[3].Conv), 10);
    EXPECT_EQ(int(ev.MondesTour[3].Statut), 1);
    // Capture, then the pillage by the new owner (its recovery already lowered).
    EXPECT_EQ(int(t.Mondes[2].Proprio), 1);
    EXPECT_EQ(int(ev.MondesTour[2].Statut), 1 | 2);
    EXPECT_EQ(t.Mondes[2].TourPille(), 4);
    EXPECT_EQ(t.Mondes[2].NbPille(), 1);
    EXPECT_EQ(int(t.Joueurs[1].MdesPilles), 1);
    // Piracy: the fleet at peace is seized, not captured.
    EXPECT_EQ(int(t.Flottes[2].Proprio), 1);
    EXPECT_EQ(int(ev.FlottesTour[2].Statut), 2);
    EXPECT_FALSE(t.Flottes[2].EnPaix());
    // Naming: the world takes the line of its name.
    EXPECT_EQ(LireNom(t.Mondes[1].NomIndex, p.NomFichier()), "Port");
    // Points: the pillage, two fleets; three Missionnaire categories.
    const TStats& s = *c.stats;
    EXPECT_EQ(int32_t(s.Points[1][11]), 80);
    EXPECT_EQ(int32_t(s.Points[1][4]), 10);
    EXPECT_EQ(int(t.Joueurs[1].Score), 90);
    EXPECT_EQ(int32_t(s.Points[3][5]), 5);
    EXPECT_EQ(int32_t(s.Points[3][6]), 5);
    EXPECT_EQ(int32_t(s.Points[3][7]), 1);
    EXPECT_EQ(int(t.Joueurs[3].Score), 11);
    EXPECT_EQ(int(t.Joueurs[2].Score), 0);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(int32_t(s.Points[j][30]), 1000) << j;
    int pillagesEtNoms = 0;
    for (const TOrdre& o : LireOrdresTour(p.NomFichier(), 1)) {
        if (o.Liste != 18) continue;
        ++pillagesEtNoms;
        EXPECT_EQ(int(o.Erreur), 0) << int(o.Genre);
    }
    EXPECT_EQ(pillagesEtNoms, 2);

    const std::string journal = LireFichier(Joindre(p.Dossier(), "HELDOR.LOG"));
    EXPECT_NE(journal.find("La Chose n'a rien fait\r\n\r\n"), std::string::npos);
    const std::string table = std::string(27, ' ') + "Pir : 1000\r" + std::string(27, ' ') + "Emp : 1000\r" +
                              std::string(27, ' ') + "Mis : 1000\r";
    ASSERT_GE(journal.size(), table.size());
    EXPECT_EQ(journal.substr(journal.size() - table.size()), table);
    EXPECT_TRUE(partie.dialogues.messages.empty());
}

} // namespace
} // namespace qorvel
