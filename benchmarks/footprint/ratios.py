#!/usr/bin/env python3
"""Start-up of the program against an empty Qt Widgets window, as ratios, in one run.

Builds (or takes, with --no-build) the same Release build as footprint.py, starts its own Xvfb
and local web server, and runs the program and the floor (an empty Qt Widgets window of the main
window's size) in alternating starts, each in a fresh home, so that a machine whose load changes
weighs on both alike. With --baseline, a second build of the program (for instance one of the
code before a change, built by footprint.py with --build DIR) joins every round.

Reported, as medians over the rounds and as the median of the ratios round by round:
- exec to the first frame, and the processor time used by then (the preloaded probe's stamps);
- resident and proportional memory (/proc/PID/smaps_rollup) --settle seconds after exec;
- how often settings.dat was written (closed after writing, or renamed into place) up to the
  first frame and up to the sample, at a normal start (a settings file from a first start) and
  at a first start (no settings file);
- then, over --idle seconds, each thread's wake-ups per second (voluntary context switches).

    benchmarks/footprint/ratios.py [--rounds 15] [--settle 3] [--idle 30] [--baseline DIR]
"""

import argparse
import ctypes
import os
import shutil
import statistics
import struct
import sys
import tempfile
import threading
import time
from http.server import ThreadingHTTPServer
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import footprint  # noqa: E402  (the build, the server, Xvfb, the probe's runs)

IN_CLOSE_WRITE = 0x00000008
IN_MOVED_TO = 0x00000080
IN_NONBLOCK = 0o4000
SETTINGS = b"settings.dat"


class WriteWatch:
    """Counts the writes of settings.dat in one folder through inotify."""

    def __init__(self, folder):
        self.libc = ctypes.CDLL(None, use_errno=True)
        self.fd = self.libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        if self.libc.inotify_add_watch(self.fd, os.fsencode(folder), IN_CLOSE_WRITE | IN_MOVED_TO) < 0:
            raise OSError(ctypes.get_errno(), f"inotify_add_watch {folder}")
        self.count = 0

    def drain(self):
        """Reads every event queued so far; the count of writes up to now."""
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return self.count
            pos = 0
            while pos < len(data):
                _, _, _, length = struct.unpack_from("iIII", data, pos)
                name = data[pos + 16:pos + 16 + length].rstrip(b"\0")
                pos += 16 + length
                if name == SETTINGS:
                    self.count += 1

    def close(self):
        os.close(self.fd)


def one_start(workdir, prefix, exe, probe, display, settings, settle):
    """Start, first frame, a sample settle seconds after exec, SIGTERM: the figures of one start."""
    watches = []
    run = footprint.Run(workdir, prefix, exe, probe, display, settings,
                        prepare=lambda home: watches.append(WriteWatch(home / "data/soflumina")))
    watch = watches[0]
    try:
        run.wait_for("painted", 60)
        writes_first_frame = watch.drain()
        run.sleep_until(settle)
        memory = footprint.read_fields(f"/proc/{run.pid}/smaps_rollup", {"Rss", "Pss"})
        writes_settled = watch.drain()
    finally:
        run.quit()
        watch.close()
    painted, painted_cpu, _ = run.milestone("painted")
    shutil.rmtree(run.home, ignore_errors=True)
    return {
        "first_frame_ms": painted,
        "cpu_ms": painted_cpu,
        "rss_mb": memory.get("Rss", 0) / 1024,
        "pss_mb": memory.get("Pss", 0) / 1024,
        "writes_first_frame": writes_first_frame,
        "writes_settled": writes_settled,
    }


FIGURES = (("first_frame_ms", "exec to first frame, ms", 0), ("cpu_ms", "CPU at first frame, ms", 0),
           ("rss_mb", "RSS, MB", 1), ("pss_mb", "PSS, MB", 1))
GOALS = {"first_frame_ms": 2.0, "cpu_ms": 2.5, "rss_mb": 1.8}


def median(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def report(rounds, first_starts, idle, programs, args):
    load = os.getloadavg()
    print(f"\n## Start-up against the empty window ({time.strftime('%Y-%m-%d %H:%M')}, "
          f"{footprint.machine()}; load average over 1/5/15 min after the run "
          f"{load[0]:.1f}/{load[1]:.1f}/{load[2]:.1f})\n")
    print(f"{len(rounds)} rounds after a warm-up, each starting {', '.join(programs)} in turn; "
          f"memory {args.settle} s after exec. Median (min-max), and the median of the ratios "
          "round by round:\n")
    header = "| figure | " + " | ".join(programs) + " | " + " | ".join(f"{p} / floor" for p in programs[1:]) + " |"
    print(header)
    print("|" + "---|" * (1 + 2 * len(programs) - 1))
    for key, label, digits in FIGURES:
        cells = []
        for name in programs:
            values = [r[name][key] for r in rounds]
            cells.append(f"{median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})")
        for name in programs[1:]:
            ratios = [r[name][key] / r["floor"][key] for r in rounds if r["floor"][key]]
            goal = GOALS.get(key)
            mark = f" (goal {goal}x: {'met' if median(ratios) <= goal else 'missed'})" if goal and name == "Soflumina" else ""
            cells.append(f"{median(ratios):.2f}x{mark}")
        print(f"| {label} | " + " | ".join(cells) + " |")

    print("\nsettings.dat writes, median (min-max) over the starts:\n")
    print("| program | start | up to the first frame | up to the sample |")
    print("|---|---|---|---|")
    for name in programs[1:]:
        for kind, starts in (("normal", [r[name] for r in rounds]), ("first", first_starts[name])):
            cells = []
            for key in ("writes_first_frame", "writes_settled"):
                values = [s[key] for s in starts]
                cells.append(f"{median(values):.0f} ({min(values)}-{max(values)})")
            print(f"| {name} | {kind} | " + " | ".join(cells) + " |")
    normal = median([r["Soflumina"]["writes_settled"] for r in rounds])
    print(f"\n- no write at a normal start: {normal:.0f}, {'met' if normal == 0 else 'missed'}")

    for r in idle:
        print(f"\n### {r['name']}: wake-ups over {r['seconds']:.0f} s idle\n")
        print(f"{r['wakeups_per_s']:.2f} wake-ups/s in all, {r['cpu_ms']:.0f} ms CPU, {r['threads_at_settle']} threads\n")
        print("| thread | wake-ups/s | CPU ms |")
        print("|---|---|---|")
        for t in r["threads"]:
            print(f"| {t['name']} | {t['wakeups_per_s']:.2f} | {t['cpu_ms']:.1f} |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", type=Path, default=footprint.ROOT / "build-footprint", help="Release build folder")
    parser.add_argument("--no-build", action="store_true", help="use the build folder as it is")
    parser.add_argument("--baseline", type=Path, help="another Release build folder of the program, started in every round")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--port", type=int, default=47631, help="port of the local web server (fixed in the build)")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--first-starts", type=int, default=3, help="first starts (no settings file) of each build")
    parser.add_argument("--settle", type=float, default=3, help="seconds after exec at which memory is read")
    parser.add_argument("--idle", type=int, default=30, help="seconds of idle counting (0: none)")
    parser.add_argument("--screen", default="1920x1080x24")
    args = parser.parse_args()
    # The programs start in their temporary homes.
    args.build = args.build.resolve()
    if args.baseline:
        args.baseline = args.baseline.resolve()

    if not args.no_build:
        footprint.build(args.build, args.port, args.jobs)
    probe = args.build / "benchmarks/footprint/libsfl_footprint_probe.so"
    exes = {"floor": args.build / "benchmarks/footprint/sfl_footprint_floor",
            "Soflumina": args.build / "Soflumina.app/Contents/MacOS/Soflumina"}
    if args.baseline:
        exes["baseline"] = args.baseline / "Soflumina.app/Contents/MacOS/Soflumina"
    programs = list(exes)

    server = ThreadingHTTPServer(("127.0.0.1", args.port), footprint.Endpoints)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    xvfb = footprint.Xvfb(args.screen)
    workdir = tempfile.mkdtemp(prefix="sfl-ratios-")
    try:
        # First starts: no settings file; the first one's file seeds the normal starts.
        first_starts = {name: [] for name in programs[1:]}
        seed = None
        for index in range(args.first_starts):
            for name in programs[1:]:
                print(f"first start {index + 1}: {name}", file=sys.stderr)
                if seed is None:
                    run = footprint.Run(workdir, "seed", exes[name], probe, xvfb.display)
                    run.wait_for("loop", 60)
                    run.sleep_until(5)
                    run.quit()
                    seed = footprint.prepared_settings(run.home / "data/soflumina/settings.dat", workdir, False)
                first_starts[name].append(one_start(workdir, "first", exes[name], probe, xvfb.display, None, args.settle))
        rounds = []
        for index in range(args.rounds + 1):
            print(f"round {index}/{args.rounds}", file=sys.stderr)
            figures = {name: one_start(workdir, name.split()[0], exe, probe, xvfb.display,
                                       None if name == "floor" else seed, args.settle)
                       for name, exe in exes.items()}
            if index > 0:  # the first round warms the caches
                rounds.append(figures)
        idle = []
        if args.idle > 0:
            for name in programs:
                print(f"idle: {name}", file=sys.stderr)
                idle.append(footprint.measure_idle(workdir, name, name.split()[0], exes[name], probe, xvfb.display,
                                                   None if name == "floor" else seed, 5, args.idle))
        report(rounds, first_starts, idle, programs, args)
    finally:
        xvfb.stop()
        server.shutdown()
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
