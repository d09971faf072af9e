"""Every capsule type shot with real mouse input: collecting it gives special
shots, the next balls carry the type, and each special shot does its work."""

import math
import unittest

from kembrik import RunFolder, run_sim
from sling import START, balls, first_frame, flying, rings, ship_at, ships, shoot

MASSIVE, FREEZER, NUKE, EXPLOSIVE, ECHO, FRAG, SHOTGUN, X_FRAG, X_SHOT = range(9)

# A capsule made at x 170 drifts left into the path of a ball shot straight up
# in frame 3; the special ball is in the sling by frame 34 and shot in 36.
COLLECT = "3 spawn capsule {type} 170 300\n" + shoot(3, 0, 100)
RELOADED = 34
UP = shoot(36, 0, 100)


def spawn(*ships_at):
    return "".join(f"{RELOADED} spawn ship 0 {x} {y}\n" for x, y in ships_at)


def sling_ball(frame):
    found = [b for b in balls(frame) if b["inSling"]]
    return found[0] if found else None


def hearings(result, sound):
    return sum(f["sounds"].count(sound) for f in result.frames)


class CapsuleTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def play(self, shot_type, frames, extra=""):
        r = run_sim(self.folder, "--frames", frames,
                    script=START + COLLECT.format(type=shot_type) + extra)
        got = first_frame(r, lambda f: f["specialShotsLeft"] != -1)
        self.assertIsNotNone(got, "the capsule was never collected")
        self.assertEqual(got["specialShotType"], shot_type)
        self.assertEqual(got["specialShotsLeft"], 1 if shot_type == NUKE else 5)
        self.assertIn(160, got["sounds"])
        self.assertEqual([c["dead"] for c in got["targets"] if c["cat"] == 3], [1])
        self.assertEqual(flying(got), [], "the ball that collected it is spent")
        self.assertEqual(got["shotHits"], 0, "a capsule is no hit")
        ball = sling_ball(r.frame(RELOADED))
        self.assertEqual(ball["id"], shot_type, "the next ball carries the type")
        self.assertEqual(r.frame(RELOADED)["specialShotsLeft"], 0 if shot_type == NUKE else 4)
        return r

    def fired(self, r):
        """The frame in which the special ball left the sling."""
        f = first_frame(r, lambda f: f["shotsFired"] == 2)
        self.assertIsNotNone(f)
        return f["frame"]

    def test_massive_passes_through_every_ship_on_its_way(self):
        column = [(140, 250), (144, 180), (148, 110)]
        r = self.play(MASSIVE, 160, spawn(*column) + UP)
        gone = [first_frame(r, lambda f, x=x: ship_at(f, x) is None, RELOADED)["frame"]
                for x, _ in column]
        self.assertEqual(gone, sorted(gone), "lowest first")
        self.assertTrue(flying(r.frame(gone[-1]), MASSIVE), "and it flies on")
        self.assertEqual(r.frame(gone[-1])["shotHits"], 3)
        self.assertEqual(r.frames[-1]["shotsMissed"], 0, "leaving the top is no miss")
        self.assertFalse(flying(r.frames[-1], MASSIVE))

    def test_freezer_stops_every_ship_it_passes_and_flies_on(self):
        column = [(140, 250), (148, 150)]
        r = self.play(FREEZER, 120, spawn(*column) + UP)
        for x, _ in column:
            frozen = first_frame(r, lambda f, x=x: ship_at(f, x) and ship_at(f, x)["speed"] == 0)
            self.assertIsNotNone(frozen)
            ys = {ship_at(f, x)["y"] for f in r.frames[frozen["frame"] - 1:]}
            self.assertEqual(len(ys), 1, "frozen where it was hit")
            self.assertTrue(flying(frozen, FREEZER), "the ball goes on")
        self.assertEqual(r.frames[-1]["shotHits"], 4, "two for each ship")
        self.assertEqual(hearings(r, 166), 2)

    def test_nuke_is_one_shot_that_blasts_a_ring_of_radius_500(self):
        r = self.play(NUKE, 150, spawn((144, 200)) + UP + shoot(100, 0, 100))
        hit = first_frame(r, lambda f: rings(f))
        [ring] = rings(hit)
        self.assertEqual(ring["maxRadius"], 500)
        self.assertIn(159, hit["sounds"])
        self.assertAlmostEqual(ring["x"], 144, delta=1)
        self.assertTrue(180 < ring["y"] < 230, ring)
        self.assertFalse(flying(hit, NUKE))
        self.assertIsNone(ship_at(r.frame(hit["frame"] + 2), 144))
        after = first_frame(r, lambda f: sling_ball(f) is not None, hit["frame"])
        self.assertEqual(sling_ball(after)["id"], -1, "the next ball is plain again")
        self.assertEqual(after["specialShotsLeft"], -1)

    def test_explosive_ring_of_radius_100_reaches_only_near_ships(self):
        near, far = (200, 200), (30, 120)
        r = self.play(EXPLOSIVE, 130, spawn((144, 200), near, far) + UP)
        hit = first_frame(r, lambda f: rings(f))
        [ring] = rings(hit)
        self.assertEqual(ring["maxRadius"], 100)
        self.assertNotIn(159, hit["sounds"])
        done = r.frame(hit["frame"] + 21)
        self.assertEqual(rings(done), [])
        self.assertIsNone(ship_at(done, 144))
        self.assertIsNone(ship_at(done, near[0]), "about 60 away")
        self.assertIsNotNone(ship_at(done, far[0]), "about 150 away")

    def test_echo_throws_off_two_plain_balls_along_its_line(self):
        r = self.play(ECHO, 70, UP)
        n = self.fired(r)
        [echo] = flying(r.frame(n), ECHO)
        copies = flying(r.frame(n), -1)
        self.assertEqual(len(copies), 2)
        for copy, share in zip(copies, (2 / 3, 1 / 3)):
            self.assertEqual((copy["x"], copy["y"]), (echo["x"], echo["y"]), "not moved yet")
            self.assertAlmostEqual(copy["vy"], echo["vy"] * share, places=4)
        later = r.frame(n + 5)
        ys = sorted(b["y"] for b in flying(later))
        self.assertEqual(len(ys), 3)
        self.assertLess(ys[0], ys[1] - 10, "spreading apart")
        self.assertEqual({b["x"] for b in flying(later)}, {echo["x"]}, "on one line")

    def test_frag_bursts_into_8_fragments_that_finish_the_ship(self):
        r = self.play(FRAG, 100, spawn((144, 200)) + UP)
        hit = first_frame(r, lambda f: flying(f, X_FRAG), RELOADED)
        frags = flying(hit, X_FRAG)
        self.assertEqual(len(frags), 8)
        for j, b in enumerate(frags):
            self.assertAlmostEqual(b["vx"], 4 * math.sin(j * math.pi / 4), places=5)
            self.assertAlmostEqual(b["vy"], -4 * math.cos(j * math.pi / 4), places=5)
        self.assertFalse(flying(hit, FRAG))
        self.assertIn(163, hit["sounds"])
        self.assertIsNotNone(ship_at(hit, 144), "left to the fragments")
        self.assertIsNone(ship_at(r.frame(hit["frame"] + 1), 144))

    def test_shotgun_fires_7_pellets_in_a_fan_about_its_flight(self):
        r = self.play(SHOTGUN, 70, UP)
        n = self.fired(r)
        pellets = flying(r.frame(n), X_SHOT)
        self.assertEqual(len(pellets), 7)
        self.assertFalse(flying(r.frame(n), SHOTGUN), "the shotgun ball itself is spent")
        speed = math.hypot(pellets[3]["vx"], pellets[3]["vy"])
        self.assertGreater(speed, 10)
        for k, p in zip(range(-3, 4), pellets):
            self.assertAlmostEqual(p["vx"], speed * math.sin(k * math.pi / 30), places=4)
            self.assertAlmostEqual(p["vy"], -speed * math.cos(k * math.pi / 30), places=4)

    def test_five_special_balls_then_plain_ones(self):
        shots = "".join(shoot(36 + 35 * i, 0, 100) for i in range(6))
        r = self.play(FREEZER, 36 + 35 * 6, shots)
        loaded = [sling_ball(f)["id"] for p, f in zip(r.frames, r.frames[1:])
                  if sling_ball(f) and not sling_ball(p)]
        self.assertEqual(loaded, [FREEZER] * 5 + [-1, -1])


if __name__ == "__main__":
    unittest.main()
