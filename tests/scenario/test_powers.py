"""Every power tab shot with real mouse input in the real game: what each
power does to ships, balls and the counters, and when the tab comes and goes."""

import math
import unittest

from kembrik import RunFolder, count_colour, read_bmp, run_sim
from sling import (PARK_X, START, balls, first_frame, flying, mines, puffs, rings, ship_at,
                   ships, shoot, shoot_at, tabs)

NUKE, BARRIER, TIMESTOP, BLACKHOLE, L_BEND, FRAG, SMOKE, MINES, TIMEWARP = range(9)
ACTIVE = {BARRIER: 10, TIMESTOP: 11, BLACKHOLE: 12, TIMEWARP: 13}
SPAWN = 2  # the tab is made before this frame; its own frame count is frame - SPAWN + 1
FIRE = 55  # the ball is let go after the tab has parked (its frame 51)


def tab_script(power, side, y, extra="", spawn=SPAWN, fire=FIRE):
    return (f"{spawn} spawn tab {power} {side} {y}\n"
            + shoot_at(fire, PARK_X[side], y) + extra)


def triggered(result, side, spawn=SPAWN):
    """The frame in which the ball set off the tab on that side."""
    f = first_frame(result, lambda f: not [t for t in tabs(f)
                                           if t["side"] == side and t["power"] < 10], spawn)
    assert f is not None, "the ball never set the tab off"
    return f["frame"]


class Case(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def play(self, frames, script, *args):
        return run_sim(self.folder, "--frames", frames, *args, script=START + script)


class InstantPowersTest(Case):
    """NUKE, L-BEND, FRAG, SMOKE and MINES act at once and end the tab."""

    def test_nuke_sends_a_death_ring_of_radius_500_over_the_screen(self):
        far = (40, 400)
        extra = "3 spawn ship 0 40 100\n3 spawn ship 0 150 60\n3 spawn ship 0 40 400\n"
        r = self.play(200, tab_script(NUKE, 1, 200, extra))
        t = triggered(r, 1)
        hit = r.frame(t)
        self.assertIn(159, hit["sounds"])
        [ring] = rings(hit)
        self.assertEqual((ring["maxRadius"], ring["radius"]), (500, 5))
        self.assertAlmostEqual(ring["x"], PARK_X[1], places=3)
        self.assertEqual(ring["y"], 200)
        before = ships(hit)
        self.assertGreaterEqual(len(before), 4, "three set up and the wave ships")
        self.assertIsNotNone(ship_at(r.frame(t + 30), far[0]), "out of the ring's reach so far")
        radii = [g["radius"] for f in r.frames[t - 1:] for g in rings(f)]
        self.assertEqual(max(radii), 500)
        self.assertEqual(rings(r.frame(t + 101)), [])
        for s in before:
            self.assertIsNone(ship_at(r.frame(t + 101), s["x"]), s)
        self.assertGreaterEqual(r.frame(t + 101)["score"], 4)

    def test_l_bend_turns_the_ball_to_fly_right_at_the_same_speed(self):
        r = self.play(140, tab_script(L_BEND, -1, 200))
        t = triggered(r, -1)
        [before] = flying(r.frame(t - 1))
        [after] = flying(r.frame(t))
        self.assertLess(before["vx"], 0)
        speed = math.hypot(before["vx"], before["vy"])
        self.assertAlmostEqual(after["vx"], speed, places=4)
        self.assertEqual(after["vy"], 0)
        self.assertAlmostEqual(after["x"], before["x"] + speed, places=3)
        self.assertEqual(after["y"], before["y"], "turned before it moved")
        self.assertEqual(r.frame(t)["shotsFired"], 1)
        # It flies on along that line, off the right wall and back.
        later = [b for f in r.frames[t:t + 40] for b in flying(f, -1)]
        self.assertTrue(all(b["y"] == after["y"] for b in later))
        self.assertTrue(any(b["vx"] < 0 for b in later), "bounced off the right wall")

    def test_frag_throws_a_fan_of_11_fragments_away_from_its_side(self):
        for side in (1, -1):
            with self.subTest(side=side):
                r = self.play(110, tab_script(FRAG, side, 200))
                t = triggered(r, side)
                self.assertIn(163, r.frame(t)["sounds"])
                frags = flying(r.frame(t), 7)
                self.assertEqual(len(frags), 11)
                for k, b in enumerate(frags):
                    a = math.pi / 4 + k * math.pi / 20
                    self.assertAlmostEqual(b["vx"], -4 * side * math.sin(a), places=5)
                    self.assertAlmostEqual(b["vy"], 4 * side * math.cos(a), places=5)
                    # Appended behind the ball, so each has moved once already.
                    self.assertAlmostEqual(b["x"], PARK_X[side] + b["vx"], places=3)
                    self.assertAlmostEqual(b["y"], 200 + b["vy"], places=3)
                if side == 1:
                    self.assertAlmostEqual(frags[0]["vx"], -2.83, places=2)
                    self.assertAlmostEqual(frags[0]["vy"], 2.83, places=2)
                    self.assertAlmostEqual(frags[5]["vx"], -4, places=5)
                    self.assertAlmostEqual(frags[10]["vy"], -2.83, places=2)
                self.assertEqual(tabs(r.frame(t + 1)), [])

    def test_smoke_releases_6_puffs_that_drift_inwards_and_rise_away(self):
        r = self.play(560, tab_script(SMOKE, 1, 200))
        t = triggered(r, 1)
        first = puffs(r.frame(t))
        self.assertEqual(len(first), 6)
        for k, p in enumerate(first):
            a = math.pi / 2 + k * math.pi / 20
            self.assertTrue(-5.9 < p["vx"] < -0.97, p)  # 1 to 6 towards the middle, x 0.98
            self.assertAlmostEqual(p["vy"], -4 * math.cos(a) - 0.05, places=5)
        tops = [min(p["y"] for p in puffs(f)) for f in r.frames[t:] if puffs(f)]
        self.assertLess(min(tops), 0, "they rise off the top")
        gone = first_frame(r, lambda f: not puffs(f), t)
        self.assertIsNotNone(gone, "every puff is removed above the top")

    def test_mines_spread_settle_blink_and_go_off_on_a_ship(self):
        r = self.play(300, tab_script(MINES, 1, 200))
        t = triggered(r, 1)
        self.assertIn(163, r.frame(t)["sounds"])
        laid = mines(r.frame(t))
        self.assertEqual(len(laid), 11)
        self.assertLess(laid[0]["vy"], -2.6, "the first upwards")
        self.assertGreater(laid[-1]["vy"], 2.6, "the last downwards")
        self.assertTrue(all(m["vx"] < 0 for m in laid), "towards the middle")
        for n in range(t, t + 150):
            self.assertEqual([m["age"] for m in mines(r.frame(n))], [n - t + 1] * 11)
        settled = mines(r.frame(t + 150))
        for m in settled:
            self.assertLess(math.hypot(m["vx"], m["vy"]), 0.01)
            self.assertTrue(PARK_X[1] - 115 < m["x"] < PARK_X[1] - 18, m)
        for a, b in zip(settled, mines(r.frame(t + 160))):
            self.assertLess(math.hypot(a["x"] - b["x"], a["y"] - b["y"]), 0.1, "at rest")

        # A ship comes down onto the first mine; shots of the bar on and off.
        m = settled[0]
        target = m["x"] + 3
        # The middle bar shows up to age 50, then blinks: off while (age / 12) is even.
        bars = {age: self.folder.file(f"mines{age}.bmp") for age in (40, 55, 65, 150, 160)}
        shots = [a for age, path in bars.items() for a in ("--shot", f"{t + age - 1}:{path}")]
        ship = f"{t + 150} spawn ship 0 {target} {m['y'] - 15}\n"
        r = self.play(300, tab_script(MINES, 1, 200, ship), *shots)
        boom = first_frame(r, lambda f: len(mines(f)) == 10, t)
        self.assertIsNotNone(boom, "the mine went off")
        ship = [s for s in boom["targets"] if abs(s["x"] - target) < 1e-3][0]
        self.assertEqual(ship["dead"], 1)
        self.assertIn(163, boom["sounds"])
        before = ship_at(r.frame(boom["frame"] - 1), target)
        self.assertGreater(math.hypot(before["x"] - m["x"], before["y"] - m["y"]), 10)
        self.assertLessEqual(math.hypot(ship["x"] - m["x"], ship["y"] - m["y"]), 10)

        yellow = (255, 255, 0)
        for age, path in bars.items():
            rows = read_bmp(path)[3]
            lit = [count_colour(rows, (int(g["x"]), int(g["y"]) - 2, int(g["x"]) + 1,
                                       int(g["y"]) + 2), yellow)
                   for g in mines(r.frame(t + age - 1))]
            with self.subTest(age=age):
                self.assertEqual(lit, [0 if age in (55, 150) else 4] * 11)


class LastingPowersTest(Case):
    """BARRIER, TIMESTOP, BLACKHOLE and TIMEWARP turn the tab into an effect
    that lasts until the tab's frame 500."""

    def test_barrier_kills_ships_and_balls_inside_its_5_pixel_band(self):
        y = 250
        band = "".join(f"150 spawn ship 0 {x} {sy}\n" for x, sy in
                       [(60, y - 5), (100, y - 4.9), (180, y + 5), (220, y + 4.9)])
        slow_ball = shoot(160, 0, 40)
        r = self.play(520, tab_script(BARRIER, -1, y, band + slow_ball))
        t = triggered(r, -1)
        self.assertLess(t, 150)
        self.assertEqual(tabs(r.frame(t))[0]["power"], ACTIVE[BARRIER])
        at = r.frame(150)
        self.assertIsNotNone(ship_at(at, 60), "exactly 5.0 above: outside the band")
        self.assertIsNone(ship_at(at, 100), "4.9 above: on the line")
        self.assertIsNotNone(ship_at(at, 180), "exactly 5.0 below: outside the band")
        self.assertIsNone(ship_at(at, 220), "4.9 below: on the line")
        self.assertIn(163, at["sounds"])
        # One step down takes the ship above into the band.
        self.assertIsNone(ship_at(r.frame(151), 60))
        self.assertIsNotNone(ship_at(r.frame(515), 180), "moving away, it lives")

        # A slow ball fired straight up dies on the line.
        ups = [b for f in r.frames[160:300] for b in flying(f)]
        self.assertTrue(ups)
        self.assertTrue(y - 5 < min(b["y"] for b in ups) < y + 5)
        self.assertEqual(r.frame(300)["shotsMissed"], 0, "it never left the top")
        self.assertEqual(r.frame(300)["shotsFired"], 2)

        self.assertEqual(tabs(r.frame(SPAWN + 499))[0]["frame"], 500)
        self.assertEqual(tabs(r.frame(SPAWN + 500)), [], "removed in its frame 501")

    def test_two_time_stops_hold_ships_until_both_tabs_end(self):
        script = (tab_script(TIMESTOP, 1, 200) + "40 spawn tab 2 -1 250\n"
                  + shoot_at(100, PARK_X[-1], 250))
        r = self.play(610, script)
        first, second = triggered(r, 1), triggered(r, -1, 40)
        self.assertEqual(r.frame(first)["timeStopCount"], 1)
        self.assertEqual(r.frame(second)["timeStopCount"], 2)
        counts = [f["timeStopCount"] for f in r.frames]
        self.assertEqual(counts[second - 1:SPAWN + 499], [2] * (SPAWN + 500 - second))
        self.assertEqual(counts[SPAWN + 499:40 + 499], [1] * 38, "the first tab ended in its frame 501")
        self.assertEqual(counts[40 + 499:], [0] * (610 - 539), "and the second in its frame 501")

        held = ships(r.frame(first))
        self.assertTrue(held)
        for s in held:
            # (The last tab ends in frame 540; ships after it in the list move then.)
            ys = [ship_at(r.frame(n), s["x"])["y"] for n in range(first + 1, 540)]
            self.assertEqual(set(ys), {ys[0]}, "no ship moves while a stop holds")
            self.assertGreater(ship_at(r.frame(545), s["x"])["y"], ys[0], "moving again")
        # Waves falling due during the stop are skipped, not made up later.
        arrivals = [f["frame"] for p, f in zip(r.frames, r.frames[1:]) if len(ships(f)) > len(ships(p))]
        self.assertFalse([n for n in arrivals if first < n <= 540], arrivals)
        self.assertIn(601, arrivals)

    def test_black_hole_pulls_ships_in_and_destroys_them_within_10_pixels(self):
        hole = (PARK_X[1], 200)
        near = "".join(f"150 spawn ship 0 {PARK_X[1]} {y}\n" for y in (200 - 9.9, 210))
        straight_up = shoot(100, 0, 100)
        r = self.play(200, tab_script(BLACKHOLE, 1, 200, "3 spawn ship 0 225 200\n" + near + straight_up))
        t = triggered(r, 1)
        self.assertEqual(tabs(r.frame(t))[0]["power"], ACTIVE[BLACKHOLE])

        def pulled(f):
            return [s for s in ships(f) if s["y"] > 150 and s["x"] > 200 and f["frame"] < 150]

        path = [pulled(f)[0] for f in r.frames[t - 1:150] if pulled(f)]
        dists = [math.hypot(s["x"] - hole[0], s["y"] - hole[1]) for s in path]
        self.assertGreater(len(path), 5)
        self.assertEqual(dists, sorted(dists, reverse=True), "drawn ever closer")
        self.assertGreater(path[-1]["x"], 225, "pulled sideways, towards the hole")
        self.assertLess(dists[-1], 12)
        self.assertLess(len(path), 150 - t, "destroyed before frame 150")

        # A ball shot straight up is drawn sideways towards the hole.
        bent = [b["vx"] for f in r.frames[100:140] for b in flying(f)]
        self.assertTrue(bent)
        self.assertEqual(bent, sorted(bent))
        self.assertGreater(bent[-1], 5)

        # Set down 9.9 and 10 pixels from the centre (after the tab in the list,
        # so the hole meets them before they move).
        at = [s for s in ships(r.frame(150)) if abs(s["x"] - PARK_X[1]) < 1e-3]
        self.assertEqual(len(at), 1, "the one 9.9 away is gone")
        self.assertAlmostEqual(at[0]["y"], 210 - 2 + 0.2, places=3, msg="pulled 20/10, then its step")
        self.assertFalse([s for s in ships(r.frame(151)) if abs(s["x"] - PARK_X[1]) < 1e-3])

    def test_time_warp_sends_ships_up_at_three_times_their_speed(self):
        r = self.play(520, tab_script(TIMEWARP, 1, 200, "3 spawn ship 3 60 150\n"))
        t = triggered(r, 1)
        self.assertIn(169, r.frame(t)["sounds"])
        self.assertEqual(tabs(r.frame(t))[0]["power"], ACTIVE[TIMEWARP])
        counts = [f["timeWarpCount"] for f in r.frames]
        end = SPAWN + 500
        self.assertEqual(counts[t - 1:end - 1], [1] * (end - t))
        self.assertEqual(counts[end - 1:], [0] * (520 - end + 1))
        steps = []
        for p, f in zip(r.frames[t:], r.frames[t + 1:]):
            for s in ships(f):
                q = ship_at(p, s["x"])
                if q and f["frame"] not in (end, end + 1):
                    want = -3 * s["speed"] if f["frame"] < end else s["speed"]
                    steps.append(s["y"] - q["y"] - want)
        self.assertGreater(len(steps), 700)
        self.assertLess(max(abs(d) for d in steps), 1e-3)
        self.assertEqual({round(s["speed"], 2) for s in ships(r.frame(t))}, {0.2, 0.62})


class ScheduleTest(unittest.TestCase):
    def test_a_capsule_comes_at_frame_500_and_a_tab_at_1200(self):
        with RunFolder() as folder:
            r = run_sim(folder, "--frames", 1200, script=START)
            self.assertEqual([f["frame"] for f in r.frames if 167 in f["sounds"]], [500])
            self.assertEqual([f["frame"] for f in r.frames if 168 in f["sounds"]], [1200])
            self.assertEqual([len([o for o in f["targets"] if o["cat"] == 3]) for f in
                              (r.frame(499), r.frame(500))], [0, 1])
            [capsule] = [o for o in r.frame(500)["targets"] if o["cat"] == 3]
            # Made after the frame's updates: not moved yet, drawn once.
            self.assertIn(capsule["x"], (308, -20), "at either edge")
            self.assertEqual((capsule["y"], capsule["lifetime"], capsule["animFrame"]), (200, 400, 1))
            self.assertFalse(tabs(r.frame(1199)))
            [tab] = tabs(r.frame(1200))
            self.assertEqual((tab["frame"], tab["x"]), (0, -100))
            self.assertIn(tab["side"], (1, -1))
            self.assertTrue(100 <= tab["y"] < 300 and 0 <= tab["power"] <= 8, tab)


if __name__ == "__main__":
    unittest.main()
