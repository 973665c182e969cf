#!/usr/bin/env bash
# Runs one test executable in a fresh home of its own: run-test.sh <plain|xvfb> <qpa> <home> <exe> [args]
# SFL_XVFB_SERVER_ARGS replaces the virtual X server's screens and options; SFL_TEST_SHARD runs a
# part of the test functions (sfl_add_test's SHARDS).
set -eu
mode=$1; qpa=$2; home=$3; shift 3
rm -rf "$home"
mkdir -p "$home/data" "$home/config" "$home/cache" "$home/runtime" "$home/tmp"
chmod 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
       XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" TMPDIR="$home/tmp"
# No test reaches the developer's desktop session: a test that needs a bus starts its own, and
# the system bus (where loginctl would lock the running session) is out of reach.
unset DBUS_SESSION_BUS_ADDRESS
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$home/runtime/no-system-bus"
cd "$home"
# SFL_TEST_SHARD=i/n: every n-th test function from the i-th on (the executable's own order).
if [ -n "${SFL_TEST_SHARD:-}" ]; then
  index=${SFL_TEST_SHARD%/*}; count=${SFL_TEST_SHARD#*/}
  listing=$(QT_QPA_PLATFORM=offscreen "$1" -functions) || { echo "cannot list the test functions of $1" >&2; exit 1; }
  mapfile -t shard < <(printf '%s\n' "$listing" | sed -n 's/^\([A-Za-z_][A-Za-z0-9_]*\)()$/\1/p' \
                         | awk -v i="$index" -v n="$count" '(NR - 1) % n == i')
  [ ${#shard[@]} -gt 0 ] || { echo "shard $SFL_TEST_SHARD of $1 holds no test function" >&2; exit 1; }
  set -- "$@" "${shard[@]}"
fi
if [ "$mode" = xvfb ]; then
  export QT_QPA_PLATFORM=xcb
  exec xvfb-run -a -s "${SFL_XVFB_SERVER_ARGS:--screen 0 1920x1080x24}" "$@"
fi
export QT_QPA_PLATFORM="$qpa"
exec "$@"
