#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, validates the assets, runs every
# test, runs them again under AddressSanitizer + UndefinedBehaviorSanitizer, and plays 600
# frames headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
jobs=$(nproc)

cmake -S . -B build -DVESPER_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
./build/validate_assets assets
ctest --test-dir build -j"$jobs" --output-on-failure
./build/vesper --headless --frames 600 --seed 1 --data-dir "$(mktemp -d)"

cmake -S . -B build-asan -DVESPER_WERROR=ON -DVESPER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure
