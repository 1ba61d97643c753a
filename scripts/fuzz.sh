#!/bin/sh
# Builds the libFuzzer targets with clang (build/fuzz) and runs each one for the
# given number of seconds (default 60), starting from seeds made from the example
# game. Usage: scripts/fuzz.sh [seconds] [target...]
# Targets: ordres partie noms reglages messages evaluation champs. Findings are left
# in build/fuzz/findings.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDES=${1:-60}
[ $# -gt 0 ] && shift
CIBLES=${*:-ordres partie noms reglages messages evaluation champs}
BUILD="$ROOT/build/fuzz"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is not installed (apt-get install clang); nothing run"
    exit 0
fi

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S "$ROOT" -B "$BUILD" -DQORVEL_FUZZ=ON -DQORVEL_WERROR=ON -DQORVEL_GUI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined" >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" >/dev/null

# Seeds: the example game's files, a settings file and two message texts.
DEMO="$BUILD/examples/demo"
graines() {
    d="$BUILD/corpus/$1"
    mkdir -p "$d"
    case "$1" in
        ordres) cp "$DEMO"/*.DOC "$d/" ;;
        partie) cp "$DEMO"/*.QOR "$d/" ;;
        noms) { printf '\001\002'; cat "$DEMO"/*.NOM; } > "$d/demo" ;;
        reglages) printf '[QORVEL]\r\nNomPartie=DEMO\r\nNotour=1\r\nRepFic=/tmp/x\r\nFonteNom=Courier New\r\nFontSize=10\r\n' > "$d/ini" ;;
        messages) printf '\020Bonjour,\r\nvoici le tour.\r\nJ1 vous envoie : salut\r\nfin\rCR seul\n' > "$d/msg" ;;
        evaluation) cp "$DEMO"/*.DOC "$d/" ;;
        # Records of 6 bytes: field, object (2), mode, value (2); no record is the
        # intact turn; sixteen records let the inputs grow to many damaged fields.
        champs)
            : > "$d/intact"
            printf '\040\000\000\000\002\000\042\001\000\000\033\000' > "$d/pop"
            i=0 s=''
            while [ $i -lt 16 ]; do
                s="$s$(printf '\\%03o\\%03o\\000\\000\\%03o\\000' $((i * 5 % 80)) $i $((i * 3)))"
                i=$((i + 1))
            done
            printf "$s" > "$d/seize" ;;
    esac
}

mkdir -p "$BUILD/findings"
# The evaluation targets store a game (synced to the disk) for every input: their
# folder goes into memory where the system offers it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR=/dev/shm
    export TMPDIR
fi
status=0
for c in $CIBLES; do
    graines "$c"
    echo "fuzz_$c: ${SECONDES}s"
    if ! (cd "$BUILD/findings" && "$BUILD/tests/fuzz/fuzz_$c" -max_total_time="$SECONDES" -timeout=30 \
            -rss_limit_mb=2048 -max_len=262144 -print_final_stats=0 "$BUILD/corpus/$c" >"$BUILD/findings/fuzz_$c.log" 2>&1); then
        echo "fuzz_$c: FAILED (see $BUILD/findings/fuzz_$c.log)"
        tail -n 30 "$BUILD/findings/fuzz_$c.log"
        status=1
    fi
done
exit $status
