"""While the window is inactive no frame runs; the pause notice says so over
the last frame, without pausing the game, and goes when the window is active
again."""

import unittest

from kembrik import RunFolder, count_colour, read_bmp, run_sim

BLUE_TEXT = (200, 200, 255)
NOTICE = (0, 240, 288, 307)
START = "1 down 144 300\n1 up 144 300\n"


class TimeAwayTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def run_with_shots(self, script, frames, shots):
        args = ["--frames", frames, "--check-present"]
        for n in shots:
            args += ["--shot", f"{n}:{self.folder.file(f'shot{n}.bmp')}"]
        result = run_sim(self.folder, *args, script=script)
        return result, {n: read_bmp(self.folder.file(f"shot{n}.bmp"))[3] for n in shots}

    def test_the_notice_shows_while_away_and_goes_on_return(self):
        script = START + "20 activate 0\n30 activate 1\n"
        result, shots = self.run_with_shots(script, 40, (19, 25, 35))
        self.assertEqual(count_colour(shots[19], NOTICE, BLUE_TEXT), 0)
        self.assertGreater(count_colour(shots[25], NOTICE, BLUE_TEXT), 60, "PAUSED while away")
        self.assertEqual(count_colour(shots[35], NOTICE, BLUE_TEXT), 0, "gone on return")
        self.assertEqual({f["paused"] for f in result.frames}, {0}, "the game is not paused")
        timers = [f["stateTimer"] for f in result.frames]
        self.assertEqual(timers[19], timers[28], "nothing advances while away")
        self.assertEqual(timers[35] - timers[29], 6)

    def test_a_paused_game_keeps_its_notice_as_it_was(self):
        # Drawn a second time over itself, the notice's soft edges would thicken.
        script = START + "10 keyup 80\n20 activate 0\n"
        _, shots = self.run_with_shots(script, 25, (19, 25))
        self.assertGreater(count_colour(shots[19], NOTICE, BLUE_TEXT), 60)
        self.assertEqual(shots[19], shots[25])


if __name__ == "__main__":
    unittest.main()
