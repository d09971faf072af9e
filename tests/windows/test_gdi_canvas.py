"""Windows' own GDI as the oracle of the software canvas: kembrik-sim.exe
(32-bit, under Wine) draws the same frames once on the software canvas and
once on GDI's (--canvas gdi: a DIB section in a memory device context, pens
and LineTo, DrawText, clip regions, StretchDIBits and the three-blit black
transparency), for the title, play, every power tab and every capsule.

With text left out (--no-text) the two screenshots must be the same pixels.
Text differs by font rasterisation alone: each line of text must sit in the
same place, give or take a few pixels, in the same colour."""

import concurrent.futures
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ["KEMBRIK_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
import fingerprint  # noqa: E402
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from wine_prefix import ensure_prefix, wine_env  # noqa: E402

BUILD = os.path.join(SOURCE, "build-win32")
SHOTS = (40, 150, 300)  # frames shot in every scene (those it runs)
TEXT_PLACE_SLACK = 6   # pixels each edge of a line of text may move
TEXT_COLOUR_SLACK = 48  # per channel, for the brightest pixel of a line of text


def read_bmp(path):
    """A 24-bit .bmp as (width, height, rows of RGB bytes, top row first)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for r in range(abs(height)):
        row = data[offset + r * stride:offset + r * stride + width * 3]
        rows.append(bytes(b for i in range(0, len(row), 3) for b in row[i:i + 3][::-1]))
    if height > 0:
        rows.reverse()
    return width, abs(height), rows


def differing(a, b):
    """(x, y) of every pixel where two images differ."""
    out = []
    for y, (ra, rb) in enumerate(zip(a[2], b[2])):
        if ra != rb:
            out += [(i // 3, y) for i in range(0, len(ra), 3) if ra[i:i + 3] != rb[i:i + 3]]
    return out


def text_lines(with_text, without, gap=3):
    """Lines of text as (top, bottom, left, right, brightest RGB): the pixels
    text changed, in bands of rows with no more than gap empty rows inside."""
    pixels = differing(with_text, without)
    by_row = {}
    for x, y in pixels:
        by_row.setdefault(y, []).append(x)
    bands, current = [], None
    for y in sorted(by_row):
        if current and y - current[1] <= gap + 1:
            current[1] = y
        else:
            current = [y, y]
            bands.append(current)
    lines = []
    for top, bottom in bands:
        xs = [x for y in range(top, bottom + 1) for x in by_row.get(y, [])]
        bright = max(((with_text[2][y][x * 3:x * 3 + 3]) for y in range(top, bottom + 1)
                      for x in by_row.get(y, [])), key=sum)
        lines.append((top, bottom, min(xs), max(xs), tuple(bright)))
    return lines


def run(canvas, text, name, script, frames, extra):
    folder = tempfile.mkdtemp(prefix="kembrik-gdi-")
    try:
        for f in os.listdir(os.path.join(BUILD, "run")):
            if f.endswith(".bmp"):
                shutil.copy(os.path.join(BUILD, "run", f), folder)
        cmd = [os.path.join(BUILD, "kembrik-sim.exe"), "--frames", str(frames), "--canvas",
               canvas, *extra]
        if not text:
            cmd.append("--no-text")
        if script:
            with open(os.path.join(folder, "input.txt"), "w") as f:
                f.write(script)
            cmd += ["--input", "input.txt"]
        shots = [n for n in SHOTS if n <= frames]
        for n in shots:
            cmd += ["--shot", f"{n}:shot{n}.bmp"]
        proc = subprocess.run(["wine", *cmd], cwd=folder, env=wine_env(BUILD), capture_output=True,
                              timeout=600)
        if proc.returncode != 0:
            raise AssertionError(f"{name} {canvas}: exit {proc.returncode}: {proc.stderr[-500:]}")
        return {n: read_bmp(os.path.join(folder, f"shot{n}.bmp")) for n in shots}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class GdiCanvas(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(BUILD, "kembrik-sim.exe")):
            raise AssertionError(f"{BUILD}/kembrik-sim.exe is missing: build the win32 preset "
                                 "first (scripts/setup.sh win32)")
        ensure_prefix(BUILD)
        scenes = {n: r for n, r in fingerprint.scripted_runs().items()
                  if n == "title" or n.startswith("capsule") or n.endswith("side1")}
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
            for name, (script, frames, extra) in scenes.items():
                for canvas in ("software", "gdi"):
                    for text in (True, False):
                        jobs[(name, canvas, text)] = pool.submit(run, canvas, text, name, script,
                                                                 frames, extra)
            cls.shots = {k: j.result() for k, j in jobs.items()}
        cls.scenes = sorted(scenes)

    def test_the_same_pixels_outside_text(self):
        compared = 0
        for name in self.scenes:
            software = self.shots[(name, "software", False)]
            gdi = self.shots[(name, "gdi", False)]
            for n in software:
                with self.subTest(scene=name, frame=n):
                    image, oracle = software[n], gdi[n]
                    outside = differing(image, oracle)
                    self.assertEqual(outside[:10], [], f"{len(outside)} pixels differ from GDI")
                    compared += 1
        self.assertGreater(compared, len(self.scenes))

    def test_text_in_the_same_places_and_colours(self):
        for name in self.scenes:
            for n in self.shots[(name, "software", True)]:
                with self.subTest(scene=name, frame=n):
                    software = text_lines(self.shots[(name, "software", True)][n],
                                          self.shots[(name, "software", False)][n])
                    gdi = text_lines(self.shots[(name, "gdi", True)][n],
                                     self.shots[(name, "gdi", False)][n])
                    self.assertTrue(software, "no text in the frame (the score is always shown)")
                    self.assertEqual(len(gdi), len(software), f"lines of text {gdi} {software}")
                    for ours, theirs in zip(software, gdi):
                        for edge in range(4):
                            self.assertLessEqual(abs(ours[edge] - theirs[edge]), TEXT_PLACE_SLACK,
                                                 f"text at {ours[:4]}, GDI's at {theirs[:4]}")
                        for channel in range(3):
                            self.assertLessEqual(abs(ours[4][channel] - theirs[4][channel]),
                                                 TEXT_COLOUR_SLACK,
                                                 f"text {ours[4]}, GDI's {theirs[4]}")


if __name__ == "__main__":
    unittest.main()
