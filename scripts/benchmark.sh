#!/bin/sh
# Installs what is missing, builds the full-size game benchmark in Release and
# runs it: prints, for each of its two game files (the game at turn 1 and at turn
# 50), the time of each benchmark (median of the repetitions), and for the
# evaluation and the two report runs (new files, files replaced) the floor of
# what each must write, run in the same repetitions, and their ratio; then the
# goals on record, each met or not, and the peak memory of the run. The games
# lie in build/bench (on the file system that holds the worktree); the
# evaluation is measured again in a folder on tmpfs (/dev/shm). Exits 3, saying
# why, when a goal is missed or cannot be judged on either file: a command failed
# in a repetition, a figure or a result file is missing.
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
    echo "FAILED: the benchmark could not be built: no goal can be judged"
    exit 3
fi

DISQUE="$BUILD/parties"
mkdir -p "$DISQUE"
ARGS="--benchmark_repetitions=$REPETITIONS --benchmark_report_aggregates_only=true --benchmark_out_format=json"
# A failed command makes bench_partie name it and exit 3; the goals are still
# printed, and the run exits 3.
ECHEC=0
rm -f "$BUILD/bench_disque.json"
TMPDIR="$DISQUE" "$BUILD/bench/bench_partie" $ARGS --benchmark_out="$BUILD/bench_disque.json" || ECHEC=$?
SUR_DISQUE=$(stat -f -c %T "$DISQUE")

# The evaluation alone again on tmpfs, where no flush waits for a disk.
SUR_TMPFS=
rm -f "$BUILD/bench_tmpfs.json"
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ]; then
    TMPFS=$(mktemp -d /dev/shm/qorvel-bench-XXXXXX)
    trap 'rm -rf "$TMPFS"' EXIT
    TMPDIR="$TMPFS" "$BUILD/bench/bench_partie" $ARGS --benchmark_filter='^Evaluation/' \
        --benchmark_out="$BUILD/bench_tmpfs.json" || ECHEC=$?
    SUR_TMPFS=tmpfs
fi

STATUT=0
python3 "$ROOT/scripts/benchmark_objectifs.py" "$BUILD/bench_disque.json" "$SUR_DISQUE" "$BUILD/bench_tmpfs.json" \
    "$SUR_TMPFS" || STATUT=$?
if [ "$STATUT" -ne 0 ] && [ "$STATUT" -ne 3 ]; then
    echo "FAILED: the goal check exited with status $STATUT"
fi
if [ "$ECHEC" -ne 0 ]; then
    echo "FAILED: bench_partie exited with status $ECHEC (its failed commands are named above)"
fi
# Whatever went wrong, the run has not met its goals.
[ "$STATUT" -eq 0 ] && [ "$ECHEC" -eq 0 ] || exit 3
