#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it; it stays in the foreground.
# Without a display it starts under Xvfb (the window is then invisible; pass a DISPLAY to see it).
set -eu
case $0 in */*) cd "${0%/*}/.." ;; *) cd .. ;; esac
scripts/configure.sh
build=${SFL_BUILD_DIR:-build}
# Ninja itself (configure.sh makes the folder a Ninja one): started through CMake it takes a
# third longer to find nothing to do. It runs as many jobs as there are cores.
ninja -C "$build" Soflumina Bootlet
app="$build/Soflumina.app/Contents/MacOS/Soflumina"
[ -x "$app" ] || app="$build/Soflumina"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
fi
exec "$app" "$@"
