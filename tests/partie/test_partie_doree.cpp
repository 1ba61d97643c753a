// The example game DEMO evaluated from turn 0 to turn 3 with pinned draws: the
// order files (inputs), then for each turn the stored turn printed field by
// field, both logs and every player's report, compared byte for byte with the
// expected files of tests/partie/doree. scripts/golden.sh renews them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "attendus.h"
#include "data/codepage.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/demo.h"
#include "fixtures/partie.h"
#include "fixtures/vidage_tour.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

std::string DeuxChiffres(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%.2d", n);
    return b;
}

std::string NomSeul(const std::string& chemin) { return chemin.substr(chemin.find_last_of('/') + 1); }

std::string Mots(const TOrdre& o) {
    std::string s;
    for (int k = 1; k <= NbMotsOrdre; ++k)
        if (o.Mots[k].Len > 0) s += (s.empty() ? "" : " ") + AnsiVersUtf8(o.Mots[k].str());
    return s;
}

// The kinds of every order list, as the grammar files them.
const struct {
    int liste, premier, dernier;
} Genres[] = {{1, 1, 8},  {2, 1, 3},  {3, 1, 15}, {4, 0, 0},  {5, 1, 8},   {6, 0, 1},  {7, 0, 0},  {8, 0, 0},
              {9, 0, 0},  {10, 0, 0}, {11, 1, 12}, {12, 0, 4}, {13, 0, 2}, {14, 1, 11}, {15, 0, 0}, {18, 0, 1},
              {20, 1, 2}};

TEST(PartieDoree, TroisToursDeLExempleRapportsEtJournaux) {
    test::DialoguesEnregistres dialogues;
    test::DossierTemp d;
    test::GenererDemo(d.Chemin());
    const std::string fichier = d.Fichier("DEMO");
    for (int t = 1; t <= 3; ++t) {
        SCOPED_TRACE("turn " + std::to_string(t));
        const std::string tt = DeuxChiffres(t);
        const std::string ordres = "DEMO" + tt + ".DOC";
        ASSERT_TRUE(FichierExiste(d.Fichier(ordres)));
        test::ComparerAttendu(ordres, LireFichier(d.Fichier(ordres)));
        {
            test::AleatoireScripte alea(1900 + t);
            test::ProgressionEnregistree progression;
            const TResultatEvaluation r = EvaluerTour("DEMO", t, d.Chemin());
            ASSERT_TRUE(r.Stocke()) << AnsiVersUtf8(r.Message);
        }
        test::ComparerAttendu("TOUR" + tt + ".TXT", test::VidageTourStocke(fichier, t));
        const std::string log = LireFichier(d.Fichier("HELDOR.LOG"));
        const std::string log2 = LireFichier(d.Fichier("HELDOR2.LOG"));
        EXPECT_EQ(log2, AnsiVersOem(log));
        test::ComparerAttendu("HELDOR" + tt + ".LOG", log);
        test::ComparerAttendu("HELDOR2" + tt + ".LOG", log2);

        auto tour = test::Bloc<TTour>();
        ASSERT_TRUE(LireTour(tour.get(), nullptr, nullptr, nullptr, nullptr, fichier, t));
        for (int p = 1; p <= tour->NbJoueurs; ++p) {
            // The blur of the statistics draws again for each report.
            test::AleatoireScripte alea(100 * t + p);
            const std::string rapport = NomFichierRapport(d.Chemin(), "DEMO", p, t);
            ImprimerTour("DEMO", t, p, d.Chemin(), rapport, ImprCreer);
            test::ComparerAttendu(NomSeul(rapport), LireFichier(rapport));
        }
    }
    EXPECT_TRUE(dialogues.messages.empty()) << dialogues.DernierUtf8();

    // Every form of the grammar is given by a player in one of the three turns;
    // the error codes given, each with the orders that carry it, are an expected
    // file of their own, so that a phase that gives a code no longer shows.
    std::map<std::pair<int, int>, int> formes;
    std::map<int, std::vector<std::string>> codes;
    for (int t = 1; t <= 3; ++t)
        for (const TOrdre& o : LireOrdresTour(fichier, t)) {
            if (o.Joueur >= 1 && o.Liste >= 1 && o.Liste <= 20) ++formes[{o.Liste, o.Genre}];
            if (o.Erreur != 0)
                codes[o.Erreur].push_back("tour " + std::to_string(t) + ", joueur " + std::to_string(int(o.Joueur)) +
                                          " : " + Mots(o));
        }
    for (const auto& g : Genres)
        for (int k = g.premier; k <= g.dernier; ++k) EXPECT_GT(formes[std::make_pair(g.liste, k)], 0) << g.liste << ", " << k;
    // Every code is met, but 34 and 39, which no rule gives, and 41 (a population
    // unloaded beyond a world's limit), which these orders do not reach.
    for (int code = 1; code <= 46; ++code) {
        if (code == 34 || code == 39 || code == 41) continue;
        EXPECT_GT(codes[code].size(), 0u) << code;
    }
    std::string erreurs;
    for (const auto& [code, ordres] : codes) {
        erreurs += "Erreur " + std::to_string(code) + " (" + std::to_string(ordres.size()) + ")\n";
        for (const std::string& o : ordres) erreurs += "  " + o + "\n";
    }
    test::ComparerAttendu("ERREURS.TXT", erreurs);
    if (test::Regenerer()) GTEST_SKIP() << "expected files rewritten in " << test::CheminAttendu("");
}

} // namespace
} // namespace qorvel
