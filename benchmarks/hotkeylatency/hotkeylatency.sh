#!/bin/bash
# From a brightness hotkey to the screen: the program under Xvfb (one CRTC) with openbox, started
# as a user starts it, in a fresh home whose settings bind Ctrl+Alt+D and Ctrl+Alt+U to lower and
# raise the brightness. keyprobe.cpp presses them with XTest, down and up in turn, and times each
# press to the first change of the CRTC's colour table (the first step of a smoothed ramp counts).
# Needs root (for the network namespace), Xvfb, openbox, a C++ compiler and the xcb, xcb-randr
# and xcb-xtest development files.
#
#     benchmarks/hotkeylatency/hotkeylatency.sh [PROGRAM] [PRESSES] [SEED]
#
# PROGRAM defaults to build/Soflumina.app/Contents/MacOS/Soflumina, PRESSES to 50.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "${1:-$here/../../build/Soflumina.app/Contents/MacOS/Soflumina}")
presses=${2:-50}
seed=${3:-1}

. "$here/../xsession.sh"

c++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/keyprobe" "$here/keyprobe.cpp" \
    $(pkg-config --cflags --libs xcb xcb-randr xcb-xtest)

start_xvfb
fresh_home
# The schedule stays on, as it is by default, with the day around the present hour: the keys
# then change the values in force whatever the time of the run.
hour=$(date +%-H)
sunrise=$(( ((hour + 18) % 24) * 65536 ))
sunset=$(( ((hour + 6) % 24) * 65536 ))
cat >"$XDG_DATA_HOME/soflumina/settings.dat" <<EOF
[screen]
new_sunrise2=$sunrise
new_sunset2=$sunset
auto_location=0
[hotkey]
dec_brightness_hk=Ctrl+Alt+D
inc_brightness_hk=Ctrl+Alt+U
EOF

start_quiet openbox
sleep 1
start_offline "$program" "$work/program.log"

"$work/keyprobe" d u "$presses" "$seed"
