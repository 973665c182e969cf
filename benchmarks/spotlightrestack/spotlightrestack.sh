#!/bin/bash
# What a window manager's own restacking uncovers while the spotlight follows the front window,
# under openbox, fluxbox, icewm and xfwm4 with xcompmgr, on an Xvfb of its own in a fresh home:
# see spotlightrestack.cpp. Needs Xvfb, xcompmgr, the four window managers, dbus-daemon (xfwm4
# reads its settings over a private session bus) and the benchmarks built.
#
#     benchmarks/spotlightrestack/spotlightrestack.sh [BENCHMARK]
#
# BENCHMARK defaults to build-bench/benchmarks/spotlightrestack/sfl_bench_spotlightrestack.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=$(readlink -f "${1:-$here/../../build-bench/benchmarks/spotlightrestack/sfl_bench_spotlightrestack}")

. "$here/../xsession.sh"

start_xvfb
fresh_home
QT_QPA_PLATFORM=xcb "$bench" 2>&1 | sed -n -e 's/^QINFO *: [^|]*//p' -e '/^FAIL/,/Loc:/p'
