#!/bin/sh
# Installs what is missing, builds the release preset and starts the program on a
# fresh copy of the example game, with a settings folder of its own under the
# build folder (a person's own settings and games are never touched).
set -eu

ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/dependances.sh"
qorvel_install_deps

cd "$ROOT"
cmake --preset release
cmake --build --preset release -j "$(nproc)"

BUILD="$ROOT/build/release"
GAME="$BUILD/run-game"
CONFIG="$BUILD/run-config"
rm -rf "$GAME" "$CONFIG"
mkdir -p "$GAME" "$CONFIG/qorvel"
cp "$BUILD/examples/demo/"* "$GAME/"
printf '[QORVEL]\r\nNomPartie=DEMO\r\nNotour=1\r\nRepFic=%s\r\n' "$GAME" > "$CONFIG/qorvel/QORVEL.INI"

if [ -x "$BUILD/src/app/qorvel" ]; then
    export XDG_CONFIG_HOME="$CONFIG"
    exec "$BUILD/src/app/qorvel" "$@"
else
    echo "Built. The main window is not built yet: the example game is in $GAME."
fi
