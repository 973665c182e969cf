#!/usr/bin/env bash
# Installs what is missing and configures the one build folder that run.sh and test.sh share.
# Both use these same settings, so neither rebuilds what the other built. A folder already
# configured with them is left as it is: the build configures it again by itself when a CMake
# file changes.
# Each step of a second run is a file test or one read, without a command started for it: on a
# busy machine every command started costs as much as its work.
set -eu
case $0 in */*) cd "${0%/*}/.." ;; *) cd .. ;; esac
build=${SFL_BUILD_DIR:-build}
# The package list is asked for again only when dpkg has changed something since the last time it
# was complete (installing or removing a package rewrites its status file).
checked="$build/.packages-checked"
if [ ! -e "$checked" ] || [ /var/lib/dpkg/status -nt "$checked" ] || [ scripts/deps.sh -nt "$checked" ]; then
  scripts/deps.sh
  fresh=1
fi
# Debug checks on, but no debug information, and the libraries compiled in a few large units:
# both make the build a good deal faster.
settings=(CMAKE_BUILD_TYPE=Debug CMAKE_CXX_FLAGS_DEBUG=-g0 SFL_BUILD_TESTS=ON SFL_UNITY_BUILD=ON)
configured() {
  [ -f "$build/build.ninja" ] && [ -f "$build/CMakeCache.txt" ] || return 1
  local patterns=(-e 'CMAKE_GENERATOR:INTERNAL=Ninja') s
  for s in "${settings[@]}"; do
    patterns+=(-e "${s%%=*}:[A-Z]*=${s#*=}")
  done
  # Each key is in the cache once: every pattern found is one line counted.
  [ "$(grep -cx "${patterns[@]}" "$build/CMakeCache.txt")" -eq $((${#patterns[@]} / 2)) ]
}
configured || cmake -S . -B "$build" -G Ninja "${settings[@]/#/-D}"
if [ -n "${fresh:-}" ]; then : >"$checked"; fi
