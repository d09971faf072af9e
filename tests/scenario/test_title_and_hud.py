"""The title screen with the high-score table, the play HUD and its help
texts, pause and frame stepping, as the player sees them."""

import unittest

from kembrik import RunFolder, count_colour, hiscores_text, region, run_sim, shot

HEADING = (200, 255, 200)
ROW_TEXT = (200, 200, 200)
BLUE_TEXT = (200, 200, 255)
RED_TEXT = (255, 200, 200)
START = "1 down 144 300\n1 up 144 300\n"


def text_mask(cell):
    """Where a cell is fully covered by the table's text colour: the glyphs without
    the background that shows between and around them."""
    return [[p == ROW_TEXT for p in row] for row in cell]


def row_cells(rows, r):
    """(initials, score, level) cells of table row r on the title screen, as text masks."""
    top, bottom = 218 + 20 * r, 238 + 20 * r
    return tuple(text_mask(region(rows, left, top, right, bottom))
                 for left, right in ((0, 76), (124, 164), (164, 258)))


class TitleScreenTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def test_title_shows_background_logo_and_table(self):
        result, rows = shot(self.folder, 1)
        self.assertEqual(result.frame(1)["state"], "TITLE")
        self.assertIn(145, result.frame(1)["sounds"], "the title tune starts at once")
        self.assertGreater(count_colour(rows, (0, 170, 288, 190), HEADING), 20, "High Scores")
        self.assertGreater(count_colour(rows, (0, 200, 288, 220), BLUE_TEXT), 20, "column heads")
        for r in range(10):
            self.assertGreater(count_colour(rows, (0, 218 + 20 * r, 288, 238 + 20 * r), ROW_TEXT),
                               10, f"row {r}")
        self.assertGreater(count_colour(rows, (0, 540, 288, 576), HEADING), 20, "click to start")
        # The logo sits above the table, the background everywhere else.
        logo = {p for row in region(rows, 0, 20, 288, 165) for p in row}
        self.assertGreater(len(logo), 50)
        self.assertNotIn((0, 0, 0), {p for row in region(rows, 0, 440, 288, 530) for p in row})

    def test_default_table_lists_1600_down_to_250(self):
        _, default_rows = shot(self.folder, 1, name="default.bmp")
        table = [("ABC", 1600 - 150 * r, 12 - r) for r in range(10)]
        self.folder.write("hiscores.dat", hiscores_text(table), mode="w")
        _, file_rows = shot(self.folder, 1, name="file.bmp")
        for r in range(10):
            self.assertEqual(row_cells(default_rows, r)[1:], row_cells(file_rows, r)[1:],
                             f"row {r}: score and level as in the default table")

    def test_a_file_from_another_program_is_listed(self):
        table = [("WWW", 9000, 40), ("WWW", 9000, 40), ("-", 8000, 5)] + [("AB", 7, 1)] * 7
        with open(self.folder.file("hiscores.dat"), "wb") as f:
            f.write(hiscores_text(table).encode())
        _, rows = shot(self.folder, 1)
        self.assertEqual(row_cells(rows, 0), row_cells(rows, 1))
        self.assertNotEqual(row_cells(rows, 1)[1], row_cells(rows, 2)[1])
        wide = count_colour(rows, (0, 218, 76, 238), ROW_TEXT)
        dash = count_colour(rows, (0, 258, 76, 278), ROW_TEXT)
        self.assertGreater(wide, 3 * dash)
        self.assertEqual(row_cells(rows, 3), row_cells(rows, 9))


class PlayHudTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def test_a_click_starts_a_game_at_level_0(self):
        result, rows = shot(self.folder, 2, script=START)
        f = result.frame(1)
        self.assertEqual((f["state"], f["score"], f["level"]), ("PLAYING", 0, 0))
        balls = [o for o in f["effects"] if o["cat"] == 0]
        self.assertEqual(len(balls), 1, "the first frame puts a ball in the sling")
        self.assertEqual(balls[0]["inSling"], 1)
        self.assertEqual([o["cat"] for o in f["targets"]], [1], "the first wave ship")
        self.assertGreater(count_colour(rows, (30, 546, 288, 573), HEADING), 40, "Score and Level")
        self.assertGreater(count_colour(rows, (0, 340, 288, 407), BLUE_TEXT), 40, "help text")

    def test_help_texts_follow_the_state_timer(self):
        cases = [(399, BLUE_TEXT, True), (450, BLUE_TEXT, False), (450, RED_TEXT, False),
                 (600, RED_TEXT, True), (820, RED_TEXT, False)]
        for timer, colour, shown in cases:
            with self.subTest(stateTimer=timer):
                # The click sets stateTimer to 0 before frame 1, whose update counts it to 1.
                result, rows = shot(self.folder, timer, script=START)
                self.assertEqual(result.frames[-1]["stateTimer"], timer)
                n = count_colour(rows, (0, 340, 288, 407), colour)
                if shown:
                    self.assertGreater(n, 40)
                else:
                    self.assertEqual(n, 0)

    def test_pause_keys_toggle_paused_on_release(self):
        script = START + "10 keydown 80\n12 keyup 80\n20 keyup 27\n30 keyup 19\n"
        result, rows = shot(self.folder, 35, script=script)
        paused = [f["paused"] for f in result.frames]
        self.assertEqual(paused[10], 0, "pressing does nothing")
        self.assertEqual(paused[11:19], [1] * 8)
        self.assertEqual(paused[19:29], [0] * 10)
        self.assertEqual(paused[29:], [1] * 6)
        self.assertGreater(count_colour(rows, (0, 240, 288, 307), BLUE_TEXT), 60, "PAUSED")
        timers = [f["stateTimer"] for f in result.frames]
        self.assertEqual(timers[11], timers[18], "nothing advances while paused")

    def test_f6_runs_three_frames_then_pauses(self):
        script = START + "10 keyup 80\n20 keyup 117\n"
        result = run_sim(self.folder, "--frames", 30, script=script)
        timers = [f["stateTimer"] for f in result.frames]
        paused = [f["paused"] for f in result.frames]
        self.assertEqual(timers[22] - timers[18], 3)
        self.assertEqual(paused[21:], [1] * 9)
        self.assertEqual(timers[22], timers[29])


class SoundSettingTest(unittest.TestCase):
    def test_a_silent_setting_starts_silent(self):
        with RunFolder() as folder:
            settings = folder.write("settings.ini", "[Software\\PLX]\nKembrikSoundSetting=N\n")
            r = run_sim(folder, "--settings", settings, "--frames", 2)
            self.assertEqual(r.frame(1)["sounds"], [])


if __name__ == "__main__":
    unittest.main()
