#!/bin/sh
# Builds the three programs and starts panelix. As root, installs the build
# tools (cmake, g++) and the JSON library bw uses (nlohmann-json3-dev) first
# when they are missing.
set -eu
cd "$(dirname "$0")"

missing=""
command -v cmake >/dev/null || missing="$missing cmake"
command -v c++ >/dev/null || command -v g++ >/dev/null || missing="$missing g++"
[ -f /usr/include/nlohmann/json.hpp ] || missing="$missing nlohmann-json3-dev"
if [ -n "$missing" ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "run.sh: needs$missing; run it as root to install them" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq $missing >/dev/null
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target panelix bw headmend console_probe
exec ./build/painter/panelix
