#!/bin/sh
# Builds the three programs and starts panelix in the folder run.sh was
# called from, so that its files land there. As root, installs the build
# tools (cmake, g++), the JSON library of bw and headmend (nlohmann-json3-dev), libpng,
# zlib and the PC font of the pictures first when they are missing.
set -eu
kit=$(cd "$(dirname "$0")" && pwd)

missing=""
command -v cmake >/dev/null || missing="$missing cmake"
command -v c++ >/dev/null || command -v g++ >/dev/null || missing="$missing g++"
[ -f /usr/include/nlohmann/json.hpp ] || missing="$missing nlohmann-json3-dev"
# libpng and zlib to build the pictures, the PC font to draw them.
[ -f /usr/include/png.h ] || missing="$missing libpng-dev"
[ -f /usr/include/zlib.h ] || missing="$missing zlib1g-dev"
[ -f /usr/share/consolefonts/default8x16.psf.gz ] || missing="$missing console-data"
if [ -n "$missing" ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "run.sh: needs$missing; run it as root to install them" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq $missing >/dev/null
fi

# The test command builds in the same folder with warnings as errors and the
# tests; both are set here, so that the user's build is neither.
cmake -S "$kit" -B "$kit/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKIT_TESTS=OFF -DKIT_WARNINGS_AS_ERRORS=OFF >/dev/null
cmake --build "$kit/build" -j "$(nproc)" --target panelix bw headmend console_probe
exec "$kit/build/painter/panelix"
