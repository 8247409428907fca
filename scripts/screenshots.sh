#!/usr/bin/env bash
# Makes the README's pictures of the first game (docs/first-game-*.png) with the kit's real
# windows on a virtual X display of 800 × 600 at 96 dpi, from the program tests/readme_pictures
# of a build. With --check, writes nothing into docs/ and fails when a picture it makes differs
# from the one there; the ones that differ are left in <build>/readme-pictures-different.
#
#   scripts/screenshots.sh [--check] [BUILD_FOLDER]     (the build folder: build/default)
set -euo pipefail
cd "$(dirname "$0")/.."

check=""
if [ "${1:-}" = "--check" ]; then
    check=yes
    shift
fi
build=${1:-build/default}
program=$build/tests/readme_pictures
if [ -z "$check" ] && [ "$build" = build/default ]; then
    cmake --preset default >/dev/null
    cmake --build --preset default --target readme_pictures brelvant
fi
[ -x "$program" ] || { echo "no $program: build it first" >&2; exit 1; }

# A display of its own, on a number the server chooses and tells.
home=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 800x600x24 -dpi 96 -nolisten tcp -noreset 3>"$home/display" \
    >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$home"' EXIT
number=""
for _ in $(seq 200); do
    number=$(head -n 1 "$home/display" 2>/dev/null || true)
    [ -n "$number" ] && xdpyinfo -display ":$number" >/dev/null 2>&1 && break
    sleep 0.1
done
if [ -z "$number" ] || ! xdpyinfo -display ":$number" >/dev/null 2>&1; then
    echo "the virtual X display did not start" >&2
    exit 1
fi

# The same settings on every machine: the display's own platform and scale, no user settings.
settings=(HOME="$home" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb DISPLAY=":$number" QT_FONT_DPI=96
          PATH="$PATH")
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
    # The X keyboard library hands strndup a counted buffer that the strict check reports.
    if [ -n "${!name:-}" ]; then
        settings+=("$name=${!name//strict_string_checks=1/strict_string_checks=0}")
    fi
done
if [ -n "$check" ]; then
    different="$(cd "$build" && pwd)/readme-pictures-different"
    rm -rf "$different"
    settings+=(KIT_PICTURES_CHECK="$PWD/docs" KIT_PICTURES_DIFFERENT="$different")
else
    settings+=(KIT_PICTURES_DIR="$PWD/docs")
fi
env -i "${settings[@]}" "$program" -maxwarnings 0
