#!/bin/sh
# Installs what is missing, builds the release preset and starts the program on a
# fresh copy of the example game, with a settings folder of its own under the
# build folder (a person's own settings and games are never touched).
set -eu

ROOT=$(cd "$(dirname "$0")" && pwd)
# Debian packages the build needs; only the missing ones are installed (as root,
# or through sudo).
qorvel_install_deps() {
    missing=""
    for p in cmake g++ make pkg-config qt6-base-dev libcurl4-openssl-dev libgtest-dev libgmock-dev xvfb; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            missing="$missing $p"
        fi
    done
    [ -z "$missing" ] && return 0
    echo "Installing:$missing"
    if [ "$(id -u)" -eq 0 ]; then
        SUDO=""
    else
        SUDO="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    # shellcheck disable=SC2086
    $SUDO apt-get install -y $missing
}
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
