#!/usr/bin/env bash
# Installs what the tests need (when run as root), builds everything twice
# (plain, and with AddressSanitizer and UndefinedBehaviorSanitizer) and runs
# every test in both builds.
set -euo pipefail
cd "$(dirname "$0")"

if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    packages="cmake g++ libgtest-dev tmux python3 python3-dbfread python3-dbf"
    # Node.js may come from elsewhere than Debian; install Debian's only when missing.
    command -v npm >/dev/null || packages="$packages nodejs npm"
    if ! dpkg -s $packages >/dev/null 2>&1; then
        apt-get update -qq
        apt-get install -y -qq $packages >/dev/null
    fi
fi
if [ ! -d tests/node_modules/xlsx ]; then
    (cd tests && npm ci --no-audit --no-fund --silent)
fi

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j "$jobs"

(cd build && ctest --output-on-failure -j "$jobs")
(cd build-sanitize && ctest --output-on-failure -j "$jobs")
