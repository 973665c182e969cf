#!/bin/bash
# The processor time of a change of the front window under the spotlight, with its cross-fade
# off and on (200 ms), under openbox with xcompmgr on an Xvfb of its own in a fresh home: this
# process (which runs the spotlight), xcompmgr and the X server, from just before a click until
# 500 ms later, and the same 500 ms without a change; see spotlightrestack.cpp. Needs Xvfb,
# xcompmgr, openbox and the benchmarks built.
#
#     benchmarks/spotlightrestack/spotlightfade.sh [BENCHMARK]
#
# BENCHMARK defaults to build-bench/benchmarks/spotlightrestack/sfl_bench_spotlightrestack.
# SFL_BENCH_TRIALS changes the changes per row (30).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bench=$(readlink -m "${1:-$here/../../build-bench/benchmarks/spotlightrestack/sfl_bench_spotlightrestack}")

[ -x "$bench" ] || { echo "no benchmark at $bench: build sfl_bench_spotlightrestack" >&2; exit 1; }

. "$here/../xsession.sh"

start_xvfb
fresh_home
SFL_BENCH_XSERVER_PID=${pids[0]} QT_QPA_PLATFORM=xcb "$bench" processorTime 2>&1 |
    sed -n -e 's/^QINFO *: [^|]*//p' -e '/^FAIL/,/Loc:/p'
