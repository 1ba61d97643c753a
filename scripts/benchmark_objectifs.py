# The goal check of scripts/benchmark.sh: reads the results of the benchmark
# (Google Benchmark's JSON, on disk and on tmpfs), prints the figures and the
# goals on record, each met or not, and exits 3 when a goal is missed or cannot be
# judged: a file or figure missing, a repetition whose command failed.
#   benchmark_objectifs.py disk.json fs-type tmpfs.json fs-type-or-empty
import json, os, sys


def value(b, key):
    """A figure of a result, or None when the result lacks it or it is no number."""
    v = b.get(key) if b is not None else None
    return float(v) if isinstance(v, (int, float)) and not isinstance(v, bool) else None


# run_name is "Name/turn/real_time" (or manual_time): the figures are kept per
# place (disk, tmpfs) and game file (turn).
# The two game files of the benchmark: every goal is judged on each.
TURNS = (1, 50)
figures, memory, size, orders, runs, failures = {}, 0, {t: 0 for t in TURNS}, {t: 0 for t in TURNS}, [], []
for place, path, kind in (("disk", sys.argv[1], sys.argv[2]), ("tmpfs", sys.argv[3], sys.argv[4])):
    if not kind:
        continue
    try:
        data = json.load(open(path))
        benchmarks = data["benchmarks"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        failures.append("results on %s unreadable (%s): %s" % (place, path, e))
        continue
    runs.append((place, kind, data.get("context", {}).get("load_avg", [])))
    for b in benchmarks:
        if b.get("error_occurred"):
            failures.append("%s on %s failed: %s" % (b.get("run_name", b.get("name", "?")), place,
                                                      b.get("error_message", "")))
            continue
        if b.get("aggregate_name", "median") != "median":
            continue
        name, turn = b["run_name"].split("/")[:2]
        turn = int(turn)
        figures[place, turn, name] = b
        memory = max(memory, value(b, "memoire_max_ko") or 0)
        size[turn] = value(b, "octets_partie") or size.get(turn, 0)
        orders[turn] = int(value(b, "ordres_tour") or orders.get(turn, 0))

labels = {
    "Evaluation": "evaluation of turn %d",
    "RapportsNouveaux": "32 reports and 32 data files of turn %d, new files",
    "RapportsEtDonnees": "the same run again, replacing its files",
    "ChargementPartie": "loading the %d stored turns and their orders",
    "SauvegardePartie": "saving turn %d alone (the game file, no commit)",
}
floors = {
    "Evaluation": "writing its files through its commit",
    "RapportsNouveaux": "creating the 64 files, bare system calls",
    "RapportsEtDonnees": "replacing the 64 files, bare system calls",
}
# The goals on record: a command's elapsed time to its floor's, measured in the
# same repetitions (the median of the repetitions' ratios).
goals = [("Evaluation", "disk", 1.5, "evaluation, on disk"), ("Evaluation", "tmpfs", 4.0, "evaluation, on tmpfs"),
         ("RapportsEtDonnees", "disk", 1.3, "report run replacing its files"),
         ("RapportsNouveaux", "disk", 2.0, "report run creating its files")]
shown = [("disk", "Evaluation"), ("tmpfs", "Evaluation"), ("disk", "RapportsNouveaux"),
         ("disk", "RapportsEtDonnees"), ("disk", "ChargementPartie"), ("disk", "SauvegardePartie")]


def ms(v):
    return "%6.1f ms" % v if v is not None else "     ? ms"


def ratio(v):
    return "%5.2fx" % v if v is not None else "    ?"


def label(name, turn):
    text = labels[name]
    return text % (turn + 1 if name == "ChargementPartie" else turn) if "%" in text else text


print()
for place, kind, load in runs:
    print("Run on %s (file system %s)%s" % (place, kind, ", load average at its start: " +
          ", ".join("%.1f" % l for l in load) if load else ""))
print("Medians of the repetitions. A command and its floor run in the same repetitions,")
print("one after the other; their ratio is the median of the repetitions' ratios. The")
print("goals are on the elapsed times (a loaded machine stretches them; the processor")
print("times beside them show how much).")
ok = True
for turn in sorted(size):
    print()
    print("Game at turn %d: game file %.2f MB with %d stored turn(s), %d orders in turn %d" %
          (turn, size[turn] / 1e6, 1 if turn == 1 else turn + 1, orders[turn], turn))
    print("%-58s %9s %12s   %s" % ("", "elapsed", "processor", "ratio (elapsed, processor)"))
    for place, name in shown:
        b = figures.get((place, turn, name))
        if b is None:
            continue
        text = label(name, turn) + (" (%s)" % place if name == "Evaluation" else "")
        cpu = value(b, "commande_cpu_ms" if name in floors else "cpu_time")
        print("%-58s %s %s" % (text, ms(value(b, "real_time")), ms(cpu).rjust(12)))
        if name in floors:
            print("%-58s %s %s   %s %s" % ("  floor: " + floors[name], ms(value(b, "plancher_ms")),
                                          ms(value(b, "plancher_cpu_ms")).rjust(12), ratio(value(b, "rapport")),
                                          ratio(value(b, "rapport_cpu"))))
    print("Goals (elapsed time to the floor's):")
    for name, place, goal, text in goals:
        r = value(figures.get((place, turn, name)), "rapport")
        if r is None:
            ok = False
            print("  %-32s not measured: MISSED" % text)
            continue
        met = r <= goal
        ok = ok and met
        print("  %-32s %5.2fx its floor (goal <= %.1fx): %s" % (text, r, goal, "met" if met else "MISSED"))
print()
mb = memory / 1024.0
if memory <= 0:
    ok = False
    print("%-58s not measured: MISSED" % "peak memory")
else:
    ok = ok and mb < 64
    print("%-58s %6.1f MB  (goal < 64 MB: %s)" % ("peak memory", mb, "met" if mb < 64 else "MISSED"))
for f in failures:
    ok = False
    print("FAILED: " + f)
sys.exit(0 if ok else 3)
