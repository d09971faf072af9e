#!/usr/bin/env python3
"""Prints one line per artefact, "name sha256", for a fixed set of headless runs
and for the generated art and waves of a build. Run it before and after a change
that must keep behaviour, and diff the two outputs:

    scripts/fingerprint.py build > /tmp/before.txt   # on the old commit
    scripts/fingerprint.py build > /tmp/after.txt    # on the new one
    diff /tmp/before.txt /tmp/after.txt

The runs: bot games on five clocks (20,000 frames each, screenshots at a few
frames), every power tab and every capsule type shot with scripted input, the
title screen. Each run's trace, summary line and screenshots are hashed.
Options: --frames N (bot frames, default 20000), --sim PATH (default
BUILD/kembrik-sim), --jobs N."""

import argparse
import concurrent.futures
import hashlib
import math
import os
import shutil
import subprocess
import sys
import tempfile

BOT_CLOCKS = (1, 7, 4242, 99999, 123456789)
SHOTS = (1, 100, 1000, 5000, 12000, 19999)
# Scripted set-ups, each after a click on the title starts the game.
START = "1 down 144 300\n1 up 144 300\n"


def shoot(frame, dx, dy):
    x, y = 144 + dx, 400 + dy
    return f"{frame} down 144 400\n{frame + 1} move {x} {y}\n{frame + 2} up {x} {y}\n"


def aim(tx, ty, pull=100):
    """The pull that sends the ball from its rest point (144, 460.8) at (tx, ty)."""
    ddx, ddy = tx - 144.0, ty - 460.8
    d = math.hypot(ddx, ddy)
    return round(-ddx / d * pull), round(-ddy / d * pull)


def scripted_runs():
    runs = {}
    for power in range(9):
        for side in (1, -1):
            # The tab parks near its edge; aim at it after it has parked.
            dx, dy = aim(264.96 if side == 1 else 23.04, 200)
            script = (START + f"2 spawn tab {power} {side} 200\n" + "3 spawn ship 0 40 100\n"
                      "3 spawn ship 0 150 60\n3 spawn ship 3 60 150\n4 spawn armored 2 200 120\n"
                      + shoot(55, dx, dy) + shoot(90, 0, 100) + shoot(130, 20, 100))
            runs[f"power{power}side{side}"] = (script, 700, ("--clock", "5"))
    for shot_type in range(9):
        script = (START + f"3 spawn capsule {shot_type} 170 300\n" + shoot(3, 0, 100)
                  + "34 spawn ship 0 144 200\n34 spawn ship 0 100 150\n34 spawn ship 2 190 120\n"
                  "35 spawn armored 1 144 80\n" + shoot(36, 0, 100) + shoot(70, 15, 100)
                  + shoot(110, -15, 100) + "150 special 2 3\n" + shoot(160, 5, 100))
        runs[f"capsule{shot_type}"] = (script, 500, ("--clock", "11"))
    runs["title"] = ("", 60, ("--clock", "3"))
    runs["keys"] = (START + "20 keyup 80\n25 keyup 80\n40 keyup 117\n60 keyup 27\n61 keyup 27\n"
                    "70 activate 0\n75 activate 1\n" + shoot(80, 0, 100), 300, ())
    return runs


def sha(data):
    return hashlib.sha256(data).hexdigest()


class RunnerFailed(Exception):
    """A run that left no trace: the command, its exit status and its stderr."""


def failure_report(cmd, proc, why):
    err = proc.stderr.decode(errors="replace").rstrip()
    status = (f"killed by signal {-proc.returncode}" if proc.returncode < 0
              else f"exit status {proc.returncode}")
    return (f"{' '.join(cmd)} {why} ({status})"
            + (f"; its stderr:\n{err}" if err else "; nothing on its stderr"))


def run(sim, run_dir, name, script, frames, extra, shots):
    folder = tempfile.mkdtemp(prefix="kembrik-fp-")
    try:
        for f in os.listdir(run_dir):
            if f.endswith(".bmp"):
                shutil.copy(os.path.join(run_dir, f), folder)
        cmd = [sim, "--frames", str(frames), "--trace", "trace.jsonl", *extra]
        if script is not None:
            with open(os.path.join(folder, "input.txt"), "w") as f:
                f.write(script)
            cmd += ["--input", "input.txt"]
        for n in shots:
            if n <= frames:
                cmd += ["--shot", f"{n}:shot{n}.bmp"]
        proc = subprocess.run(cmd, cwd=folder, capture_output=True)
        if not os.path.exists(os.path.join(folder, "trace.jsonl")):
            raise RunnerFailed(f"{name}: " + failure_report(cmd, proc, "left no trace"))
        if proc.returncode != 0:
            print(f"fingerprint: {name}: " + failure_report(cmd, proc, "failed"), file=sys.stderr)
        lines = [f"{name}.exit {proc.returncode}",
                 f"{name}.summary {sha(proc.stdout.strip().splitlines()[-1] if proc.stdout.strip() else b'')}"]
        with open(os.path.join(folder, "trace.jsonl"), "rb") as f:
            lines.append(f"{name}.trace {sha(f.read())}")
        for n in shots:
            path = os.path.join(folder, f"shot{n}.bmp")
            if os.path.exists(path):
                with open(path, "rb") as f:
                    lines.append(f"{name}.shot{n} {sha(f.read())}")
        if os.path.exists(os.path.join(folder, "hiscores.dat")):
            with open(os.path.join(folder, "hiscores.dat"), "rb") as f:
                lines.append(f"{name}.hiscores {sha(f.read())}")
        return lines
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description="hashes of headless runs and generated files")
    p.add_argument("build")
    p.add_argument("--frames", type=int, default=20000)
    p.add_argument("--sim")
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    a = p.parse_args()
    sim = os.path.abspath(a.sim or os.path.join(a.build, "kembrik-sim"))
    run_dir = os.path.join(a.build, "run")
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        for clock in BOT_CLOCKS:
            jobs.append(pool.submit(run, sim, run_dir, f"bot{clock}", None, a.frames,
                                    ("--bot", "--clock", str(clock)), SHOTS))
        for name, (script, frames, extra) in sorted(scripted_runs().items()):
            jobs.append(pool.submit(run, sim, run_dir, name, script, frames, extra,
                                    (2, 40, 60, 100, 200, 400)))
        out, failed = [], []
        for j in jobs:
            try:
                out += j.result()
            except RunnerFailed as e:
                failed.append(str(e))
    for report in failed:
        print(f"fingerprint: {report}", file=sys.stderr)
    if failed:
        return 1
    for sub in ("run", "waves"):
        folder = os.path.join(a.build, sub)
        for f in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if f == "hiscores.dat":
                continue
            with open(os.path.join(folder, f), "rb") as fh:
                out.append(f"{sub}/{f} {sha(fh.read())}")
    print("\n".join(out))


if __name__ == "__main__":
    sys.exit(main())
