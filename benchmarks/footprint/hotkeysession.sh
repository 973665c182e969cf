#!/bin/bash
# Private memory of the program over a session driven by hand-like input: one colour-temperature
# hotkey a second (up and down in turn) and a window switch every five seconds, under Xvfb with
# openbox and two X clients, in a fresh home and without a network. Needs root (for the network
# namespace), Xvfb, openbox, xdotool and xlogo/xclock (x11-apps).
#
#     benchmarks/footprint/hotkeysession.sh PROGRAM [MINUTES] [DISPLAY_NUMBER]
#
# Prints the private memory (Private_Clean + Private_Dirty of /proc/PID/smaps_rollup, kB) after
# the first 10 s and then once a minute, with the hotkeys pressed so far.
set -eu
program=$(readlink -f "$1")
minutes=${2:-5}
number=${3:-$((80 + RANDOM % 100))}

home=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

Xvfb ":$number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done

export DISPLAY=":$number" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb
unset DBUS_SESSION_BUS_ADDRESS
mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/soflumina"
printf '[hotkey]\ninc_colortemp_hk=Ctrl+Alt+K\ndec_colortemp_hk=Ctrl+Alt+J\n' >"$XDG_DATA_HOME/soflumina/settings.dat"

openbox >/dev/null 2>&1 &
pids+=($!)
xlogo >/dev/null 2>&1 &
pids+=($!)
xclock >/dev/null 2>&1 &
pids+=($!)
sleep 1

# No network: the program's web requests fail at once instead of leaving the machine.
unshare -n "$program" >/dev/null 2>&1 &
app=$!
pids+=($app)
sleep 10
# unshare execs the program: the pid is the program's.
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
