#!/bin/bash
# Private memory of the program over a session driven by hand-like input: one colour-temperature
# hotkey a second (up and down in turn) and a window switch every five seconds, under Xvfb with
# openbox and two X clients, in a fresh home and without a network. Needs root (for the network
# namespace), Xvfb, openbox, xdotool and xlogo/xclock (x11-apps).
#
#     benchmarks/footprint/hotkeysession.sh PROGRAM [MINUTES] [DISPLAY_NUMBER]
#
# Without DISPLAY_NUMBER the X server takes a free one.
# Prints the private memory (Private_Clean + Private_Dirty of /proc/PID/smaps_rollup, kB) after
# the first 10 s and then once a minute, with the hotkeys pressed so far.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$(readlink -f "$1")
minutes=${2:-5}
number=${3:-}

. "$here/../xsession.sh"

start_xvfb $number
fresh_home
printf '[hotkey]\ninc_colortemp_hk=Ctrl+Alt+K\ndec_colortemp_hk=Ctrl+Alt+J\n' >"$XDG_DATA_HOME/soflumina/settings.dat"

start_quiet openbox
start_quiet xlogo
start_quiet xclock
sleep 1

start_offline "$program" /dev/null
sleep 10
private() { awk '/^Private_(Clean|Dirty):/ { kb += $2 } END { print kb }' "/proc/$app/smaps_rollup"; }
echo "minute 0: private $(private) kB, hotkeys 0"
presses=0
for minute in $(seq "$minutes"); do
    for second in $(seq 60); do
        if [ $((presses % 2)) -eq 0 ]; then xdotool key ctrl+alt+k; else xdotool key ctrl+alt+j; fi
        presses=$((presses + 1))
        [ $((second % 5)) -eq 0 ] && xdotool key alt+Tab
        sleep 1
    done
    echo "minute $minute: private $(private) kB, hotkeys $presses"
done
