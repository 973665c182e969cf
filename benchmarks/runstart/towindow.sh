#!/bin/bash
# towindow.sh COMMAND [ARG ...]: starts the command and ends once a window of its process is on the
# screen (DISPLAY), then kills it. Timed as a whole, it gives the time from the start to the
# window; scripts/run.sh hands its process on to the program (exec), so it is timed the same way.
#   /usr/bin/time benchmarks/runstart/towindow.sh scripts/run.sh
#   /usr/bin/time benchmarks/runstart/towindow.sh build/Soflumina.app/Contents/MacOS/Soflumina
# Run it with a HOME and XDG_RUNTIME_DIR of its own, so that no running copy answers instead.
"$@" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
  kill -0 "$pid" 2>/dev/null || { echo "towindow: $1 ended without a window" >&2; exit 1; }
  sleep 0.01
done
kill -KILL "$pid"
wait "$pid" 2>/dev/null
exit 0
