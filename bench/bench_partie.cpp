// Timings over a full-size game: 32 players, 1,024 worlds on a 32 x 32 grid,
// 1,024 fleets, 200 treasures, about 3,000 orders of every form in each turn
// evaluated (1 and 50), 51 turns stored (12 MB). Measured: the evaluation of the
// last turn, the 32 reports and data files of that turn, loading and saving the
// 51-turn game file, and, as the unit the others are compared with, a plain read
// and atomic rewrite of the same game file. Every benchmark reports the peak
// memory of the process.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <iostream>
#include <memory>
#include <stdexcept>

#include "data/codepage.h"
#include "data/etat.h"
#include "data/grille.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/ordres_aleatoires.h"
#include "fixtures/partie.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

constexpr int Cote = 32;
constexpr int DernierTour = MaxTours;
const char* const Partie = "BENCH";

struct Jeu {
    test::DossierTemp dossier;
    std::string fichier;
    std::unique_ptr<TTour> tour;
    std::unique_ptr<TStats> stats;
    std::unique_ptr<TTourEv> tourEv;
    std::vector<TOrdre> ordres;
    long long tailleFichier = 0;
};

void Exiger(bool ok, const std::string& quoi) {
    if (!ok) throw std::runtime_error("benchmark set-up: " + quoi);
}

// Turn 0: every cell holds a world linked to its eight neighbours; player p owns
// the 8 x 4 block p of the grid, with 32 fleets on it.
void EcrireTourZero(test::PartieTest& p) {
    TTour& t = p.Tour();
    test::OrdresAleatoires hasard(1);
    for (int y = 1; y <= Cote; ++y)
        for (int x = 1; x <= Cote; ++x) {
            const int proprio = 1 + (x - 1) / 8 + 4 * ((y - 1) / 4);
            const int w = p.AjouterMonde(x, y, proprio, 20 + hasard.Tirer(60), 5 + hasard.Tirer(20));
            TMonde& m = t.Mondes[w];
            m.MP = 10 + hasard.Tirer(40);
            m.PlusMP = 1 + hasard.Tirer(5);
            m.VI = hasard.Tirer(10);
            m.VP = hasard.Tirer(10);
            m.MaxPop = 150;
            p.Stats().ConnexionsVuesPar[w] = Bit(proprio - 1);
            p.Stats().CoordonneesVuesPar[w] = Bit(proprio - 1);
            p.Stats().ObservePar[w] = Bit(proprio - 1);
            p.TourEv().MondesTour[w].IndLibres = m.Industries;
        }
    auto monde = [](int x, int y) { return 1 + (RamenerX(x, Cote) - 1) + Cote * (RamenerY(y, Cote) - 1); };
    for (int y = 1; y <= Cote; ++y)
        for (int x = 1; x <= Cote; ++x)
            for (auto [dx, dy] : {std::pair{1, 0}, {1, 1}, {0, 1}, {-1, 1}}) p.Relier(monde(x, y), monde(x + dx, y + dy));
    for (int j = 1; j <= MaxJoueurs; ++j) {
        const int x0 = 1 + 8 * ((j - 1) % 4), y0 = 1 + 4 * ((j - 1) / 4);
        const int home = monde(x0 + 3, y0 + 1);
        p.AjouterJoueur("Joueur " + std::to_string(j), "Pseudo " + std::to_string(j), 1 + (j - 1) % 7, home);
        t.Contacts[j] = 0xFFFFFFFFu;
        if (t.Joueurs[j].Classe == Robotron) t.Mondes[home].Rob = 40;
        for (int k = 0; k < 32; ++k) {
            const int f = p.AjouterFlotte(j, monde(x0 + k % 8, y0 + k / 8), 2 + hasard.Tirer(20), hasard.Tirer(10));
            t.Flottes[f].MP = hasard.Tirer(5);
        }
    }
    for (int r = 1; r <= MaxTresors; ++r) {
        if (r % 5 == 0)
            p.PlacerTresor(r, 1 + hasard.Tirer(t.NbFlottes), true);
        else
            p.PlacerTresor(r, 1 + hasard.Tirer(t.NbMondes));
    }
    for (int w = 1; w <= t.NbMondes; w += 2) t.Mondes[w].NomIndex = p.AjouterNomMonde("Monde " + std::to_string(w));
    t.TourFinal = DernierTour;
    p.Ecrire();
}

// The game of 51 turns: turn 1 evaluated from random orders of every form,
// stored again as turns 2 to 49 (without orders), then turn 50 evaluated from its
// own orders.
Jeu& LeJeu() {
    static std::unique_ptr<Jeu> jeu;
    if (jeu) return *jeu;
    jeu = std::make_unique<Jeu>();
    Jeu& j = *jeu;
    test::PartieTest p(Partie, Cote, Cote, j.dossier.Chemin());
    EcrireTourZero(p);
    j.fichier = p.NomFichier();
    test::OrdresAleatoires ordres(2026);
    p.EcrireOrdres(1, ordres.FichierOrdres(p.Tour(), 12, true));
    Exiger(EvaluerTour(Partie, 1, j.dossier.Chemin()).Stocke(), "turn 1 not stored");
    j.tour = test::Bloc<TTour>();
    j.stats = test::Bloc<TStats>();
    j.tourEv = test::Bloc<TTourEv>();
    Exiger(LireTour(j.tour.get(), j.stats.get(), j.tourEv.get(), nullptr, nullptr, j.fichier, 1), "turn 1 unread");
    j.ordres = LireOrdresTour(j.fichier, 1);
    // The turns between keep no orders, so that the game file, and with it the
    // unit of the ratios, is as small as a game of this size can be.
    for (int t = 2; t < DernierTour; ++t)
        Exiger(EcrireTourEvaluation(*j.tour, *j.stats, *j.tourEv, {}, j.fichier, t), "turn not stored");
    p.EcrireOrdres(DernierTour, ordres.FichierOrdres(*j.tour, 12, true));
    Exiger(EvaluerTour(Partie, DernierTour, j.dossier.Chemin()).Stocke(), "turn 50 not stored");
    Exiger(LireTour(j.tour.get(), j.stats.get(), j.tourEv.get(), nullptr, nullptr, j.fichier, DernierTour),
           "turn 50 unread");
    j.ordres = LireOrdresTour(j.fichier, DernierTour);
    j.tailleFichier = static_cast<long long>(LireFichier(CheminPartie(j.fichier)).size());
    return j;
}

void Compteurs(benchmark::State& state) {
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    state.counters["memoire_max_ko"] = static_cast<double>(u.ru_maxrss);
    state.counters["octets_partie"] = static_cast<double>(LeJeu().tailleFichier);
    state.counters["ordres_tour"] = static_cast<double>(LeJeu().ordres.size());
}

void Evaluation(benchmark::State& state) {
    Jeu& j = LeJeu();
    for (auto _ : state)
        if (!EvaluerTour(Partie, DernierTour, j.dossier.Chemin()).Stocke()) state.SkipWithError("turn not stored");
    Compteurs(state);
}

void RapportsEtDonnees(benchmark::State& state) {
    Jeu& j = LeJeu();
    for (auto _ : state) {
        for (int p = 1; p <= MaxJoueurs; ++p)
            ImprimerTour(Partie, DernierTour, p, j.dossier.Chemin(),
                         NomFichierRapport(j.dossier.Chemin(), Partie, p, DernierTour), ImprCreer);
        TFichiersEcrits e = GenererFichiersDonnees(Partie, j.dossier.Chemin(), DernierTour, 0, false);
        if (!e[MaxJoueurs]) state.SkipWithError("data files not written");
    }
    Compteurs(state);
}

void ChargementPartie(benchmark::State& state) {
    Jeu& j = LeJeu();
    auto tour = test::Bloc<TTour>();
    auto stats = test::Bloc<TStats>();
    auto tourEv = test::Bloc<TTourEv>();
    for (auto _ : state)
        for (int t = 0; t <= DernierTour; ++t) {
            if (!LireTour(tour.get(), stats.get(), tourEv.get(), nullptr, nullptr, j.fichier, t))
                state.SkipWithError("turn unread");
            benchmark::DoNotOptimize(LireOrdresTour(j.fichier, t));
        }
    Compteurs(state);
}

void SauvegardePartie(benchmark::State& state) {
    Jeu& j = LeJeu();
    for (auto _ : state)
        if (!EcrireTourEvaluation(*j.tour, *j.stats, *j.tourEv, j.ordres, j.fichier, DernierTour))
            state.SkipWithError("turn not stored");
    Compteurs(state);
}

// The unit of the ratios: what any program must at least do to rewrite the file.
void ReecritureSimple(benchmark::State& state) {
    const std::string chemin = CheminPartie(LeJeu().fichier);
    for (auto _ : state) {
        const std::string contenu = LireFichier(chemin);
        EcrireFichierAtomique(chemin, contenu);
    }
    Compteurs(state);
}

BENCHMARK(ReecritureSimple)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Evaluation)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RapportsEtDonnees)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ChargementPartie)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SauvegardePartie)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace qorvel

int main(int argc, char** argv) {
    // Every draw is pinned and nothing is shown: the messages are only counted.
    qorvel::test::AleatoireScripte aleatoire(19);
    qorvel::test::DialoguesEnregistres dialogues;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        qorvel::LeJeu();
    } catch (const std::exception& e) {
        std::cerr << "bench_partie: " << e.what() << '\n';
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Turn 50 is the game's last: each of its evaluations says that the game is
    // over. Any other message is shown.
    for (const std::string& m : dialogues.messages)
        if (qorvel::AnsiVersUtf8(m) != "La partie est terminée. Voir stat.")
            std::cerr << "bench_partie: " << qorvel::AnsiVersUtf8(m) << '\n';
    return 0;
}
