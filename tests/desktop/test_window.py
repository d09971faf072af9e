"""The desktop window: title, size, menu strip, closing, and no display."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from desktop import BIN, CLIENT_H, CLIENT_W, STRIP_H, TITLE, DesktopTest, Game, Xvfb


class WindowTest(DesktopTest):
    def test_window_title_size_and_close_request(self):
        g = self.game()
        x, y, w, h = g.geometry()
        # 1024 x 768 holds the window only at scale 1.
        self.assertEqual((w, h), (CLIENT_W, STRIP_H + CLIENT_H))
        name = g.xdotool("getwindowname", g.window).strip()
        self.assertEqual(name, TITLE)

        shot = g.screenshot()
        # The strip is our light grey bar with dark text in it; the client
        # area below it is the game's (black where no art is drawn).
        strip = shot.colours(x, y, w, STRIP_H - 1)
        self.assertIn(bytes((240, 240, 240)), strip)
        self.assertTrue(any(max(c) < 80 for c in strip), "no menu text in the strip")
        self.assertNotIn(bytes((240, 240, 240)), shot.colours(x, y + STRIP_H, w, 40))

        # The first start writes the sound setting back.
        self.assertEqual(g.settings_text(), "[Software\\PLX]\nKembrikSoundSetting=Y\n")

        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())
        self.assertTrue(g.wait_gone(TITLE))

    def test_alt_f4_closes_with_status_0(self):
        g = self.game()
        g.key("alt+F4")
        self.assertEqual(g.wait_exit(), 0, g.stderr())

    def test_frames_stop_while_inactive_and_resume(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        self.assertTrue(g.wait_frames(5))
        root = int(subprocess.run(["xwininfo", "-root"], env=dict(os.environ, DISPLAY=g.display),
                                  capture_output=True, text=True).stdout.split()[3], 16)
        # The keyboard focus goes elsewhere: WM_ACTIVATE inactive, no frames
        # from the moment the game has heard it.
        inactive = "message 0x0006 wParam 0x0 "
        heard = g.stderr().count(inactive)
        g.xdotool("windowfocus", "--sync", root)
        self.assertTrue(g.wait_stderr(inactive, timeout=20, count=heard + 1))
        before = len(g.frames())
        time.sleep(1.0)
        self.assertEqual(len(g.frames()), before, "frames ran while the window was inactive")
        # Focus back: frames run again.
        g.xdotool("windowfocus", "--sync", g.window)
        self.assertTrue(g.wait_frames(5, timeout=30))


class ScaledWindowTest(DesktopTest):
    def test_a_larger_display_doubles_the_window_and_halves_the_mouse(self):
        big = Xvfb(1600, 1300)
        self.addCleanup(big.stop)
        g = Game(big.display, extra_env={"KEMBRIK_DEBUG_MESSAGES": "1"})
        self.addCleanup(g.cleanup)
        g.start()
        x, y, w, h = g.geometry()
        self.assertEqual((w, h), (2 * CLIENT_W, 2 * (STRIP_H + CLIENT_H)))
        # Screen pixel (101, 121) of the client area is client pixel (50, 60).
        g.xdotool("mousemove", "--sync", x + 101, y + 2 * STRIP_H + 121)
        want = "message 0x0200 wParam 0x0 lParam 0x%x" % (60 << 16 | 50)
        self.assertTrue(g.wait_stderr(want), g.stderr()[-500:])
        # The menu strip is doubled too: its title text is in the top 40 rows.
        g.click(x + 30, y + STRIP_H)
        self.assertTrue(g.wait_stderr("menu open &Options"))


class NoDisplayTest(unittest.TestCase):
    def no_display(self):
        """A folder of the test's own, removed after it, and an environment
        whose display does not exist (and no Wayland to fall back on)."""
        folder = tempfile.mkdtemp(prefix="kembrik-desktop-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        env = dict(os.environ, DISPLAY=":59999", XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   SDL_AUDIODRIVER="dummy")
        env.pop("WAYLAND_DISPLAY", None)
        return folder, env

    def test_no_display_exits_1_with_a_message(self):
        folder, env = self.no_display()
        r = subprocess.run([os.path.abspath(BIN)], cwd=folder, env=env, capture_output=True,
                           text=True, timeout=60)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertIn("kembrik:", r.stderr)
        # Nothing of the game ran: no settings were written.
        self.assertFalse(os.path.exists(os.path.join(folder, "config", "kembrik")))

    def test_a_missing_recording_is_named_before_the_display_is_looked_for(self):
        folder, env = self.no_display()
        r = subprocess.run([os.path.abspath(BIN), "--replay", "nosuch.kbr"], cwd=folder, env=env,
                           capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertEqual(r.stderr.splitlines()[0], "kembrik: nosuch.kbr does not exist")
        self.assertNotIn("display", r.stderr)


if __name__ == "__main__":
    unittest.main()
