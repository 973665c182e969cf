#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${SFL_BUILD_DIR:-build}
jobs=$(nproc)
# Debug checks on, but no debug information, and the libraries compiled in a few large units:
# both make the test build a good deal faster.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DSFL_BUILD_TESTS=ON -DSFL_UNITY_BUILD=ON
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
