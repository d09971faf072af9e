"""A game played with real input messages: the launch, the spawn schedule,
scoring, losing, and a new high score typed in and saved."""

import os
import unittest

from kembrik import RunFolder, hiscores_text, run_sim

START = "1 down 144 300\n1 up 144 300\n"


def balls(frame):
    return [o for o in frame["effects"] if o["cat"] == 0]


class LaunchTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def test_a_pull_of_100_pixels_leaves_the_sling_in_the_11th_update(self):
        # Press, drag 100 pixels straight down, release before frame 5.
        script = START + "3 down 100 200\n4 move 100 300\n5 up 100 300\n"
        r = run_sim(self.folder, "--frames", 20, script=script)
        dragged = balls(r.frame(4))[0]
        self.assertEqual((dragged["x"], dragged["launched"]), (144, 0))
        self.assertAlmostEqual(dragged["y"], 560.8, places=3)
        updates = r.frames[4:]  # frame 5 runs the first update after the release
        left = [i for i, f in enumerate(updates, 1) if balls(f) and balls(f)[0]["inSling"] == 0]
        self.assertEqual(left[0], 11)
        ball = balls(updates[10])[0]
        self.assertAlmostEqual(ball["y"], 455.1, delta=0.05)
        self.assertAlmostEqual(ball["vy"], -14.18, delta=0.01)
        self.assertEqual(updates[10]["shotsFired"], 1)
        self.assertIn(161, updates[10]["sounds"], "the elastic's twang")

    def test_a_click_without_dragging_fires_nothing(self):
        script = START + "3 down 144 400\n3 up 144 400\n"
        r = run_sim(self.folder, "--frames", 8, script=script)
        self.assertEqual(r.frames[-1]["shotsFired"], 0)
        ball = balls(r.frames[-1])[0]
        self.assertEqual((ball["inSling"], ball["launched"]), (1, 0))

    def test_dragging_up_stops_at_300(self):
        script = START + "3 down 144 400\n4 move 150 100\n"
        r = run_sim(self.folder, "--frames", 4, script=script)
        ball = balls(r.frame(4))[0]
        self.assertEqual((ball["x"], ball["y"]), (150, 300))


class ScheduleTest(unittest.TestCase):
    def test_wave_and_armored_ships_arrive_on_time(self):
        with RunFolder() as folder:
            r = run_sim(folder, "--frames", 1001, script=START)
            # Frame F of the trace is game frame F (the click lands before frame 1).
            arrivals = []
            seen = 0
            for f in r.frames:
                ships = [o for o in f["targets"] if o["cat"] in (1, 2)]
                if len(ships) > seen:
                    arrivals.append((f["frame"], ships[-1]["cat"]))
                seen = len(ships)
            self.assertEqual(arrivals[:3], [(1, 1), (76, 1), (151, 1)])
            self.assertEqual(arrivals[-1], (1000, 2), "the first armored ship")
            armored = [o for o in r.frame(1000)["targets"] if o["cat"] == 2][0]
            self.assertEqual((armored["y"] > -25.5, armored["hitPoints"]), (True, 5))
            capsules = [f["frame"] for f in r.frames if 167 in f["sounds"]]
            self.assertEqual(capsules, [500])


class GameOverTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def test_a_ship_at_the_sling_ends_the_game_with_a_fail_zap(self):
        script = START + "5 spawn ship 0 200 450\n"
        r = run_sim(self.folder, "--frames", 220, script=script)
        over = next(f for f in r.frames if f["state"] == "GAME_OVER")
        self.assertIn(157, over["sounds"])
        zaps = [o for o in over["effects"] if "growth" in o]
        self.assertEqual(len(zaps), 1)
        self.assertAlmostEqual(zaps[0]["x"], 200, places=3)
        self.assertGreaterEqual(zaps[0]["y"], 460.8)
        self.assertEqual(r.frames[-1]["state"], "TITLE", "no high score: back to the title")
        self.assertEqual(r.frames[-1]["targets"], [])

    def test_a_new_high_score_is_typed_in_and_saved(self):
        self.folder.write("hiscores.dat", hiscores_text([("ZZ", 0, 0)] * 10))
        # Shoot straight up at a ship waiting over the sling, then let one land.
        script = (START + "2 spawn ship 0 144 250\n"
                  "3 down 144 400\n4 move 144 500\n5 up 144 500\n"
                  "60 spawn ship 0 30 459\n")
        keys = "".join(f"{200 + 2 * i} keyup {k}\n" for i, k in
                       enumerate([ord("B"), ord("O"), ord("T"), ord("X"), 8, 13]))
        r = run_sim(self.folder, "--frames", 230, script=script + keys)
        self.assertGreater(r.frame(59)["score"], 0)
        states = [f["state"] for f in r.frames]
        self.assertIn("ENTER_INITIALS", states)
        self.assertEqual(states[-1], "TITLE")
        with open(self.folder.file("hiscores.dat"), "rb") as f:
            lines = f.read().split(b"\r\n")
        # The fourth letter is ignored and Backspace takes the third back.
        self.assertEqual(lines[:3], [b"BO", str(r.frame(59)["score"]).encode(), b"0"])
        self.assertEqual(len(lines), 31, "30 lines, each ending in CR LF")


def straight_shot(frame):
    """Pulls the ball 100 pixels straight down and lets go: it flies straight up."""
    return f"{frame} down 144 400\n{frame + 1} move 144 500\n{frame + 2} up 144 500\n"


class ScoringTest(unittest.TestCase):
    """Ten shots with so many hits and misses, then an eleventh that hits: its
    points are the multiplier of the accuracy the HUD showed when the ship was
    removed, (hits + 1 - misses) / 11, times the ship's level + 1."""

    CASES = [  # hits, misses among the first ten shots, accuracy then, multiplier
        (10, 0, 100.0, 5), (9, 1, 81.8, 4), (8, 2, 63.6, 3), (7, 3, 45.5, 2), (5, 5, 9.1, 1)]

    def test_each_multiplier(self):
        for hits, misses, accuracy, multiplier in self.CASES:
            with self.subTest(accuracy=accuracy), RunFolder() as folder:
                script = START
                for i in range(11):
                    base = 5 + 40 * i
                    if i >= misses:  # the misses go first, so all have left the screen
                        script += f"{base} spawn ship 0 144 250\n"
                    script += straight_shot(base)
                r = run_sim(folder, "--frames", 5 + 40 * 11 + 30, script=script)
                before_last = r.frame(5 + 40 * 10)
                self.assertEqual((before_last["shotHits"], before_last["shotsMissed"]),
                                 (hits, misses))
                scores = [f["score"] for f in r.frames]
                gains = [b - a for a, b in zip(scores, scores[1:]) if b != a]
                self.assertEqual(len(gains), hits + 1)
                self.assertEqual(gains[-1], multiplier * (0 + 1))


class BotTest(unittest.TestCase):
    def test_the_bot_plays_fires_and_hits(self):
        with RunFolder() as folder:
            r = run_sim(folder, "--frames", 3000, "--bot", "--clock", 4242, trace=False)
            self.assertGreater(r.summary["shotsFired"], 20)
            self.assertGreater(r.summary["shotHits"], 5)


if __name__ == "__main__":
    unittest.main()
