"""kembrik.exe's window under Wine at 144 DPI (LogPixels) on a 2560 x 1600
screen: it opens at twice the game's size (the largest whole scale whose
window fits the screen), every game pixel a sharp 2 x 2 block (the system
stretches nothing: the executable is DPI aware); F11 fills the screen with
the picture scaled sharp and no menu bar, which comes over the top while Alt
is held; Alt+Enter comes back; the place the player moved
the window to, and the scale, are there again after a restart, a size given
before a trip through full screen too; told that
its DPI changed (as on a move to another monitor), the window takes the
size proposed, or in full screen keeps filling its monitor; asked to paint
while nothing new is drawn, it puts its picture back.

The 64-bit build only: both builds share every line of this, and the GUI
tests already run both. Its Wine prefix is its own, inside the build."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

SOURCE = os.environ["KEMBRIK_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "desktop"))
from desktop import CLIENT_H, CLIENT_W, TITLE, Screenshot, Xvfb, send_delete_window  # noqa: E402
from sharp_view import under  # noqa: E402

BUILD = os.path.join(SOURCE, "build-win64")
KEY = r"HKCU\Software\PLX"
SCREEN_W, SCREEN_H = 2560, 1600
MENU_BAR_MAX = 60  # one line of menu text, at 144 DPI
# Full screen: the client area 1600 rows high, 3x and down.
FULL_W, FULL_UP = 800, 3
FULL_LEFT = (SCREEN_W - FULL_W) // 2


def wine_env(display):
    return dict(os.environ, WINEPREFIX=os.path.join(BUILD, "wine-scaling"), WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)


def wine(env, *args):
    subprocess.run(["wine", *args], env=env, capture_output=True, timeout=120)


class WineScalingTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.exists(os.path.join(BUILD, "kembrik.exe")):
            raise AssertionError(f"{BUILD}/kembrik.exe is missing: scripts/setup.sh win64")
        cls.xvfb = Xvfb(SCREEN_W, SCREEN_H)
        cls.env = wine_env(cls.xvfb.display)
        if not os.path.exists(os.path.join(cls.env["WINEPREFIX"], "system.reg")):
            subprocess.run(["wineboot", "-i"], env=cls.env, check=True, capture_output=True,
                           timeout=600)
            subprocess.run(["wineserver", "-w"], env=cls.env, timeout=600)
        wine(cls.env, "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
             "REG_DWORD", "/d", "144", "/f")
        wine(cls.env, "reg", "delete", KEY, "/f")  # no place, scale or sound kept yet
        cls.folder = tempfile.mkdtemp(prefix="kembrik-wine-scaling-")
        run = os.path.join(BUILD, "run")
        for name in os.listdir(run):
            if name.endswith(".bmp"):
                shutil.copy(os.path.join(run, name), cls.folder)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.env, timeout=60)
        shutil.rmtree(cls.folder, ignore_errors=True)
        cls.xvfb.stop()

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True, timeout=30).stdout

    def start(self):
        proc = subprocess.Popen(["wine", os.path.join(BUILD, "kembrik.exe")], cwd=self.folder,
                                env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: proc.poll() is None and (proc.kill(), proc.wait()))
        end = time.time() + 60
        while time.time() < end:
            found = self.xdotool("search", "--name", f"^{TITLE}$").split()
            if found:
                window = int(found[0])
                self.xdotool("windowfocus", "--sync", window)
                time.sleep(1.0)  # its first frames drawn
                return proc, window
            time.sleep(0.2)
        self.fail("kembrik.exe opened no window")

    def key(self, window, key):
        # There is no window manager under Xvfb to hand the keyboard over.
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("key", "--window", window, key)

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        g = dict(line.split("=") for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def wait_geometry(self, window, condition, timeout=15.0):
        end = time.time() + timeout
        while not condition(self.geometry(window)) and time.time() < end:
            time.sleep(0.2)
        return self.geometry(window)

    def wait_screen(self, condition, timeout=10.0):
        end = time.time() + timeout
        while time.time() < end:
            if condition(Screenshot.take(self.xvfb.display)):
                return True
            time.sleep(0.3)
        return False

    def test_whole_then_sharp_full_screen_and_the_place_kept(self):
        proc, window = self.start()
        x, y, w, h = self.geometry(window)
        self.assertEqual(w, 2 * CLIENT_W, "twice the game's width")
        self.assertGreater(h - 2 * CLIENT_H, 0, "the menu bar above the client area")
        self.assertLess(h - 2 * CLIENT_H, MENU_BAR_MAX)
        shot = Screenshot.take(self.xvfb.display)
        top = y + h - 2 * CLIENT_H
        # Each game pixel a 2 x 2 block of one colour: no system stretching.
        game = {}
        for gy in range(3, CLIENT_H, 11):
            for gx in range(1, CLIENT_W, 7):
                block = {shot.pixel(x + 2 * gx + dx, top + 2 * gy + dy)
                         for dx in (0, 1) for dy in (0, 1)}
                self.assertEqual(len(block), 1, f"game pixel {gx}, {gy} is {block}")
                game[gx, gy] = block.pop()
        self.assertGreater(len(set(game.values())), 50, "a picture worth the name")

        self.key(window, "F11")
        self.assertEqual(self.wait_geometry(window, lambda g: g[2] == SCREEN_W),
                         (0, 0, SCREEN_W, SCREEN_H))
        time.sleep(1.0)
        shot = Screenshot.take(self.xvfb.display)
        self.assertEqual(shot.pixel(FULL_LEFT - 1, 800), (0, 0, 0), "black left of the picture")
        self.assertEqual(shot.pixel(FULL_LEFT + FULL_W, 800), (0, 0, 0), "and right of it")
        same = total = 0
        for (gx, gy), colour in game.items():
            # A window pixel wholly inside the game pixel, if there is one.
            xs = [k for k in range(FULL_W) if under(k, FULL_W, CLIENT_W, FULL_UP) == (gx, True)]
            ys = [k for k in range(SCREEN_H) if under(k, SCREEN_H, CLIENT_H, FULL_UP) == (gy, True)]
            if xs and ys:
                total += 1
                same += shot.pixel(FULL_LEFT + xs[0], ys[0]) == colour
        # The title stands still but for the odd spark.
        self.assertGreater(same, 0.97 * total, "the full screen picture is not the window's")

        # The menu bar comes over the top while Alt is held, and goes with it.
        game_top = shot.region(0, 0, SCREEN_W, 8)
        self.xdotool("windowfocus", "--sync", window)
        self.xdotool("keydown", "alt")
        self.assertTrue(self.wait_screen(lambda s: s.region(0, 0, SCREEN_W, 8) != game_top),
                        "no menu bar while Alt is held")
        self.xdotool("keyup", "alt")
        self.xdotool("key", "Escape")  # the menu a lone Alt selects
        self.assertTrue(self.wait_screen(lambda s: s.region(0, 0, SCREEN_W, 8) == game_top),
                        "the menu bar stayed")

        self.key(window, "alt+Return")
        self.assertEqual(self.wait_geometry(window, lambda g: g[2] == w)[2:], (w, h))
        self.xdotool("windowmove", "--sync", window, 300, 120)
        moved = self.wait_geometry(window, lambda g: g[:2] != (x, y))
        send_delete_window(self.xvfb.display, window)
        self.assertEqual(proc.wait(30), 0)

        proc, window = self.start()
        self.assertEqual(self.geometry(window), moved, "the place and scale kept")
        send_delete_window(self.xvfb.display, window)
        self.assertEqual(proc.wait(30), 0)


    def test_a_size_given_before_full_screen_is_kept(self):
        # Its own start: nothing kept, and nothing left for the others.
        wine(self.env, "reg", "delete", KEY, "/f")
        self.addCleanup(wine, self.env, "reg", "delete", KEY, "/f")
        proc, window = self.start()
        _, _, w, h = self.geometry(window)
        self.assertEqual(w, 2 * CLIENT_W, "opened at twice the game's width")
        # Sized down to the game's own size, then full screen and back.
        self.xdotool("windowsize", "--sync", window, CLIENT_W, h - CLIENT_H)
        self.assertEqual(self.wait_geometry(window, lambda g: g[2] == CLIENT_W)[2], CLIENT_W)
        self.key(window, "F11")
        self.assertEqual(self.wait_geometry(window, lambda g: g[2] == SCREEN_W)[2], SCREEN_W)
        self.key(window, "F11")
        sized = self.wait_geometry(window, lambda g: g[2] == CLIENT_W)
        self.assertEqual(sized[2], CLIENT_W, "the size before full screen came back")
        send_delete_window(self.xvfb.display, window)
        self.assertEqual(proc.wait(30), 0)

        proc, window = self.start()
        self.assertEqual(self.geometry(window)[2], CLIENT_W, "the size given was forgotten")
        send_delete_window(self.xvfb.display, window)
        self.assertEqual(proc.wait(30), 0)

    def run_check(self, program):
        """A check program on a real window: each failed case printed."""
        proc = subprocess.run(["wine", os.path.join(BUILD, program)], env=self.env,
                              capture_output=True, text=True, timeout=120)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        self.assertIn("0 failed", proc.stdout)

    def test_a_change_of_dpi_gives_the_window_the_size_proposed(self):
        self.run_check("kembrik_dpi_change_check.exe")

    def test_a_paint_with_nothing_new_drawn_puts_the_picture_back(self):
        self.run_check("kembrik_paint_check.exe")


if __name__ == "__main__":
    unittest.main()
