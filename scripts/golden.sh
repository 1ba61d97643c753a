#!/bin/sh
# Rewrites the expected files of the golden game (tests/partie/doree: the order
# files of the example game, the stored turns printed field by field, both logs
# and every player's report of turns 1 to 3) and of the report tests
# (tests/reports/attendu), then checks that the tests pass against them and shows
# what changed. Review the diff (git diff tests/partie/doree) before committing.
#   scripts/golden.sh [build folder]   (default build/debug, the debug preset)
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build/debug}
cd "$ROOT"
if [ "$BUILD" = "$ROOT/build/debug" ]; then
    cmake --preset debug >/dev/null
fi
cmake --build "$BUILD" -j3 --target test_partie test_reports

QORVEL_REGENERER=1 "$BUILD/tests/test_partie" --gtest_filter='PartieDoree.*' >/dev/null
QORVEL_REGENERER=1 "$BUILD/tests/test_reports" --gtest_filter='RapportTour.RapportsDeDeuxJoueurs' >/dev/null
"$BUILD/tests/test_partie" --gtest_filter='PartieDoree.*'
"$BUILD/tests/test_reports" --gtest_filter='RapportTour.RapportsDeDeuxJoueurs'

git -C "$ROOT" status --short -- tests/partie/doree tests/reports/attendu
git -C "$ROOT" diff --stat -- tests/partie/doree tests/reports/attendu
