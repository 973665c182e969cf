#!/usr/bin/env bash
# Installs what is missing and configures the one build folder that run.sh and test.sh share.
# Both use these same settings, so neither rebuilds what the other built. A folder already
# configured with them is left as it is: the build configures it again by itself when a CMake
# file changes.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
build=${SFL_BUILD_DIR:-build}
# Debug checks on, but no debug information, and the libraries compiled in a few large units:
# both make the build a good deal faster.
settings=(CMAKE_BUILD_TYPE=Debug CMAKE_CXX_FLAGS_DEBUG=-g0 SFL_BUILD_TESTS=ON SFL_UNITY_BUILD=ON)
configured() {
  [ -f "$build/build.ninja" ] && [ -f "$build/CMakeCache.txt" ] || return 1
  grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt" || return 1
  local s
  for s in "${settings[@]}"; do
    grep -qx "${s%%=*}:[A-Z]*=${s#*=}" "$build/CMakeCache.txt" || return 1
  done
}
configured || cmake -S . -B "$build" -G Ninja "${settings[@]/#/-D}"
