#!/bin/sh
# The copy of the example game that run.sh starts on: made the first time, kept
# (with the settings) at the next start, made anew with --fresh.
set -eu
. "$1/scripts/exemple.sh"

b=$(mktemp -d)
trap 'rm -rf "$b"' EXIT
mkdir -p "$b/examples/demo"
printf 'jeu' > "$b/examples/demo/DEMO.QOR"
printf 'noms' > "$b/examples/demo/DEMO.NOM"

echec() { echo "FAILED: $1"; exit 1; }

qorvel_preparer_exemple "$b" 0
[ "$(cat "$b/run-game/DEMO.QOR")" = jeu ] || echec "the copy is made"
grep -q "RepFic=$b/run-game" "$b/run-config/qorvel/QORVEL.INI" || echec "the settings name the copy"

# The master evaluates a turn and the program writes its settings back.
printf 'tour 1' > "$b/run-game/DEMO.QOR"
printf 'reglages' > "$b/run-config/qorvel/QORVEL.INI"
qorvel_preparer_exemple "$b" 0
[ "$(cat "$b/run-game/DEMO.QOR")" = "tour 1" ] || echec "the copy is kept"
[ "$(cat "$b/run-config/qorvel/QORVEL.INI")" = reglages ] || echec "the settings are kept"

qorvel_preparer_exemple "$b" 1
[ "$(cat "$b/run-game/DEMO.QOR")" = jeu ] || echec "--fresh starts over from the example"
grep -q "NomPartie=DEMO" "$b/run-config/qorvel/QORVEL.INI" || echec "--fresh writes the settings anew"
echo "ok"
