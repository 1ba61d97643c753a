#!/bin/sh
# Installs what is missing, builds the debug preset (AddressSanitizer and UBSan)
# and runs every test through ctest. Exits non-zero on any failure.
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
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# Leaks inside the system's font library (reached through Qt) are not ours.
printf 'leak:libfontconfig\n' > "$ROOT/build/debug/lsan.supp"
LSAN_OPTIONS="suppressions=$ROOT/build/debug/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
ctest --preset debug -j "$(nproc)"
