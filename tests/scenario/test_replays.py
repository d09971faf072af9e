"""Recordings through kembrik-sim: a recorded game replays to the same
trace and screenshots and verifies; an edited claim fails verification;
damaged files are refused with one line; the high-score rows keep their
games' files as rows move down and fall off."""

import filecmp
import os
import shutil
import struct
import unittest
import zlib

from kembrik import RunFolder, run_sim
from recording import edit_claim, read_claim, read_lengths, read_table, write_table
from sling import shoot

# A table every game with points beats.
ZERO_TABLE = [("-", 0, 0)] * 10
CLOCK = 7
# The sanitizer build, twenty times slower, records a short scripted game: a
# few shots, the ships left to reach the sling, initials typed once they are
# asked for (a table of negative scores makes any game a high score), and a
# second game started. The plain build records the bot's first game at this
# clock, and the start of its second.
SHORT = os.environ.get("KEMBRIK_REPLAY_SHORT") == "1"
if SHORT:
    FRAMES = 2700
    SHOT_FRAMES = (500, 2000)
    TABLE = [("-", -1, 0)] * 10
    SCRIPT = ("1 down 144 300\n1 up 144 300\n" + shoot(30, 0, 100) + shoot(80, 20, 100)
              + shoot(200, -30, 90) + "2600 keyup 65\n2600 keyup 66\n2600 keyup 13\n"
              "2650 down 144 300\n2650 up 144 300\n")
    RECORD = ("--record", "--clock", CLOCK, "--frames", FRAMES)
else:
    FRAMES = 20000
    SHOT_FRAMES = (500, 4000)
    TABLE = ZERO_TABLE
    SCRIPT = None
    RECORD = ("--bot", "--record", "--clock", CLOCK, "--frames", FRAMES)


class RecordedGame(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = RunFolder()
        write_table(cls.folder.file("hiscores.dat"), TABLE)
        shots = []
        for n in SHOT_FRAMES:
            shots += ["--shot", f"{n}:{cls.folder.file(f'played-{n}.bmp')}"]
        cls.played = run_sim(cls.folder, *RECORD, *shots, script=SCRIPT)
        cls.game = cls.folder.file("hiscore-01.kbr")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_recording_ends_where_the_game_did(self):
        start, length = read_lengths(self.game)
        states = [f["state"] for f in self.played.frames]
        # The click comes before the first frame: the game is on from frame 1.
        self.assertEqual((start, states[0]), (1, "PLAYING"))
        # The Enter came after the last frame kept, so the next one shows the title.
        self.assertEqual(states[length - 1:length + 1], ["ENTER_INITIALS", "TITLE"])

    def test_first_game_took_the_top_row_and_was_the_last_game_then(self):
        table = read_table(self.folder.file("hiscores.dat"))
        claim = read_claim(self.game)
        self.assertEqual((claim["score"], claim["level"]), table[0][1:])
        self.assertGreater(claim["shotsFired"], 0)
        self.assertEqual(claim["state"], 0, "a game is kept once it is back on the title")
        self.assertFalse(os.path.exists(self.folder.file("hiscore-02.kbr")))
        # The second game was still going when the run ended: the last game.
        last = read_claim(self.folder.file("last-game.kbr"))
        self.assertNotEqual(last["state"], 0)
        self.assertEqual(last["shotsFired"], self.played.summary["shotsFired"])

    def test_replay_repeats_the_trace_and_the_pictures(self):
        shots = []
        for n in SHOT_FRAMES:
            shots += ["--shot", f"{n}:{self.folder.file(f'replayed-{n}.bmp')}"]
        with RunFolder() as other:
            r = run_sim(other, "--replay", self.game, *shots)
        end = read_lengths(self.game)[1]
        self.assertEqual(r.summary["frames"], end)
        self.assertEqual(r.trace_text.splitlines(), self.played.trace_text.splitlines()[:end])
        self.assertEqual(r.summary["score"], read_claim(self.game)["score"])
        self.assertEqual(r.summary["recordedScore"], r.summary["score"])
        self.assertEqual(r.summary["state"], "TITLE")
        for n in SHOT_FRAMES:
            self.assertTrue(filecmp.cmp(self.folder.file(f"played-{n}.bmp"),
                                        self.folder.file(f"replayed-{n}.bmp"), shallow=False),
                            f"frame {n} looks different")

    def test_replay_runs_on_past_its_end_when_asked(self):
        with RunFolder() as other:
            r = run_sim(other, "--replay", self.game, "--frames", read_lengths(self.game)[1] + 50,
                        "--check-present")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(r.frames[-1]["state"], "TITLE")

    def test_verify_passes_on_real_recordings_and_fails_on_an_edited_claim(self):
        with RunFolder() as other:
            r = run_sim(other, "--verify", self.game, trace=False, check=False)
            self.assertEqual(r.returncode, 0, r.stderr)
            # The last game was cut short by the end of the run: it replays
            # as claimed, but only a game that ended is a finished one.
            last = self.folder.file("last-game.kbr")
            r = run_sim(other, "--verify", last, "--loose", trace=False, check=False)
            self.assertEqual(r.returncode, 0, r.stderr)
            r = run_sim(other, "--verify", last, trace=False, check=False)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("does not end with its game over", r.stderr)
            claim = read_claim(self.game)
            edited = other.file("edited.kbr")
            edit_claim(self.game, edited, score=claim["score"] + 1)
            r = run_sim(other, "--verify", edited, trace=False, check=False)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn(f"score {claim['score']} (claimed {claim['score'] + 1})", r.stderr)
            edit_claim(self.game, edited, shotHits=claim["shotHits"] - 1)
            r = run_sim(other, "--verify", edited, trace=False, check=False)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertIn("shotHits", r.stderr)
            # Edited without a new checksum: a damaged file, not a failed claim.
            edit_claim(self.game, edited, reseal=False, score=claim["score"] + 1)
            r = run_sim(other, "--verify", edited, trace=False, check=False)
            self.assertEqual(r.returncode, 2, r.stderr)
            self.assertIn("checksum does not match", r.stderr)

    def test_verify_says_what_it_verified_and_needs_no_pictures(self):
        claim = read_claim(self.game)
        with RunFolder(with_art=False) as bare:
            r = run_sim(bare, "--verify", self.game, trace=False, check=False)
            self.assertEqual((r.returncode, r.stderr), (0, ""))
            lines = r.stdout.splitlines()
            self.assertEqual(lines[-2], f"verified: score {claim['score']}0, level {claim['level']}")
            self.assertEqual(r.summary["score"], claim["score"], "the summary is still the last line")
            edited = bare.file("edited.kbr")
            edit_claim(self.game, edited, level=claim["level"] + 1)
            r = run_sim(bare, "--verify", edited, trace=False, check=False)
            self.assertEqual(r.returncode, 1, r.stderr)
            self.assertNotIn("verified", r.stdout)
            self.assertNotIn("picture", r.stderr)

    def test_replay_leaves_the_players_files_alone(self):
        with RunFolder() as other:
            write_table(other.file("hiscores.dat"), ZERO_TABLE)
            before = sorted(os.listdir(other.path))
            run_sim(other, "--verify", self.game, trace=False)
            self.assertEqual(read_table(other.file("hiscores.dat")), ZERO_TABLE)
            self.assertEqual(sorted(os.listdir(other.path)), before)

    def test_damaged_and_foreign_files_are_refused_with_one_line(self):
        with open(self.game, "rb") as f:
            good = f.read()

        def resealed(data):
            return data[:-4] + struct.pack("<I", zlib.crc32(data[:-4]))

        cases = {
            "empty": (b"", "is empty"),
            "truncated": (good[:len(good) // 2], "is truncated"),
            "text": (b"1 down 144 300\n", "is not a Kembrik recording"),
            "version": (good[:8] + b"\x07\x00" + good[10:], "format version 7"),
            "flipped": (good[:300] + bytes([good[300] ^ 1]) + good[301:], "checksum"),
            "other build": (resealed(good[:15] + b"K" + good[16:]), "was made by"),
        }
        with RunFolder() as other:
            for name, (data, reason) in cases.items():
                with self.subTest(case=name):
                    path = other.write("bad.kbr", data, mode="wb")
                    for option in ("--replay", "--verify"):
                        r = run_sim(other, option, path, check=False)
                        self.assertEqual(r.returncode, 2, r.stderr)
                        self.assertIn(reason, r.stderr)
                        self.assertEqual(len(r.stderr.splitlines()), 1, r.stderr)
                        self.assertEqual(r.frames, [], "nothing may run")
            r = run_sim(other, "--replay", other.file("missing.kbr"), check=False)
            self.assertEqual(r.returncode, 2)
            self.assertIn("missing.kbr does not exist", r.stderr)

    def test_options_that_clash_with_a_recording_are_refused(self):
        with RunFolder() as other:
            for extra in (["--bot"], ["--clock", "5"], ["--record"]):
                r = run_sim(other, "--replay", self.game, *extra, check=False)
                self.assertEqual(r.returncode, 2, extra)
            r = run_sim(other, "--verify", self.game, "--frames", "10", check=False)
            self.assertEqual(r.returncode, 2)
            r = run_sim(other, "--record", script="1 spawn ship 0 100 100\n", check=False)
            self.assertEqual(r.returncode, 2)
            self.assertIn("--record keeps input only", r.stderr)


@unittest.skipIf(SHORT, "the sanitizer build leaves the rows' files to the unit tests")
class HighScoreFiles(unittest.TestCase):
    """One bot game per run, each in the same folder, so that the table and
    its files carry over from run to run as they do between sessions."""

    # Clocks whose first bot game ends within GAME_FRAMES.
    CLOCKS = (7, 1, 5)
    GAME_FRAMES = 30000

    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def one_game(self, folder, clock, frames):
        return run_sim(folder, "--bot", "--record", "--clock", clock, "--frames", frames,
                       trace=False)

    def games_by_score(self):
        """(score, clock, frames) of the first game at each clock, lowest
        score first; frames is a run that ends with that game."""
        found = {}
        for clock in self.CLOCKS:
            with RunFolder() as scratch:
                write_table(scratch.file("hiscores.dat"), ZERO_TABLE)
                self.one_game(scratch, clock, self.GAME_FRAMES)
                game = scratch.file("hiscore-01.kbr")
                if not os.path.exists(game):
                    continue
                # One frame more: the bot's Enter comes after the game's last frame.
                found.setdefault(read_claim(game)["score"],
                                 (read_claim(game)["score"], clock, read_lengths(game)[1] + 1))
        return sorted(found.values())

    def rows_and_files(self):
        """For each row, its (score, level) and the claim of its file, if any."""
        table = read_table(self.folder.file("hiscores.dat"))
        out = []
        for r, (_, score, level) in enumerate(table):
            path = self.folder.file(f"hiscore-{r + 1:02d}.kbr")
            claim = read_claim(path) if os.path.exists(path) else None
            out.append(((score, level), claim and (claim["score"], claim["level"])))
        return out

    def test_rows_keep_their_games_files_as_they_move_down_and_fall_off(self):
        games = self.games_by_score()
        self.assertGreaterEqual(len(games), 3, "the bot scored the same at every clock")
        (low, *low_run), (mid, *mid_run), (high, *high_run) = games[0], games[1], games[-1]
        # Eight rows no bot game reaches, two it beats.
        write_table(self.folder.file("hiscores.dat"), [("TOP", 10 ** 7, 99)] * 8 + [("-", 0, 0)] * 2)

        self.one_game(self.folder, *low_run)
        rows = self.rows_and_files()
        self.assertEqual(rows[8][1][0], low, "the game keeps the file of its row")
        self.assertEqual(rows[8][0], rows[8][1])
        self.assertIsNone(rows[9][1])
        self.assertTrue(all(f is None for _, f in rows[:8]), "rows from no recorded game have none")
        kept = self.folder.file("kept.kbr")
        shutil.copy(self.folder.file("hiscore-09.kbr"), kept)

        self.one_game(self.folder, *high_run)
        rows = self.rows_and_files()
        self.assertEqual(rows[8][1][0], high)
        self.assertEqual(rows[9][1][0], low, "a better game moves the file down with its row")
        self.assertTrue(filecmp.cmp(kept, self.folder.file("hiscore-10.kbr"), shallow=False))

        self.one_game(self.folder, *mid_run)
        rows = self.rows_and_files()
        self.assertEqual([f[0] for _, f in rows[8:]], [high, mid])
        for table_row, file_claim in rows[8:]:
            self.assertEqual(table_row, file_claim)
        self.assertNotIn(low, [f and f[0] for _, f in rows], "the row that fell off took its file")
        for r in (9, 10):
            v = run_sim(self.folder, "--verify", self.folder.file(f"hiscore-{r:02d}.kbr"),
                        trace=False, check=False)
            self.assertEqual(v.returncode, 0, v.stderr)


if __name__ == "__main__":
    unittest.main()
