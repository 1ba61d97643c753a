#!/bin/sh
# Installs what is missing, builds the debug preset (AddressSanitizer and UBSan)
# and runs every test through ctest, then builds the core libraries in the
# Release and RelWithDebInfo build types. Where clang is installed, each fuzz
# target first runs for a few seconds. Exits non-zero on any failure.
set -eu

ROOT=$(cd "$(dirname "$0")" && pwd)
. "$ROOT/scripts/dependances.sh"
qorvel_install_deps

cd "$ROOT"
cmake --preset debug
cmake --build --preset debug -j "$(nproc)"
# Leaks inside the system's font library (reached through Qt) are not ours.
printf 'leak:libfontconfig\n' > "$ROOT/build/debug/lsan.supp"
LSAN_OPTIONS="suppressions=$ROOT/build/debug/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
if command -v clang++ >/dev/null 2>&1; then
    "$ROOT/scripts/fuzz.sh" 3
fi
ctest --preset debug -j "$(nproc)"
"$ROOT/scripts/configurations.sh"
