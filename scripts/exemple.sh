# Sourced by run.sh: the copy of the example game and the settings folder the
# program starts on, under a build folder.
#
# qorvel_preparer_exemple BUILD FRESH
#   BUILD  the build folder (its examples/demo holds the generated example game)
#   FRESH  1 to start over: the copy and the settings are made anew
# The copy (BUILD/run-game) and the settings (BUILD/run-config) are kept from one
# start to the next when they exist, so that the turns evaluated are still there;
# each missing one is made anew.
qorvel_preparer_exemple() {
    build=$1
    fresh=$2
    game="$build/run-game"
    config="$build/run-config"
    if [ "$fresh" = 1 ]; then
        rm -rf "$game" "$config"
    fi
    if [ ! -d "$game" ]; then
        mkdir -p "$game"
        cp "$build/examples/demo/"* "$game/"
    fi
    if [ ! -f "$config/qorvel/QORVEL.INI" ]; then
        mkdir -p "$config/qorvel"
        printf '[QORVEL]\r\nNomPartie=DEMO\r\nNotour=1\r\nRepFic=%s\r\n' "$game" > "$config/qorvel/QORVEL.INI"
    fi
}
