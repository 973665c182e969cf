#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -eu
case $0 in */*) cd "${0%/*}/.." ;; *) cd .. ;; esac
scripts/configure.sh
build=${SFL_BUILD_DIR:-build}
jobs=$(nproc)
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
