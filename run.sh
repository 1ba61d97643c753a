#!/bin/sh
# Installs what is missing, builds the release preset (configured only the first
# time) and starts the program on a copy of the example game, with a settings
# folder of its own under the build folder (a person's own settings and games are
# never touched). The copy and the settings are kept from one start to the next;
# `./run.sh --fresh` starts over from the example game. Other arguments go to the
# program.
set -eu

ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/dependances.sh"
. "$ROOT/scripts/exemple.sh"

FRESH=0
if [ "${1:-}" = "--fresh" ]; then
    FRESH=1
    shift
fi

qorvel_install_deps

cd "$ROOT"
BUILD="$ROOT/build/release"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake --preset release
fi
cmake --build --preset release -j "$(nproc)"

qorvel_preparer_exemple "$BUILD" "$FRESH"

if [ -x "$BUILD/src/app/qorvel" ]; then
    export XDG_CONFIG_HOME="$BUILD/run-config"
    exec "$BUILD/src/app/qorvel" "$@"
else
    echo "Built. The main window is not built yet: the example game is in $BUILD/run-game."
fi
