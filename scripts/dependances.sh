# Sourced by run.sh and test.sh: installs the Debian packages the build needs.
# Only the missing ones are installed (as root, or through sudo). The test
# programs see the fonts of fonts-dejavu-core alone (tests/polices.conf.in).
qorvel_install_deps() {
    missing=""
    for p in cmake g++ make pkg-config qt6-base-dev qt6-translations-l10n libcurl4-openssl-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb python3-aiosmtpd fonts-dejavu-core; do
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
