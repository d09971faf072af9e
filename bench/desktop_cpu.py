#!/usr/bin/env python3
"""Desktop idle cost: starts Xvfb and the real kembrik (temporary run folder
and settings, disk audio), lets it sit on the title screen, and prints the
share of one core its process used and the frame pacing over that time.

usage: bench/desktop_cpu.py [--seconds 10] [--bin build/kembrik] [--run-dir build/run]
"""

import argparse
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))

import desktop  # noqa: E402


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        # Fields after the command name in parentheses; utime and stime are
        # the 14th and 15th fields of the whole line.
        rest = f.read().rsplit(")", 1)[1].split()
    return int(rest[11]) + int(rest[12])


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--bin", default=os.environ.get("KEMBRIK_BIN", "build/kembrik"))
    ap.add_argument("--run-dir", default=os.environ.get("KEMBRIK_RUN_DIR", "build/run"))
    args = ap.parse_args()
    desktop.BIN, desktop.RUN_DIR = args.bin, args.run_dir
    missing = desktop.tools_missing()
    if missing:
        sys.exit("desktop_cpu: missing " + ", ".join(missing))

    xvfb = desktop.Xvfb()
    game = desktop.Game(xvfb.display, extra_env={"KEMBRIK_DEBUG_UI": "0"})
    try:
        game.start()
        time.sleep(1.0)  # start-up done, title screen showing
        hz = os.sysconf("SC_CLK_TCK")
        frames_before = len(game.frames())
        t0, c0 = time.monotonic(), cpu_ticks(game.proc.pid)
        time.sleep(args.seconds)
        t1, c1 = time.monotonic(), cpu_ticks(game.proc.pid)
        starts = game.frames()[frames_before:]
        intervals = [b - a for a, b in zip(starts, starts[1:])]
        cpu = (c1 - c0) / hz / (t1 - t0) * 100.0
        print(f"seconds       {t1 - t0:.1f}")
        print(f"cpu_percent   {cpu:.2f}   (of one core; target < 5)")
        print(f"frames        {len(starts)}")
        if intervals:
            print(f"median_ms     {statistics.median(intervals):.1f}   (target 34)")
            print(f"min_max_ms    {min(intervals)} {max(intervals)}")
        game.close_request()
        code = game.wait_exit()
        print(f"exit_status   {code}")
    finally:
        game.cleanup()
        xvfb.stop()


if __name__ == "__main__":
    main()
