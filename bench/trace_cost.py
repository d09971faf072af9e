#!/usr/bin/env python3
"""What a trace costs: times kembrik-sim --bot with and without --trace to a
file (in a temporary copy of the run folder, pinned to one core when it can
be) and prints the minimum and median CPU seconds of each and their ratio.

usage: bench/trace_cost.py [--frames 20000] [--repeat 7] [--sim build/kembrik-sim]
                           [--run-dir build/run] [--core N]
"""

import argparse
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile


def timed(cmd, cwd):
    """CPU seconds (user + system) of one run: on a shared machine far steadier
    than the time on the wall, which counts the waits for a core."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--frames", type=int, default=20000)
    ap.add_argument("--repeat", type=int, default=7)
    ap.add_argument("--sim", default="build/kembrik-sim")
    ap.add_argument("--run-dir", default="build/run")
    ap.add_argument("--core", type=int, default=None, help="core to pin the runs to")
    args = ap.parse_args()
    if args.frames < 1 or args.repeat < 1:
        sys.exit("trace_cost.py: --frames and --repeat must be positive")
    if not os.path.isfile(args.sim):
        sys.exit(f"trace_cost.py: no runner at {args.sim} (build first)")
    if args.core is not None:
        os.sched_setaffinity(0, {args.core})

    folder = tempfile.mkdtemp(prefix="kembrik-trace-cost-")
    try:
        for name in os.listdir(args.run_dir):
            if name.endswith(".bmp"):
                shutil.copy(os.path.join(args.run_dir, name), folder)
        base = [os.path.abspath(args.sim), "--bot", "--frames", str(args.frames)]
        traced = base + ["--trace", os.path.join(folder, "trace.jsonl")]
        plain, with_trace = [], []
        for _ in range(args.repeat):  # interleaved, so that drifting load hits both alike
            plain.append(timed(base, folder))
            with_trace.append(timed(traced, folder))
        trace_bytes = os.path.getsize(os.path.join(folder, "trace.jsonl"))
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    print(f"{args.frames} bot frames, {args.repeat} runs each (CPU seconds, min / median)")
    print(f"  without trace  {min(plain):.3f} / {statistics.median(plain):.3f}")
    print(f"  with trace     {min(with_trace):.3f} / {statistics.median(with_trace):.3f}"
          f"  ({trace_bytes / 1e6:.1f} MB)")
    print(f"  ratio          {min(with_trace) / min(plain):.2f} / "
          f"{statistics.median(with_trace) / statistics.median(plain):.2f}")


if __name__ == "__main__":
    main()
