#!/bin/bash
# Stops an evaluation with kill -9 and checks what it leaves. The example game is
# played to turn 3, then turn 1 is evaluated again (its names, its messages and
# its logs all change, a stale message file goes). The run is stopped at each
# rename, unlink and fsync it makes (strace), then at random moments. After each
# stop the game's lock is taken once (which finishes or undoes the stopped run),
# and every file of the game must be as before the run or as after a whole run.
#   scripts/coupures.sh [build folder] [number of random stops]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/debug}
ALEATOIRES=${2:-100}
case $BUILD in /*) ;; *) BUILD=$PWD/$BUILD ;; esac
E=$BUILD/tests/evaluer_tour
G=$BUILD/examples/generer_exemple
# The shell's notes on the runs it saw killed are not wanted.
exec 2> >(grep -v ' Killed ' >&2)
# The leak checker cannot run under strace.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

"$G" "$W/base"
for j in 1 2 3 4 5 6 7; do printf 'Bonjour de %d\r\n' $j > "$W/base/DEMO.D0$j"; done
for t in 1 2 3; do "$E" "$W/base" DEMO $t; done
for j in 1 2 3 4 5 6 7; do printf 'Nouveau message de %d\r\n' $j > "$W/base/DEMO.D0$j"; done
printf 'ancien\r\n' > "$W/base/DEMO01.A05"
cp -a "$W/base" "$W/ref"
"$E" "$W/ref" DEMO 1

# Every file of the game but the temporary files and the lock, with its digest.
etat() { (cd "$1" && find . -type f ! -name '*.~qorvel-??????' ! -name '*.verrou' | sort | xargs sha256sum); }
etat "$W/base" > "$W/avant"
etat "$W/ref" > "$W/apres"
cmp -s "$W/avant" "$W/apres" && { echo "the run changes nothing"; exit 1; }

arrets=0 anciens=0 nouveaux=0 incoherents=0
juger() {
    "$E" "$1" DEMO || true
    etat "$1" > "$W/etat"
    arrets=$((arrets + 1))
    if cmp -s "$W/etat" "$W/avant"; then
        anciens=$((anciens + 1))
    elif cmp -s "$W/etat" "$W/apres"; then
        nouveaux=$((nouveaux + 1))
    else
        incoherents=$((incoherents + 1))
        echo "inconsistent after $2:"
        diff "$W/avant" "$W/etat" | grep '^>' || true
    fi
}

APPELS=rename,renameat,renameat2,unlink,unlinkat,fsync,fdatasync
rm -rf "$W/essai" && cp -a "$W/base" "$W/essai"
strace -f -qq -o "$W/trace" -e trace=$APPELS "$E" "$W/essai" DEMO 1
for appel in ${APPELS//,/ }; do
    n=$(grep -c "^[0-9]* *$appel(" "$W/trace" || true)
    for ((k = 1; k <= n; k++)); do
        rm -rf "$W/essai" && cp -a "$W/base" "$W/essai"
        strace -f -qq -o /dev/null -e trace=$appel -e inject=$appel:signal=KILL:when=$k \
            "$E" "$W/essai" DEMO 1 >/dev/null 2>&1 &
        wait $! || true
        juger "$W/essai" "$appel #$k"
    done
done
echo "at each call: $arrets stops, $anciens as before, $nouveaux as after, $incoherents inconsistent"

# A whole run's length, then stops uniformly within 1.2 times it.
rm -rf "$W/essai" && cp -a "$W/base" "$W/essai"
debut=$(date +%s%N)
"$E" "$W/essai" DEMO 1
duree=$((($(date +%s%N) - debut) / 1000))
total=$arrets t0=$anciens t1=$nouveaux ti=$incoherents
for ((i = 0; i < ALEATOIRES; i++)); do
    rm -rf "$W/essai" && cp -a "$W/base" "$W/essai"
    attente=$((RANDOM * 32768 + RANDOM))
    attente=$((attente % (duree * 12 / 10)))
    "$E" "$W/essai" DEMO 1 2>/dev/null &
    pid=$!
    sleep "$(printf '%d.%06d' $((attente / 1000000)) $((attente % 1000000)))"
    kill -9 $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
    juger "$W/essai" "a stop at ${attente} us"
done
echo "at random moments: $((arrets - total)) stops, $((anciens - t0)) as before, $((nouveaux - t1)) as after," \
    "$((incoherents - ti)) inconsistent"

# The next run in the folder removes what the stopped runs left.
"$E" "$W/essai" DEMO 1
restes=$(find "$W/essai" -name '*.~qorvel-??????' | wc -l)
echo "temporary files left after the next run: $restes"
[ "$incoherents" -eq 0 ] && [ "$restes" -eq 0 ]
