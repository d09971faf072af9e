"""Full screen on the commonest screen, 1920 x 1080, where a whole scale
would leave half of it black: the game is drawn sharp, filling the height
(nearest-neighbour up to 2x, then smoothly down to 1080 rows). Every window
pixel that lies wholly inside a game pixel is that pixel of the runner's own
picture; a pixel on an edge mixes only the two game pixels it lies between.
The menu strip is hidden and comes back over the top while Alt is held or
the pointer is at the screen's top edge, and works there as in a window; a
click on a game pixel's edge reaches that pixel; F9 switches to whole
scaling and back, kept in the settings; a window opens whole and turns sharp
once the player sizes it.

The picture is a short recorded game replayed in the window and paused at
its end, so that the runner's screenshot of the same frame is the reference."""

import re

from desktop import CLIENT_H, CLIENT_W, REPLAY_TITLE, STRIP_H, DesktopTest, Game, Xvfb
from kembrik import RunFolder, read_bmp, run_sim
from sharp_view import mixed_pixels, sharp_row_faults, under
from sling import START
from window_manager import WindowManager

SCREEN_W, SCREEN_H = 1920, 1080
# The client area alone, 2x then down to the screen's height.
WIDTH, HEIGHT, UP = 540, 1080, 2
LEFT, TOP = (SCREEN_W - WIDTH) // 2, 0
STRIP_GREY = (240, 240, 240)
FRAMES = 6
SCRIPT = START + "2 keydown 80\n2 keyup 80\n"  # begun, then paused
MESSAGE = re.compile(r"message 0x0201 wParam 0x[0-9a-f]+ lParam 0x([0-9a-f]+)")


class SharpFullScreenTest(DesktopTest):
    @classmethod
    def setUpClass(cls):
        cls.folder = RunFolder()
        cls.addClassCleanup(cls.folder.cleanup)
        ref = cls.folder.file("ref.bmp")
        run_sim(cls.folder, "--record", "--clock", 7, "--frames", FRAMES, "--shot",
                f"{FRAMES}:{ref}", script=SCRIPT, trace=False)
        cls.recording = cls.folder.file("last-game.kbr")
        cls.reference = read_bmp(ref)[3]

    def setUp(self):
        super().setUp()
        self.screen = Xvfb(SCREEN_W, SCREEN_H)
        self.addCleanup(self.screen.stop)
        self.wm = WindowManager(self.screen.display)
        self.addCleanup(self.wm.stop)

    def full_screen_game(self, *args, **env):
        g = Game(self.screen.display, extra_env=env)
        self.addCleanup(g.cleanup)
        g.write_settings("[Window]\nScale=1\nFullscreen=1\n")
        g.args = list(args)
        g.start(wait_window=not args)
        return g

    def assert_sharp(self, shot, rows):
        """The sampled rows of the client area, drawn sharp over the screen."""
        self.assertEqual(shot.pixel(LEFT - 1, 500), (0, 0, 0), "black left of the picture")
        self.assertEqual(shot.pixel(LEFT + WIDTH, 500), (0, 0, 0), "and right of it")
        mixed = 0
        for wy in rows:
            gy, pure_row = under(wy, HEIGHT, CLIENT_H, UP)
            if not pure_row:
                continue
            line = [shot.pixel(LEFT + x, TOP + wy) for x in range(WIDTH)]
            faults = sharp_row_faults(line, self.reference[gy], CLIENT_W, UP)
            self.assertEqual(faults[:3], [], f"window row {wy} (game row {gy})")
            mixed += mixed_pixels(line, self.reference[gy], CLIENT_W, UP)
        self.assertGreater(mixed, 0, "no edge mixed: not a smooth reduction")

    def replay_full_screen(self, **env):
        """The recording replayed to its end, then full screen."""
        g = self.full_screen_game("--replay", self.recording, **env)
        self.assertTrue(g.wait_stderr("replay at its end", timeout=60), g.stderr())
        # A replay's window opens as a window: F11 makes it full screen.
        g.window = g.wait_window(REPLAY_TITLE)
        g.key("F11")
        self.assertTrue(g.wait_stderr(f"view sharp {WIDTH} x {HEIGHT} at {LEFT}, {TOP}"),
                        g.stderr())
        g.wait_frames(3)
        return g

    def test_the_replay_fills_the_height_sharp_and_alt_brings_the_strip(self):
        g = self.replay_full_screen()
        shot = g.screenshot()
        # The game's first and last rows at the screen's top and bottom: the
        # strip is hidden.
        self.assert_sharp(shot, [0, 1, 2, 300, 301, 302, 303, 1077, 1078, 1079])
        self.assertNotEqual(shot.pixel(LEFT + 4, 4), STRIP_GREY)

        g.xdotool("keydown", "alt")
        self.assertTrue(g.wait_stderr("menu strip shown"), g.stderr())
        g.wait_frames(2)
        shown = g.screenshot()
        self.assertEqual(shown.pixel(LEFT + 4, 4), STRIP_GREY, "the strip over the top")
        self.assert_sharp(shown, [300, 301, 1079])
        g.xdotool("keyup", "alt")
        self.assertTrue(g.wait_stderr("menu strip hidden"), g.stderr())
        g.wait_frames(2)
        self.assert_sharp(g.screenshot(), [0, 1, 2])
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

    def test_the_renderer_scales_sharp_too(self):
        # SDL's renderer (Mesa's software OpenGL under Xvfb) samples the 2x
        # picture linearly, as the game's own scaler does.
        g = self.replay_full_screen(KEMBRIK_RENDERER="gpu")
        told = [line for line in g.stderr().splitlines() if "presenting through" in line]
        self.assertNotIn("window surface", told[-1], "the renderer was not used")
        self.assert_sharp(g.screenshot(), [0, 1, 2, 300, 301, 302, 303, 1078, 1079])
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

    def test_a_window_keeps_whole_until_the_player_sizes_it(self):
        g = Game(self.screen.display)
        self.addCleanup(g.cleanup)
        g.start()
        # Opened at its own scale (1x here: 2x does not fit 1080 rows).
        self.assertNotIn("view sharp", g.stderr())
        x, y, w, h = g.geometry()
        self.assertEqual((w, h), (CLIENT_W, CLIENT_H + STRIP_H))
        g.xdotool("windowsize", "--sync", g.window, 1000, 1000)
        # The strip over the client area, 596 rows in 1000.
        self.assertTrue(g.wait_stderr("view sharp 483 x 1000 at 258, 0"), g.stderr())
        g.wait_frames(3)
        x, y, _, _ = g.geometry()
        self.assertEqual(g.screenshot().pixel(x + 258 + 4, y + 4), STRIP_GREY, "the strip on top")
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

    def test_clicks_reach_the_pixel_under_them_and_the_top_edge_brings_the_menu(self):
        g = self.full_screen_game(KEMBRIK_DEBUG_MESSAGES="1")
        self.assertTrue(g.wait_stderr(f"view sharp {WIDTH} x {HEIGHT} at {LEFT}, {TOP}"),
                        g.stderr())
        # The first and last window pixels of game pixels (edges included).
        for gx, gy in ((50, 60), (51, 61), (200, 500)):
            ks = [k for k in range(WIDTH) if under(k, WIDTH, CLIENT_W, UP)[0] == gx]
            ys = [y for y in range(HEIGHT) if under(y, HEIGHT, CLIENT_H, UP)[0] == gy]
            for k, y in ((ks[0], ys[0]), (ks[-1], ys[-1])):
                with self.subTest(game=(gx, gy), window=(k, y)):
                    seen = len(MESSAGE.findall(g.stderr()))
                    g.xdotool("mousemove", "--sync", LEFT + k, TOP + y)
                    g.xdotool("click", 1)
                    self.assertTrue(g.wait_for(lambda: len(MESSAGE.findall(g.stderr())) > seen))
                    lparam = int(MESSAGE.findall(g.stderr())[seen], 16)
                    self.assertEqual((lparam & 0xFFFF, lparam >> 16), (gx, gy))
        # The top edge brings the strip; its Options title opens as in a window.
        g.xdotool("mousemove", "--sync", LEFT + 40, 0)
        self.assertTrue(g.wait_stderr("menu strip shown"), g.stderr())
        g.xdotool("click", 1)
        self.assertTrue(g.wait_stderr("menu open &Options"), g.stderr())
        g.key("Escape")
        self.assertTrue(g.wait_stderr("menu closed"), g.stderr())
        g.xdotool("mousemove", "--sync", LEFT + 40, 600)
        self.assertTrue(g.wait_stderr("menu strip hidden"), g.stderr())

        # F9 switches to whole scaling (1x here) and back, the pick kept in
        # the settings; its key never reaches the game.
        sharp = f"view sharp {WIDTH} x {HEIGHT}"
        seen = g.stderr().count(sharp)
        g.key("F9")
        self.assertTrue(g.wait_stderr("view whole 288 x 576 at 816, 252"), g.stderr())
        self.assertIn("Scaling=whole\n", g.settings_text())
        g.key("F9")
        self.assertTrue(g.wait_stderr("scaling sharp"), g.stderr())
        self.assertTrue(g.wait_stderr(sharp, count=seen + 1), g.stderr())
        self.assertIn("Scaling=sharp\n", g.settings_text())
        self.assertNotIn("wParam 0x78 ", g.stderr(), "F9 reached the game")
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())


if __name__ == "__main__":
    import unittest

    unittest.main()
