// The evaluation run end to end on a small game: stored turn, orders section,
// logs, progress steps and names file; refused and failed runs touch nothing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "data/acces.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/controle.h"
#include "data/etat.h"
#include "data/ordres.h"
#include "data/platform.h"
#include "data/progress.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "engine/moteur.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"

namespace qorvel {
namespace {

std::vector<std::string> LignesCRLF(const std::string& texte) {
    std::vector<std::string> lignes;
    size_t debut = 0;
    while (debut < texte.size()) {
        size_t fin = texte.find("\r\n", debut);
        EXPECT_NE(fin, std::string::npos) << "line without CR LF";
        if (fin == std::string::npos) fin = texte.size();
        lignes.push_back(texte.substr(debut, fin - debut));
        debut = fin + 2;
    }
    return lignes;
}

bool OrdreBlanc(const TOrdre& o) {
    TOrdre blanc{};
    blanc.Liste = 21;
    return std::memcmp(&o, &blanc, sizeof o) == 0;
}

// Two players, three worlds, two fleets, a treasure aboard fleet 1, one name.
class Evaluation : public ::testing::Test {
protected:
    void SetUp() override {
        partie.AjouterJoueur("Éloïse", "Elo", Empereur, 1);
        partie.AjouterJoueur("Bob", "Bobby", Marchand, 2);
        partie.AjouterMonde(1, 1, 1, 50, 5);
        partie.AjouterMonde(2, 1, 2, 50, 5);
        partie.AjouterMonde(3, 3);
        partie.Relier(1, 2);
        partie.Relier(2, 3);
        partie.AjouterFlotte(1, 1, 5);
        partie.AjouterFlotte(2, 2, 3);
        partie.PlacerTresor(5, 1, true);
        partie.AjouterNomMonde("Alpha");
        for (int i = 0; i < 11; ++i) partie.Tour().Inutilise1[i] = static_cast<uint8_t>(i + 1);
        std::memset(partie.Tour().Inutilise2, 0x5A, sizeof partie.Tour().Inutilise2);
    }

    std::string Fichier(const std::string& ext) const { return Joindre(partie.Dossier(), partie.Nom() + ext); }
    std::string Octets(const std::string& ext) const { return LireFichier(Fichier(ext)); }
    TResultatEvaluation Evaluer(int t) { return EvaluerTour(partie.Nom(), t, partie.Dossier()); }

    test::PartieTest partie{"TEST"};
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte aleatoire;
};

TEST_F(Evaluation, TourUnStockeAvecSesOrdresSesJournauxEtSesEtapes) {
    partie.Ecrire();
    partie.EcrireOrdres(1, "Joueur 1\n"
                           "@Begin Player 01\n"
                           "F 1 P\n"
                           "M 1 C 5 VI\n"
                           "M 3 = \"Nouvelle Terre\"\n"
                           "XYZ\n"
                           "@End\n"
                           "F 2 P\n"
                           "@Begin Player 02\n"
                           "F 2 * M\n"
                           "M 2 = \"Bobland\"\n"
                           "@End\n");
    test::ProgressionEnregistree progression;
    const TResultatEvaluation r = Evaluer(1);
    ASSERT_EQ(r.Issue, IssueEvaluation::TourStocke) << r.Message;
    EXPECT_TRUE(r.Stocke());
    EXPECT_TRUE(dialogues.messages.empty());

    // Progress: the steps before the phases, each phase advancing the bar and then
    // showing its text (phases may add sub-steps), the save last.
    const std::vector<std::string>& a = progression.appels;
    const std::vector<std::string> debut = {
        "Titre " + A("Evaluation de la partie TEST, Tour 1"), "Etape " + A("Lecture des fichiers"),
        "Etape " + A("Transcription des ordres ..."),          "Etape " + A("Tri ..."),
        "Etape " + A("Initialisation des flottes"),            "Etape " + A("Initialisation des mondes"),
        "Etape " + A("Initialisation, touche finale")};
    ASSERT_GE(a.size(), debut.size());
    EXPECT_EQ(std::vector<std::string>(a.begin(), a.begin() + static_cast<long>(debut.size())), debut);
    std::vector<std::string> phases;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] == "Avancer") {
            ASSERT_LT(i + 1, a.size());
            phases.push_back(a[i + 1]);
        }
    const char* textes[] = {"Déclarations", "Sondages", "Constructions", "Augmentation de la limite de population",
                            "Emigration et déchargement de pop", "Constructions d'industries",
                            "Transformation de VI en industries", "Déchargement des Mp", "Déchargement des PC",
                            "Déchargement des trésors", "Transferts de vaisseaux",
                            "Chargement des trésors et exploration", "Chargement des MP et populations",
                            "On note les Cadeaux", "Combats", "Construction de BOMBE", "Action de la Chose ",
                            "Conversion", "Capture", "Pillages", "Piratages", "Cadeaux", "Mise au point",
                            "Décompte des points"};
    ASSERT_EQ(phases.size(), 24u);
    for (size_t i = 0; i < 24; ++i) EXPECT_EQ(phases[i], "Etape " + A(textes[i]));
    EXPECT_EQ(a.back(), "Etape " + A("Sauvegarde du nouveau tour"));

    // The stored turn: the history ends at 1; the bytes the run does not compute
    // come from turn 0; what the run computed comes back as it was.
    const auto t0 = partie.Charger(0);
    const auto t1 = partie.Charger(1);
    ASSERT_TRUE(t1.ok);
    EXPECT_EQ(int(t1.entete.DernierTour), 1);
    const auto* o0 = reinterpret_cast<const uint8_t*>(t0.tour.get());
    const auto* o1 = reinterpret_cast<const uint8_t*>(t1.tour.get());
    EXPECT_EQ(std::memcmp(o0, o1, 11), 0);
    EXPECT_EQ(std::memcmp(o0 + 115287, o1 + 115287, 116311 - 115287), 0);
    EXPECT_EQ(t1.tour->Joueurs[1].Nom.str(), A("Éloïse"));
    EXPECT_EQ(std::memcmp(&t1.tour->Joueurs, &Joueurs, sizeof Joueurs), 0);
    EXPECT_EQ(std::memcmp(t1.stats.get(), &Stats, sizeof Stats), 0);
    EXPECT_EQ(std::memcmp(&t1.tourEv->NiveauxStat, &NiveauxStat, sizeof NiveauxStat), 0);
    EXPECT_EQ(std::memcmp(&t1.tourEv->Rencontres, &Rencontres, sizeof Rencontres), 0);
    EXPECT_EQ(int(t1.tour->NbMondes), 3);
    EXPECT_EQ(int(t1.tour->Tresors[5].Proprio), 1);
    EXPECT_EQ(std::memcmp(t1.grille.get(), t0.grille.get(), sizeof(TGrilleUnivers)), 0);

    // Orders: list by list, refused and blank orders of list 21 last.
    const std::vector<TOrdre> ordres = LireOrdresTour(partie.NomFichier(), 1);
    ASSERT_GE(ordres.size(), 8u);
    int compte[NbListes + 1] = {};
    for (size_t i = 0; i < ordres.size(); ++i) {
        if (i > 0) {
            EXPECT_LE(int(ordres[i - 1].Liste), int(ordres[i].Liste));
        }
        ++compte[int(ordres[i].Liste)];
    }
    EXPECT_EQ(compte[1], 1);
    EXPECT_EQ(compte[3], 1);
    EXPECT_EQ(compte[14], 1);
    EXPECT_EQ(compte[18], 2);
    EXPECT_TRUE(OrdreBlanc(ordres.back()));
    int syntaxe = 0, sansAuteur = 0, blancs = 0, nommages = 0;
    for (const TOrdre& o : ordres) {
        if (o.Liste == 21 && o.Erreur == 21 && o.Mots[1] == "XYZ" && o.Joueur == 1) ++syntaxe;
        if (o.Liste == 21 && o.Erreur == 45 && o.Mots[1] == "F" && o.Args[0] == 2 && o.Joueur == 0) ++sansAuteur;
        if (OrdreBlanc(o)) ++blancs;
        if (o.Liste == 18 && o.Genre == 1)
            nommages += (o.Joueur == 1 && o.Args[0] == 3 && o.Args[1] == 3 && o.Mots[4] == "3") ||
                        (o.Joueur == 2 && o.Args[0] == 2 && o.Args[1] == 4 && o.Mots[4] == "4");
        if (o.Liste == 14) {
            EXPECT_EQ(int(o.Joueur), 2);
        }
    }
    EXPECT_EQ(syntaxe, 1);
    EXPECT_EQ(sansAuteur, 1);
    EXPECT_EQ(nommages, 2);
    EXPECT_EQ(blancs + syntaxe + sansAuteur, compte[21]);

    EXPECT_EQ(Octets(".NOM"), "Alpha\r\n@Tour 01\r\nNouvelle Terre\r\nBobland\r\n");

    // Both logs: the title and an empty line; HELDOR2 is HELDOR in OEM, line for line.
    // The bonus table at the end has lines ended by a bare CR: the lines are read up
    // to its title, and the whole of HELDOR2 is HELDOR in OEM.
    const std::string log = LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG"));
    const std::string logOem = LireFichier(Joindre(partie.Dossier(), "HELDOR2.LOG"));
    EXPECT_EQ(logOem, AnsiVersOem(log));
    const size_t table = log.rfind("Etat des bonus");
    ASSERT_NE(table, std::string::npos);
    const std::vector<std::string> ansi = LignesCRLF(log.substr(0, table));
    const std::vector<std::string> oem = LignesCRLF(logOem.substr(0, table));
    ASSERT_GE(ansi.size(), 2u);
    EXPECT_EQ(ansi[0], "HELDOR, partie TEST, tour 1");
    EXPECT_EQ(ansi[1], "");
    ASSERT_EQ(oem.size(), ansi.size());
    for (size_t i = 0; i < ansi.size(); ++i) EXPECT_EQ(oem[i], AnsiVersOem(ansi[i]));

    // After the run the shared pointers aim at nothing and the lists are empty.
    EXPECT_FALSE(bool(Mondes));
    EXPECT_FALSE(bool(PresenceMondes));
    EXPECT_TRUE(TousLesOrdres().empty());
}

TEST_F(Evaluation, ReevaluationFinitLHistoireEtLesNomsAuTour) {
    partie.Ecrire();
    partie.EcrireOrdres(1, "M 3 = \"Premier\"\n");
    partie.EcrireOrdres(2, "M 3 = \"Deuxième\"\n");
    ASSERT_TRUE(Evaluer(1).Stocke());
    ASSERT_TRUE(Evaluer(2).Stocke());
    EXPECT_EQ(Octets(".NOM"), "Alpha\r\n@Tour 01\r\nPremier\r\n@Tour 02\r\n" + A("Deuxième") + "\r\n");

    partie.EcrireOrdres(1, "M 3 = \"Autre\"\nF 1 P\n");
    const TResultatEvaluation r = Evaluer(1);
    ASSERT_TRUE(r.Stocke()) << r.Message;
    EXPECT_TRUE(dialogues.messages.empty());
    EXPECT_EQ(Octets(".NOM"), "Alpha\r\n@Tour 01\r\nAutre\r\n");

    TEntetePartie e{};
    ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0));
    EXPECT_EQ(int(e.DernierTour), 1);
    EXPECT_EQ(int32_t(e.PositionsTours[2]), 0);
    // The file ends with turn 1's orders.
    const std::vector<TOrdre> ordres = LireOrdresTour(partie.NomFichier(), 1);
    EXPECT_EQ(Octets(".QOR").size(), static_cast<size_t>(int32_t(e.PositionsTours[1])) + TailleTourStocke + 4 +
                                         ordres.size() * sizeof(TOrdre));
    bool nomme = false;
    for (const TOrdre& o : ordres) nomme = nomme || (o.Liste == 18 && o.Args[1] == 3);
    EXPECT_TRUE(nomme);
}

TEST_F(Evaluation, SansFichierDOrdresLeTourEstStockeAvecSesOrdresBlancs) {
    partie.Ecrire();
    ASSERT_TRUE(Evaluer(1).Stocke());
    const std::vector<TOrdre> ordres = LireOrdresTour(partie.NomFichier(), 1);
    ASSERT_FALSE(ordres.empty());
    for (const TOrdre& o : ordres) EXPECT_TRUE(OrdreBlanc(o));
}

TEST_F(Evaluation, UnRefusNeToucheNiLaPartieNiLesNoms) {
    partie.Ecrire();
    partie.EcrireOrdres(1, "M 3 = \"Jamais\"\n");
    partie.EcrireOrdres(3, "M 3 = \"Jamais\"\n");
    partie.EcrireOrdres(51, "M 3 = \"Jamais\"\n");
    const std::string qor = Octets(".QOR"), noms = Octets(".NOM");
    const std::string chemin = partie.NomFichier() + ".QOR";

    struct Cas {
        const char* quoi;
        std::string nom;
        int tour;
        std::string message; // UTF-8
    };
    const Cas cas[] = {
        {"tour precedent absent", "TEST", 3, "Erreur : le tour n'est pas stocké dans le fichier " + chemin},
        {"pas de partie", "AUTRE", 1,
         "Erreur : la partie n'est pas stocké dans le fichier " + Joindre(partie.Dossier(), "AUTRE") + ".QOR"},
        {"tour 0", "TEST", 0, "Le tour -1 n'existe pas : les tours d'une partie vont de 0 à 50"},
        {"nom invalide", "A/B", 1, ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        dialogues.Vider();
        const TResultatEvaluation r = EvaluerTour(c.nom, c.tour, partie.Dossier());
        EXPECT_EQ(r.Issue, IssueEvaluation::Refuse);
        ASSERT_EQ(dialogues.messages.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(dialogues.DernierUtf8(), c.message);
        }
        EXPECT_EQ(Octets(".QOR"), qor);
        EXPECT_EQ(Octets(".NOM"), noms);
        EXPECT_FALSE(FichierExiste(Joindre(partie.Dossier(), "HELDOR.LOG")));
    }

    // A locked turn.
    TEntetePartie e{};
    ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0));
    e.TourVerrouille = 1;
    ASSERT_TRUE(EcrireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0));
    const std::string verrouille = Octets(".QOR");
    dialogues.Vider();
    EXPECT_EQ(Evaluer(1).Issue, IssueEvaluation::Refuse);
    EXPECT_EQ(dialogues.messages, std::vector<std::string>{A("Le tour n'a pu être sauvé car il est verrouillé")});
    EXPECT_EQ(Octets(".QOR"), verrouille);
    EXPECT_EQ(Octets(".NOM"), noms);

    // Turn 51, after a stored turn 50 (every turn placed on turn 0's bytes).
    std::string fichier = qor;
    TEntetePartie cinquante;
    std::memcpy(&cinquante, fichier.data() + PosEntete, sizeof cinquante);
    cinquante.DernierTour = 50;
    for (int t = 1; t <= 50; ++t) cinquante.PositionsTours[t] = int32_t(cinquante.PositionsTours[0]);
    std::memcpy(fichier.data() + PosEntete, &cinquante, sizeof cinquante);
    EcrireFichierAtomique(chemin, fichier);
    dialogues.Vider();
    EXPECT_EQ(Evaluer(51).Issue, IssueEvaluation::Refuse);
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_EQ(dialogues.DernierUtf8(),
              "Impossible de sauver la partie\rLe tour 51 n'existe pas : les tours d'une partie vont de 0 à 50");
    EXPECT_EQ(Octets(".QOR"), fichier);
    EXPECT_EQ(Octets(".NOM"), noms);
}

TEST_F(Evaluation, UneErreurDExecutionRendLesNomsEtLibereTout) {
    // Players 1 and 2 meet at world 2, and player 1's standing message to those he
    // meets is a folder: the run stops at the upkeep, after the names were taken.
    partie.AjouterFlotte(1, 2, 1);
    partie.Ecrire();
    std::filesystem::create_directory(Fichier(".D01"));
    partie.EcrireOrdres(1, "M 3 = \"Perdu\"\n");
    const std::string qor = Octets(".QOR"), noms = Octets(".NOM");
    const TResultatEvaluation r = Evaluer(1);
    EXPECT_EQ(r.Issue, IssueEvaluation::Echec);
    EXPECT_NE(AnsiVersUtf8(r.Message).find("n'est pas un fichier ordinaire"), std::string::npos) << r.Message;
    EXPECT_TRUE(dialogues.messages.empty()); // the caller shows it
    EXPECT_EQ(Octets(".QOR"), qor);
    EXPECT_EQ(Octets(".NOM"), noms);
    EXPECT_FALSE(bool(Mondes));
    EXPECT_FALSE(bool(MarquesZ));
    EXPECT_TRUE(TousLesOrdres().empty());
    // The logs were closed with what the run had written up to the encounters.
    const std::string journal = LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG"));
    EXPECT_EQ(journal.rfind("HELDOR, partie TEST, tour 1\r\n\r\n", 0), 0u);
    EXPECT_NE(journal.find("Nouvelles rencontres : \r\n"), std::string::npos);
}

// A stored value that no rule can work with refuses the run before any phase,
// naming the player, world or fleet and the field: nothing is stored or named.
TEST_F(Evaluation, UnTourAuxValeursInterditesEstRefuseAvantToutePhase) {
    struct Cas {
        const char* quoi;
        std::function<void(TTour&)> abimer;
        std::string message; // UTF-8
    } cas[] = {
        {"a player without a class", [](TTour& t) { t.Joueurs[2].Classe = 0; }, "Le joueur 2 n'a pas de classe (0)"},
        {"a class beyond the seven", [](TTour& t) { t.Joueurs[1].Classe = 9; }, "Le joueur 1 n'a pas de classe (9)"},
        {"robots below zero on a world without population",
         [](TTour& t) {
             t.Mondes[3].Pop = 0;
             t.Mondes[3].Rob = -1;
         },
         "Le monde 3 a une valeur négative : Rob = -1"},
        {"a limit below zero", [](TTour& t) { t.Mondes[1].MaxPop = -1; }, "Le monde 1 a une valeur négative : MaxPop = -1"},
        {"ships below zero", [](TTour& t) { t.Flottes[2].VT = -4; }, "La flotte 2 a une valeur négative : VT = -4"},
        {"a world owned beyond the players' records", [](TTour& t) { t.Mondes[3].Proprio = 40; },
         "Le monde 3 a un propriétaire hors de 0..32 : Proprio = 40"},
        {"a world owned below zero", [](TTour& t) { t.Mondes[2].Proprio = -3; },
         "Le monde 2 a un propriétaire hors de 0..32 : Proprio = -3"},
        {"converts of an owner beyond the records",
         [](TTour& t) {
             t.Mondes[1].Conv = 5;
             t.Mondes[1].ProprioConv = 40;
         },
         "Le monde 1 a un propriétaire hors de 0..32 : ProprioConv = 40"},
        {"a fleet owned beyond the records", [](TTour& t) { t.Flottes[2].Proprio = 40; },
         "La flotte 2 a un propriétaire hors de 0..32 : Proprio = 40"},
        {"a fleet beyond the worlds' array", [](TTour& t) { t.Flottes[1].Localisation = 2000; },
         "La flotte 1 a un monde hors de 0..1024 : Localisation = 2000"},
        {"a fleet below every world", [](TTour& t) { t.Flottes[2].Localisation = -3; },
         "La flotte 2 a un monde hors de 0..1024 : Localisation = -3"},
        {"a treasure on a world beyond the array",
         [](TTour& t) {
             t.Tresors[7].Localisation = 2000;
             t.Tresors[7].SurFlotte = 0;
         },
         "Le trésor 7 a un monde hors de 1..1024 : Localisation = 2000"},
        {"a treasure aboard a fleet beyond the array", [](TTour& t) { t.Tresors[5].Localisation = 2000; },
         "Le trésor 5 a une flotte hors de 1..1024 : Localisation = 2000"},
        {"la Chose aboard a fleet outside the fleets",
         [](TTour& t) {
             t.Tresors[100].Localisation = 1025;
             t.Tresors[100].SurFlotte = 1;
         },
         "Le trésor 100 a une flotte hors de 1..1024 : Localisation = 1025"},
        {"la Chose neither on a world nor aboard, taking an owner without a record",
         [](TTour& t) {
             t.Tresors[100].Localisation = 3;
             t.Tresors[100].SurFlotte = 2;
             t.Flottes[3].Proprio = 40;
         },
         "Le trésor 100 a une valeur hors de 0..1 : SurFlotte = 2"},
        {"a link beyond the worlds' array", [](TTour& t) { t.Mondes[1].Connexions[5] = 2000; },
         "Le monde 1 a un lien hors de 1..1024 : Connexions[5] = 2000"},
        {"a Jihad target beyond the records", [](TTour& t) { t.Joueurs[2].CibleJihad = 40; },
         "Le joueur 2 a une cible de Jihad hors de 0..32 : CibleJihad = 40"},
    };
    const auto sain = std::make_unique<TTour>(partie.Tour());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        partie.Tour() = *sain;
        c.abimer(partie.Tour());
        partie.Ecrire();
        partie.EcrireOrdres(1, "M 3 = \"Jamais\"\n");
        const std::string qor = Octets(".QOR"), noms = Octets(".NOM");
        test::ProgressionEnregistree progression;
        const TResultatEvaluation r = Evaluer(1);
        EXPECT_EQ(r.Issue, IssueEvaluation::Echec);
        EXPECT_EQ(AnsiVersUtf8(r.Message), "Le tour 0 ne peut pas être évalué :\r" + c.message);
        for (const std::string& appel : progression.appels) EXPECT_NE(appel, "Avancer");
        EXPECT_EQ(Octets(".QOR"), qor);
        EXPECT_EQ(Octets(".NOM"), noms);
    }
}

// What the rules reach safely is evaluated as before: a fleet on no world, places
// and links beyond the game's worlds and fleets but inside the arrays, la Chose
// marked neither on a world nor aboard when the fleet whose owner it takes has a
// player's record. Each turn is stored; the log shows what la Chose did.
TEST_F(Evaluation, LesPlacesQueLesReglesAtteignentSansRisqueSontEvaluees) {
    struct Cas {
        const char* quoi;
        std::function<void(TTour&)> placer;
        std::deque<int> tirages; // the first draws of the run, la Chose's when nothing draws before her
        std::string chose;       // what the log says of la Chose (UTF-8), "" when not looked at
    } cas[] = {
        {"a fleet on no world", [](TTour& t) { t.Flottes[2].Localisation = 0; }, {}, ""},
        {"a fleet and its treasure beyond the game's worlds", [](TTour& t) { t.Flottes[1].Localisation = 900; }, {}, ""},
        {"a treasure on a world beyond the game's worlds",
         [](TTour& t) {
             t.Tresors[7].Localisation = 1024;
             t.Tresors[7].SurFlotte = 0;
         },
         {}, ""},
        {"a treasure aboard a fleet beyond the game's fleets", [](TTour& t) { t.Tresors[5].Localisation = 1024; }, {}, ""},
        {"a treasure out of play, its place below every world",
         [](TTour& t) {
             t.Tresors[8].Localisation = -3;
             t.Tresors[8].SurFlotte = 1;
         },
         {}, ""},
        {"links beyond the game's worlds and below zero, seen by a radar",
         [](TTour& t) {
             t.Mondes[1].Connexions[5] = 1024;
             t.Mondes[1].Connexions[6] = -2;
             t.Joueurs[1].NiveauxTech[RAD] = 3;
         },
         {}, ""},
        {"la Chose aboard a fleet beyond the game's fleets: nobody's, she teleports",
         [](TTour& t) {
             t.Tresors[100].Localisation = 1024;
             t.Tresors[100].SurFlotte = 1;
         },
         {}, "La Chose s'est téléportée au M_"},
        // She acts (1), action 7 (6), by 0 points (1000): her owner's record is read.
        {"la Chose neither on a world nor aboard, taking the owner of a fleet with a record",
         [](TTour& t) {
             t.Tresors[100].Localisation = 3;
             t.Tresors[100].SurFlotte = 2;
             t.Flottes[3].Proprio = 2;
         },
         {1, 6, 1000}, "La Chose a augmenté le score de 0points"},
    };
    const auto sain = std::make_unique<TTour>(partie.Tour());
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        partie.Tour() = *sain;
        c.placer(partie.Tour());
        EXPECT_TRUE(ValeursInterdites(partie.Tour()).empty());
        partie.Ecrire();
        aleatoire.entiers = c.tirages;
        const TResultatEvaluation r = Evaluer(1);
        ASSERT_TRUE(r.Stocke()) << AnsiVersUtf8(r.Message);
        EXPECT_TRUE(aleatoire.entiers.empty());
        if (!c.chose.empty()) {
            EXPECT_NE(AnsiVersUtf8(LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG"))).find(c.chose), std::string::npos);
        }
    }
}

// A slot beyond the game's players has no class, yet it may own a world (the file
// was prepared outside the program): the run goes on whatever la Chose does to
// that owner, reading no class maximum, and the checks let such a turn through.
TEST_F(Evaluation, UnProprietaireSansClasseNArretePasLaChose) {
    partie.Tour().Mondes[3].Proprio = 9;
    partie.Tour().Joueurs[9].NiveauxTech[CAR] = 1;
    partie.PlacerTresor(100, 3);
    EXPECT_TRUE(ValeursInterdites(partie.Tour()).empty());
    partie.Ecrire();
    // La Chose acts (1), action 18 (17), on CAR (5), by +2 (3).
    aleatoire.entiers = {1, 17, 5, 3};
    const TResultatEvaluation r = Evaluer(1);
    ASSERT_TRUE(r.Stocke()) << AnsiVersUtf8(r.Message);
    EXPECT_TRUE(aleatoire.entiers.empty());
    EXPECT_NE(AnsiVersUtf8(LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG"))).find("La Chose a augmenté de 2 le CAR\r\n"),
              std::string::npos);
    const test::PartieTest::Charge tour1 = partie.Charger(1);
    ASSERT_TRUE(tour1.ok);
    EXPECT_EQ(int(tour1.tour->Joueurs[9].NiveauxTech[CAR]), 3);
    EXPECT_EQ(int(tour1.tour->Joueurs[1].NiveauxTech[CAR]), 1);
}

// Ten thousand names in one turn: each goes to the names file of the run in
// memory, and the file is written once, with the turn.
TEST_F(Evaluation, DixMilleNomsSontEcritsEnUneFois) {
    partie.Ecrire();
    std::string ordres, attendu = Octets(".NOM") + "@Tour 01\r\n";
    for (int i = 0; i < 10000; ++i) {
        ordres += "M 1 = \"N" + std::to_string(i) + "\"\n";
        attendu += "N" + std::to_string(i) + "\r\n";
    }
    partie.EcrireOrdres(1, ordres);
    const TResultatEvaluation r = Evaluer(1);
    ASSERT_TRUE(r.Stocke()) << r.Message;
    EXPECT_EQ(Octets(".NOM"), attendu);
}

// A progress dialog that runs an action when a given step text is shown: a test
// changes the game folder at that point of a run.
class ProgressionAction : public IProgression {
public:
    ProgressionAction(std::string etape, std::function<void()> action)
        : etape_(A(etape)), action_(std::move(action)) {
        DefinirProgression(this);
    }
    ~ProgressionAction() override { DefinirProgression(nullptr); }
    void Demarrer(const std::string&, int, int, int) override {}
    void AfficherEtape(const std::string& texte) override {
        if (texte == etape_ && action_) action_();
    }
    void Avancer() override {}
    void Terminer() override {}
    void DefinirTitre(const std::string&) override {}

private:
    std::string etape_;
    std::function<void()> action_;
};

// Both players meet at world 1 and each has a standing message; turn 1's received
// messages already exist from an earlier evaluation (one of them in lower case).
class EvaluationMessages : public Evaluation {
protected:
    void Preparer() {
        partie.Tour().Flottes[2].Localisation = 1;
        partie.Ecrire();
        EcrireFichierAtomique(Fichier(".D01"), "Bonjour de 1\r\n");
        EcrireFichierAtomique(Fichier(".D02"), "Bonjour de 2\r\n");
        EcrireFichierAtomique(Fichier("01.A01"), "ancien 1\r\n");
        EcrireFichierAtomique(Joindre(partie.Dossier(), "test01.a02"), "ancien 2\r\n");
        partie.EcrireOrdres(1, "M 3 = \"Neuf\"\n");
        avant = Instantane();
    }
    // Every file of the folder but the logs and the game's lock, with its bytes.
    std::map<std::string, std::string> Instantane() const {
        std::map<std::string, std::string> r;
        for (const auto& e : std::filesystem::directory_iterator(partie.Dossier())) {
            const std::string nom = e.path().filename().string();
            if (nom.rfind("HELDOR", 0) != 0 && nom != "TEST.QOR.verrou") r[nom] = LireFichier(e.path().string());
        }
        return r;
    }
    std::map<std::string, std::string> avant;
};

TEST_F(EvaluationMessages, LesMessagesDuTourNeChangentQueQuandLeTourEstStocke) {
    Preparer();
    {
        // Up to the save, the run has changed no file of the game: the names and
        // the messages wait in memory.
        bool vu = false;
        ProgressionAction sauvegarde("Sauvegarde du nouveau tour", [&] {
            vu = true;
            EXPECT_EQ(Instantane(), avant);
        });
        ASSERT_TRUE(Evaluer(1).Stocke());
        EXPECT_TRUE(vu);
    }
    const auto apres = Instantane();
    EXPECT_EQ(apres.count("test01.a02"), 0u);
    ASSERT_EQ(apres.count("TEST01.A02"), 1u);
    EXPECT_EQ(apres.at("TEST01.A01"), "Message de Bobby\r\n     Bonjour de 2\r\n");
    EXPECT_EQ(apres.at("TEST01.A02"), "Message de Elo\r\n     Bonjour de 1\r\n");
    EXPECT_EQ(apres.at("TEST.NOM"), "Alpha\r\n@Tour 01\r\nNeuf\r\n");
}

// A save that fails while the game file is written (here: beyond the process's
// file size limit) puts back the names file and every message file as they were.
TEST_F(EvaluationMessages, UneSauvegardeQuiEchoueRendLesMessagesEtLesNoms) {
    Preparer();
    struct rlimit ancienne;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &ancienne), 0);
    auto ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
    TResultatEvaluation r;
    {
        ProgressionAction limite("Sauvegarde du nouveau tour", [&] {
            struct rlimit l = ancienne;
            l.rlim_cur = 64 * 1024; // the names and messages fit, the game file does not
            ::setrlimit(RLIMIT_FSIZE, &l);
        });
        r = Evaluer(1);
        ::setrlimit(RLIMIT_FSIZE, &ancienne);
    }
    std::signal(SIGXFSZ, ancienSignal);
    EXPECT_EQ(r.Issue, IssueEvaluation::Echec);
    EXPECT_FALSE(r.Message.empty());
    EXPECT_EQ(Instantane(), avant);
}

// Turn 1 evaluated again (turn 2 stored) by a program killed while it writes the
// game file (the size limit's signal ends it there): the names file, the messages
// and the logs stay those of the stored game file once the lock is taken again,
// and the next run removes the temporary files the killed one left.
TEST_F(EvaluationMessages, UnProgrammeTueEnEcrivantLaPartieLaisseLesFichiersDAccord) {
    Preparer();
    ASSERT_TRUE(Evaluer(1).Stocke());
    partie.EcrireOrdres(2, "M 2 = \"Second\"\n");
    ASSERT_TRUE(Evaluer(2).Stocke());
    EcrireFichierAtomique(Fichier(".D01"), "Autre bonjour de 1\r\n");
    const auto journal = LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG"));
    const auto tour2 = Instantane();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        struct rlimit zero = {0, 0};
        ::setrlimit(RLIMIT_CORE, &zero);
        std::signal(SIGXFSZ, SIG_DFL);
        ProgressionAction limite("Sauvegarde du nouveau tour", [] {
            struct rlimit l = {64 * 1024, 64 * 1024}; // the names and messages fit, the game file does not
            ::setrlimit(RLIMIT_FSIZE, &l);
        });
        Evaluer(1);
        ::_exit(0);
    }
    int etat = 0;
    ASSERT_EQ(::waitpid(pid, &etat, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(etat) && WTERMSIG(etat) == SIGXFSZ) << etat;
    auto sansTemporaires = [](std::map<std::string, std::string> m) {
        std::erase_if(m, [](const auto& e) { return EstNomTemporaire(e.first); });
        return m;
    };
    EXPECT_NE(Instantane(), tour2); // the game file's temporary copy is left
    { TVerrouPartie verrou(partie.NomFichier()); }
    EXPECT_EQ(sansTemporaires(Instantane()), tour2);
    EXPECT_EQ(LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG")), journal);
    EXPECT_EQ(Instantane(), tour2); // the lock's taking removed that copy too

    partie.EcrireOrdres(2, "");
    ASSERT_TRUE(Evaluer(2).Stocke());
    for (const auto& [nom, contenu] : Instantane()) EXPECT_FALSE(EstNomTemporaire(nom)) << nom;
}

// Another program holds the game: the run is refused with the message and
// changes nothing.
TEST_F(EvaluationMessages, UnAutreProgrammeSurLaPartieRefuseLEvaluation) {
    Preparer();
    TResultatEvaluation r;
    {
        test::AutreProgramme autre(partie.NomFichier());
        r = Evaluer(1);
    }
    EXPECT_EQ(r.Issue, IssueEvaluation::Refuse);
    EXPECT_EQ(dialogues.messages, std::vector<std::string>{A("La partie est utilisée par un autre programme")});
    EXPECT_EQ(Instantane(), avant);
    EXPECT_FALSE(std::filesystem::exists(Joindre(partie.Dossier(), "HELDOR.LOG")));
}

// A game file replaced while the run is under way: the save refuses with a
// message and changes nothing, neither the replacing file nor the others.
TEST_F(EvaluationMessages, UnePartieRemplaceePendantLEvaluationNEstPasEcrasee) {
    Preparer();
    std::string remplacante;
    {
        ProgressionAction remplacer("Mise au point", [&] {
            // Another copy of the game, one turn further.
            TEntetePartie e{};
            ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, partie.NomFichier(), 0));
            auto c = partie.Charger(0);
            ASSERT_TRUE(EcrireTour(c.tour.get(), c.stats.get(), c.tourEv.get(), nullptr, nullptr,
                                   partie.NomFichier(), 1));
            remplacante = Octets(".QOR");
        });
        const TResultatEvaluation r = Evaluer(1);
        EXPECT_EQ(r.Issue, IssueEvaluation::Refuse);
    }
    ASSERT_FALSE(remplacante.empty());
    ASSERT_EQ(dialogues.messages.size(), 1u);
    EXPECT_NE(dialogues.DernierUtf8().find("a été modifié ou remplacé pendant l'évaluation"), std::string::npos)
        << dialogues.DernierUtf8();
    auto attendu = avant;
    attendu["TEST.QOR"] = remplacante;
    EXPECT_EQ(Instantane(), attendu);
}

// The run's messages name their files in the messages' code page and say why: a
// log that cannot be put in place, a standing message that is not a file.
TEST(EvaluationChemins, LesMessagesMontrentLeCheminEnAnsiEtLaRaison) {
    test::DialoguesEnregistres dialogues;
    test::AleatoireScripte aleatoire;
    test::DossierTemp racine;
    const std::string dossier = racine.Fichier("Été");
    std::filesystem::create_directory(dossier);
    test::PartieTest partie("TEST", 5, 5, dossier);
    partie.AjouterJoueur("A", "A", Empereur, 1);
    partie.AjouterJoueur("B", "B", Empereur, 1);
    partie.AjouterMonde(1, 1, 1, 10);
    partie.AjouterFlotte(1, 1, 1);
    partie.AjouterFlotte(2, 1, 1);
    partie.AjouterNomMonde("Alpha");
    partie.Ecrire();
    const std::string dossierAnsi = CheminAffiche(dossier);
    ASSERT_NE(dossierAnsi, dossier);

    // HELDOR.LOG is a folder that holds a file: the log cannot take its name.
    std::filesystem::create_directories(Joindre(Joindre(dossier, "HELDOR.LOG"), "x"));
    TResultatEvaluation r = EvaluerTour("TEST", 1, dossier);
    ASSERT_TRUE(r.Stocke());
    EXPECT_NE(r.Message.find(dossierAnsi + "/HELDOR.LOG : "), std::string::npos) << r.Message;
    std::filesystem::remove_all(Joindre(dossier, "HELDOR.LOG"));

    // The players meet: A's standing message is a folder.
    std::filesystem::create_directory(Joindre(dossier, "TEST.D01"));
    r = EvaluerTour("TEST", 1, dossier);
    EXPECT_EQ(r.Issue, IssueEvaluation::Echec);
    EXPECT_NE(r.Message.find(dossierAnsi + "/TEST.D01" + A(" n'est pas un fichier ordinaire")), std::string::npos)
        << r.Message;
}

// The logs are written through the atomic write: a log that is a link to another
// file, or a FIFO, is replaced, never written through nor waited on; a log's
// permission bits stay.
TEST_F(Evaluation, LesJournauxNePassentPasParUnLien) {
    partie.Ecrire();
    const std::string autre = Joindre(partie.Dossier(), "AUTRE.TXT");
    EcrireFichierAtomique(autre, "intact");
    std::filesystem::create_symlink(autre, Joindre(partie.Dossier(), "HELDOR.LOG"));
    ASSERT_EQ(::mkfifo(Joindre(partie.Dossier(), "HELDOR2.LOG").c_str(), 0600), 0);
    ASSERT_TRUE(Evaluer(1).Stocke());
    EXPECT_EQ(LireFichier(autre), "intact");
    EXPECT_EQ(LireFichier(Joindre(partie.Dossier(), "HELDOR.LOG")).substr(0, 27), "HELDOR, partie TEST, tour 1");
    EXPECT_EQ(LireFichier(Joindre(partie.Dossier(), "HELDOR2.LOG")).substr(0, 27), "HELDOR, partie TEST, tour 1");
    ::chmod(Joindre(partie.Dossier(), "HELDOR.LOG").c_str(), 0640);
    ASSERT_TRUE(Evaluer(1).Stocke());
    struct stat st;
    ASSERT_EQ(::stat(Joindre(partie.Dossier(), "HELDOR.LOG").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// An order file that is not a regular file, or one too big, stops the run with its
// reason before anything is written; the run never waits on a FIFO.
TEST_F(Evaluation, UnFichierDOrdresQuiNEstPasUnFichierOrdinaireEstRefuse) {
    partie.Ecrire();
    const std::string qor = Octets(".QOR"), noms = Octets(".NOM");
    const std::string ordres = partie.CheminOrdres(1);
    struct Cas {
        const char* quoi;
        std::function<void()> poser;
        const char* raison;
    };
    const Cas cas[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(ordres.c_str(), 0600), 0); }, "n'est pas un fichier ordinaire"},
        {"lien vers /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", ordres); },
         "n'est pas un fichier ordinaire"},
        {"dossier", [&] { std::filesystem::create_directory(ordres); }, "n'est pas un fichier ordinaire"},
        {"trop grand", [&] {
             EcrireFichierAtomique(ordres, "F 1 P\r\n");
             ASSERT_EQ(::truncate(ordres.c_str(), 16 * 1024 * 1024 + 1), 0);
         }, "est trop grand"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        std::filesystem::remove_all(ordres);
        c.poser();
        const TResultatEvaluation r = Evaluer(1);
        EXPECT_EQ(r.Issue, IssueEvaluation::Echec);
        EXPECT_NE(r.Message.find(c.raison), std::string::npos) << r.Message;
        EXPECT_EQ(Octets(".QOR"), qor);
        EXPECT_EQ(Octets(".NOM"), noms);
    }
    // Just at the bound, the file is read.
    std::filesystem::remove_all(ordres);
    EcrireFichierAtomique(ordres, "F 1 P\r\n");
    ASSERT_EQ(::truncate(ordres.c_str(), 16 * 1024 * 1024), 0);
    EXPECT_TRUE(Evaluer(1).Stocke());
}

// The names of a run are written once, with the turn. A naming order that would
// leave no line for the markers of turns 2 to 50 is refused with error 21, and the
// turn goes on.
TEST_F(Evaluation, UnNomQuiNeLaisseraitPasPlaceAuxMarqueursEstRefuse) {
    partie.Ecrire();
    // 32,717 lines once the marker of turn 1 is added: one more name fits
    // (32,718 + 49 markers to come = 32,767), the next does not.
    std::string noms = Octets(".NOM");
    for (int i = 1; i < 32716; ++i) noms += "x\r\n";
    EcrireFichierAtomique(Fichier(".NOM"), noms);
    partie.EcrireOrdres(1, "M 1 = \"Dernier\"\nM 1 = \"Trop\"\nF 1 P\n");
    const TResultatEvaluation r = Evaluer(1);
    ASSERT_TRUE(r.Stocke()) << r.Message;
    EXPECT_EQ(Octets(".NOM"), noms + "@Tour 01\r\nDernier\r\n");
    std::vector<int> codes;
    for (const TOrdre& o : LireOrdresTour(partie.NomFichier(), 1))
        if (o.Mots[2].str() == "1" && o.Mots[3].str() == "=") codes.push_back(o.Erreur);
    EXPECT_EQ(codes, (std::vector<int>{0, 21}));
    bool nomme = false;
    for (const TOrdre& o : LireOrdresTour(partie.NomFichier(), 1)) nomme = nomme || o.Args[1] == 32718;
    EXPECT_TRUE(nomme);
    const auto t1 = partie.Charger(1);
    ASSERT_TRUE(t1.ok);
    EXPECT_EQ(int(t1.tour->Mondes[1].NomIndex), 32718);
}

TEST(Journaux, LeJournalOemEstLeJournalAnsiLigneALigne) {
    test::DossierTemp dossier;
    EcrireLogLn("avant"); // no logs open: nothing happens
    const std::string longue = A("Dégâts à Noël : ") + std::string(150, 'x') + A(" élevés");
    {
        JournauxEvaluation journaux(dossier.Chemin());
        EcrireLog(A("début "));
        EcrireLogLn(longue);
        EcrireLogLn("");
        EcrireLogLn(A("Fin été"));
        // The lines are already written, to a temporary file of the folder that
        // takes the log's name when the logs are closed.
        EXPECT_FALSE(NomExiste(dossier.Fichier("HELDOR.LOG")));
        int temporaires = 0;
        for (const auto& e : std::filesystem::directory_iterator(dossier.Chemin())) {
            const std::string nom = e.path().filename().string();
            if (!EstTemporaireDe(nom, "HELDOR.LOG")) continue;
            ++temporaires;
            EXPECT_EQ(LireFichier(e.path().string()).rfind(A("début "), 0), 0u);
        }
        EXPECT_EQ(temporaires, 1);
        journaux.Fermer();
    }
    EXPECT_GT(longue.size(), 127u);
    const std::string ansi = A("début ") + longue + "\r\n\r\n" + A("Fin été") + "\r\n";
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR.LOG")), ansi);
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR2.LOG")),
              AnsiVersOem(A("début ") + longue) + "\r\n\r\n" + AnsiVersOem(A("Fin été")) + "\r\n");
    EXPECT_NE(AnsiVersOem(longue), longue);
    EcrireLogLn("après"); // closed again
    EXPECT_EQ(LireFichier(dossier.Fichier("HELDOR.LOG")), ansi);
}

} // namespace
} // namespace qorvel

namespace qorvel {
namespace {

// The example game: turn 1 evaluated, then evaluated again with the same draws,
// gives the same game and names files; the file ends with turn 1's orders.
TEST(EvaluationExemple, LeTourUnDeLExempleSeStockeEtSeRefaitALIdentique) {
    test::DialoguesEnregistres dialogues;
    test::DossierTemp dossier;
    test::GenererDemo(dossier.Chemin());
    const std::string fichier = dossier.Fichier("DEMO");
    std::string qor, noms;
    for (int passe = 0; passe < 2; ++passe) {
        SCOPED_TRACE(passe);
        test::AleatoireScripte aleatoire(77);
        const TResultatEvaluation r = EvaluerTour("DEMO", 1, dossier.Chemin());
        ASSERT_TRUE(r.Stocke()) << r.Message;
        EXPECT_TRUE(dialogues.messages.empty());
        if (passe == 0) {
            qor = LireFichier(fichier + ".QOR");
            noms = LireFichier(fichier + ".NOM");
        } else {
            EXPECT_TRUE(LireFichier(fichier + ".QOR") == qor);
            EXPECT_EQ(LireFichier(fichier + ".NOM"), noms);
        }
    }
    const std::vector<TOrdre> ordres = LireOrdresTour(fichier, 1);
    int valides = 0;
    for (const TOrdre& o : ordres) {
        EXPECT_GE(int(o.Liste), 1);
        EXPECT_LE(int(o.Liste), NbListes);
        valides += o.Liste != 21;
    }
    EXPECT_GT(valides, 0);
    TEntetePartie e{};
    ASSERT_TRUE(LireTour(nullptr, nullptr, nullptr, nullptr, &e, fichier, 0));
    EXPECT_EQ(qor.size(), static_cast<size_t>(int32_t(e.PositionsTours[1])) + TailleTourStocke + 4 +
                              ordres.size() * sizeof(TOrdre));
}

} // namespace
} // namespace qorvel
