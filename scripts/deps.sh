#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Dravolin needs, when missing.
# Sourced by run.sh and test.sh.

DRAVOLIN_PACKAGES=(
    build-essential cmake pkg-config
    juce-modules-source dpf-source
    libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libxcomposite-dev libpng-dev libjpeg-dev zlib1g-dev libexpat1-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxtst-dev
    xvfb xauth x11-utils fonts-dejavu-core python3
    ardour
)

dravolin_install_deps() {
    local missing=()
    local pkg
    for pkg in "${DRAVOLIN_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done

    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi

    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        sudo="sudo"
    fi
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
