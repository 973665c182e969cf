# Sourced by the benchmark scripts that run the program under Xvfb with openbox: a work folder
# that goes at exit together with every process recorded in `pids`, an X server of its own, a
# fresh home and the program without a network. Needs root (for the network namespace), Xvfb
# and openbox.

work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Starts Xvfb (one 1920x1080 screen) on display NUMBER, or on a free one it picks, and exports
# DISPLAY once the server has named it.
start_xvfb() {
    mkfifo "$work/display"
    exec {numberfd}<>"$work/display"
    Xvfb ${1:+":$1"} -displayfd "$numberfd" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    local number
    read -r -t 20 number <&"$numberfd"
    exec {numberfd}>&-
    export DISPLAY=":$number"
}

# A fresh home in the work folder, with the program's data folder made and no session bus;
# its settings file is "$XDG_DATA_HOME/soflumina/settings.dat".
fresh_home() {
    local home=$work/home
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
    export XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=xcb LANG=C.UTF-8
    unset DBUS_SESSION_BUS_ADDRESS
    mkdir -p -m 700 "$XDG_RUNTIME_DIR" "$XDG_DATA_HOME/soflumina"
}

# Starts a program in the background, quiet, to be ended at exit.
start_quiet() {
    "$@" >/dev/null 2>&1 &
    pids+=($!)
}

# Starts the program PROGRAM with its output in LOG, without a network: its web requests fail at
# once instead of leaving the machine. unshare execs the program, so $app is the program's pid.
start_offline() {
    unshare -n "$1" >"$2" 2>&1 &
    app=$!
    pids+=($app)
}
