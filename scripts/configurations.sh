#!/bin/sh
# Builds the core libraries (no Qt) in the Release and RelWithDebInfo build types
# with warnings as errors, each in its own folder under build/, so that every build
# type compiles with the compiler here (the debug preset covers Debug). A folder
# already configured is only rebuilt. Exits non-zero when a build fails.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
JOBS=${JOBS:-$(nproc)}
for type in Release RelWithDebInfo; do
    dir="$ROOT/build/check-$(echo "$type" | tr 'A-Z' 'a-z')"
    echo "== $type build of the core libraries in $dir"
    if [ ! -f "$dir/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$dir" -DQORVEL_GUI=OFF -DCMAKE_BUILD_TYPE="$type" -DQORVEL_WERROR=ON >/dev/null
    fi
    cmake --build "$dir" -j "$JOBS" --target qorvel_data qorvel_engine qorvel_reports
done
