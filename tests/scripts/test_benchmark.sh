#!/bin/sh
# The benchmark's goal check fails, saying why, on results it cannot judge: no
# results, a game file's figures missing, a repetition whose command failed; on
# complete results that meet the goals it exits 0.
set -eu
OBJ="$1/scripts/benchmark_objectifs.py"
b=$(mktemp -d)
trap 'rm -rf "$b"' EXIT
echec() { echo "FAILED: $1"; cat "$b/sortie"; exit 1; }

# A median of every benchmark for the game files at turns 1 and 50.
complet() {
    python3 - "$@" <<'PY'
import json, sys
out, place, skip, error = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
names = ["Evaluation"] if place == "tmpfs" else ["Evaluation", "RapportsNouveaux", "RapportsEtDonnees",
                                                 "ChargementPartie", "SauvegardePartie"]
runs = []
for turn in (1, 50):
    for n in names:
        if "%s/%d" % (n, turn) == skip:
            continue
        runs.append({"name": "%s/%d/manual_time_median" % (n, turn), "run_name": "%s/%d/manual_time" % (n, turn),
                     "aggregate_name": "median", "real_time": 10.0, "cpu_time": 9.0, "commande_cpu_ms": 9.0,
                     "plancher_ms": 9.0, "plancher_cpu_ms": 8.0, "rapport": 1.1, "rapport_cpu": 1.1,
                     "memoire_max_ko": 30000, "octets_partie": 228000, "ordres_tour": 100})
if error:
    runs.append({"name": "Evaluation/1/manual_time", "run_name": "Evaluation/1/manual_time",
                 "error_occurred": True, "error_message": error})
json.dump({"context": {}, "benchmarks": runs}, open(out, "w"))
PY
}

juger() { python3 "$OBJ" "$b/disque.json" ext4 "$b/tmpfs.json" tmpfs >"$b/sortie" 2>&1; }
statut() { if juger; then echo 0; else echo $?; fi; }

complet "$b/disque.json" disk "" ""
complet "$b/tmpfs.json" tmpfs "" ""
[ "$(statut)" = 0 ] || echec "complete results that meet the goals pass"

# Results that say nothing: no goal can be judged.
printf '{"benchmarks": []}' >"$b/disque.json"
printf '{"benchmarks": []}' >"$b/tmpfs.json"
[ "$(statut)" = 3 ] || echec "an empty result fails"
grep -q "evaluation, on disk *not measured: MISSED" "$b/sortie" || echec "an empty result names the goals not judged"
grep -q "peak memory *not measured" "$b/sortie" || echec "an empty result names the memory not measured"
complet "$b/tmpfs.json" tmpfs "" ""

: >"$b/disque.json"
[ "$(statut)" = 3 ] || echec "an unreadable result fails"
grep -q "FAILED: results on disk unreadable" "$b/sortie" || echec "an unreadable result says so"

rm "$b/tmpfs.json"
complet "$b/disque.json" disk "" ""
[ "$(statut)" = 3 ] || echec "a missing result file fails"
grep -q "FAILED: results on tmpfs unreadable" "$b/sortie" || echec "a missing result file says so"
complet "$b/tmpfs.json" tmpfs "" ""

# One game file's figure missing.
complet "$b/disque.json" disk "RapportsEtDonnees/50" ""
[ "$(statut)" = 3 ] || echec "a missing figure fails"
grep -q "report run replacing its files *not measured: MISSED" "$b/sortie" || echec "a missing figure is named"

# A figure that a result lacks.
complet "$b/disque.json" disk "" ""
python3 - "$b/disque.json" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
for r in data["benchmarks"]:
    if r["run_name"] == "RapportsNouveaux/1/manual_time":
        del r["rapport"], r["plancher_ms"]
json.dump(data, open(sys.argv[1], "w"))
PY
[ "$(statut)" = 3 ] || echec "a result without its ratio fails"
grep -q "report run creating its files *not measured: MISSED" "$b/sortie" || echec "a result without its ratio is named"

# A repetition whose command failed (its figures are left out of the medians).
complet "$b/disque.json" disk "" "turn not stored"
[ "$(statut)" = 3 ] || echec "a failed repetition fails"
grep -q "FAILED: Evaluation/1/manual_time on disk failed: turn not stored" "$b/sortie" ||
    echec "a failed repetition is named with its cause"
echo "ok"
