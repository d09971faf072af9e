"""The high-score table and its rows' recordings under faults: a saver is
killed with SIGKILL at each rename of a save (strace's fault injection) and at
random moments, then started again; and two savers share one folder. After
every run the folder is consistent: each row's hiscore-NN.kbr claims that
row's score and level, no row lost its recording, nothing of a save is left
over; and with two savers every row either saved survives."""

import os
import random
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

from recording import read_claim, read_table

SAVER = os.environ.get("KEMBRIK_TABLE_SAVER", "build/kembrik_table_saver")
RANDOM_KILLS = int(os.environ.get("KEMBRIK_TABLE_KILLS", "25"))
# Renames one save makes at most: its recording, the plan, the table, then
# each of ten files parked and placed.
MAX_RENAMES = 25
TIME_LIMIT = 30  # seconds for any one saver run


def score_of(i):
    return 1000 + (37 * i) % 1000


def saver(folder, first, count):
    return [os.path.abspath(SAVER), folder, str(first), str(count)]


def start_again(folder):
    """A fresh start in the folder: the saver with nothing to save recovers."""
    subprocess.run(saver(folder, 0, 0), check=True, timeout=TIME_LIMIT)


class TableKillTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="kembrik-table-")
        # Ten rows, each with its recording.
        self.base = os.path.join(self.root, "base")
        os.mkdir(self.base)
        subprocess.run(saver(self.base, 0, 12), check=True, timeout=TIME_LIMIT)

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def copy_of_base(self, name):
        folder = os.path.join(self.root, name)
        shutil.copytree(self.base, folder)
        return folder

    def assert_consistent(self, folder, context):
        rows = read_table(os.path.join(folder, "hiscores.dat"))
        for r, (initials, score, level) in enumerate(rows):
            path = os.path.join(folder, f"hiscore-{r + 1:02d}.kbr")
            # Every row of these tables was saved with a recording.
            self.assertTrue(os.path.exists(path), f"{context}: row {r + 1} lost its recording")
            claim = read_claim(path)
            self.assertEqual((claim["score"], claim["level"]), (score, level),
                             f"{context}: row {r + 1} ({initials}) holds another game")
        expected = {"hiscores.dat"} | {f"hiscore-{r:02d}.kbr" for r in range(1, 11)}
        self.assertEqual(set(os.listdir(folder)), expected, context)
        return rows

    def test_killed_at_each_rename(self):
        before = read_table(os.path.join(self.base, "hiscores.dat"))
        tables = set()
        for n in range(1, MAX_RENAMES + 1):
            folder = self.copy_of_base(f"rename-{n}")
            inject = f"inject=rename,renameat,renameat2:signal=SIGKILL:when={n}"
            # The signal comes as the rename is entered: the rename is not made.
            # (The sanitizer build's leak check cannot run under ptrace.)
            env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "")
                       + ":detect_leaks=0")
            run = subprocess.run(["strace", "-o", os.devnull, "-e", inject]
                                 + saver(folder, 100, 1), env=env, timeout=TIME_LIMIT)
            start_again(folder)
            rows = self.assert_consistent(folder, f"started again after rename {n}")
            tables.add(tuple(rows))
            if run.returncode != -signal.SIGKILL:
                self.assertEqual(run.returncode, 0, f"the saver failed with rename {n} to come")
                break  # the save made fewer renames than n: all were tried
        else:
            self.fail(f"a save made more than {MAX_RENAMES} renames")
        # Early kills leave the old table, later ones the new, and only those.
        after = [("WD", score_of(100), 1)] + before[:9]
        self.assertEqual(tables, {tuple(before), tuple(after)}, "the new row's table")
        self.assertGreater(n, 5, "the kills did not reach the moves")

    def test_killed_at_random_moments(self):
        rng = random.Random(20270103)
        seen = set()
        for kill in range(RANDOM_KILLS):
            folder = self.copy_of_base(f"random-{kill}")
            p = subprocess.Popen(saver(folder, 200 + 40 * kill, 40))
            time.sleep(rng.uniform(0.001, 0.05))
            p.send_signal(signal.SIGKILL)
            p.wait(timeout=TIME_LIMIT)
            start_again(folder)
            seen.add(tuple(self.assert_consistent(folder, f"random kill {kill}")))
        self.assertGreater(len(seen), 1, "no kill landed after a save")

    def test_two_savers_in_one_folder_keep_every_row(self):
        folder = os.path.join(self.root, "shared")
        os.mkdir(folder)
        firsts = (300, 400)
        savers = [subprocess.Popen(saver(folder, first, 20)) for first in firsts]
        for p in savers:
            self.assertEqual(p.wait(timeout=TIME_LIMIT), 0)
        rows = self.assert_consistent(folder, "two savers")
        best = sorted((score_of(i) for first in firsts for i in range(first, first + 20)),
                      reverse=True)[:10]
        self.assertEqual([score for _, score, _ in rows], best)


if __name__ == "__main__":
    unittest.main()
