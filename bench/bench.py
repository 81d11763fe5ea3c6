#!/usr/bin/env python3
"""Benchmarks of the desktop program, measured in the real program on a
private X server (Xvfb) with SDL's dummy audio driver.

    bench/bench.py BUILD_DIR [--update RESULTS.md]

Prints a Markdown report; with --update it also replaces the part of
RESULTS.md between the desktop markers. Every figure states its goal and
whether it holds. The program reports its own timing through
MOMBARO_TIMING_LOG (see src/app/qt_time_host.h); everything else is read from
/proc. Each window is short (10 s) so the whole run takes about three
minutes; the machine is shared, so figures are medians and spreads.
"""

import argparse
import os
import platform
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
WINDOW_S = 10.0
STARTUP_RUNS = 15
EXTRA_PLAY_S = 12.0
SPLASH_TITLE = "About Mombaro..."
CONSOLE_TITLE = "Mombaro Simulator"
BEGIN = "<!-- desktop benchmarks: written by bench/run -->"
END = "<!-- end of desktop benchmarks -->"


def now_ns():
    return time.monotonic_ns()


def pct(values, q):
    """The q-th percentile (nearest rank) of values."""
    if not values:
        return float("nan")
    s = sorted(values)
    k = max(0, min(len(s) - 1, int(round(q / 100.0 * len(s) + 0.5)) - 1))
    return s[k]


def verdict(ok):
    return "**holds**" if ok else "**does not hold**"


# --------------------------------------------------------------------------
# The X server and the program
# --------------------------------------------------------------------------

class Xserver:
    def __init__(self, size="1024x768"):
        r, w = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", size + "x24", "-nolisten", "tcp"],
            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            self.display = ":" + f.readline().strip()

    def stop(self):
        self.proc.terminate()
        self.proc.wait()


class Program:
    """The simulator with its timing log, in a fresh home, run from assets/."""

    def __init__(self, build, env, work, args=()):
        self.log = Path(tempfile.mkstemp(dir=work, suffix=".log")[1])
        e = dict(env, MOMBARO_TIMING_LOG=str(self.log))
        self.started = now_ns()
        self.proc = subprocess.Popen([str(build / "src/app/mombaro"), *args], cwd=ROOT / "assets", env=e,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def records(self):
        out = []
        for line in self.log.read_text(errors="replace").splitlines():
            parts = line.split(" ", 4)
            if parts[0] == "T" and len(parts) >= 3:
                out.append(("T", int(parts[1]), int(parts[2])))
            elif parts[0] == "K" and len(parts) >= 2:
                out.append(("K", int(parts[1])))
            elif parts[0] == "P" and len(parts) >= 5:
                out.append(("P", int(parts[1]), int(parts[2]), int(parts[3]), parts[4]))
            elif parts[0] == "D" and len(parts) >= 3:
                out.append(("D", int(parts[1]), int(parts[2])))
        return out

    def wait_for_paint(self, title, timeout=20.0):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for r in self.records():
                if r[0] == "P" and r[4] == title:
                    return r[1]
            if self.proc.poll() is not None:
                raise RuntimeError("the program ended before painting " + title)
            time.sleep(0.002)
        raise RuntimeError("no paint of " + title)

    def threads(self):
        """{tid: (name, voluntary switches, CPU ns)}"""
        out = {}
        base = Path(f"/proc/{self.proc.pid}/task")
        for task in base.iterdir():
            try:
                name = (task / "comm").read_text().strip()
                status = (task / "status").read_text()
                vol = int(re.search(r"^voluntary_ctxt_switches:\s+(\d+)", status, re.M).group(1))
                cpu = int((task / "schedstat").read_text().split()[0])
                out[task.name] = (name, vol, cpu)
            except (OSError, AttributeError):
                pass
        return out

    def peak_memory_kb(self):
        status = Path(f"/proc/{self.proc.pid}/status").read_text()
        return int(re.search(r"^VmHWM:\s+(\d+)", status, re.M).group(1))

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.strip()


def window_named(env, title, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        ids = xdo(env, "search", "--onlyvisible", "--name", "^" + re.escape(title) + "$").split()
        if ids:
            return ids[0]
        time.sleep(0.05)
    raise RuntimeError("no window " + title)


def click(env, window, x, y, hold=0.0):
    xdo(env, "mousemove", "--window", window, str(x), str(y), "mousedown", "1")
    if hold:
        time.sleep(hold)
    xdo(env, "mouseup", "1")
    # The pointer leaves the console, as a hand leaves the buttons: resting on
    # one would open its hint, whose timers are not the console's.
    xdo(env, "mousemove", "1000", "700")


def arrow_keys(env, console):
    """For measure_window's during: the left and right arrow keys in turn,
    one every 0.5 s, as a player keeps the juggler moving."""
    keys = {"next": 0.0, "left": True}

    def press(elapsed):
        if elapsed >= keys["next"]:
            xdo(env, "key", "--window", console, "Left" if keys["left"] else "Right")
            keys["left"] = not keys["left"]
            keys["next"] += 0.5
    return press


def through_play(prog, env):
    """Waits for the splash window, presses PLAY and gives the console."""
    prog.wait_for_paint(SPLASH_TITLE)
    splash = window_named(env, SPLASH_TITLE)
    time.sleep(1.0)
    click(env, splash, 124, 284)  # PLAY
    return window_named(env, CONSOLE_TITLE)


def measure_window(prog, seconds=WINDOW_S, during=None):
    """Wake-ups (voluntary context switches) per second per thread and CPU
    over one window; during(elapsed) is called every 50 ms if given."""
    before, t0 = prog.threads(), time.monotonic()
    while time.monotonic() - t0 < seconds:
        if during:
            during(time.monotonic() - t0)
        time.sleep(0.05)
    after, elapsed = prog.threads(), time.monotonic() - t0
    rows = []
    for tid, (name, vol, cpu) in sorted(after.items(), key=lambda kv: int(kv[0])):
        v0, c0 = (before[tid][1], before[tid][2]) if tid in before else (0, 0)
        rows.append((name + ("" if tid in before else " (new)"), (vol - v0) / elapsed, (cpu - c0) / elapsed / 1e7))
    return rows


def thread_table(rows):
    lines = ["| thread | wake-ups/s | CPU % of a core |", "|---|---:|---:|"]
    for i, (name, wakeups, cpu) in enumerate(rows):
        label = f"{name} (GUI)" if i == 0 else name
        lines.append(f"| {label} | {wakeups:.1f} | {cpu:.2f} |")
    total_w = sum(r[1] for r in rows)
    total_c = sum(r[2] for r in rows)
    lines.append(f"| **all** | **{total_w:.1f}** | **{total_c:.2f}** |")
    return lines, total_w, total_c


# --------------------------------------------------------------------------
# The measurements
# --------------------------------------------------------------------------

def startup(build, env, work):
    bare, prog_ms = [], []
    for _ in range(STARTUP_RUNS):
        t0 = now_ns()
        out = subprocess.run([str(build / "bench/mombaro-bench-bare-window")], env=env,
                             capture_output=True, text=True, timeout=30).stdout
        bare.append((int(out.split()[1]) - t0) / 1e6)
        prog = Program(build, env, work)
        try:
            prog_ms.append((prog.wait_for_paint(SPLASH_TITLE) - prog.started) / 1e6)
        finally:
            prog.stop()
    ratios = [p / b for p, b in zip(prog_ms, bare)]
    return bare, prog_ms, ratios


def play_session(build, env, work, busy=False):
    """Starts the program, goes through PLAY, the closed cover, the open cover,
    clock mode and a game of Game A; returns what each part measured."""
    res = {}
    prog = Program(build, env, work)
    try:
        console = through_play(prog, env)
        time.sleep(1.5)
        if not busy:
            res["cover closed"] = measure_window(prog)
        click(env, console, 191, 299)  # the OPEN tab
        time.sleep(3.0)
        if not busy:
            res["idle between games"] = measure_window(prog)
            click(env, console, 300, 506, hold=0.3)  # TIME
            time.sleep(1.5)
            res["clock mode"] = measure_window(prog)
        click(env, console, 222, 506, hold=0.3)  # GAME A
        game_start = now_ns()
        time.sleep(3.2)  # the start walk
        press = arrow_keys(env, console)

        # A bare sleeper beside it: how late any thread wakes here right now.
        sleeper = subprocess.Popen([str(build / "bench/mombaro-bench-sleeper"), "37000", str(int(WINDOW_S))],
                                   stdout=subprocess.PIPE, text=True)
        res["game"] = measure_window(prog, during=press)
        res["sleeper"] = [int(v) / 1e6 for v in sleeper.communicate()[0].split()]
        # The game goes on a while longer for more samples of lateness.
        sleeper = subprocess.Popen([str(build / "bench/mombaro-bench-sleeper"), "37000", str(int(EXTRA_PLAY_S))],
                                   stdout=subprocess.PIPE, text=True)
        t0 = time.monotonic()
        while time.monotonic() - t0 < EXTRA_PLAY_S:
            press(WINDOW_S + time.monotonic() - t0)
            time.sleep(0.05)
        res["sleeper"] += [int(v) / 1e6 for v in sleeper.communicate()[0].split()]
        game_end = now_ns()
        res["peak_kb"] = prog.peak_memory_kb()
        recs = prog.records()
    finally:
        prog.stop()
    late = [(r[2] - r[1]) / 1e6 for r in recs if r[0] == "T" and game_start <= r[2] <= game_end]
    res["lateness"] = late
    keyed, paints = [], []
    pending = None
    for r in recs:
        if r[0] == "K" and game_start <= r[1] <= game_end:
            pending = r[1]
        elif r[0] == "P" and r[4] == CONSOLE_TITLE and game_start <= r[1] <= game_end:
            paints.append((r[2], r[3]))
            if pending is not None:
                keyed.append((r[1] - pending) / 1e6)
                pending = None
    res["key_to_paint"] = keyed
    res["paints"] = paints
    return res


FULLSCREEN_SIZE = "3840x2160"


def fullscreen_session(build, work):
    """The console on the whole of a 3840x2160 screen (F11, at 3.72 device
    pixels a console pixel, smooth from the 3x pictures): wake-ups while idle,
    then the cost of each paint of the console during a game of Game A."""
    x = Xserver(FULLSCREEN_SIZE)
    env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb",
               HOME=work, XDG_CONFIG_HOME=work + "/config-fullscreen")
    env.pop("WAYLAND_DISPLAY", None)
    res = {}
    try:
        prog = Program(build, env, work)
        try:
            console = through_play(prog, env)
            time.sleep(1.0)
            click(env, console, 191, 299)  # the OPEN tab
            time.sleep(1.0)
            xdo(env, "key", "--window", console, "F11")
            time.sleep(2.0)
            # The pointer off the buttons, as click() leaves it.
            res["idle"] = measure_window(prog)
            # GAME A at its place on the whole screen: console (222, 506) at
            # 2160 / 580 a pixel from x 1206.
            factor = 2160 / 580
            gx, gy = int(1206 + 222.5 * factor), int(506.5 * factor)
            xdo(env, "mousemove", str(gx), str(gy), "mousedown", "1")
            time.sleep(0.3)
            xdo(env, "mouseup", "1")
            xdo(env, "mousemove", "3800", "2100")
            started = now_ns()
            time.sleep(3.2)
            press = arrow_keys(env, console)

            measure_window(prog, during=press)
            recs = prog.records()
        finally:
            prog.stop()
    finally:
        x.stop()
    res["paint_ms"] = [(r[2] - r[1]) / 1e6 for r in recs if r[0] == "D" and r[1] >= started]
    return res


def options_session(build, env, work):
    """The player's options on (--faint-segments --button-keys): a game of
    Game A started with the keys O and A, played with faint unlit segments,
    then paused with P in the middle of it."""
    res = {}
    prog = Program(build, env, work, args=["--faint-segments", "--button-keys"])
    try:
        console = through_play(prog, env)
        time.sleep(1.0)
        xdo(env, "key", "--window", console, "o")
        time.sleep(1.0)
        xdo(env, "key", "--window", console, "a")
        started = now_ns()
        time.sleep(3.2)  # the start walk
        press = arrow_keys(env, console)

        res["faint game"] = measure_window(prog, during=press)
        ended = now_ns()
        xdo(env, "key", "--window", console, "p")
        time.sleep(1.0)
        res["paused"] = measure_window(prog)
        recs = prog.records()
    finally:
        prog.stop()
    res["paint_ms"] = [(r[2] - r[1]) / 1e6 for r in recs if r[0] == "D" and started <= r[1] <= ended]
    return res


def pad_bench(build):
    """mombaro-bench-pad: {phase: (wake-ups/s, CPU %)}."""
    out = subprocess.run([str(build / "bench/mombaro-bench-pad"), str(int(WINDOW_S))], capture_output=True, text=True,
                         timeout=120, check=True).stdout
    res = {}
    for line in out.splitlines():
        m = re.match(r"^(\w+)\s+([\d.]+) wake-ups/s, ([\d.]+) %", line)
        if m:
            res[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return res


def trace_cpu(build, work):
    script = Path(work) / "ten_hours.script"
    with open(script, "w") as f:
        subprocess.run([sys.executable, str(ROOT / "tools/trace/random_script.py"), "8", "--minutes", "600"],
                       stdout=f, check=True)
    runs = []
    for _ in range(3):
        with open(script) as stdin, open(os.devnull, "w") as devnull:
            p = subprocess.Popen([str(build / "tools/trace/mombaro-trace")], stdin=stdin, stdout=devnull)
            _, status, usage = os.wait4(p.pid, 0)
            if status != 0:
                raise RuntimeError("mombaro-trace failed")
            runs.append(usage.ru_utime + usage.ru_stime)
    return runs, script.stat().st_size


def busy_cores(n):
    return [subprocess.Popen([sys.executable, "-c", "while True: pass"]) for _ in range(n)]


# --------------------------------------------------------------------------
# The report
# --------------------------------------------------------------------------

def spread(values, fmt="{:.1f}"):
    return f"{fmt.format(statistics.median(values))} (min {fmt.format(min(values))}, max {fmt.format(max(values))})"


def report(build):
    work = tempfile.mkdtemp(prefix="mombaro-bench.")
    x = Xserver()
    env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb",
               HOME=work, XDG_CONFIG_HOME=work + "/config")
    env.pop("WAYLAND_DISPLAY", None)
    out = []
    goals = []
    try:
        bare, prog_ms, ratios = startup(build, env, work)
        calm = play_session(build, env, work)
        busy_procs = busy_cores(2)
        try:
            busy = play_session(build, env, work, busy=True)
        finally:
            for p in busy_procs:
                p.kill()
                p.wait()
        trace_runs, script_size = trace_cpu(build, work)
        options = options_session(build, env, work)
    finally:
        x.stop()
    fullscreen = fullscreen_session(build, work)
    pads = pad_bench(build)

    cpu_model = ""
    try:
        cpu_model = re.search(r"^model name\s*:\s*(.*)$", Path("/proc/cpuinfo").read_text(), re.M).group(1)
    except (OSError, AttributeError):
        pass
    load = os.getloadavg()
    out.append(f"Measured {time.strftime('%Y-%m-%d %H:%M UTC', time.gmtime())} on {platform.node()}: "
               f"{cpu_model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}; "
               f"load average {load[0]:.1f} at the end (a shared machine: every figure is noisy). "
               f"Xvfb 1024x768x24, `SDL_AUDIODRIVER=dummy`, build `{build}`.")
    out.append("")

    # Wake-ups and CPU.
    out.append("### Wake-ups and CPU, per thread (10 s windows)")
    out.append("")
    out.append("Wake-ups are the thread's voluntary context switches (each one a sleep that ended); "
               "CPU is its run time from `/proc/PID/task/TID/schedstat`.")
    out.append("")
    totals = {}
    for part in ("cover closed", "idle between games", "clock mode", "game"):
        lines, total_w, total_c = thread_table(calm[part])
        totals[part] = (total_w, total_c, lines)
        title = "during a game of Game A (an arrow key every 0.5 s)" if part == "game" else part
        out.append(f"**{title}**")
        out.append("")
        out.extend(lines)
        out.append("")
    gui = {part: calm[part][0][1] for part in totals}
    g_closed = gui["cover closed"] == 0 and gui["idle between games"] == 0
    goals.append(("GUI thread: 0 wake-ups/s with the cover closed and idle",
                  f"{gui['cover closed']:.1f} and {gui['idle between games']:.1f}", g_closed))
    # A window of T seconds holds up to floor(T) + 1 ticks of a 1 Hz clock.
    goals.append(("GUI thread: ≤ 1 wake-up/s in clock mode (one more allowed for the window's edges)",
                  f"{gui['clock mode']:.1f}", gui["clock mode"] * WINDOW_S <= WINDOW_S + 1.0 + 1e-9))
    all_closed = totals["cover closed"][0]
    goals.append(("whole program: 0 wake-ups/s with the cover closed", f"{all_closed:.1f}", all_closed == 0))
    play_cpu = totals["game"][1]
    audio_cpu = sum(r[2] for r in calm["game"] if r[0].startswith("SDLAudio"))
    goals.append(("CPU in play ≤ 1 % of a core", f"{play_cpu:.2f} % ({audio_cpu:.2f} % of it the audio thread)",
                  play_cpu <= 1.0))

    # Lateness.
    out.append("### Timer lateness during play (fire time − due time)")
    out.append("")
    out.append("The program's wake-ups from the release of GAME A for about 25 s of play (the 10 s window "
               "and 12 s more, arrow keys every 0.5 s throughout), beside "
               "a bare sleeper (`bench/sleeper.cpp`, `clock_nanosleep` to absolute deadlines every 37 ms) "
               "run during the same time: the sleeper's lateness is what this machine's load alone costs. "
               "With a few dozen wake-ups per run, p99 is close to the maximum.")
    out.append("")
    out.append("| machine | who | wake-ups | median ms | p99 ms | max ms |")
    out.append("|---|---|---:|---:|---:|---:|")
    for name, res in (("calm", calm), ("both cores busy", busy)):
        for who, late in (("program", res["lateness"]), ("bare sleeper", res["sleeper"])):
            out.append(f"| {name} | {who} | {len(late)} | {statistics.median(late):.3f} | "
                       f"{pct(late, 99):.3f} | {max(late):.3f} |")
    out.append("")
    for name, res in (("", calm), (" (both cores busy)", busy)):
        late = res["lateness"]
        goals.append((f"timer lateness median ≤ 1 ms{name}", f"{statistics.median(late):.3f} ms",
                      statistics.median(late) <= 1.0))
        goals.append((f"timer lateness p99 ≤ 4 ms{name}", f"{pct(late, 99):.3f} ms", pct(late, 99) <= 4.0))

    # Key to paint.
    out.append("### Key-down → the repaint that shows it")
    out.append("")
    out.append("From the key event reaching the program to the start of the console's next paint; "
               "an arrow key every 0.5 s during play.")
    out.append("")
    out.append("| machine | keys | median ms | p99 ms | max ms |")
    out.append("|---|---:|---:|---:|---:|")
    for name, res in (("calm", calm), ("both cores busy", busy)):
        keyed = res["key_to_paint"]
        out.append(f"| {name} | {len(keyed)} | {statistics.median(keyed):.2f} | {pct(keyed, 99):.2f} | "
                   f"{max(keyed):.2f} |")
    out.append("")
    keyed = calm["key_to_paint"]
    goals.append(("key-down → repaint p99 ≤ 16 ms", f"{pct(keyed, 99):.2f} ms", pct(keyed, 99) <= 16.0))

    # Painted area.
    px = [p[0] for p in calm["paints"]]
    box = [p[1] for p in calm["paints"]]
    out.append("### Painted area per paint of the console during play")
    out.append("")
    out.append(f"{len(px)} paints: the region's rectangles (what is painted now) median {statistics.median(px):.0f} px, "
               f"p99 {pct(px, 99):.0f} px; their bounding box (what was painted before) median "
               f"{statistics.median(box):.0f} px, p99 {pct(box, 99):.0f} px.")
    out.append("")

    # Start-up.
    out.append("### Start-up: exec → first paint of the splash window")
    out.append("")
    out.append(f"{STARTUP_RUNS} runs, alternating with a bare Qt window (`bench/bare_window.cpp`), "
               "each from the fork before exec to the start of the window's first paint.")
    out.append("")
    out.append(f"* bare Qt window: {spread(bare)} ms")
    out.append(f"* Mombaro Simulator's splash: {spread(prog_ms)} ms")
    out.append(f"* ratio, run by run: {spread(ratios, '{:.2f}')}")
    out.append("")
    goals.append(("start-up ≤ 1.5× the bare Qt window (median ratio)", f"{statistics.median(ratios):.2f}×",
                  statistics.median(ratios) <= 1.5))

    out.extend(fullscreen_report(fullscreen, goals))
    out.extend(options_report(options, pads, goals))

    # Memory.
    peak = max(calm["peak_kb"], busy["peak_kb"]) / 1024.0
    out.append("### Peak resident memory")
    out.append("")
    out.append(f"VmHWM at the end of the session: {calm['peak_kb'] / 1024:.1f} MB (calm), "
               f"{busy['peak_kb'] / 1024:.1f} MB (busy).")
    out.append("")
    goals.append(("peak memory ≤ 45 MB", f"{peak:.1f} MB", peak <= 45.0))

    # Trace.
    out.append("### `mombaro-trace`, ten virtual hours")
    out.append("")
    out.append(f"A seeded random player (`tools/trace/random_script.py 8 --minutes 600`, {script_size // 1024} KiB "
               f"of script), output to /dev/null, 3 runs: CPU (user + system) {spread(trace_runs, '{:.2f}')} s. "
               "No goal: a figure to compare against.")
    out.append("")

    out.append("### Goals")
    out.append("")
    out.append("| goal | measured | |")
    out.append("|---|---:|---|")
    for name, value, ok in goals:
        out.append(f"| {name} | {value} | {verdict(ok)} |")
    return "\n".join(out) + "\n"


def fullscreen_report(res, goals):
    paints = res["paint_ms"]
    lines, total_w, _ = thread_table(res["idle"])
    gui_idle = res["idle"][0][1]
    out = ["### Fullscreen at 3840x2160 (F11)", "",
           f"The console at 2160 / 580 = 3.72 device pixels a pixel, smooth from the 3x pictures, on an Xvfb "
           f"screen of {FULLSCREEN_SIZE}. Paint cost: the console's own painting of each repaint during 10 s of "
           f"Game A (an arrow key every 0.5 s), from the start of its paint event to its end (`D` records of the "
           f"timing log); the copy of the painted region to the X server comes after it.", "",
           f"* {len(paints)} paints: median {statistics.median(paints):.3f} ms, p99 {pct(paints, 99):.3f} ms, "
           f"max {max(paints):.3f} ms", "",
           "**idle in fullscreen, cover open (10 s)**", ""]
    out.extend(lines)
    out.append("")
    goals.append(("fullscreen 3840x2160: paint p99 ≤ 4 ms", f"{pct(paints, 99):.3f} ms", pct(paints, 99) <= 4.0))
    goals.append(("fullscreen 3840x2160: GUI thread 0 wake-ups/s while idle", f"{gui_idle:.1f}", gui_idle == 0))
    return out


def options_report(res, pads, goals):
    out = ["### The player's options", "",
           "The program started with `--faint-segments --button-keys`; the cover opened with O, a game of "
           "Game A started with A and played for 10 s (an arrow key every 0.5 s) with faint unlit segments, "
           "then paused with P in the middle of the game.", ""]
    for part, title in (("faint game", "during the game, faint unlit segments"),
                        ("paused", "paused in the middle of the game")):
        lines, _, _ = thread_table(res[part])
        out += [f"**{title}**", ""] + lines + [""]
    paints = res["paint_ms"]
    out.append(f"Paints of the console with faint segments during the game: {len(paints)}, median "
               f"{statistics.median(paints):.3f} ms, p99 {pct(paints, 99):.3f} ms, max {max(paints):.3f} ms.")
    out.append("")
    out += ["**the gamepad reader** (`bench/pad_bench.cpp`: the program's own reader on its event loop; this "
            "machine has no input devices, so a named pipe in a temporary folder is the pad; GUI thread only, "
            f"{WINDOW_S:.0f} s each)", "",
            "| | wake-ups/s | CPU % of a core |", "|---|---:|---:|"]
    for phase, title in (("watching", "option on, no pad: the folder watched"), ("resting", "a pad connected, at rest"),
                         ("playing", "a pad played: 60 stick records a second")):
        w, c = pads[phase]
        out.append(f"| {title} | {w:.1f} | {c:.3f} |")
    out.append("")
    paused_all = sum(r[1] for r in res["paused"])
    faint_cpu = sum(r[2] for r in res["faint game"])
    goals.append(("paused mid-game: whole program 0 wake-ups/s", f"{paused_all:.1f}", paused_all == 0))
    goals.append(("faint segments: CPU in play ≤ 1 % of a core", f"{faint_cpu:.2f} %", faint_cpu <= 1.0))
    goals.append(("faint segments: paint p99 ≤ 2 ms", f"{pct(paints, 99):.3f} ms", pct(paints, 99) <= 2.0))
    goals.append(("gamepad on, no pad or a pad at rest: 0 wake-ups/s",
                  f"{pads['watching'][0]:.1f} and {pads['resting'][0]:.1f}",
                  pads["watching"][0] == 0 and pads["resting"][0] == 0))
    # At most one wake-up for each report the pad sends (one more for the window's edges).
    goals.append(("a pad played (60 reports/s): ≤ 1 wake-up a report and ≤ 1 % of a core",
                  f"{pads['playing'][0]:.1f}/s, {pads['playing'][1]:.3f} %",
                  pads["playing"][0] * WINDOW_S <= 60 * WINDOW_S + 1 and pads["playing"][1] <= 1.0))
    return out


def update(results, text):
    path = Path(results)
    old = path.read_text() if path.exists() else ""
    block = f"{BEGIN}\n{text}{END}\n"
    if BEGIN in old and END in old:
        new = old[:old.index(BEGIN)] + block + old[old.index(END) + len(END) + 1:]
    else:
        new = old + ("\n" if old else "") + block
    path.write_text(new)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--update", metavar="RESULTS_MD")
    parser.add_argument("--startup-only", action="store_true", help="only the start-up figures, quickly")
    parser.add_argument("--fullscreen-only", action="store_true", help="only the fullscreen figures, quickly")
    parser.add_argument("--options-only", action="store_true", help="only the player's options' figures, quickly")
    args = parser.parse_args()
    if args.options_only:
        build, work, goals = Path(args.build).resolve(), tempfile.mkdtemp(prefix="mombaro-bench."), []
        x = Xserver()
        env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb", HOME=work,
                   XDG_CONFIG_HOME=work + "/config")
        env.pop("WAYLAND_DISPLAY", None)
        try:
            options = options_session(build, env, work)
        finally:
            x.stop()
        print("\n".join(options_report(options, pad_bench(build), goals)))
        for name, value, ok in goals:
            print(f"{name}: {value} {verdict(ok)}")
        return
    if args.fullscreen_only:
        goals = []
        text = "\n".join(fullscreen_report(fullscreen_session(Path(args.build).resolve(),
                                                                tempfile.mkdtemp(prefix="mombaro-bench.")), goals))
        print(text)
        for name, value, ok in goals:
            print(f"{name}: {value} {verdict(ok)}")
        return
    if args.startup_only:
        work = tempfile.mkdtemp(prefix="mombaro-bench.")
        x = Xserver()
        env = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", QT_QPA_PLATFORM="xcb", HOME=work)
        try:
            bare, prog_ms, ratios = startup(Path(args.build).resolve(), env, work)
        finally:
            x.stop()
        print(f"bare {spread(bare)} ms, program {spread(prog_ms)} ms, ratio {spread(ratios, '{:.2f}')}")
        return
    text = report(Path(args.build).resolve())
    sys.stdout.write(text)
    if args.update:
        update(args.update, text)


if __name__ == "__main__":
    main()
