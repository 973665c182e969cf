#!/usr/bin/env python3
"""Footprint of the running program, measured by hand (CI never runs it).

Builds Soflumina in Release with every web address on a local server of this script, starts it
under its own Xvfb in a fresh temporary home, as a user starts it (main window shown, every page
built), and reports:

- the time from exec to the first window shown, exposed and painted, over several starts;
- resident, proportional and private memory (/proc/PID/smaps_rollup) after the settle time;
- CPU used, threads and wake-ups per second over the idle time, with the break countdown
  running and with it stopped (the break timer switched on or off in settings.dat);
- the GUI thread's wake-ups by receiver (timer events and queued calls, counted by a library
  preloaded into the program) and every thread's wake-ups (its voluntary context switches).

An empty Qt Widgets window, started and measured the same way, is the floor.

    benchmarks/footprint/footprint.py [--runs 7] [--settle 10] [--idle 60] [--build DIR]
"""

import argparse
import collections
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# ---------------------------------------------------------------------------------------------
# The local web server: a location for the geolocation lookups, an update feed that offers
# nothing newer, an empty answer to the activity report. The program starts as it does online
# without leaving the machine.

LOCATION = {"status": "success", "lat": 52.52, "lon": 13.405}
FEED = {"version": "2.5.1", "title": "Soflumina 2.5.1"}


class Endpoints(BaseHTTPRequestHandler):
    requests = []

    def answer(self, body):
        data = json.dumps(body).encode()
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        Endpoints.requests.append("GET " + self.path.split("?")[0])
        self.answer(FEED if self.path.startswith("/update/") else LOCATION)

    def do_POST(self):
        Endpoints.requests.append("POST " + self.path.split("?")[0])
        self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.answer({"code": 0})

    def log_message(self, *args):
        pass


# ---------------------------------------------------------------------------------------------
# Building


def build(build_dir, port, jobs):
    origin = f"http://127.0.0.1:{port}"
    addresses = {
        "SFL_GEO_SERVICE_1": f"{origin}/json",
        "SFL_GEO_SERVICE_2": f"{origin}/en?json",
        "SFL_GEO_SERVICE_3": f"{origin}/json/",
        "SFL_GEO_SERVICE_4": f"{origin}/json/",
        "SFL_REPORT_URL": f"{origin}/report.php",
        "SFL_FEEDBACK_URL": f"{origin}/feedback_msg.php",
        "SFL_HOMEPAGE_URL": f"{origin}/",
        "SFL_UPDATE_FEED_URL": f"{origin}/update/feed.json",
    }
    configure = ["cmake", "-S", str(ROOT), "-B", str(build_dir), "-G", "Ninja",
                 "-DCMAKE_BUILD_TYPE=Release", "-DSFL_BUILD_TESTS=OFF", "-DSFL_BUILD_BENCHMARKS=ON"]
    if shutil.which("ccache"):
        configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
    configure += [f"-D{key}={value}" for key, value in addresses.items()]
    subprocess.run(configure, check=True, stdout=subprocess.DEVNULL)
    # The build talks on stderr, so stdout carries the report alone.
    subprocess.run(["cmake", "--build", str(build_dir), "-j", str(jobs), "--target",
                    "Soflumina", "sfl_footprint_probe", "sfl_footprint_floor"], check=True, stdout=sys.stderr)


# ---------------------------------------------------------------------------------------------
# Reading /proc


def read_fields(path, wanted):
    values = {}
    try:
        for line in Path(path).read_text().splitlines():
            key, _, rest = line.partition(":")
            if key in wanted:
                values[key] = int(rest.split()[0])
    except OSError:
        pass
    return values


def sample(pid):
    """Memory, CPU and per-thread figures of a running process at one moment."""
    memory = read_fields(f"/proc/{pid}/smaps_rollup",
                         {"Rss", "Pss", "Private_Clean", "Private_Dirty", "Anonymous"})
    stat = Path(f"/proc/{pid}/stat").read_text()
    fields = stat[stat.rindex(")") + 2:].split()
    threads = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            name = (task / "comm").read_text().strip()
            runtime_ns = int((task / "schedstat").read_text().split()[0])
            switches = read_fields(task / "status", {"voluntary_ctxt_switches"})["voluntary_ctxt_switches"]
        except (OSError, KeyError):
            continue
        threads[int(task.name)] = {"name": name, "cpu_ns": runtime_ns, "wakeups": switches}
    return {
        "time": time.monotonic(),
        "rss_kb": memory.get("Rss", 0),
        "pss_kb": memory.get("Pss", 0),
        "uss_kb": memory.get("Private_Clean", 0) + memory.get("Private_Dirty", 0),
        "anon_kb": memory.get("Anonymous", 0),
        # utime + stime of every thread, those that ended too (clock ticks).
        "cpu_ticks": int(fields[11]) + int(fields[12]),
        "threads": threads,
    }


# ---------------------------------------------------------------------------------------------
# Running one program under the probe


class Xvfb:
    def __init__(self, screen):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Run:
    """One start of a program in a fresh home, with the probe preloaded."""

    def __init__(self, workdir, name, exe, probe, display, settings=None, count_from_ms=10000, count_ms=60000,
                 prepare=None):
        self.home = Path(tempfile.mkdtemp(prefix=name + "-", dir=workdir))
        for sub in ("data/soflumina", "config", "cache", "runtime", "tmp"):
            (self.home / sub).mkdir(parents=True)
        (self.home / "runtime").chmod(0o700)
        if settings:
            shutil.copy(settings, self.home / "data/soflumina/settings.dat")
        if prepare:
            prepare(self.home)  # the last step before the exec
        env = {
            "PATH": "/usr/bin:/bin",
            "HOME": str(self.home),
            "XDG_DATA_HOME": str(self.home / "data"),
            "XDG_CONFIG_HOME": str(self.home / "config"),
            "XDG_CACHE_HOME": str(self.home / "cache"),
            "XDG_RUNTIME_DIR": str(self.home / "runtime"),
            "TMPDIR": str(self.home / "tmp"),
            "LANG": "C.UTF-8",
            "DISPLAY": display,
            "QT_QPA_PLATFORM": "xcb",
            "LD_PRELOAD": str(probe),
            "SFL_FOOTPRINT_COUNT_FROM_MS": str(count_from_ms),
            "SFL_FOOTPRINT_COUNT_MS": str(count_ms),
        }
        self.output = self.home / "output.txt"
        self.start = time.monotonic()
        # The shell stamps the wall clock and becomes the program at once: the probe measures
        # from that exec.
        with open(self.output, "w") as out:
            self.process = subprocess.Popen(
                ["/bin/bash", "-c", 'export SFL_FOOTPRINT_EXEC_US=${EPOCHREALTIME//[.,]/}; exec "$0"', str(exe)],
                env=env, cwd=self.home, stdout=out, stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    def lines(self):
        return [line[len("footprint: "):] for line in self.output.read_text(errors="replace").splitlines()
                if line.startswith("footprint: ")]

    def wait_for(self, word, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            for line in self.lines():
                if line.split(" ", 1)[0] == word:
                    return line
            if self.process.poll() is not None:
                raise RuntimeError(f"the program ended early ({self.process.returncode}); see {self.output}")
            time.sleep(0.01)
        raise RuntimeError(f"no '{word}' from the probe within {timeout} s; see {self.output}")

    def milestone(self, word):
        """(ms since exec, CPU ms of the process, what) of a probe line, or Nones."""
        for line in self.lines():
            parts = line.split(" ")
            if parts[0] == word and len(parts) >= 3:
                return float(parts[1]), float(parts[2]), " ".join(parts[3:])
        return None, None, ""

    def sleep_until(self, seconds):
        remaining = self.start + seconds - time.monotonic()
        if remaining > 0:
            time.sleep(remaining)

    def quit(self):
        """SIGTERM, as a user's logout would send; the program shuts down normally."""
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        return self.process.returncode


# ---------------------------------------------------------------------------------------------
# Measurements

MILESTONES = ("application", "shown", "exposed", "painted", "loop")


def measure_startup(workdir, prefix, exe, probe, display, settings, runs):
    """Exec to the first window over several starts; the first start only warms the caches."""
    results = []
    for index in range(runs + 1):
        run = Run(workdir, prefix, exe, probe, display, settings)
        try:
            run.wait_for("painted", 30)
            run.wait_for("loop", 30)
        finally:
            run.quit()
        if index > 0:
            result = {}
            for word in MILESTONES:
                wall, cpu, what = run.milestone(word)
                result[word] = wall
                result[word + "_cpu"] = cpu
                if what:
                    result[word + "_what"] = what
            results.append(result)
        shutil.rmtree(run.home, ignore_errors=True)
    return results


def measure_idle(workdir, name, prefix, exe, probe, display, settings, settle, idle):
    """Memory after the settle time, then CPU, threads and wake-ups over the idle time."""
    run = Run(workdir, prefix, exe, probe, display, settings, settle * 1000, idle * 1000)
    try:
        run.wait_for("painted", 30)
        run.sleep_until(settle)
        first = sample(run.pid)
        run.sleep_until(settle + idle)
        last = sample(run.pid)
        run.wait_for("done", 30)
    finally:
        code = run.quit()
    wakes = []
    for line in run.lines():
        if line.startswith("wake "):
            _, count, rate, what = line.split(" ", 3)
            wakes.append((float(rate), int(count), what))
    wakes.sort(key=lambda wake: (-wake[0], wake[2]))
    seconds = last["time"] - first["time"]
    threads = []
    for tid, now in sorted(last["threads"].items()):
        before = first["threads"].get(tid, {"cpu_ns": 0, "wakeups": 0})
        threads.append({
            "tid": tid,
            "name": now["name"] + (" (GUI)" if tid == run.pid else ""),
            "new": tid not in first["threads"],
            "cpu_ms": (now["cpu_ns"] - before["cpu_ns"]) / 1e6,
            "wakeups_per_s": (now["wakeups"] - before["wakeups"]) / seconds,
        })
    ended = [first["threads"][tid]["name"] for tid in first["threads"] if tid not in last["threads"]]
    cpu_ms = sum(t["cpu_ms"] for t in threads)
    return {
        "name": name,
        "exit": f"{code}" if code >= 0 else f"signal {-code}",
        "rss_mb": first["rss_kb"] / 1024,
        "pss_mb": first["pss_kb"] / 1024,
        "uss_mb": first["uss_kb"] / 1024,
        "anon_mb": first["anon_kb"] / 1024,
        "threads_at_settle": len(first["threads"]),
        "threads": threads,
        "threads_ended": ended,
        "seconds": seconds,
        "cpu_ms": cpu_ms,
        "cpu_ms_ticks": (last["cpu_ticks"] - first["cpu_ticks"]) * 1000 / CLOCK_TICKS,
        "cpu_percent": cpu_ms / 10 / seconds,
        "wakeups_per_s": sum(t["wakeups_per_s"] for t in threads),
        "gui_wakes": wakes,
        "output": str(run.output),
    }


def prepared_settings(seed_file, workdir, timer_on):
    """The settings the program wrote at its first start, with the break timer on or off."""
    # Bytes in, bytes out: the program's own file starts with a byte-order mark, and a copy
    # without it would be rewritten (once) at every start it seeds.
    data = seed_file.read_bytes()
    data, found = re.subn(rb"(?m)^enable_rest_timer=[^\r\n]*", b"enable_rest_timer=%d" % int(timer_on), data)
    if not found:
        raise RuntimeError("the settings file has no enable_rest_timer key")
    path = Path(workdir) / f"settings-timer-{'on' if timer_on else 'off'}.dat"
    path.write_bytes(data)
    return path


# ---------------------------------------------------------------------------------------------
# Reporting

# The steady wake-ups the program is allowed while idle: the break countdown's one-second tick
# (only while it runs), the platform polls on their shared tick (pointer inactivity every second;
# full screen every two seconds and the front application every second where the window server
# does not report changes, as in the simulated world) and the display transition thread's
# two-second wait.
EXPECTED_GUI = (
    ("CountdownTimer", "break countdown"),
    ("< SharedTick", "platform polls' shared tick"),
    ("ThreadTimer < MouseInactivityMonitor", "inactivity poll"),
    ("ThreadTimer < FullScreenDetector", "full-screen poll"),
    ("AppActivationMonitor", "front-application poll"),
)
EXPECTED_THREADS = {
    "QThread": "the polls' samples, a little ahead of the shared tick (on X11 the pointer is asked for there)",
    "DisplayCtrl": "transition thread, 2 s wait when idle",
}
STEADY = 0.05  # wake-ups per second from which a source counts as steady


def spread(values, digits=0):
    values = [v for v in values if v is not None]
    if not values:
        return "n/a"
    return f"{statistics.median(values):.{digits}f} ({min(values):.{digits}f}-{max(values):.{digits}f})"


def expected_gui(what):
    for pattern, label in EXPECTED_GUI:
        if pattern in what:
            return label
    return None


def print_report(startup, idle, args):
    print(f"\n## Footprint ({time.strftime('%Y-%m-%d %H:%M')}, {machine()})\n")
    print(f"Start-up, ms from exec, median (min-max) of {args.runs} starts after a warm-up; CPU is the "
          "processor time the process had used by then:\n")
    print("| program | application object | window shown | first frame | CPU at first frame | event loop |")
    print("|---|---|---|---|---|---|")
    for name, results in startup.items():
        cells = [spread([r["application"] for r in results]), spread([r["shown"] for r in results]),
                 spread([r["painted"] for r in results]), spread([r["painted_cpu"] for r in results]),
                 spread([r["loop"] for r in results])]
        print(f"| {name} | " + " | ".join(cells) + " |")

    print(f"\nAfter {args.settle} s, then {args.idle} s idle (CPU and wake-ups over the idle time):\n")
    print("| program | RSS MB | PSS MB | private MB | threads | CPU ms | % of a core | wake-ups/s, all threads | exit on SIGTERM |")
    print("|---|---|---|---|---|---|---|---|---|")
    for r in idle:
        print(f"| {r['name']} | {r['rss_mb']:.1f} | {r['pss_mb']:.1f} | {r['uss_mb']:.1f} | {r['threads_at_settle']} "
              f"| {r['cpu_ms']:.0f} | {r['cpu_percent']:.3f} | {r['wakeups_per_s']:.2f} | {r['exit']} |")

    for r in idle:
        print(f"\n### {r['name']}\n")
        print("Threads (a wake-up is a voluntary context switch):\n")
        print("| thread | wake-ups/s | CPU ms |")
        print("|---|---|---|")
        for t in r["threads"]:
            label = t["name"] + (" (started in the idle time)" if t["new"] else "")
            print(f"| {label} | {t['wakeups_per_s']:.2f} | {t['cpu_ms']:.1f} |")
        if r["threads_ended"]:
            print(f"\nEnded in the idle time: {', '.join(r['threads_ended'])}")
        print("\nGUI thread, timer events and queued calls by receiver:\n")
        print("| per s | count | kind and receiver |")
        print("|---|---|---|")
        for rate, count, what in r["gui_wakes"]:
            print(f"| {rate:.3f} | {count} | `{what}` |")

    print("\n### Goals\n")
    app = [r for r in idle if r["name"].startswith("Soflumina")]
    first_frame = statistics.median([r["painted"] for r in startup["Soflumina"]])
    print(f"- first window under 300 ms: median {first_frame:.0f} ms, "
          f"{'met' if first_frame < 300 else 'missed'}")
    rss = max(r["rss_mb"] for r in app)
    print(f"- under 80 MB resident: {rss:.1f} MB, {'met' if rss < 80 else 'missed'}")
    for r in app:
        if "stopped" in r["name"]:
            print(f"- stopped and idle under 0.1 % of a core: {r['cpu_percent']:.3f} %, "
                  f"{'met' if r['cpu_percent'] < 0.1 else 'missed'}")
    for r in app:
        strays = [f"`{what}` {rate:.2f}/s" for rate, _, what in r["gui_wakes"]
                  if rate >= STEADY and not expected_gui(what)]
        strays += [f"thread {t['name']} {t['wakeups_per_s']:.2f}/s" for t in r["threads"]
                   if t["wakeups_per_s"] >= STEADY and not t["name"].endswith("(GUI)")
                   and t["name"] not in EXPECTED_THREADS]
        steady = sorted({expected_gui(what) for rate, _, what in r["gui_wakes"] if rate >= STEADY and expected_gui(what)})
        print(f"- {r['name']}: steady wake-ups from {', '.join(steady) or 'nothing'}; "
              + (f"unexpected: {'; '.join(strays)}" if strays else "nothing else"))


def machine():
    model = "unknown processor"
    for line in Path("/proc/cpuinfo").read_text().splitlines():
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    load = os.getloadavg()
    return f"{model}, {os.cpu_count()} cores, load average {load[0]:.1f}"


# ---------------------------------------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build-footprint", help="Release build folder")
    parser.add_argument("--no-build", action="store_true", help="use the build folder as it is")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--port", type=int, default=47631, help="port of the local web server (fixed in the build)")
    parser.add_argument("--runs", type=int, default=7, help="counted starts for the start-up time")
    parser.add_argument("--settle", type=int, default=10, help="seconds before memory is read and counting starts")
    parser.add_argument("--idle", type=int, default=60, help="seconds of idle counting")
    parser.add_argument("--screen", default="1920x1080x24")
    parser.add_argument("--json", type=Path, help="also write every figure to this file")
    parser.add_argument("--keep", action="store_true", help="keep the temporary homes and outputs")
    args = parser.parse_args()

    if not args.no_build:
        build(args.build, args.port, args.jobs)
    app = args.build / "Soflumina.app/Contents/MacOS/Soflumina"
    floor = args.build / "benchmarks/footprint/sfl_footprint_floor"
    probe = args.build / "benchmarks/footprint/libsfl_footprint_probe.so"

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Endpoints)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    xvfb = Xvfb(args.screen)
    workdir = tempfile.mkdtemp(prefix="sfl-footprint-")
    try:
        # A first start writes the settings file a later start reads; it warms the caches too.
        seed = Run(workdir, "seed", app, probe, xvfb.display)
        seed.wait_for("loop", 30)
        seed.sleep_until(5)
        seed.quit()
        seed_file = seed.home / "data/soflumina/settings.dat"
        stopped = prepared_settings(seed_file, workdir, False)
        running = prepared_settings(seed_file, workdir, True)

        print("start-up...", file=sys.stderr)
        startup = {
            "empty Qt Widgets window": measure_startup(workdir, "floor", floor, probe, xvfb.display, None, args.runs),
            "Soflumina": measure_startup(workdir, "app", app, probe, xvfb.display, stopped, args.runs),
        }
        idle = []
        for name, prefix, exe, settings in (("empty Qt Widgets window", "floor", floor, None),
                                            ("Soflumina, break timer stopped", "stopped", app, stopped),
                                            ("Soflumina, break countdown running", "running", app, running)):
            print(f"{name}: {args.settle + args.idle} s...", file=sys.stderr)
            idle.append(measure_idle(workdir, name, prefix, exe, probe, xvfb.display, settings,
                                     args.settle, args.idle))
        print_report(startup, idle, args)
        asked = collections.Counter(Endpoints.requests)
        print("\nRequests to the local server, all starts: " + ", ".join(f"{k} {v}" for k, v in sorted(asked.items())))
        if args.json:
            args.json.write_text(json.dumps({"startup": startup, "idle": idle}, indent=1))
    finally:
        xvfb.stop()
        server.shutdown()
        if args.keep:
            print(f"kept: {workdir}", file=sys.stderr)
        else:
            shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    main()
