"""kembrik.exe, 32- and 64-bit, unpacked from the players' zips, under Wine
on a private Xvfb display, driven by xdotool as a player would: the window opens with its title and a 288 x 576
client area below the menu bar; Options toggles the sound value in the
registry (read back with `wine reg query`) and the item's label; Alt+? opens
the About box and Enter closes it; a click starts a game and a drag and
release launch the ball; closing the window ends the program with status 0
and leaves that game recorded in last-game.kbr, which the Linux runner
verifies; kembrik.exe --replay plays a Linux recording to its end and tells a
bad one in a message box, exit status 2; a window that loses the focus shows PAUSED, and the program asks
for a 1 ms system timer while it runs (seen in Wine's relay log of its calls).

Needs both cross builds (build-win32/, build-win64/ beside build/) and their
zips (scripts/package-windows.sh); each build gets a Wine prefix of its own
for these tests inside it, made on first use."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

SOURCE = os.environ["KEMBRIK_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "desktop"))
from desktop import (CLIENT_H, CLIENT_W, TITLE, ClientImage, Screenshot, Xvfb,  # noqa: E402
                     send_delete_window)
from test_play import FRAME_S, REST_X, REST_Y, Sprite  # noqa: E402

from kembrik import SIM, RunFolder  # noqa: E402
from recording import read_claim, read_lengths  # noqa: E402
from relay_log import relay_calls, set_relay_include  # noqa: E402

BUILDS = {name: os.path.join(SOURCE, f"build-{name}") for name in ("win32", "win64")}
KEY = r"HKCU\Software\PLX"
VALUE = "KembrikSoundSetting"
MENU_BAR_MAX = 40  # a menu bar is one line of text high
PAUSED_TEXT = (200, 200, 255)  # the colour of "PAUSED"


def wine_env(build, display):
    return dict(os.environ, WINEPREFIX=os.path.join(build, "wine-gui"), WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY=display)


def ensure_prefix(build, display):
    env = wine_env(build, display)
    if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=600)
        subprocess.run(["wineserver", "-w"], env=env, timeout=600)


def package(name, build):
    return os.path.join(build, f"kembrik-{name}.zip")


class WineGame:
    """kembrik.exe started by Wine in its own folder, unpacked afresh from
    the zip, as a player opens it."""

    def __init__(self, name, build, display, relay_log=False):
        self.build, self.display = build, display
        self.env = wine_env(build, display)
        if relay_log:
            self.env["WINEDEBUG"] = "+timestamp,+relay"
        self.unpacked = tempfile.mkdtemp(prefix="kembrik-wine-")
        with zipfile.ZipFile(package(name, build)) as z:
            z.extractall(self.unpacked)
        self.folder = os.path.join(self.unpacked, "kembrik")
        self.proc = None
        self.window = None
        self.log = None

    def start(self, *args, window=TITLE):
        if self.env["WINEDEBUG"] != "-all":
            set_relay_include(self.env)
            self.log = open(os.path.join(self.unpacked, "relay.log"), "w+")
        else:
            self.log = open(os.path.join(self.unpacked, "stderr.txt"), "w+")
        self.proc = subprocess.Popen(["wine", os.path.join(self.folder, "kembrik.exe"), *args],
                                     cwd=self.folder, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=self.log)
        self.window = self.wait_window(f"^{window}$", 60.0)
        if self.window is None:
            raise AssertionError("kembrik.exe opened no window named " + repr(window))
        self.focus(self.window)
        return self

    def stderr(self):
        with open(self.log.name, errors="replace") as f:
            return f.read()

    def wait_stderr(self, text, timeout):
        end = time.time() + timeout
        while text not in self.stderr() and time.time() < end:
            time.sleep(0.2)
        return text in self.stderr()

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True,
                              text=True, timeout=30, check=check).stdout

    def find_windows(self, pattern):
        out = self.xdotool("search", "--name", pattern, check=False)
        return [int(w) for w in out.split()]

    def wait_window(self, pattern, timeout):
        end = time.time() + timeout
        while time.time() < end:
            found = self.find_windows(pattern)
            if found:
                return found[0]
            if self.proc.poll() is not None:
                return None
            time.sleep(0.1)
        return None

    def wait_gone(self, pattern, timeout=20.0):
        end = time.time() + timeout
        while self.find_windows(pattern) and time.time() < end:
            time.sleep(0.1)
        return not self.find_windows(pattern)

    def focus(self, window):
        # There is no window manager under Xvfb to hand the keyboard over.
        self.xdotool("windowfocus", "--sync", window, check=False)

    def geometry(self):
        out = self.xdotool("getwindowgeometry", "--shell", self.window)
        g = dict(line.split("=") for line in out.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def client_origin(self):
        """The client area is the bottom of the window, under the menu bar."""
        x, y, _, h = self.geometry()
        return x, y + h - CLIENT_H

    def client_shot(self):
        x, y = self.client_origin()
        return ClientImage.of(Screenshot.take(self.display), x, y, 1)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def sound_setting(self):
        out = subprocess.run(["wine", "reg", "query", KEY, "/v", VALUE], env=self.env,
                             capture_output=True, text=True, timeout=60).stdout
        for line in out.splitlines():
            parts = line.split()
            if parts[:2] == [VALUE, "REG_SZ"]:
                return parts[2] if len(parts) > 2 else ""
        return None

    def wait_setting(self, want, timeout=20.0):
        end = time.time() + timeout
        while self.sound_setting() != want and time.time() < end:
            time.sleep(0.2)
        return self.sound_setting()

    def options_popup(self):
        """The Options popup opened with Alt+O, as pixels below the menu bar; closed again."""
        self.key("alt+o")
        time.sleep(0.5)
        x, y, _, h = self.geometry()
        shot = Screenshot.take(self.display)
        self.key("Escape", "Escape")
        time.sleep(0.3)
        return shot.region(x, y + h - CLIENT_H, CLIENT_W, 40)

    def toggle_sound(self):
        self.key("alt+o")
        time.sleep(0.3)
        self.key("Return")

    def wait_exit(self, timeout=20.0):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def relayed_calls(self):
        """(seconds, thread, function, arguments) of each relayed call, in order."""
        self.log.seek(0)
        return relay_calls(self.log.read())

    def cleanup(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.log:
            self.log.close()
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)
        shutil.rmtree(self.unpacked, ignore_errors=True)


class WindowsGui(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.xvfb = Xvfb()
        for name, build in BUILDS.items():
            if not os.path.exists(package(name, build)):
                cls.xvfb.stop()
                raise AssertionError(f"{package(name, build)} is missing: make it first "
                                     f"(scripts/package-windows.sh {name})")
            ensure_prefix(build, cls.xvfb.display)

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.stop()

    def game(self, name, build, relay_log=False):
        g = WineGame(name, build, self.xvfb.display, relay_log)
        self.addCleanup(g.cleanup)
        # A player new to the game: no sound value yet.
        subprocess.run(["wine", "reg", "delete", KEY, "/f"], env=g.env, capture_output=True,
                       timeout=60)
        return g.start()

    def test_window_menu_about_and_close(self):
        for name, build in BUILDS.items():
            with self.subTest(build=name):
                g = self.game(name, build)
                self.assertEqual(g.xdotool("getwindowname", g.window).strip(), TITLE)
                _, _, width, height = g.geometry()
                self.assertEqual(width, CLIENT_W)
                self.assertGreater(height - CLIENT_H, 0, "no menu bar above the client area")
                self.assertLess(height - CLIENT_H, MENU_BAR_MAX)

                # No value reads as sound on, and the start writes it back.
                self.assertEqual(g.wait_setting("Y"), "Y")
                sound_off_label = g.options_popup()
                g.toggle_sound()
                self.assertEqual(g.wait_setting("N"), "N")
                sound_on_label = g.options_popup()
                self.assertNotEqual(sound_on_label, sound_off_label, "the item kept its label")
                g.toggle_sound()
                self.assertEqual(g.wait_setting("Y"), "Y")
                self.assertEqual(g.options_popup(), sound_off_label)

                g.key("alt+question")
                about = g.wait_window("^About$", 20.0)
                self.assertIsNotNone(about, "Alt+? opened no About box")
                g.focus(about)
                g.key("Return")
                self.assertTrue(g.wait_gone("^About$"), "Enter left the About box open")

                send_delete_window(self.xvfb.display, g.window)
                self.assertEqual(g.wait_exit(), 0)

    def test_drag_and_release_launch_the_ball(self):
        ball = Sprite(os.path.join(BUILDS["win32"], "run", "shot.bmp"))

        def poll(g, condition, timeout):
            end = time.time() + timeout
            while True:
                found = condition(g.client_shot())
                if found or time.time() > end:
                    return found

        for name, build in BUILDS.items():
            with self.subTest(build=name):
                g = self.game(name, build)
                x, y = g.client_origin()
                g.xdotool("mousemove", "--sync", x + 144, y + 300)
                g.xdotool("click", 1)

                def resting(image):
                    return [b for b in ball.find(image)
                            if abs(b[0] - REST_X) <= 1 and abs(b[1] - REST_Y) <= 1]
                self.assertTrue(poll(g, resting, 15.0), "the click started no game with a ball")

                px, py = x + 144, y + 330
                g.xdotool("mousemove", "--sync", px, py)
                g.xdotool("mousedown", 1)
                time.sleep(3 * FRAME_S)
                for step in range(1, 6):
                    g.xdotool("mousemove", "--sync", px, py + step * 20)
                    time.sleep(3 * FRAME_S)

                def held(image):
                    return (REST_X, REST_Y + 100) in ball.find(image)
                self.assertTrue(poll(g, held, 15.0), "the drag did not pull the ball down")
                g.xdotool("mouseup", 1)

                # Launched: the ball is seen flying up, or (when the screenshots
                # of a busy machine miss its second in flight) the next ball
                # rests in the sling and stays there, which only happens once
                # the first has left it.
                def flying(image):
                    return [b for b in ball.find(image)
                            if b[1] < REST_Y - 80 and abs(b[0] - REST_X) <= 4]
                seen = {}

                def flying_or_next(image):
                    seen["flying"] = flying(image)
                    return seen["flying"] or resting(image)
                self.assertTrue(poll(g, flying_or_next, 15.0), "the release launched no ball")
                if not seen["flying"]:
                    time.sleep(1.0)  # past a ball on its way up through the rest point
                    self.assertTrue(resting(g.client_shot()), "the release launched no ball")
                self.assertIsNone(g.proc.poll())
                send_delete_window(self.xvfb.display, g.window)
                self.assertEqual(g.wait_exit(), 0)

                # The game still going when the window closed is the last game,
                # and the Linux runner plays it to the end it claims (the loose
                # check: a game not over is no board's).
                recording = os.path.join(g.folder, "last-game.kbr")
                self.assertTrue(os.path.exists(recording), "kembrik.exe recorded no game")
                claim = read_claim(recording)
                self.assertEqual(claim["state"], 1, "kept while playing")
                self.assertGreaterEqual(claim["shotsFired"], 1)
                with RunFolder() as linux:
                    v = subprocess.run([os.path.abspath(SIM), "--verify", recording,
                                        "--loose"], cwd=linux.path, capture_output=True,
                                       text=True, timeout=300)
                self.assertEqual(v.returncode, 0, v.stderr)

    def test_a_linux_recording_plays_in_the_window_and_a_bad_one_is_told(self):
        # The Linux runner's bot game, still going at the run's end.
        with RunFolder() as linux:
            r = subprocess.run([os.path.abspath(SIM), "--bot", "--record", "--frames", "150"],
                               cwd=linux.path, capture_output=True, text=True, timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(linux.file("last-game.kbr"), "rb") as f:
                recording = f.read()
            frames = read_lengths(linux.file("last-game.kbr"))[1]
        for name, build in BUILDS.items():
            with self.subTest(build=name):
                g = WineGame(name, build, self.xvfb.display)
                self.addCleanup(g.cleanup)
                g.env["KEMBRIK_DEBUG_UI"] = "1"
                with open(os.path.join(g.folder, "game.kbr"), "wb") as f:
                    f.write(recording)
                with open(os.path.join(g.folder, "bad.kbr"), "wb") as f:
                    f.write(recording[:40])
                g.start("--replay", "game.kbr", window=TITLE + " - replay")
                self.assertTrue(g.wait_stderr(f"replay at its end, frame {frames}", 60),
                                g.stderr())
                send_delete_window(self.xvfb.display, g.window)
                self.assertEqual(g.wait_exit(), 0)
                self.assertFalse(os.path.exists(os.path.join(g.folder, "last-game.kbr")),
                                 "a replay recorded itself")

                g.start("--replay", "bad.kbr", window="Kembrik replay")
                # With no window manager, a busy Wine may not have heard of the
                # focus before the key comes: the box is asked again, a few times.
                code = None
                for _ in range(4):
                    g.focus(g.window)
                    g.key("Return")
                    code = g.wait_exit(8.0)
                    if code is not None:
                        break
                self.assertEqual(code, 2, "the box about a bad file did not close the game")
                self.assertIn("bad.kbr is truncated", g.stderr())

    def test_an_inactive_window_shows_paused_and_the_timer_is_fine_while_it_runs(self):
        root = int(subprocess.run(["xwininfo", "-root"], env=dict(os.environ, DISPLAY=self.xvfb.display),
                                  capture_output=True, text=True, timeout=30).stdout.split()[3], 16)
        for name, build in BUILDS.items():
            with self.subTest(build=name):
                g = self.game(name, build, relay_log=True)

                def shows_paused(want, timeout):
                    end = time.time() + timeout
                    while True:
                        shown = bool(g.client_shot().find_colour(PAUSED_TEXT, 0, 240, CLIENT_W, 307))
                        if shown == want or time.time() > end:
                            return shown
                        time.sleep(0.2)
                self.assertFalse(shows_paused(False, 10.0), "PAUSED on an active window's title")
                # With no window manager, a busy Wine may take the focus back
                # before it has heard it was given: asked again, a few times.
                for _ in range(3):
                    g.focus(root)
                    if shows_paused(True, 8.0):
                        break
                    g.focus(g.window)
                    shows_paused(False, 5.0)
                self.assertTrue(shows_paused(True, 0), "no PAUSED once the window lost the focus")
                send_delete_window(self.xvfb.display, g.window)
                self.assertEqual(g.wait_exit(), 0)

                calls = g.relayed_calls()
                asked = [c for c in calls if c[2:] == ("winmm.timeBeginPeriod", "00000001")]
                self.assertTrue(asked, "no 1 ms timer asked for")
                # The game's own thread (Wine's desktop process paints too).
                game = [c[2:] for c in calls if c[1] == asked[0][1]]
                paints = [i for i, c in enumerate(game) if c[0] == "user32.BeginPaint"]
                self.assertTrue(paints, "nothing painted")
                self.assertLess(game.index(asked[0][2:]), paints[0], "asked for before the frames")
                self.assertEqual(game[-1], ("winmm.timeEndPeriod", "00000001"),
                                 "given back at the end")


if __name__ == "__main__":
    unittest.main()
