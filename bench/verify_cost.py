#!/usr/bin/env python3
"""What a verification costs: records a bot session of --frames frames with
kembrik-sim --record, then times kembrik-sim --verify of it (the whole
process, its start included), painting nothing as --verify does by default
and painting every frame as it did before (--canvas software), pinned to one
core when it can be. Prints the minimum and median wall and CPU times of
each and the frames a second they make.

usage: bench/verify_cost.py [--frames 20000] [--repeat 9] [--sim build/kembrik-sim]
                            [--run-dir build/run] [--core N] [--strict]
"""

import argparse
import os
import resource
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd, cwd):
    """(wall seconds, CPU seconds) of one run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    wall = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--frames", type=int, default=20000)
    ap.add_argument("--repeat", type=int, default=9)
    ap.add_argument("--sim", default="build/kembrik-sim")
    ap.add_argument("--run-dir", default="build/run")
    ap.add_argument("--core", type=int, default=None, help="core to pin the runs to")
    ap.add_argument("--strict", action="store_true",
                    help="the strict check (the session is cut short, so it refuses at the end)")
    args = ap.parse_args()
    if args.frames < 1 or args.repeat < 1:
        sys.exit("verify_cost.py: --frames and --repeat must be positive")
    if not os.path.isfile(args.sim):
        sys.exit(f"verify_cost.py: no runner at {args.sim} (build first)")
    if args.core is not None:
        os.sched_setaffinity(0, {args.core})

    sim = os.path.abspath(args.sim)
    folder = tempfile.mkdtemp(prefix="kembrik-verify-cost-")
    try:
        for name in os.listdir(args.run_dir):
            if name.endswith(".bmp"):
                shutil.copy(os.path.join(args.run_dir, name), folder)
        subprocess.run([sim, "--bot", "--record", "--clock", "7", "--frames", str(args.frames)],
                       cwd=folder, check=True, stdout=subprocess.DEVNULL)
        game = os.path.join(folder, "last-game.kbr")
        how = [] if args.strict else ["--loose"]
        ways = {"unpainted": [sim, "--verify", game, *how],
                "painted": [sim, "--verify", game, *how, "--canvas", "software"]}
        if args.strict:
            # Refused at its end, after every frame has run: exit status 1.
            # Quoted, as the paths may hold spaces or anything else.
            ways = {k: ["sh", "-c", shlex.join(v) + " 2>/dev/null; test $? -eq 1"]
                    for k, v in ways.items()}
        times = {k: [] for k in ways}
        for _ in range(args.repeat):  # interleaved, so that drifting load hits both alike
            for k, cmd in ways.items():
                times[k].append(timed(cmd, folder))
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print(f"--verify of a {args.frames}-frame session, {args.repeat} runs each, process start "
          "included (min / median)")
    for k, runs in times.items():
        wall = [w for w, _ in runs]
        cpu = [c for _, c in runs]
        print(f"  {k:10s} wall {min(wall) * 1000:7.1f} / {statistics.median(wall) * 1000:7.1f} ms"
              f"   CPU {min(cpu) * 1000:7.1f} / {statistics.median(cpu) * 1000:7.1f} ms"
              f"   {args.frames / min(cpu):10,.0f} frames/s of CPU")
    ratio = min(c for _, c in times["painted"]) / min(c for _, c in times["unpainted"])
    print(f"  painted / unpainted CPU: {ratio:.1f}")


if __name__ == "__main__":
    main()
