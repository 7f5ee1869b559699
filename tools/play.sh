#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game in a window (arguments go to the game).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build build -j"$(nproc)"
exec ./build/vesper "$@"
