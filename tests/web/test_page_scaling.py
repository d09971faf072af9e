"""The page's scaling in headless Chromium, against the runner's screenshot:
on a 1920 x 1080 desktop screen the page fills the height sharp (the window
2x, then smoothly down), every device pixel wholly inside a game pixel is
the runner's pixel and every other one a mix of the two game pixels beside
it; on a 390 x 844 phone at three device pixels a CSS pixel the game is 4
device pixels a game pixel, 384 CSS pixels wide, each pixel a square block;
the canvas reaches the screen one canvas pixel a device pixel; a real
pointer event on a game pixel's edge reaches that pixel; F9 switches the
scaling and a reload keeps the pick; a phone held sideways shows a sign to
turn it. Usage: test_page_scaling.py HOST_BUILD WEB_BUILD"""

import base64
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from browser import Browser, PageServer  # noqa: E402
from desktop import read_ppm  # noqa: E402
from kembrik import read_bmp  # noqa: E402
from sharp_view import mixed_pixels, sharp_row_faults, under  # noqa: E402

HOST = WEB = None
AREA_W, STRIP, CLIENT_H = 288, 20, 576
AREA_H = STRIP + CLIENT_H
FRAMES = 25  # the title, as the runner draws it on clock 0


def runner_title(folder):
    """The runner's client area at frame FRAMES, as rows of RGB tuples."""
    shot = os.path.join(folder, "title.bmp")
    subprocess.run([os.path.join(HOST, "kembrik-sim"), "--frames", str(FRAMES), "--shot",
                    f"{FRAMES}:{shot}", "--settings", os.path.join(folder, "settings.ini")],
                   cwd=os.path.join(HOST, "run"), check=True, capture_output=True)
    return read_bmp(shot)[3]


def screen_pixels(png):
    """A PNG's (width, height, RGB bytes), through ImageMagick."""
    return read_ppm(subprocess.run(["convert", "png:-", "-depth", "8", "ppm:-"], input=png,
                                   capture_output=True, check=True).stdout)


class Picture:
    """An RGBA canvas picture, read a row at a time as RGB tuples."""

    def __init__(self, width, height, rgba):
        self.width, self.height, self.rgba = width, height, rgba

    def row(self, y):
        start = y * self.width * 4
        return [tuple(self.rgba[start + i:start + i + 3]) for i in range(0, self.width * 4, 4)]


def first_difference(got, want):
    """Where two rows first differ, or None."""
    if len(got) != len(want):
        return f"{len(got)} pixels, not {len(want)}"
    for i, (a, b) in enumerate(zip(got, want)):
        if a != b:
            return f"pixel {i}: {a}, not {b}"
    return None


class PageScalingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(os.path.join(WEB, "page-test"))
        cls.folder = tempfile.mkdtemp(prefix="kembrik-scaling-")
        # Removed even when the reference cannot be made.
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.reference = runner_title(cls.folder)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def open(self, width, height, ratio, mobile=False):
        b = Browser()
        self.addCleanup(b.close)
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": width, "height": height, "deviceScaleFactor": ratio, "mobile": mobile})
        if mobile:
            b.page("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        b.open(self.server.url("?clock=0"))
        b.evaluate(f"kembrikTest.step({FRAMES})")
        return b

    def canvas(self, b):
        """The canvas's picture (the game's part of it), and its CSS box."""
        w, h, rgba = b.canvas_pixels()
        picture = Picture(w, h, rgba)
        # The canvas may be a few black pixels larger than the picture.
        picture.width, picture.height = b.evaluate("kembrikScaling.size()")
        picture.rgba = b"".join(rgba[y * w * 4:(y * w + picture.width) * 4]
                                for y in range(picture.height))
        box = b.evaluate("(() => { const r = document.getElementById('window')"
                         ".getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        return picture, box

    def assert_on_screen_one_to_one(self, b, picture, box, ratio):
        """The screen's device pixels under the canvas are the canvas's."""
        shot = b.page("Page.captureScreenshot", {"format": "png"})["data"]
        sw, sh, rgb = screen_pixels(base64.b64decode(shot))
        def pixel(x, y):
            return tuple(rgb[(y * sw + x) * 3:][:3]) if 0 <= x < sw and 0 <= y < sh else (0, 0, 0)

        # The picture's corner, the menu strip's grey, within a device pixel
        # of where its CSS box says (the browser snaps it to whole pixels).
        corner = [(x, y) for y in range(round(box[1] * ratio) - 1, round(box[1] * ratio) + 2)
                  for x in range(round(box[0] * ratio) - 1, round(box[0] * ratio) + 2)
                  if pixel(x, y) == picture.row(0)[0] and pixel(x - 1, y) == (0, 0, 0)
                  and pixel(x, y - 1) == (0, 0, 0)]
        self.assertEqual(len(corner), 1, f"the canvas's corner near {box[:2]}")
        left, top = corner[0]
        for y in range(0, picture.height, 97):
            start = ((top + y) * sw + left) * 3
            line = [tuple(rgb[start + i:start + i + 3]) for i in range(0, picture.width * 3, 3)]
            self.assertIsNone(first_difference(line, picture.row(y)),
                              f"screen row {top + y} against canvas row {y}")

    def test_a_desktop_screen_is_filled_sharp_and_a_click_on_an_edge_lands(self):
        b = self.open(1920, 1080, 1)
        self.assertEqual(b.evaluate("kembrikScaling.mode()"), "sharp")
        picture, box = self.canvas(b)
        w, h = picture.width, picture.height
        self.assertEqual((w, h), (522, 1080), "the height filled, the shape kept")
        checked = mixed = 0
        for y in range(41, h, 53):
            gy, pure = under(y, h, AREA_H, 2)
            if pure and gy >= STRIP:
                checked += 1
                want = self.reference[gy - STRIP]
                faults = sharp_row_faults(picture.row(y), want, AREA_W, 2)
                self.assertEqual(faults[:3], [], f"canvas row {y}")
                mixed += mixed_pixels(picture.row(y), want, AREA_W, 2)
        self.assertGreater(checked, 3)
        self.assertGreater(mixed, 0, "no edge mixed: not a smooth reduction")
        self.assert_on_screen_one_to_one(b, picture, box, 1)

        # Real pointer events at the first and last device pixels of game
        # pixels: each reaches the game pixel under it.
        b.evaluate("window.seen = []; document.getElementById('window').addEventListener("
                   "'pointerdown', (e) => seen.push(kembrikScaling.where(e)))")
        for gx, gy in ((50, 80), (51, 81), (287, 595)):
            xs = [x for x in range(w) if under(x, w, AREA_W, 2)[0] == gx]
            ys = [y for y in range(h) if under(y, h, AREA_H, 2)[0] == gy]
            for x, y in ((xs[0], ys[0]), (xs[-1], ys[-1])):
                b.mouse("mousePressed", box[0] + x + 0.5, box[1] + y + 0.5, 1)
                b.mouse("mouseReleased", box[0] + x + 0.5, box[1] + y + 0.5, 0)
                self.assertEqual(b.evaluate("seen[seen.length - 1]"), [gx, gy], (x, y))

        # F9 picks whole (here 1x, every pixel the runner's), kept over a reload.
        b.key("keyDown", "F9", "F9", 120)
        b.key("keyUp", "F9", "F9", 120)
        self.assertEqual(b.evaluate("kembrikScaling.mode()"), "whole")
        self.assertEqual(b.evaluate("localStorage.getItem('kembrik.scaling')"), "whole")
        b.open(self.server.url("?clock=0"))
        b.evaluate(f"kembrikTest.step({FRAMES})")
        picture, _ = self.canvas(b)
        self.assertEqual((picture.width, picture.height), (AREA_W, AREA_H))
        for gy in range(0, CLIENT_H, 5):
            self.assertIsNone(first_difference(picture.row(STRIP + gy), self.reference[gy]))

    def test_a_phone_gets_four_device_pixels_a_game_pixel(self):
        b = self.open(390, 844, 3, mobile=True)
        self.assertEqual(b.evaluate("kembrikScaling.mode()"), "whole")
        picture, box = self.canvas(b)
        self.assertEqual((picture.width, picture.height), (4 * AREA_W, 4 * AREA_H))
        self.assertAlmostEqual(box[2], 384, delta=0.01)
        for gy in (0, 100, 333, 575):
            for dy in (0, 3):
                blocks = [p for p in self.reference[gy] for _ in range(4)]
                self.assertIsNone(first_difference(picture.row((STRIP + gy) * 4 + dy), blocks),
                                  f"game row {gy}")
        self.assert_on_screen_one_to_one(b, picture, box, 3)
        self.assertEqual(b.evaluate("document.getElementById('turn-phone') === null || "
                                    "getComputedStyle(document.getElementById('turn-phone'))"
                                    ".display === 'none'"), True, "no sign held upright")
        # Turned sideways: a sign, not a game cut off.
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True})
        b.wait_for("document.getElementById('turn-phone') !== null && "
                   "getComputedStyle(document.getElementById('turn-phone')).display === 'flex'")
        self.assertIn("Turn your phone", b.evaluate("document.getElementById('turn-phone').textContent"))


if __name__ == "__main__":
    HOST, WEB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
