"""Saves killed at any moment: a helper saves the high-score table and the
sound setting over and over, alternating two versions, and is killed with
SIGKILL at random moments, sometimes two of them saving in one folder at
once. After every kill the files on disk are exactly one version or the
other, never empty, cut short or mixed."""

import os
import random
import signal
import subprocess
import tempfile
import time
import unittest

SAVE_LOOP = os.environ.get("KEMBRIK_SAVE_LOOP", "build/kembrik_save_loop")
KILLS = int(os.environ.get("KEMBRIK_SAVE_KILLS", "150"))

# Lines of another section that every rewrite must keep byte for byte.
OTHER = b"[Other]\r\nkeep=1\r\r\n"


def scores(letter):
    rows = [f"{letter * 3}\r\n{1000 - 100 * r}\r\n{10 - r}\r\n" for r in range(10)]
    return "".join(rows).encode()


def settings(value):
    return OTHER + b"[Software\\PLX]\nKembrikSoundSetting=" + value + b"\n"


class SaveKillTest(unittest.TestCase):
    def test_a_killed_save_leaves_the_old_file_or_the_new_one(self):
        rng = random.Random(20261218)
        folder = tempfile.mkdtemp(prefix="kembrik-kill-")
        with open(os.path.join(folder, "settings.ini"), "wb") as f:
            f.write(OTHER)
        try:
            seen = set()
            for kill in range(KILLS):
                savers = [subprocess.Popen([os.path.abspath(SAVE_LOOP), folder])
                          for _ in range(1 if kill % 3 else 2)]
                time.sleep(rng.uniform(0.002, 0.03))
                for p in savers:
                    p.send_signal(signal.SIGKILL)
                for p in savers:
                    p.wait()
                    self.assertEqual(p.returncode, -signal.SIGKILL, "the saver stopped by itself")
                path = os.path.join(folder, "hiscores.dat")
                if not os.path.exists(path):
                    continue  # killed before its first save ever finished
                with open(path, "rb") as f:
                    table = f.read()
                with open(os.path.join(folder, "settings.ini"), "rb") as f:
                    setting = f.read()
                self.assertIn(table, (scores("A"), scores("B")), f"kill {kill}")
                self.assertIn(setting, (settings(b"Y"), settings(b"N"), OTHER), f"kill {kill}")
                seen.add(table)
            # Both versions were caught on disk, so the kills did land mid-loop.
            self.assertEqual(seen, {scores("A"), scores("B")})
            # A killed save may leave its own temporary file; nothing else
            # appears, and no temporary file is ever under a fixed name.
            for name in os.listdir(folder):
                if name in ("hiscores.dat", "settings.ini"):
                    continue
                self.assertRegex(name, r"^(hiscores\.dat|settings\.ini)\.tmp-\w{6}$")
        finally:
            subprocess.run(["rm", "-rf", folder], check=False)


if __name__ == "__main__":
    unittest.main()
