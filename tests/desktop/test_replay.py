"""Recordings of the real desktop game: the second game of a session (so all
the first one leaves behind must be in the file) is recorded; the headless
runner replays it to the same pictures and the same score, and verifies it;
kembrik --replay shows it in the window to the same last picture; the frames
of a window made inactive are passed over in the window as in the runner; a
bad file is told in a message box and exit status 2."""

import os
import subprocess
import time
import unittest

from desktop import (CLIENT_H, CLIENT_W, REPLAY_TITLE, RUN_DIR, STRIP_H, TITLE, ClientImage, DesktopTest,
                     send_delete_window)
from kembrik import SIM, RunFolder, read_bmp
from recording import read_claim, read_lengths
from test_keys import PAUSED_TEXT


# A level-0 ship needs about 2400 frames (80 s) to reach the sling.
GAME_OVER_TIMEOUT = 240
EXTEND = os.environ.get("KEMBRIK_EXTEND_RECORDING", "build/kembrik_extend_recording")
WM_ACTIVATE, WA_INACTIVE = 0x0006, 0


def window_in_tree(display, name):
    """The id of a window named name, from xwininfo's tree: SDL's message box
    names itself with a UTF-8 WM_NAME, which xdotool's search does not read."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env={**os.environ, "DISPLAY": display},
                          capture_output=True, text=True, timeout=30).stdout
    for line in tree.splitlines():
        if f'"{name}"' in line:
            return int(line.split()[0], 16)
    return None


def bmp_image(path):
    """A 24-bit screenshot of kembrik-sim as a client image."""
    width, height, bpp, rows = read_bmp(path)
    assert (width, height, bpp) == (CLIENT_W, CLIENT_H, 24), (width, height, bpp)
    return ClientImage(b"".join(bytes(p) for row in rows for p in row))


class ReplayTest(DesktopTest):
    def setUp(self):
        super().setUp()
        if not os.path.exists(os.path.join(RUN_DIR, "spaceback1.bmp")):
            self.skipTest("no generated art")

    def client_to_screen(self, g, x, y):
        ox, oy, scale = g.client_origin()
        return ox + x * scale + scale // 2, oy + y * scale + scale // 2

    def shoot(self, g, dx, dy):
        """Press below the sling, drag by (dx, dy), let go."""
        x, y = self.client_to_screen(g, 144, 400)
        g.xdotool("mousemove", "--sync", x, y)
        g.xdotool("mousedown", 1)
        g.wait_frames(2)
        _, _, scale = g.client_origin()
        g.xdotool("mousemove", "--sync", x + dx * scale, y + dy * scale)
        g.wait_frames(2)
        g.xdotool("mouseup", 1)
        g.wait_frames(25)  # the ball leaves and the next one comes

    def paused_shot(self, g):
        """Pauses, takes the client area once it stands still, and returns
        (frames started by then, picture); the game goes on after."""
        g.key("p")
        g.wait_frames(4)
        frame = len(g.frames())
        return frame, g.client_shot()

    def start_game(self, g):
        g.click(*self.client_to_screen(g, 144, 300))
        g.wait_frames(5)

    def test_second_game_replays_to_what_the_desktop_showed(self):
        g = self.game()
        last_game = os.path.join(g.folder, "last-game.kbr")

        # The first game: two shots, then the ships are left to reach the
        # sling; it is kept once it is back on the title.
        self.start_game(g)
        self.shoot(g, 0, 100)
        self.shoot(g, 30, 90)
        self.assertTrue(g.wait_for(lambda: os.path.exists(last_game), GAME_OVER_TIMEOUT),
                        "the first game never ended")
        first_end = read_lengths(last_game)[1]

        # The second game, two pictures taken while it is paused, then the
        # window is closed during play: the game still going is the last game.
        g.wait_frames(10)
        self.start_game(g)
        self.shoot(g, -20, 100)
        first_frame, first_picture = self.paused_shot(g)
        g.key("p")
        self.shoot(g, 10, 100)
        g.wait_frames(60)
        second_frame, second_picture = self.paused_shot(g)
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

        start, length = read_lengths(last_game)
        self.assertGreater(start, first_end, "the file holds the second game")
        self.assertGreaterEqual(length, second_frame)
        claim = read_claim(last_game)
        self.assertEqual(claim["state"], 1, "kept while playing")
        self.assertGreaterEqual(claim["shotsFired"], 1)

        with RunFolder() as other:
            shots = {n: other.file(f"frame-{n}.bmp") for n in (first_frame, second_frame)}
            args = [os.path.abspath(SIM), "--replay", last_game, "--check-present"]
            for n, path in shots.items():
                args += ["--shot", f"{n}:{path}"]
            r = subprocess.run(args, cwd=other.path, capture_output=True, text=True, timeout=300)
            self.assertEqual(r.returncode, 0, r.stderr)
            summary = r.stdout.splitlines()[-1]
            self.assertIn(f'"score":{claim["score"]},', summary)
            self.assertIn(f'"recordedScore":{claim["score"]}', summary)
            for n, picture in ((first_frame, first_picture), (second_frame, second_picture)):
                replayed = bmp_image(shots[n])
                if replayed.data != picture.data:
                    picture.save(other.file("desktop.ppm"))
                    replayed.save(os.path.join(g.folder, f"replayed-{n}.ppm"))
                    self.fail(f"frame {n}: the replay shows another picture")
            v = subprocess.run([os.path.abspath(SIM), "--verify", last_game, "--loose"],
                               cwd=other.path, capture_output=True, text=True, timeout=300)
            self.assertEqual(v.returncode, 0, v.stderr)
            # The strict check finds this real session's clocks, start-up and
            # frames as the game makes them; only its game had not ended.
            v = subprocess.run([os.path.abspath(SIM), "--verify", last_game], cwd=other.path,
                               capture_output=True, text=True, timeout=300)
            self.assertEqual(v.returncode, 1, v.stderr)
            self.assertIn(": the recording does not end with its game over", v.stderr)

        # Watched in the window: at its end the picture is the last one the
        # player saw (the game was paused when the window closed).
        watch = self.game(start=False, KEMBRIK_DEBUG_MESSAGES="1")
        watch.args = ["--replay", last_game]
        # The title bar says it is a replay.
        watch.title = REPLAY_TITLE
        watch.start()
        self.assertTrue(watch.wait_stderr("replay at the game's start", timeout=120),
                        watch.stderr())
        # The watcher's keys: P stops the frames, F6 runs three, P goes on. The
        # click only gives the window the keyboard: the replay never hears it.
        watch.click(*self.client_to_screen(watch, 144, 100))
        released_p = "message 0x0101 wParam 0x50 "
        watch.key("p")
        # Stopped from the moment the window has heard P's release.
        self.assertTrue(watch.wait_stderr(released_p))
        stopped = len(watch.frames())
        time.sleep(0.5)
        self.assertEqual(len(watch.frames()), stopped, "P pauses the replay")

        def paused_shown():
            return bool(watch.client_shot().find_colour(PAUSED_TEXT, 0, 240, CLIENT_W, 307))
        self.assertTrue(watch.wait_for(paused_shown, 20), "no PAUSED while the watcher pauses")
        watch.key("F6")
        self.assertTrue(watch.wait_for(lambda: len(watch.frames()) >= stopped + 3, 30))
        time.sleep(0.5)
        self.assertEqual(len(watch.frames()), stopped + 3, "F6 runs three frames")
        self.assertTrue(watch.wait_for(paused_shown, 20), "no PAUSED after F6's three frames")
        watch.key("p")
        self.assertTrue(watch.wait_stderr(f"replay at its end, frame {length}", timeout=300),
                        watch.stderr())
        watch.wait_frames(3)
        self.assertEqual(watch.client_shot().data, second_picture.data,
                         "the window shows another picture at the replay's end")
        # Whatever the recording held, the strip answers the watcher's click.
        watch.click(*self.client_to_screen(watch, 10, -STRIP_H // 2))
        self.assertTrue(watch.wait_stderr("menu open", timeout=20), "the menu strip is dead")
        watch.key("Escape")
        watch.close_request()
        self.assertEqual(watch.wait_exit(), 0, watch.stderr())

    def test_frames_while_inactive_are_passed_over_in_the_window_as_in_the_runner(self):
        # A game started by a click at frame 1, the window inactive from frame
        # 2, and frames run on to 3000 with the game claimed still playing
        # with no score: the live game would have run none of those frames.
        frames = 3000
        with RunFolder() as run:
            run.write("click.txt", "1 down 144 300\n1 up 144 300\n")
            r = subprocess.run([os.path.abspath(SIM), "--record", "--input", "click.txt",
                                "--frames", "1"], cwd=run.path, capture_output=True, text=True,
                               timeout=60)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertEqual((read_claim(run.file("last-game.kbr"))["state"],
                              read_claim(run.file("last-game.kbr"))["score"]), (1, 0))
            recording = os.path.join(self.game(start=False).folder, "inactive.kbr")
            subprocess.run([os.path.abspath(EXTEND), run.file("last-game.kbr"), recording,
                            str(frames), "2", str(WM_ACTIVATE), str(WA_INACTIVE), "0"],
                           check=True, timeout=60)
            self.assertEqual(read_lengths(recording), (1, frames))
            r = subprocess.run([os.path.abspath(SIM), "--replay", recording, "--shot",
                                f"{frames}:end.bmp"], cwd=run.path, capture_output=True,
                               text=True, timeout=120)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn('"state":"PLAYING","score":0,', r.stdout.splitlines()[-1])
            runner_end = bmp_image(run.file("end.bmp"))
            # The claim is what the runner reaches (the strict check refuses
            # such a recording for its inactive frames).
            v = subprocess.run([os.path.abspath(SIM), "--verify", recording, "--loose"],
                               cwd=run.path, capture_output=True, text=True, timeout=120)
            self.assertEqual(v.returncode, 0, v.stderr)

        watch = self.game(start=False)
        watch.args = ["--replay", recording]
        watch.start(wait_window=False)
        watch.window = watch.wait_window(REPLAY_TITLE)
        self.assertTrue(watch.wait_stderr(f"replay at its end, frame {frames}", timeout=120),
                        watch.stderr())
        self.assertEqual(len(watch.frames()), 1, "the window ran frames while inactive")
        picture = watch.client_shot()
        if picture.data != runner_end.data:
            picture.save(os.path.join(watch.folder, "window-end.ppm"))
            self.fail("the window's end is not the runner's")
        watch.close_request()
        self.assertEqual(watch.wait_exit(), 0, watch.stderr())

    def test_bad_recording_is_told_in_a_message_box(self):
        g = self.game(start=False)
        bad = os.path.join(g.folder, "bad.kbr")
        with open(bad, "wb") as f:
            f.write(b"KBRK\r\n\x1a\n\x01\x00")
        g.args = ["--replay", bad]
        g.start(wait_window=False)
        self.assertTrue(g.wait_for(lambda: window_in_tree(g.display, "Kembrik replay"), 15),
                        "no message box: " + g.stderr())
        self.assertIn('message box "Kembrik replay": ' + bad + " is truncated", g.stderr())
        self.assertEqual(g.find_windows(TITLE), [], "no game window for a bad file")
        send_delete_window(g.display, window_in_tree(g.display, "Kembrik replay"))
        self.assertEqual(g.wait_exit(), 2, g.stderr())


if __name__ == "__main__":
    unittest.main()
