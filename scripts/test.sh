#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -eu
cd "$(dirname "$0")/.."
scripts/configure.sh
build=${SFL_BUILD_DIR:-build}
jobs=$(nproc)
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
