"""Helpers for the scenario tests: run kembrik-sim in a fresh copy of the run
folder, read its trace and summary, read the .bmp screenshots it writes."""

import json
import os
import shutil
import struct
import subprocess
import tempfile

SIM = os.environ.get("KEMBRIK_SIM", "build/kembrik-sim")
RUN_DIR = os.environ.get("KEMBRIK_RUN_DIR", "build/run")


class RunFolder:
    """A temporary copy of build/run (art only, no hiscores.dat)."""

    def __init__(self, with_art=True):
        self.path = tempfile.mkdtemp(prefix="kembrik-scenario-")
        if with_art and os.path.isdir(RUN_DIR):
            for name in os.listdir(RUN_DIR):
                if name.endswith(".bmp"):
                    shutil.copy(os.path.join(RUN_DIR, name), self.path)

    def file(self, name):
        return os.path.join(self.path, name)

    def write(self, name, text, mode="w"):
        with open(self.file(name), mode) as f:
            f.write(text)
        return self.file(name)

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.cleanup()


class SimResult:
    def __init__(self, proc, trace_lines):
        self.returncode = proc.returncode
        self.stdout = proc.stdout
        self.stderr = proc.stderr
        self.trace_text = trace_lines
        self.frames = [json.loads(l) for l in trace_lines.splitlines() if l.strip()]
        out = [l for l in proc.stdout.splitlines() if l.strip()]
        self.summary = json.loads(out[-1]) if proc.returncode in (0, 3) and out else None

    def frame(self, n):
        """The trace object of frame n (counted from 1)."""
        return self.frames[n - 1]


def run_sim(folder, *args, script=None, trace=True, check=True, timeout=600):
    """Runs kembrik-sim in folder; script is the text of an input file."""
    cmd = [os.path.abspath(SIM)]
    if script is not None:
        cmd += ["--input", folder.write("input.txt", script)]
    trace_path = folder.file("trace.jsonl")
    if trace:
        cmd += ["--trace", trace_path]
    cmd += [str(a) for a in args]
    proc = subprocess.run(cmd, cwd=folder.path, capture_output=True, text=True, timeout=timeout)
    text = ""
    if trace and os.path.exists(trace_path):
        with open(trace_path) as f:
            text = f.read()
        os.remove(trace_path)
    result = SimResult(proc, text)
    if check and proc.returncode != 0:
        raise AssertionError(f"kembrik-sim {' '.join(cmd[1:])} exited {proc.returncode}: {proc.stderr}")
    return result


def read_bmp(path):
    """(width, height, bits per pixel, rows) of an uncompressed 24-bit .bmp,
    rows top-down as lists of (r, g, b)."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:2] == b"BM", "not a .bmp"
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    assert bpp == 24, f"expected 24 bits per pixel, got {bpp}"
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(abs(height)):
        src = height - 1 - y if height > 0 else y
        base = offset + src * stride
        row = data[base:base + width * 3]
        rows.append([(row[i + 2], row[i + 1], row[i]) for i in range(0, width * 3, 3)])
    return width, abs(height), bpp, rows


def region(rows, left, top, right, bottom):
    """The pixels of a screenshot inside a rectangle, clipped to the picture."""
    h = len(rows)
    w = len(rows[0]) if rows else 0
    return [rows[y][max(0, left):min(w, right)] for y in range(max(0, top), min(h, bottom))]


def count_colour(rows, rect, colour):
    """How many pixels inside rect have exactly this (r, g, b) colour."""
    return sum(1 for row in region(rows, *rect) for p in row if p == colour)


def shot(folder, frames, *args, script=None, name="shot.bmp"):
    """Runs frames frames and returns (result, rows) of the last frame's picture."""
    path = folder.file(name)
    result = run_sim(folder, "--frames", frames, "--shot", f"{frames}:{path}", *args, script=script)
    return result, read_bmp(path)[3]


def hiscores_text(rows, newline="\r\n"):
    """A hiscores.dat of (initials, score, level) rows, as another program might write it."""
    return "".join(f"{i}{newline}{s}{newline}{l}{newline}" for i, s, l in rows)
