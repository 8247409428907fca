#!/usr/bin/env bash
# Installs whatever the kit needs to build, run and test that this Debian machine lacks.
set -euo pipefail

packages=(
    g++ cmake ninja-build ccache pkg-config clang-format git
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
    libbenchmark-dev
    zlib1g-dev libzstd-dev
    tiled
    default-jdk-headless ecj proguard-cli
    strace
    xvfb xauth x11-utils libx11-dev
    fonts-dejavu-core fonts-wine
    librsvg2-bin
    file dpkg-dev lintian desktop-file-utils shared-mime-info man-db
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
