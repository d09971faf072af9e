#!/usr/bin/env python3
"""Counts the trace frames that differ between two kembrik-sim binaries over the
fingerprint's runs (bot games on five clocks, every power tab and capsule, the
title): shows how far a change that alters behaviour reaches, or that two
builds (another platform, another compiler) play the same game.

    scripts/trace_diff.py OLD_SIM NEW_SIM --run-dir build/run [--frames N]

A SIM may be a command with arguments, such as "wine build-win64/kembrik-sim.exe".
Prints, per run, the frames compared, the frames that differ and the first
one; exit 1 when any differs."""

import argparse
import concurrent.futures
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fingerprint  # noqa: E402


def trace(sim, run_dir, script, frames, extra):
    folder = tempfile.mkdtemp(prefix="kembrik-td-")
    try:
        for f in os.listdir(run_dir):
            if f.endswith(".bmp"):
                shutil.copy(os.path.join(run_dir, f), folder)
        # Paths in the command are taken from the caller's folder.
        cmd = [os.path.abspath(w) if "/" in w and os.path.exists(w) else w
               for w in shlex.split(sim)] + ["--frames", str(frames), "--trace", "trace.jsonl", *extra]
        if script is not None:
            with open(os.path.join(folder, "input.txt"), "w") as f:
                f.write(script)
            cmd += ["--input", "input.txt"]
        proc = subprocess.run(cmd, cwd=folder, capture_output=True)
        if not os.path.exists(os.path.join(folder, "trace.jsonl")):
            raise fingerprint.RunnerFailed(fingerprint.failure_report(cmd, proc, "left no trace"))
        with open(os.path.join(folder, "trace.jsonl"), "rb") as f:
            return proc.returncode, f.read().splitlines()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def runs(frames):
    out = {f"bot{c}": (None, frames, ("--bot", "--clock", str(c))) for c in fingerprint.BOT_CLOCKS}
    out.update(fingerprint.scripted_runs())
    return out


def main():
    p = argparse.ArgumentParser(description="trace frames that differ between two runners")
    p.add_argument("old")
    p.add_argument("new")
    p.add_argument("--run-dir", required=True, help="the folder holding the art (build/run)")
    p.add_argument("--frames", type=int, default=20000, help="frames of each bot run")
    p.add_argument("--only", help="run only the runs whose names start with this")
    p.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    a = p.parse_args()
    todo = {n: r for n, r in sorted(runs(a.frames).items()) if not a.only or n.startswith(a.only)}
    with concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        jobs = {n: (pool.submit(trace, a.old, a.run_dir, *r), pool.submit(trace, a.new, a.run_dir, *r))
                for n, r in todo.items()}
        total = differing = 0
        for name, (old_job, new_job) in jobs.items():
            (old_rc, old), (new_rc, new) = old_job.result(), new_job.result()
            diff = [i for i in range(max(len(old), len(new)))
                    if i >= len(old) or i >= len(new) or old[i] != new[i]]
            total += max(len(old), len(new))
            differing += len(diff)
            first = f", first at frame {diff[0] + 1}" if diff else ""
            status = "" if old_rc == new_rc == 0 else f" (exit {old_rc} / {new_rc})"
            print(f"{name}: {max(len(old), len(new))} frames, {len(diff)} differ{first}{status}")
    print(f"total: {total} frames, {differing} differ")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
