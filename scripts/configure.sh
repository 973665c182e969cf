#!/usr/bin/env bash
# Installs what is missing and configures the one build folder that run.sh and test.sh share.
# Both use these same settings, so neither rebuilds what the other built.
set -eu
cd "$(dirname "$0")/.."
scripts/deps.sh
# Debug checks on, but no debug information, and the libraries compiled in a few large units:
# both make the build a good deal faster.
cmake -S . -B "${SFL_BUILD_DIR:-build}" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 \
  -DSFL_BUILD_TESTS=ON -DSFL_UNITY_BUILD=ON
