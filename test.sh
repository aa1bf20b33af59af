#!/usr/bin/env bash
# Installs what the tests need (when run as root), builds everything with
# warnings as errors three times (GCC; GCC with AddressSanitizer and
# UndefinedBehaviorSanitizer; Clang, when clang++ is there) and runs every
# test in each build.
set -euo pipefail
cd "$(dirname "$0")"

if [ "$(id -u)" = 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    packages="cmake g++ clang libgtest-dev nlohmann-json3-dev tmux neovim python3 python3-dbfread python3-dbf
        libpng-dev zlib1g-dev console-data python3-pil chromium python3-jsonschema python3-rfc3987
        git pre-commit"
    # Node.js may come from elsewhere than Debian; install Debian's only when missing.
    command -v npm >/dev/null || packages="$packages nodejs npm"
    if ! dpkg -s $packages >/dev/null 2>&1; then
        apt-get update -qq
        apt-get install -y -qq $packages >/dev/null
    fi
fi
if [ ! -d tests/node_modules/xlsx ] || [ ! -d tests/node_modules/@microsoft/jest-sarif ]; then
    (cd tests && npm ci --no-audit --no-fund --silent)
fi

jobs=$(nproc)
test_build=(-DKIT_TESTS=ON -DKIT_WARNINGS_AS_ERRORS=ON)
builds=(build build-sanitize)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${test_build[@]}" >/dev/null
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DKIT_SANITIZE=ON "${test_build[@]}" >/dev/null
if command -v clang++ >/dev/null; then
    cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        "${test_build[@]}" >/dev/null
    builds+=(build-clang)
fi

for build in "${builds[@]}"; do
    cmake --build "$build" -j "$jobs"
done
for build in "${builds[@]}"; do
    (cd "$build" && ctest --output-on-failure -j "$jobs")
done
