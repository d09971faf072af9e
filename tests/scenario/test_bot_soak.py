"""The bot plays many whole games with different clocks. Every run must end
cleanly (under the sanitizer build a memory fault or undefined behaviour ends
it with an error), fire and hit; over all runs the bot collects capsules and
sets off every kind of power tab; and the same command gives the same trace."""

import concurrent.futures
import hashlib
import json
import os
import re
import subprocess
import unittest

from kembrik import SIM, RunFolder

RUNS = int(os.environ.get("KEMBRIK_SOAK_RUNS", "50"))
FRAMES = int(os.environ.get("KEMBRIK_SOAK_FRAMES", "30000"))
POWER_NAMES = ["NUKE", "BARRIER", "TIMESTOP", "BLACKHOLE", "L-BEND", "FRAG", "SMOKE", "MINES",
               "TIMEWARP"]
LASTING = {10: 1, 11: 2, 12: 3, 13: 8}  # active effect -> the power that became it
SOUNDS = re.compile(r'"sounds":\[([0-9,]*)\]')
STATE = re.compile(r'"state":"([A-Z_]+)"')
# One game per core this process may use (taskset narrows it), not per core
# of the machine: sanitizer runs are large.
WORKERS = max(1, len(os.sched_getaffinity(0)))


def play(clock):
    """Runs the bot; returns (exit code, stderr, summary, powers set off, capsules taken,
    digest of the trace)."""
    with RunFolder() as folder:
        proc = subprocess.Popen([os.path.abspath(SIM), "--bot", "--frames", str(FRAMES), "--clock",
                                 str(clock), "--trace", "-"], cwd=folder.path,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        digest = hashlib.sha256()
        powers, capsules = set(), 0
        tabs = {}  # (side, y) -> (power, frame) of a tab seen in the previous frame
        last = ""
        for line in proc.stdout:
            digest.update(line.encode())
            last = line
            sounds = SOUNDS.search(line)
            if sounds and "160" in sounds.group(1).split(","):
                capsules += 1
            if '"cat":4' not in line and not tabs:
                continue
            frame = json.loads(line)
            seen = {}
            for o in frame.get("targets", []):
                if o["cat"] == 4:
                    seen[(o["side"], o["y"])] = (o["power"], o["frame"])
                    if o["power"] in LASTING:
                        powers.add(LASTING[o["power"]])
            for key, (power, age) in tabs.items():
                # A waiting tab that vanishes early was set off (not ended, not
                # cleared away with the rest at the end of a game).
                if key not in seen and power < 10 and age < 500 and frame["state"] in (
                        "PLAYING", "GAME_OVER"):
                    powers.add(power)
            tabs = seen
        stderr = proc.stderr.read()
        code = proc.wait()
        summary = json.loads(last) if last.startswith('{"frames"') else None
        return code, stderr, summary, powers, capsules, digest.hexdigest()


class BotSoakTest(unittest.TestCase):
    def test_many_games(self):
        clocks = [1000 + 7919 * i for i in range(RUNS)]
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            results = list(pool.map(play, clocks))
        powers, capsules = set(), 0
        for clock, (code, stderr, summary, p, c, _) in zip(clocks, results):
            with self.subTest(clock=clock):
                self.assertEqual(code, 0, stderr[-2000:])
                self.assertEqual(summary["frames"], FRAMES)
                self.assertGreater(summary["shotsFired"], 0)
                self.assertGreater(summary["shotHits"], 0)
            powers |= p
            capsules += c
        self.assertGreater(capsules, 0, "the bot collects capsules")
        missing = [POWER_NAMES[i] for i in range(9) if i not in powers]
        self.assertEqual(missing, [], "every power is set off at least once")

    def test_the_same_clock_gives_the_same_trace(self):
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            first, second, other = pool.map(play, [4711, 4711, 4712])
        self.assertEqual(first[0], 0, first[1][-2000:])
        self.assertEqual(first[5], second[5])
        self.assertNotEqual(first[5], other[5], "another clock plays another game")


if __name__ == "__main__":
    unittest.main()
