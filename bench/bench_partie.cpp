// Timings over a full-size game: 32 players, 1,024 worlds on a 32 x 32 grid,
// 1,024 fleets, 200 treasures, about 3,000 orders of every form in each turn
// evaluated. Two game files: the game at turn 1 (turn 0 alone stored, the orders
// of turn 1 waiting in their order file) and the game at turn 50 (51 turns stored,
// 12 MB). Measured on each: the evaluation of its turn and the 32 reports and data
// files of that turn, each beside the floor of what it must write, and loading
// and saving the game file. The report run is measured twice: as the first run
// of a turn, which makes its 64 files under new names, and as a run again over
// the files already there, which replaces them (and so pays the file system's
// release of the old blocks).
// A command and its floor run in the same repetitions, one after the other in
// each iteration (which goes first alternates), each from the same state of the
// folder, put back outside the timing: so that a machine whose load changes
// during the run stretches both alike, and their ratio is the program's own.
// The evaluation's floor writes its files (the game file, the logs and the
// others) through the same commit with its flushes, without working them out.
// The report run's floor makes its 64 files with bare system calls, a temporary
// file written in one call and renamed, and no flush, as the run has none: what
// any program must pay for those bytes under those names.
// Every benchmark reports the peak memory of the process, which does not grow
// with the number of repetitions. The games are built in the folder TMPDIR names.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/acces.h"
#include "data/atomique.h"
#include "data/codepage.h"
#include "data/etat.h"
#include "data/grille.h"
#include "data/platform.h"
#include "data/store.h"
#include "engine/evaluation.h"
#include "fixtures/ordres_aleatoires.h"
#include "fixtures/partie.h"
#include "reports/consultation.h"
#include "reports/donnees.h"
#include "reports/imprime.h"

namespace qorvel {
namespace {

// Every repetition whose command failed, by game file and cause: the library
// leaves a failed repetition out of the medians, so the run names them and fails.
std::vector<std::string> Echecs;
void Echouer(benchmark::State& state, const char* cause) {
    Echecs.push_back("game at turn " + std::to_string(state.range(0)) + ": " + cause);
    state.SkipWithError(cause);
}

constexpr int Cote = 32;
constexpr int DernierTour = MaxTours;
const char* const Partie = "BENCH";

// One game file, in its own folder, at turn `tour`. At turn 1, `depart` is the
// game file as the evaluation finds it (turn 0 alone), `evalue` the file once turn
// 1 is stored; at turn 50 the evaluation rewrites the last stored turn, leaves the
// file as it found it, and both stay empty (no copy of a 12 MB file is held).
struct Jeu {
    int tour = 0;
    test::DossierTemp dossier;
    std::string fichier;
    std::string depart, evalue;
    long long taille = 0; // of the game file the evaluation finds
    std::vector<TOrdre> ordres;
    // What the evaluation writes beside the game file (its logs, the names file
    // and the others), with the bytes it wrote, and what it removes.
    std::vector<std::pair<std::string, std::string>> ecrits;
    std::vector<std::string> effaces;
    // The folder as the evaluation found it: the files it replaced or removed,
    // with their bytes then, and those it made.
    std::vector<std::pair<std::string, std::string>> anciens;
    std::vector<std::string> nouveaux;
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

// The regular files of a folder, each with its inode and time of change: a file
// that an atomic write replaced has another inode.
std::map<std::string, std::pair<ino_t, long long>> Inventaire(const std::string& dossier) {
    std::map<std::string, std::pair<ino_t, long long>> r;
    for (const auto& e : std::filesystem::directory_iterator(dossier)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        r[e.path().string()] = {st.st_ino, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
    }
    return r;
}

// Evaluates the game's turn and notes which files the evaluation wrote (but the
// game file) and removed, and what they held before; the lock file, which it
// only opens, is not one of them.
void EvaluerEtNoter(Jeu& j, const std::string& chemin) {
    const auto avant = Inventaire(j.dossier.Chemin());
    std::map<std::string, std::string> octetsAvant;
    for (const auto& [f, id] : avant)
        if (f != chemin && !f.ends_with(".verrou")) octetsAvant[f] = LireFichier(f);
    Exiger(EvaluerTour(Partie, j.tour, j.dossier.Chemin()).Stocke(), "turn not stored");
    const auto apres = Inventaire(j.dossier.Chemin());
    for (const auto& [f, id] : apres) {
        if (f == chemin || f.ends_with(".verrou")) continue;
        const auto a = avant.find(f);
        if (a != avant.end() && a->second == id) continue;
        j.ecrits.emplace_back(f, LireFichier(f));
        if (a == avant.end())
            j.nouveaux.push_back(f);
        else
            j.anciens.emplace_back(f, octetsAvant[f]);
    }
    for (const auto& [f, id] : avant)
        if (!apres.count(f)) {
            j.effaces.push_back(f);
            j.anciens.emplace_back(f, octetsAvant[f]);
        }
    Exiger(!j.ecrits.empty(), "the evaluation wrote no file beside the game file");
}

// The game at turn 1: turn 0 alone is stored, turn 1 is evaluated from random
// orders of every form. The game at turn 50: turn 1 evaluated, stored again as
// turns 2 to 49 (without orders), then turn 50 evaluated from its own orders.
std::unique_ptr<Jeu> Construire(int tour) {
    auto j = std::make_unique<Jeu>();
    j->tour = tour;
    const std::string& dossier = j->dossier.Chemin();
    test::PartieTest p(Partie, Cote, Cote, dossier);
    EcrireTourZero(p);
    j->fichier = p.NomFichier();
    const std::string chemin = CheminPartie(j->fichier);
    test::OrdresAleatoires ordres(2026);
    p.EcrireOrdres(1, ordres.FichierOrdres(p.Tour(), 12, true));
    if (tour > 1) {
        Exiger(EvaluerTour(Partie, 1, dossier).Stocke(), "turn 1 not stored");
        auto t = test::Bloc<TTour>();
        auto stats = test::Bloc<TStats>();
        auto tourEv = test::Bloc<TTourEv>();
        Exiger(LireTour(t.get(), stats.get(), tourEv.get(), nullptr, nullptr, j->fichier, 1), "turn 1 unread");
        // The turns between keep no orders, so that the game file, and with it the
        // unit of the ratios, is as small as a game of this size can be.
        for (int n = 2; n < tour; ++n)
            Exiger(EcrireTourEvaluation(*t, *stats, *tourEv, {}, j->fichier, n), "turn not stored");
        p.EcrireOrdres(tour, ordres.FichierOrdres(*t, 12, true));
    }
    if (tour == 1) j->depart = LireFichier(chemin);
    EvaluerEtNoter(*j, chemin);
    j->ordres = LireOrdresTour(j->fichier, tour);
    if (tour == 1) j->evalue = LireFichier(chemin);
    j->taille = tour == 1 ? static_cast<long long>(j->depart.size())
                          : static_cast<long long>(LireFichier(chemin).size());
    return j;
}

// The game of the benchmark's argument, built on first use.
Jeu& LeJeu(int tour) {
    static std::map<int, std::unique_ptr<Jeu>> jeux;
    std::unique_ptr<Jeu>& j = jeux[tour];
    if (!j) j = Construire(tour);
    return *j;
}

// Puts the game file in the given state (outside the timings); nothing to do
// when the game keeps no copy.
void Placer(const Jeu& j, const std::string& octets) {
    if (!octets.empty()) EcrireFichierAtomique(CheminPartie(j.fichier), octets);
}

// Puts the folder back as the evaluation found it: the game file of turn 1 (228
// KB, where the evaluation left 932 KB), the files it replaced or removed, and
// none of those it made. Everything put back is on the disk before the timing,
// so that the next flush pays for nothing of it.
void Restaurer(const Jeu& j) {
    Placer(j, j.depart);
    for (const auto& [f, octets] : j.anciens) EcrireFichierAtomique(f, octets);
    for (const std::string& f : j.nouveaux) EffacerFichier(f);
    SynchroniserDossier(j.dossier.Chemin());
}

void Compteurs(benchmark::State& state, const Jeu& j) {
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    state.counters["memoire_max_ko"] = static_cast<double>(u.ru_maxrss);
    state.counters["octets_partie"] = static_cast<double>(j.taille);
    state.counters["ordres_tour"] = static_cast<double>(j.ordres.size());
}

// Elapsed and processor time of a piece of work, in seconds.
struct Duree {
    double ecoulee = 0, processeur = 0;
};

double Processeur() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

template <class Travail>
Duree Chronometrer(Travail&& travail) {
    const auto debut = std::chrono::steady_clock::now();
    const double debutProcesseur = Processeur();
    travail();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count(),
            Processeur() - debutProcesseur};
}

// A command and its floor in the same iterations: each iteration puts the state
// back (outside the timing) and runs one, then puts it back and runs the other;
// which goes first alternates from one iteration to the next. The benchmark's
// time is the command's; the counters give both, per iteration, and their
// ratios in this repetition (elapsed, processor).
template <class Etat, class Commande, class Plancher>
void Entrelacer(benchmark::State& state, const Jeu& j, Etat&& etat, Commande&& commande, Plancher&& plancher) {
    static long long alternance = 0;
    Duree c, p;
    long long n = 0;
    for (auto _ : state) {
        const bool commandeDabord = alternance++ % 2 == 0;
        double iteration = 0;
        for (int k = 0; k < 2; ++k) {
            etat();
            if ((k == 0) == commandeDabord) {
                const Duree d = Chronometrer(commande);
                iteration = d.ecoulee;
                c.ecoulee += d.ecoulee;
                c.processeur += d.processeur;
            } else {
                const Duree d = Chronometrer(plancher);
                p.ecoulee += d.ecoulee;
                p.processeur += d.processeur;
            }
        }
        state.SetIterationTime(iteration);
        ++n;
    }
    if (n == 0) return;
    const double parIteration = 1000.0 / static_cast<double>(n);
    state.counters["commande_cpu_ms"] = c.processeur * parIteration;
    state.counters["plancher_ms"] = p.ecoulee * parIteration;
    state.counters["plancher_cpu_ms"] = p.processeur * parIteration;
    state.counters["rapport"] = p.ecoulee > 0 ? c.ecoulee / p.ecoulee : 0;
    state.counters["rapport_cpu"] = p.processeur > 0 ? c.processeur / p.processeur : 0;
    Compteurs(state, j);
}

// The evaluation, beside what it must at least do: write the files it writes,
// with their bytes, through the same commit as it does (the files beside the
// game file made whole, the note, one flush of them all with the game file's new
// content, the game file put in place and made durable, then the others and the
// folder), without reading the game or working anything out. Both start from
// the folder as the evaluation found it.
void Evaluation(benchmark::State& state) {
    Jeu& j = LeJeu(static_cast<int>(state.range(0)));
    Restaurer(j);
    const std::string chemin = CheminPartie(j.fichier);
    // At turn 50 the evaluation leaves the game file as it found it.
    const std::string lu = j.evalue.empty() ? LireFichier(chemin) : std::string();
    const std::string& contenu = j.evalue.empty() ? lu : j.evalue;
    Entrelacer(
        state, j, [&] { Restaurer(j); },
        [&] {
            if (!EvaluerTour(Partie, j.tour, j.dossier.Chemin()).Stocke()) Echouer(state, "turn not stored");
        },
        [&] {
            TValidationPartie validation(chemin);
            for (const auto& [f, octets] : j.ecrits) validation.Ecrire(f, octets);
            for (const std::string& f : j.effaces) validation.Effacer(f);
            TFichierAtomique partie;
            partie.Ouvrir(chemin);
            partie.Ecrire(contenu);
            partie.Preparer(Durabilite::Cache);
            validation.Annoncer(contenu, &partie);
            partie.Valider(Durabilite::Disque);
            if (!validation.Achever().empty()) Echouer(state, "files not put in place");
        });
}

// The 64 files of the report run of the game's turn: the 32 reports, then the 32
// data files.
std::vector<std::string> FichiersRapports(const Jeu& j) {
    std::vector<std::string> f;
    for (int p = 1; p <= MaxJoueurs; ++p) f.push_back(NomFichierRapport(j.dossier.Chemin(), Partie, p, j.tour));
    for (int p = 1; p <= MaxJoueurs; ++p) f.push_back(NomFichierDonnees(j.dossier.Chemin(), Partie, p, j.tour));
    return f;
}

// As the program's command that generates the listings does.
void LancerRapports(benchmark::State& state, const Jeu& j) {
    if (!GenererListings(Partie, j.dossier.Chemin(), j.tour, false)) Echouer(state, "reports not written");
    TFichiersEcrits e = GenererFichiersDonnees(Partie, j.dossier.Chemin(), j.tour, 0, false);
    if (!e[MaxJoueurs]) Echouer(state, "data files not written");
}

// The 64 files with the bytes the report run writes.
std::vector<std::pair<std::string, std::string>> OctetsRapports(benchmark::State& state, const Jeu& j) {
    LancerRapports(state, j);
    std::vector<std::pair<std::string, std::string>> fichiers;
    for (const std::string& f : FichiersRapports(j)) fichiers.emplace_back(f, LireFichier(f));
    return fichiers;
}

// The floor of the report run: each file's bytes in one write to a temporary
// file beside it, closed and renamed over the name. The run writes its files
// without a flush (the game file gives them again at any time): neither does
// this.
void EcrireFichiersNus(benchmark::State& state, const std::vector<std::pair<std::string, std::string>>& fichiers) {
    for (const auto& [chemin, octets] : fichiers) {
        const std::string temp = chemin + ".~plancher";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        bool ok = fd >= 0;
        for (size_t fait = 0; ok && fait < octets.size();) {
            const ssize_t n = ::write(fd, octets.data() + fait, octets.size() - fait);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) fait += static_cast<size_t>(n);
        }
        if (fd >= 0 && ::close(fd) != 0) ok = false;
        if (!ok || ::rename(temp.c_str(), chemin.c_str()) != 0) {
            ::unlink(temp.c_str());
            Echouer(state, "floor file not written");
            return;
        }
    }
}

// The first report run of a turn: none of its files is there yet, before the
// command nor before its floor.
void RapportsNouveaux(benchmark::State& state) {
    Jeu& j = LeJeu(static_cast<int>(state.range(0)));
    Placer(j, j.evalue);
    const auto fichiers = OctetsRapports(state, j);
    const std::vector<std::string> noms = FichiersRapports(j);
    Entrelacer(
        state, j,
        [&] {
            for (const std::string& f : noms) EffacerFichier(f);
        },
        [&] { LancerRapports(state, j); }, [&] { EcrireFichiersNus(state, fichiers); });
}

// The report run again: each of its files replaces the one of the run before,
// as the floor's do.
void RapportsEtDonnees(benchmark::State& state) {
    Jeu& j = LeJeu(static_cast<int>(state.range(0)));
    Placer(j, j.evalue);
    const auto fichiers = OctetsRapports(state, j); // the files are there before the first run
    Entrelacer(
        state, j, [] {}, [&] { LancerRapports(state, j); }, [&] { EcrireFichiersNus(state, fichiers); });
}

void ChargementPartie(benchmark::State& state) {
    Jeu& j = LeJeu(static_cast<int>(state.range(0)));
    Placer(j, j.evalue);
    auto tour = test::Bloc<TTour>();
    auto stats = test::Bloc<TStats>();
    auto tourEv = test::Bloc<TTourEv>();
    for (auto _ : state)
        for (int t = 0; t <= j.tour; ++t) {
            if (!LireTour(tour.get(), stats.get(), tourEv.get(), nullptr, nullptr, j.fichier, t))
                Echouer(state, "turn unread");
            benchmark::DoNotOptimize(LireOrdresTour(j.fichier, t));
        }
    Compteurs(state, j);
}

void SauvegardePartie(benchmark::State& state) {
    Jeu& j = LeJeu(static_cast<int>(state.range(0)));
    Placer(j, j.evalue);
    auto tour = test::Bloc<TTour>();
    auto stats = test::Bloc<TStats>();
    auto tourEv = test::Bloc<TTourEv>();
    if (!LireTour(tour.get(), stats.get(), tourEv.get(), nullptr, nullptr, j.fichier, j.tour))
        Echouer(state, "turn unread");
    for (auto _ : state)
        if (!EcrireTourEvaluation(*tour, *stats, *tourEv, j.ordres, j.fichier, j.tour))
            Echouer(state, "turn not stored");
    Compteurs(state, j);
}

#define QORVEL_BENCH(f) BENCHMARK(f)->Arg(1)->Arg(DernierTour)->Unit(benchmark::kMillisecond)->UseRealTime()
#define QORVEL_BENCH_PAIRE(f) BENCHMARK(f)->Arg(1)->Arg(DernierTour)->Unit(benchmark::kMillisecond)->UseManualTime()
QORVEL_BENCH_PAIRE(Evaluation);
QORVEL_BENCH_PAIRE(RapportsNouveaux);
QORVEL_BENCH_PAIRE(RapportsEtDonnees);
QORVEL_BENCH(ChargementPartie);
QORVEL_BENCH(SauvegardePartie);

// Nothing is shown and nothing piles up from one run to the next: the message
// that every evaluation of turn 50 gives (the game's last turn: the game is over)
// is counted, the first few others are kept to be shown at the end, a question
// gets the answer that changes nothing.
class DialoguesMuets : public IDialogues {
public:
    DialoguesMuets() { DefinirDialogues(this); }
    ~DialoguesMuets() override { DefinirDialogues(nullptr); }
    DialoguesMuets(const DialoguesMuets&) = delete;
    DialoguesMuets& operator=(const DialoguesMuets&) = delete;
    void Message(const std::string& texte) override {
        if (AnsiVersUtf8(texte) == "La partie est terminée. Voir stat.")
            ++fins;
        else
            Noter(texte);
    }
    Reponse Question(const std::string& texte, Boutons) override {
        Noter(texte);
        return Reponse::Non;
    }
    long long fins = 0;
    long long autres = 0;
    std::vector<std::string> premiers; // the first others, in ANSI

private:
    void Noter(const std::string& texte) {
        if (++autres <= 10) premiers.push_back(texte);
    }
};

} // namespace
} // namespace qorvel

int main(int argc, char** argv) {
    // Every draw is pinned (their bounds are not kept) and nothing is shown.
    qorvel::test::AleatoireScripte aleatoire(19);
    aleatoire.garderBornes = false;
    qorvel::DialoguesMuets dialogues;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        qorvel::LeJeu(qorvel::DernierTour);
        qorvel::LeJeu(1);
    } catch (const std::exception& e) {
        std::cerr << "bench_partie: " << e.what() << '\n';
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Any message but the end of the game is shown.
    for (const std::string& m : dialogues.premiers) std::cerr << "bench_partie: " << qorvel::AnsiVersUtf8(m) << '\n';
    if (dialogues.autres > static_cast<long long>(dialogues.premiers.size()))
        std::cerr << "bench_partie: " << dialogues.autres - static_cast<long long>(dialogues.premiers.size())
                  << " other messages\n";
    for (const std::string& e : qorvel::Echecs) std::cerr << "bench_partie: failed: " << e << '\n';
    return qorvel::Echecs.empty() ? 0 : 3;
}
