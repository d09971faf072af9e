#!/usr/bin/env python3
"""Frame pacing of kembrik.exe under Wine: starts each Windows build's game
(in its run/ folder, on a private Xvfb, in a Wine prefix of this script's own
inside the build folder) on the title screen and prints the intervals between
its frames over that time, seen from outside in Wine's relay log: every frame
paints once (BeginPaint), and the log stamps each call with Wine's clock. It
also says whether the game asked for the 1 ms system timer (timeBeginPeriod).

Under Wine the system timer is already fine, so the figures show the loop's
own schedule; on Windows, whose default tick is about 15.6 ms, the timer
request is what keeps the frames 34 ms apart.

usage: bench/wine_frame_pacing.py [--seconds 10] [win32|win64]...
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))

import desktop  # noqa: E402
from relay_log import relay_calls, set_relay_include  # noqa: E402

START_UP_S = 1.0  # the window made and the title on screen before the measuring


def wine_env(build, display, debug):
    return dict(os.environ, WINEPREFIX=os.path.join(build, "wine-pacing"), WINEDEBUG=debug,
                WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)


def measure(build, display, seconds):
    env = wine_env(build, display, "-all")
    if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=600)
        subprocess.run(["wineserver", "-w"], env=env, timeout=600)
    set_relay_include(env)
    folder = tempfile.mkdtemp(prefix="kembrik-pacing-")
    try:
        for name in os.listdir(os.path.join(build, "run")):
            if name.endswith(".bmp"):
                shutil.copy(os.path.join(build, "run", name), folder)
        with open(os.path.join(folder, "relay.log"), "w+") as log:
            proc = subprocess.Popen(["wine", os.path.join(build, "kembrik.exe")], cwd=folder,
                                    env=wine_env(build, display, "+timestamp,+relay"),
                                    stdout=subprocess.DEVNULL, stderr=log)
            try:
                time.sleep(START_UP_S + seconds)
            finally:
                proc.kill()
                proc.wait()
                subprocess.run(["wineserver", "-k"], env=env, timeout=60)
            log.seek(0)
            calls = relay_calls(log.read())
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    asked = [c for c in calls if c[2] == "winmm.timeBeginPeriod"]
    # The game's own thread: the one that asked for the timer, or failing
    # that the one that painted most (Wine's desktop process paints too).
    paints = [c for c in calls if c[2] == "user32.BeginPaint"]
    if asked:
        thread = asked[0][1]
    else:
        threads = [c[1] for c in paints]
        thread = max(set(threads), key=threads.count) if threads else None
    times = [c[0] for c in paints if c[1] == thread]
    times = [t for t in times if t >= times[0] + START_UP_S] if times else []
    intervals = [round((b - a) * 1000.0) for a, b in zip(times, times[1:])]
    return asked, intervals, times[-1] - times[0] if times else 0.0


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("builds", nargs="*", default=["win32", "win64"])
    args = ap.parse_args()
    for tool in ("wine", "Xvfb"):
        if not shutil.which(tool):
            sys.exit(f"wine_frame_pacing: {tool} is not installed (scripts/setup.sh win32)")
    xvfb = desktop.Xvfb()
    try:
        for name in args.builds:
            build = os.path.join(ROOT, f"build-{name}")
            if not os.path.exists(os.path.join(build, "kembrik.exe")):
                sys.exit(f"wine_frame_pacing: no {build}/kembrik.exe (scripts/setup.sh {name})")
            asked, intervals, span = measure(build, xvfb.display, args.seconds)
            print(f"{name}: timer       {', '.join(c[3] for c in asked) or 'never asked'}"
                  " (timeBeginPeriod, ms in hex)")
            if not intervals:
                print(f"{name}: no frames seen")
                continue
            intervals.sort()
            late = sum(1 for i in intervals if i > 40)
            print(f"{name}: frames      {len(intervals) + 1} in {span:.1f} s")
            print(f"{name}: median_ms   {statistics.median(intervals):.0f}   (target 34)")
            print(f"{name}: p95_ms      {intervals[int(len(intervals) * 0.95)]}")
            print(f"{name}: min_max_ms  {intervals[0]} {intervals[-1]}")
            print(f"{name}: over_40_ms  {late} of {len(intervals)}")
    finally:
        xvfb.stop()


if __name__ == "__main__":
    main()
