"""Full screen and window sizes: Alt+Enter and F11 switch full screen (their
keys never reach the game), and with whole scaling picked, whatever size the
window gets the game is drawn at the largest whole scale that fits, centred
on black, with the mouse mapped through the same placement; full screen
shows the client area alone, the menu strip hidden (test_sharp_fullscreen.py
has the sharp scaling the space picks by itself). The window's scale, full screen and place
are kept in settings.ini beside the sound setting and restored at the next
start where the screen has room for them."""

import os
import re
import subprocess
import time
import unittest

from desktop import CLIENT_H, CLIENT_W, STRIP_H, DesktopTest, Game, Xvfb, send_maximise
from window_manager import WindowManager

AREA_W, AREA_H = CLIENT_W, STRIP_H + CLIENT_H
SCREEN_W, SCREEN_H = 2560, 1600
STRIP_GREY = (240, 240, 240)
MESSAGE = re.compile(r"message 0x([0-9a-f]{4}) wParam 0x([0-9a-f]+) lParam 0x([0-9a-f]+)")
KEY_MESSAGES = {0x100, 0x101, 0x102, 0x104, 0x105, 0x106}  # key down/up, char, and Alt's
VK_RETURN, VK_F11 = 0x0D, 0x7A


def view(width, height, area_h=AREA_H):
    """(scale, left, top) of the game's picture in a window of that size."""
    scale = max(1, min(width // AREA_W, height // area_h))
    return scale, (width - AREA_W * scale) // 2, (height - area_h * scale) // 2


def geometry(g):
    """(x, y, width, height) of the game's window on the screen. xwininfo's
    absolute corner, not xdotool's, which counts a window manager's frame
    offset twice."""
    out = subprocess.run(["xwininfo", "-id", str(g.window)], capture_output=True, text=True,
                         env=dict(os.environ, DISPLAY=g.display), check=True).stdout
    field = lambda name: int(re.search(name + r":\s+(-?\d+)", out).group(1))
    return (field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"),
            field("Height"))


def messages(g):
    return [(int(m, 16), int(w, 16), int(l, 16)) for m, w, l in MESSAGE.findall(g.stderr())]


class WindowViewTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.big = Xvfb(SCREEN_W, SCREEN_H)
        self.addCleanup(self.big.stop)
        self.wm = WindowManager(self.big.display)
        self.addCleanup(self.wm.stop)

    def start(self, folder=None, scaling=None, **env):
        g = Game(self.big.display, folder,
                 {"KEMBRIK_DEBUG_MESSAGES": "1", "KEMBRIK_DEBUG_UI": "1", **env})
        self.addCleanup(g.cleanup)
        if scaling:  # as the player picked it with the switch key
            g.write_settings(f"[Window]\nScaling={scaling}\n")
        g.start()
        return g

    def wait_geometry(self, g, want, timeout=10.0):
        """The window's geometry once its size is want (or the last seen);
        a window manager places and sizes windows in its own time."""
        g.wait_for(lambda: geometry(g)[2:] == want, timeout)
        return geometry(g)

    def wait_placed(self, g, want, timeout=10.0):
        g.wait_for(lambda: geometry(g) == want, timeout)
        return geometry(g)

    def client_pixels(self, shot, x, y, scale):
        """The client area in client pixels, one sample a 7 x 7 block apart."""
        return [shot.pixel(x + cx * scale, y + cy * scale)
                for cy in range(0, CLIENT_H, 7) for cx in range(0, CLIENT_W, 7)]

    def assert_drawn_at(self, g, shot, wx, wy, width, height, reference, strip=True):
        """The window at (wx, wy), width x height, shows the game's picture at
        the largest whole scale, centred, black around it, and the client
        area as the reference samples (the same picture at scale 1); the
        picture is the strip over the client area, or without strip the
        client area alone."""
        strip_h = STRIP_H if strip else 0
        area_h = strip_h + CLIENT_H
        scale, left, top = view(width, height, area_h)
        x0, y0 = wx + left, wy + top
        if strip:
            self.assertEqual(shot.pixel(x0 + 2, y0 + 2), STRIP_GREY, "the menu strip on top")
        else:
            self.assertNotEqual(shot.pixel(x0 + 2, y0 + 2), STRIP_GREY, "no menu strip")
        if left > 0:
            self.assertEqual(shot.pixel(x0 - 1, y0 + 100), (0, 0, 0), "black left of it")
            self.assertEqual(shot.pixel(x0 + AREA_W * scale, y0 + 100), (0, 0, 0), "and right")
        if top > 0:
            self.assertEqual(shot.pixel(x0 + 100, y0 - 1), (0, 0, 0), "black above it")
            self.assertEqual(shot.pixel(x0 + 100, y0 + area_h * scale), (0, 0, 0), "and below")
        got = self.client_pixels(shot, x0, y0 + strip_h * scale, scale)
        same = sum(a == b for a, b in zip(got, reference))
        # The title screen stands still but for the odd spark.
        self.assertGreater(same, 0.98 * len(reference), f"scale {scale} at ({left}, {top})")
        return scale, x0, y0

    def assert_drawn_settled(self, g, reference, timeout=10.0):
        """assert_drawn_at for the window as it stands once the window
        manager and the game have both caught up with a change of size: on a
        busy machine a maximise can land its width before its height, and the
        game's next picture a few frames after both."""
        deadline = time.monotonic() + timeout
        while True:
            x, y, w, h = geometry(g)
            try:
                return self.assert_drawn_at(g, g.screenshot(), x, y, w, h, reference)
            except AssertionError:
                if time.monotonic() > deadline:
                    raise
                g.wait_frames(3)

    def assert_click_lands(self, g, x0, y0, scale, cx=50, cy=60, strip_h=STRIP_H):
        """A press on the screen pixel over client pixel (cx, cy) reaches the
        game as that point."""
        sx, sy = x0 + cx * scale + scale // 2, y0 + (strip_h + cy) * scale + scale // 2
        g.xdotool("mousemove", "--sync", sx, sy)
        g.xdotool("mousedown", 1)
        want = (0x201, 1, cy << 16 | cx)
        self.assertTrue(g.wait_for(lambda: want in messages(g)), f"WM_LBUTTONDOWN at {cx}, {cy}")
        g.xdotool("mouseup", 1)

    def reference(self, g):
        x, y, w, h = geometry(g)
        scale, left, top = view(w, h)
        return self.client_pixels(g.screenshot(), x + left, y + top + STRIP_H * scale, scale)

    def test_alt_enter_fills_the_screen_and_f11_comes_back(self):
        g = self.start(scaling="whole")
        self.assertTrue(g.wait_frames(5))
        windowed = geometry(g)
        reference = self.reference(g)
        before = len(messages(g))
        # Alt goes up before Return: the Return's release then comes without
        # Alt, and still must not reach the game.
        g.xdotool("keydown", "alt", "keydown", "Return", "keyup", "alt", "keyup", "Return")
        self.assertTrue(g.wait_stderr("full screen on"))
        x, y, w, h = self.wait_geometry(g, (SCREEN_W, SCREEN_H))
        self.assertEqual((x, y, w, h), (0, 0, SCREEN_W, SCREEN_H))
        g.wait_frames(3)
        scale, x0, y0 = self.assert_drawn_at(g, g.screenshot(), x, y, w, h, reference, strip=False)
        self.assertEqual((scale, x0, y0), (2, 992, 224))
        self.assert_click_lands(g, x0, y0, scale, strip_h=0)

        g.key("F11")
        self.assertTrue(g.wait_stderr("full screen off"))
        self.assertEqual(self.wait_placed(g, windowed), windowed, "back where it was")
        keys = [(m, w) for m, w, _ in messages(g)[before:] if m in KEY_MESSAGES]
        self.assertNotIn(VK_RETURN, [w for _, w in keys], keys)
        self.assertNotIn(VK_F11, [w for _, w in keys], keys)
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

    def test_a_window_manager_resize_or_maximise_centres_the_same_way(self):
        g = self.start(scaling="whole")
        self.assertTrue(g.wait_frames(5))
        reference = self.reference(g)
        for size in ((1500, 1500), (900, 1550), (300, 1500)):
            with self.subTest(size=size):
                g.xdotool("windowsize", "--sync", g.window, *size)
                x, y, w, h = self.wait_geometry(g, size)
                self.assertEqual((w, h), size)
                g.wait_frames(3)
                self.assert_drawn_settled(g, reference)
        # Maximised by the window manager: the whole screen, but its frame.
        send_maximise(self.big.display, g.window)
        g.wait_for(lambda: geometry(g)[2] == SCREEN_W)
        self.assertEqual(geometry(g)[2], SCREEN_W)
        g.wait_frames(3)
        scale, x0, y0 = self.assert_drawn_settled(g, reference)
        self.assertEqual(scale, 2)
        # Last, as a click on the title starts a game and changes the picture.
        self.assert_click_lands(g, x0, y0, scale, 200, 500)

    def test_scale_place_and_full_screen_are_kept_and_read_back(self):
        g = self.start()
        # Scale 1 on a screen where a new window gets scale 2.
        g.xdotool("windowsize", "--sync", g.window, AREA_W, AREA_H)
        self.wait_geometry(g, (AREA_W, AREA_H))
        sized = geometry(g)
        g.xdotool("windowmove", "--sync", g.window, 400, 0)
        g.wait_for(lambda: geometry(g) != sized)
        placed = geometry(g)
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())
        text = g.settings_text()
        self.assertIn("[Software\\PLX]\nKembrikSoundSetting=Y\n", text)
        self.assertIn("[Window]\nScale=1\nFullscreen=0\n", text)

        again = self.start(folder=g.folder)
        self.assertEqual(self.wait_placed(again, placed), placed, "the same scale and place")
        again.key("F11")
        self.assertTrue(again.wait_stderr("full screen on"))
        self.wait_geometry(again, (SCREEN_W, SCREEN_H))
        again.close_request()
        self.assertEqual(again.wait_exit(), 0, again.stderr())
        self.assertIn("Fullscreen=1\n", again.settings_text())
        self.assertIn("Scale=1\n", again.settings_text(), "the scale it had before full screen")

        third = self.start(folder=g.folder)
        self.assertEqual(self.wait_geometry(third, (SCREEN_W, SCREEN_H))[2:], (SCREEN_W, SCREEN_H),
                         "starts full screen")
        third.key("F11")
        self.assertEqual(self.wait_geometry(third, placed[2:])[2:], placed[2:],
                         "and leaves it for the remembered scale")

    def test_a_damaged_or_oversized_placement_is_ignored(self):
        cases = [("Scale=banana\nX=40\nY=40\n", (2 * AREA_W, 2 * AREA_H)),
                 ("Scale=9\n", (2 * AREA_W, 2 * AREA_H)),  # no room for scale 9
                 ("Scale=1\nFullscreen=maybe\n", (AREA_W, AREA_H))]
        for text, size in cases:
            with self.subTest(settings=text):
                g = Game(self.big.display)
                self.addCleanup(g.cleanup)
                g.write_settings("[Software\\PLX]\nKembrikSoundSetting=N\n[Window]\n" + text)
                g.start()
                self.assertEqual(self.wait_geometry(g, size)[2:], size)
                self.assertNotIn("full screen on", g.stderr())
                self.assertIn("KembrikSoundSetting=N\n", g.settings_text(), "sound untouched")
                g.stop()


if __name__ == "__main__":
    unittest.main()
