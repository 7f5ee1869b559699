#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, validates the assets, runs every
# test, runs them again under AddressSanitizer + UndefinedBehaviorSanitizer, plays 600 frames
# headless and a few stops in a real window, and builds everything again with clang to run each
# fuzz harness for 30 seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install_deps.sh
jobs=$(nproc)

cmake -S . -B build -DVESPER_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
./build/validate_assets assets
ctest --test-dir build -j"$jobs" --output-on-failure
./build/vesper --headless --frames 600 --seed 1 --data-dir "$(mktemp -d)"
# The game in a real window under a virtual X server, driven by real X input; the test checks
# that every stop's picture is drawn.
bash tools/window_run.sh build build/window-shots
VESPER_WINDOW_SHOTS=build/window-shots ./build/vesper_tests --gtest_filter='WindowRun.*'

cmake -S . -B build-asan -DVESPER_WERROR=ON -DVESPER_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan -j"$jobs" --output-on-failure

# Everything once more with clang, sanitizers and fuzzer coverage; then every reader's harness
# for 30 s from the shipped assets and the files a game run writes. Any finding fails the run.
cmake -S . -B build-fuzz -DVESPER_WERROR=ON -DVESPER_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-16
cmake --build build-fuzz -j"$jobs"
bash fuzz/run.sh build-fuzz ./build/vesper 30
