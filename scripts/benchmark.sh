#!/bin/sh
# Installs what is missing, builds the full-size game benchmark in Release and
# runs it: prints the time of each benchmark (median of the repetitions), its
# ratio to the plain read and atomic rewrite of the game file, the goals, and the
# peak memory of the run. Exits 3 when a goal is missed.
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
medians, cpu, memory, size, orders = {}, {}, 0, 0, 0
for b in data["benchmarks"]:
    if b.get("aggregate_name", "median") != "median":
        continue
    name = b["run_name"].split("/")[0]
    medians[name] = b["real_time"]
    cpu[name] = b["cpu_time"]
    memory = max(memory, b.get("memoire_max_ko", 0))
    size = b.get("octets_partie", size)
    orders = b.get("ordres_tour", orders)

unit = medians["ReecritureSimple"]
unit_cpu = cpu["ReecritureSimple"]
goals = {"Evaluation": 3.0, "RapportsEtDonnees": 2.0}
labels = {
    "ReecritureSimple": "plain read + atomic rewrite of the game file (unit)",
    "Evaluation": "evaluation of turn 50",
    "RapportsEtDonnees": "32 reports and 32 data files of turn 50",
    "ChargementPartie": "loading the 51 turns and their orders",
    "SauvegardePartie": "saving turn 50 (the whole game file)",
}
print()
print("Game file: %.1f MB, %d orders in turn 50" % (size / 1e6, orders))
load = data.get("context", {}).get("load_avg", [])
if load:
    print("Load average of the machine at the start: %s" % ", ".join("%.1f" % l for l in load))
print("Medians; the goals are on the elapsed times (a loaded machine stretches them,")
print("the processor times beside them show how much).")
print("%-55s %9s  %6s  %9s  %6s" % ("", "elapsed", "ratio", "processor", "ratio"))
ok = True
for name in ["ReecritureSimple", "Evaluation", "RapportsEtDonnees", "ChargementPartie", "SauvegardePartie"]:
    if name not in medians:
        continue
    ratio = medians[name] / unit
    line = "%-55s %6.1f ms  %5.2fx  %6.1f ms  %5.2fx" % (
        labels[name], medians[name], ratio, cpu[name], cpu[name] / unit_cpu)
    if name in goals:
        met = ratio < goals[name]
        ok = ok and met
        line += "  (goal < %.0fx: %s)" % (goals[name], "met" if met else "MISSED")
    print(line)
mb = memory / 1024.0
print("%-55s %6.1f MB  (goal < 64 MB: %s)" % ("peak memory", mb, "met" if mb < 64 else "MISSED"))
sys.exit(0 if ok and mb < 64 else 3)
PY
