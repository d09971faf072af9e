"""A game that paints nothing (--canvas none, what --verify plays with) runs
its rules exactly as a painted one: the same trace and summary, byte for
byte, over bot games and every power tab and capsule the fingerprint sets
up; and a verification gives the same answer both ways."""

import importlib.util
import os
import unittest

from kembrik import RunFolder, run_sim

_ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
_spec = importlib.util.spec_from_file_location(
    "fingerprint", os.path.join(_ROOT, "scripts", "fingerprint.py"))
fingerprint = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(fingerprint)

BOT_CLOCKS = (7, 123456789)
BOT_FRAMES = 4000


class Unpainted(unittest.TestCase):
    def assertSameLines(self, painted, unpainted):
        """Names the first line that differs (a diff of whole traces takes minutes)."""
        a, b = painted.splitlines(), unpainted.splitlines()
        for n, (x, y) in enumerate(zip(a, b), 1):
            if x != y:
                self.fail(f"line {n} differs:\n painted   {x[:300]}\n unpainted {y[:300]}")
        self.assertEqual(len(a), len(b), "one has more lines")

    def both_ways(self, folder, *args, script=None):
        painted = run_sim(folder, *args, script=script)
        unpainted = run_sim(folder, *args, "--canvas", "none", script=script)
        return painted, unpainted

    def test_bot_games_trace_the_same(self):
        with RunFolder() as folder:
            for clock in BOT_CLOCKS:
                with self.subTest(clock=clock):
                    painted, unpainted = self.both_ways(folder, "--bot", "--clock", clock,
                                                        "--frames", BOT_FRAMES)
                    self.assertGreater(painted.summary["shotsFired"], 10)
                    self.assertSameLines(painted.trace_text, unpainted.trace_text)
                    self.assertEqual(painted.stdout, unpainted.stdout)

    def test_every_power_and_capsule_traces_the_same(self):
        # The barrier's flicker draws from the generator, a capsule's colour
        # steps as it is drawn, the HUD works out the accuracy: drawing's
        # effects on the rules are all among these.
        runs = fingerprint.scripted_runs()
        self.assertGreaterEqual(len(runs), 19)
        with RunFolder() as folder:
            for name, (script, frames, extra) in sorted(runs.items()):
                with self.subTest(run=name):
                    painted, unpainted = self.both_ways(folder, "--frames", frames, *extra,
                                                        script=script)
                    self.assertSameLines(painted.trace_text, unpainted.trace_text)
                    self.assertEqual(painted.stdout, unpainted.stdout)

    def test_a_verification_answers_the_same_painted(self):
        with RunFolder() as folder:
            run_sim(folder, "--bot", "--record", "--clock", 5, "--frames", 3000, trace=False)
            game = folder.file("last-game.kbr")
            for how in (("--loose",), ()):
                with self.subTest(how=how):
                    painted = run_sim(folder, "--verify", game, *how, "--canvas", "software",
                                      check=False)
                    unpainted = run_sim(folder, "--verify", game, *how, check=False)
                    self.assertEqual((painted.returncode, painted.stdout, painted.stderr),
                                     (unpainted.returncode, unpainted.stdout, unpainted.stderr))
                    self.assertSameLines(painted.trace_text, unpainted.trace_text)
                    self.assertGreater(len(unpainted.frames), 2000)

    def test_no_pixels_means_no_screenshots(self):
        with RunFolder() as folder:
            for extra in (("--shot", f"2:{folder.file('x.bmp')}"), ("--check-present",)):
                r = run_sim(folder, "--canvas", "none", "--frames", 3, *extra, check=False)
                self.assertEqual(r.returncode, 2)
                self.assertIn("--canvas none paints no pixel", r.stderr)


if __name__ == "__main__":
    unittest.main()
