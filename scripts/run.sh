#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it; it stays in the foreground.
# Without a display it starts under Xvfb (the window is then invisible; pass a DISPLAY to see it).
set -eu
cd "$(dirname "$0")/.."
scripts/configure.sh
build=${SFL_BUILD_DIR:-build}
cmake --build "$build" -j "$(nproc)" --target Soflumina Bootlet
app="$build/Soflumina.app/Contents/MacOS/Soflumina"
[ -x "$app" ] || app="$build/Soflumina"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$app" "$@"
fi
exec "$app" "$@"
