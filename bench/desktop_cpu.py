#!/usr/bin/env python3
"""Desktop cost: starts Xvfb and the real kembrik (temporary run folder and
settings, disk audio), lets it sit on the title screen (or, with --play, in a
game just started), and prints the share of one core its process used (and
the X server's, which does the copies to the screen) and the frame pacing over
that time. --scale N sizes the virtual screen so that the
window opens at N times its size (the game picks the largest scale that fits).
--renderer sets KEMBRIK_RENDERER (under Xvfb, gpu is Mesa's llvmpipe: a
software GL, not a GPU). --fullscreen WxH starts the game full screen on a
screen of that size (under openbox), scaled as --scaling says (auto: as the
game picks by itself, or the player's pick, whole or sharp).

usage: bench/desktop_cpu.py [--seconds 10] [--scale 1] [--play] [--bin build/kembrik]
                            [--run-dir build/run] [--renderer auto|software|gpu]
                            [--fullscreen 1920x1080 [--scaling auto|whole|sharp]]
"""

import argparse
import os
import re
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))

import desktop  # noqa: E402
from window_manager import WindowManager  # noqa: E402

VIEW = re.compile(r"view (whole|sharp) (\d+) x (\d+) at (\d+), (\d+)")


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
    ap.add_argument("--scale", type=int, default=1, help="window scale, 1 to 8")
    ap.add_argument("--play", action="store_true", help="measure a game, not the title")
    ap.add_argument("--renderer", choices=("auto", "software", "gpu"), default="auto",
                    help="KEMBRIK_RENDERER for the game")
    ap.add_argument("--fullscreen", metavar="WxH", help="full screen on a screen this size")
    ap.add_argument("--scaling", choices=("auto", "whole", "sharp"), default="auto",
                    help="with --fullscreen: the scaling the player picked (auto: none)")
    args = ap.parse_args()
    if not 1 <= args.scale <= 8:
        sys.exit("desktop_cpu: --scale must be 1 to 8")
    desktop.BIN, desktop.RUN_DIR = args.bin, args.run_dir
    missing = desktop.tools_missing()
    if missing:
        sys.exit("desktop_cpu: missing " + ", ".join(missing))

    wm = None
    if args.fullscreen:
        try:
            width, height = (int(v) for v in args.fullscreen.split("x"))
        except ValueError:
            sys.exit("desktop_cpu: --fullscreen wants WIDTHxHEIGHT, for example 1920x1080")
        xvfb = desktop.Xvfb(width=width, height=height)
    else:
        # Room for the window at the scale asked, and not for one step more.
        margin = 16
        xvfb = desktop.Xvfb(width=desktop.CLIENT_W * args.scale + margin,
                            height=(desktop.CLIENT_H + desktop.STRIP_H) * args.scale + margin)
    game = desktop.Game(xvfb.display,
                        extra_env={"KEMBRIK_DEBUG_UI": "1", "KEMBRIK_RENDERER": args.renderer})
    try:
        if args.fullscreen:
            wm = WindowManager(xvfb.display)
            scaling = "" if args.scaling == "auto" else f"Scaling={args.scaling}\n"
            game.write_settings("[Window]\nFullscreen=1\n" + scaling)
        game.start()
        time.sleep(1.0)  # start-up done, title screen showing
        if args.fullscreen:
            views = VIEW.findall(game.stderr())
            if not views:
                sys.exit("desktop_cpu: the game told no full-screen view")
            mode, w, h, left, top = views[-1]
            w, h, left, top = int(w), int(h), int(left), int(top)
            where = f"full screen {args.fullscreen}, {mode} {w} x {h}"
            click = (left + w // 2, top + h * 300 // desktop.CLIENT_H)
        else:
            x, y, scale = game.client_origin()
            if scale != args.scale:
                sys.exit(f"desktop_cpu: the window opened at scale {scale}, not {args.scale}")
            where = f"{args.scale}x"
            click = (x + 144 * scale, y + 300 * scale)
        if args.play:
            game.click(*click)
            time.sleep(0.5)
        hz = os.sysconf("SC_CLK_TCK")
        frames_before = len(game.frames())
        t0, c0, x0 = time.monotonic(), cpu_ticks(game.proc.pid), cpu_ticks(xvfb.proc.pid)
        time.sleep(args.seconds)
        t1, c1, x1 = time.monotonic(), cpu_ticks(game.proc.pid), cpu_ticks(xvfb.proc.pid)
        starts = game.frames()[frames_before:]
        intervals = [b - a for a, b in zip(starts, starts[1:])]
        cpu = (c1 - c0) / hz / (t1 - t0) * 100.0
        presenting = [l for l in game.stderr().splitlines() if "presenting through" in l]
        print(f"scene         {'play' if args.play else 'title'} at {where}")
        print(f"renderer      {args.renderer}: {presenting[-1][len('kembrik: '):] if presenting else '?'}")
        print(f"seconds       {t1 - t0:.1f}")
        print(f"cpu_percent   {cpu:.2f}   (of one core; target < 5)")
        # What reaches the screen is copied by the X server: its share too.
        print(f"xvfb_percent  {(x1 - x0) / hz / (t1 - t0) * 100.0:.2f}   (the X server's, of one core)")
        print(f"frames        {len(starts)}")
        if intervals:
            print(f"median_ms     {statistics.median(intervals):.1f}   (target 34)")
            print(f"min_max_ms    {min(intervals)} {max(intervals)}")
        game.close_request()
        code = game.wait_exit()
        print(f"exit_status   {code}")
    finally:
        game.cleanup()
        if wm:
            wm.stop()
        xvfb.stop()


if __name__ == "__main__":
    main()
