#!/bin/bash
# What a window manager's own restacking uncovers while the spotlight follows the front window,
# under openbox, fluxbox, icewm and xfwm4 with xcompmgr, on an Xvfb of its own in a fresh home:
# see spotlightrestack.cpp. Needs Xvfb, xcompmgr, the four window managers, wmctrl, xdotool,
# dbus-daemon (xfwm4 reads its settings over a private session bus) and the benchmarks built.
#
#     benchmarks/spotlightrestack/spotlightrestack.sh [BENCHMARK [ROW...]]
#
# BENCHMARK defaults to build-bench/benchmarks/spotlightrestack/sfl_bench_spotlightrestack; ROW
# picks rows by name (e.g. "measure:xfwm4, click, cross-fade on"), all of them by default.
# SFL_BENCH_TRIALS changes the changes per row (10).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=$(readlink -m "${1:-$here/../../build-bench/benchmarks/spotlightrestack/sfl_bench_spotlightrestack}")
shift || true
[ $# -gt 0 ] || set -- measure

[ -x "$bench" ] || { echo "no benchmark at $bench: build sfl_bench_spotlightrestack" >&2; exit 1; }

. "$here/../xsession.sh"

start_xvfb
fresh_home
QT_QPA_PLATFORM=xcb "$bench" "$@" 2>&1 | sed -n -e 's/^QINFO *: [^|]*//p' -e '/^FAIL/,/Loc:/p'
