#!/bin/sh
# Installs what is missing, builds the full-size game benchmark in Release and
# runs it: prints, for each of its two game files (the game at turn 1 and at turn
# 50), the time of each benchmark (median of the repetitions), its ratio to the
# plain read and atomic rewrite of that game file, for the evaluation and the two
# report runs (new files, files replaced) their ratio to the floor of what each
# must write (measured in the same run), the goals, and the peak memory of the
# run. Exits 3 when a goal is missed on either file.
#   scripts/benchmark.sh [repetitions]   (default 5)
# The build goes to build/bench; it uses -j3 (the machine is shared).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
. "$ROOT/scripts/dependances.sh"
qorvel_install_deps
REPETITIONS=${1:-5}
BUILD="$ROOT/build/bench"

# The build's output (GCC 12 shows false -Wrestrict warnings at -O2) is shown only
# when the build fails.
mkdir -p "$BUILD"
if ! { cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQORVEL_GUI=OFF -DQORVEL_BENCHMARK=ON &&
       cmake --build "$BUILD" -j3 --target bench_partie; } >"$BUILD/construction.log" 2>&1; then
    cat "$BUILD/construction.log"
    exit 1
fi

OUT="$BUILD/bench_partie.json"
"$BUILD/bench/bench_partie" --benchmark_repetitions="$REPETITIONS" \
    --benchmark_report_aggregates_only=true --benchmark_out="$OUT" --benchmark_out_format=json

python3 - "$OUT" <<'PY'
import json, sys

data = json.load(open(sys.argv[1]))
# run_name is "Name/turn/real_time": the figures are kept per game file (turn).
medians, cpu, memory, size, orders = {}, {}, 0, {}, {}
for b in data["benchmarks"]:
    if b.get("aggregate_name", "median") != "median":
        continue
    name, turn = b["run_name"].split("/")[:2]
    turn = int(turn)
    medians[turn, name] = b["real_time"]
    cpu[turn, name] = b["cpu_time"]
    memory = max(memory, b.get("memoire_max_ko", 0))
    size[turn] = b.get("octets_partie", size.get(turn, 0))
    orders[turn] = b.get("ordres_tour", orders.get(turn, 0))

# The goals are on the ratios to the plain rewrite; each command's floor is what
# it must at least write, the same way, and its ratio is printed beside.
goals = {"Evaluation": 3.0, "RapportsNouveaux": 2.0, "RapportsEtDonnees": 2.0}
floors = {"Evaluation": "EcrituresEvaluation", "RapportsNouveaux": "FichiersRapportsNouveaux",
          "RapportsEtDonnees": "FichiersRapportsSeuls"}
labels = {
    "ReecritureSimple": "plain read + atomic rewrite of the game file (unit)",
    "Evaluation": "evaluation of turn %d",
    "EcrituresEvaluation": "  floor: writing its files through its commit",
    "SauvegardePartie": "  saving turn %d alone (the game file, no commit)",
    "RapportsNouveaux": "32 reports and 32 data files of turn %d, new files",
    "FichiersRapportsNouveaux": "  floor: creating the 64 files",
    "RapportsEtDonnees": "the same run again, replacing its files",
    "FichiersRapportsSeuls": "  floor: replacing the 64 files",
    "ChargementPartie": "loading the %d stored turns and their orders",
}
order = ["ReecritureSimple", "Evaluation", "EcrituresEvaluation", "SauvegardePartie", "RapportsNouveaux",
         "FichiersRapportsNouveaux", "RapportsEtDonnees", "FichiersRapportsSeuls", "ChargementPartie"]
load = data.get("context", {}).get("load_avg", [])
print()
if load:
    print("Load average of the machine at the start: %s" % ", ".join("%.1f" % l for l in load))
print("Medians; the goals are on the elapsed times (a loaded machine stretches them,")
print("the processor times beside them show how much). Ratios: to the plain rewrite")
print("(the unit), and for each command to its floor, what it must at least write.")
ok = True
for turn in sorted(size):
    print()
    print("Game at turn %d: game file %.2f MB with %d stored turn(s), %d orders in turn %d" %
          (turn, size[turn] / 1e6, 1 if turn == 1 else turn + 1, orders[turn], turn))
    print("%-52s %9s %6s  %9s %6s   %-13s" % ("", "elapsed", "/unit", "processor", "/unit", "/floor (e, p)"))
    unit = medians[turn, "ReecritureSimple"]
    unit_cpu = cpu[turn, "ReecritureSimple"]
    for name in order:
        if (turn, name) not in medians:
            continue
        label = labels[name] % (turn + 1 if name == "ChargementPartie" else turn) if "%" in labels[name] else labels[name]
        ratio = medians[turn, name] / unit
        line = "%-52s %6.1f ms %5.2fx  %6.1f ms %5.2fx" % (
            label, medians[turn, name], ratio, cpu[turn, name], cpu[turn, name] / unit_cpu)
        floor = floors.get(name)
        if floor and (turn, floor) in medians:
            line += "   %5.2fx %5.2fx" % (medians[turn, name] / medians[turn, floor], cpu[turn, name] / cpu[turn, floor])
        if name in goals:
            met = ratio < goals[name]
            ok = ok and met
            line += "  (goal < %.0fx: %s)" % (goals[name], "met" if met else "MISSED")
        print(line)
print()
mb = memory / 1024.0
print("%-55s %6.1f MB  (goal < 64 MB: %s)" % ("peak memory", mb, "met" if mb < 64 else "MISSED"))
sys.exit(0 if ok and mb < 64 else 3)
PY
