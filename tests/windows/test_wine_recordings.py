"""Recordings across systems: the Windows runners under Wine, 32- and 64-bit,
record a bot game byte for byte as the Linux runner does, verify the Linux
runner's recording, and the Linux runner verifies theirs; the verifier in
the players' zips, beside its readme, checks a Linux high score."""

import filecmp
import os
import shlex
import subprocess
import sys
import shutil
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_wine import BUILDS, LINUX_SIM, ensure_prefix, wine_command, wine_env  # noqa: E402

from kembrik import RunFolder  # noqa: E402
from recording import write_table  # noqa: E402

# The bot's first game at this clock ends before the run does; the second is
# still going at the end, so both kinds of kept game are compared.
RECORD = ("--bot", "--record", "--clock", "7", "--frames", "17200")
KEPT = ("hiscore-01.kbr", "last-game.kbr")
LOOSE = {"last-game.kbr": ("--loose",)}


def run(command, folder, *args):
    return subprocess.run(command + list(args), cwd=folder.path, capture_output=True, text=True,
                          timeout=900)


class RecordingsAcrossSystems(unittest.TestCase):
    def test_windows_and_linux_record_and_verify_each_others_games(self):
        linux_sim = [os.path.abspath(LINUX_SIM)]
        with RunFolder() as linux:
            write_table(linux.file("hiscores.dat"), [("-", 0, 0)] * 10)
            self.assertEqual(run(linux_sim, linux, *RECORD).returncode, 0)
            for name, build in BUILDS.items():
                ensure_prefix(build)
                windows_sim = shlex.split(wine_command(build, "kembrik-sim.exe"))
                with self.subTest(build=name), RunFolder() as windows:
                    write_table(windows.file("hiscores.dat"), [("-", 0, 0)] * 10)
                    r = run(windows_sim, windows, *RECORD)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    for kept in KEPT:
                        self.assertTrue(filecmp.cmp(linux.file(kept), windows.file(kept),
                                                    shallow=False), f"{kept} differs")
                        # Each system checks the other's file.
                        os.rename(windows.file(kept), windows.file("windows-" + kept))
                        with open(linux.file(kept), "rb") as src, \
                                open(windows.file(kept), "wb") as dst:
                            dst.write(src.read())
                        # A game still going is not a finished one: only the
                        # loose check takes it.
                        how = LOOSE.get(kept, ())
                        r = run(windows_sim, windows, "--verify", kept, *how)
                        self.assertEqual(r.returncode, 0, f"{name} --verify {kept}: {r.stderr}")
                        r = run(linux_sim, windows, "--verify", "windows-" + kept, *how)
                        self.assertEqual(r.returncode, 0, f"linux --verify {kept}: {r.stderr}")

    def test_the_players_zip_checks_a_high_score_with_its_readme_beside(self):
        with RunFolder() as linux:
            write_table(linux.file("hiscores.dat"), [("-", 0, 0)] * 10)
            self.assertEqual(run([os.path.abspath(LINUX_SIM)], linux, *RECORD).returncode, 0)
            for name, build in BUILDS.items():
                ensure_prefix(build)
                with self.subTest(build=name), tempfile.TemporaryDirectory() as unpacked:
                    with zipfile.ZipFile(os.path.join(build, f"kembrik-{name}.zip")) as z:
                        z.extractall(unpacked)
                    folder = os.path.join(unpacked, "kembrik")
                    with open(os.path.join(folder, "README.txt"), "rb") as f:
                        readme = f.read()
                    self.assertIn(b"kembrik-sim.exe --verify hiscore-01.kbr\r\n", readme)
                    self.assertEqual(readme.count(b"\n"), readme.count(b"\r\n"), "Windows line ends")
                    self.assertIn(b"HKEY_CURRENT_USER\\Software\\PLX", readme)
                    shutil.copy(linux.file("hiscore-01.kbr"), folder)
                    r = subprocess.run(["wine", os.path.join(folder, "kembrik-sim.exe"), "--verify",
                                        "hiscore-01.kbr"], cwd=folder, env=wine_env(build),
                                       capture_output=True, text=True, timeout=900)
                    self.assertEqual(r.returncode, 0, r.stderr)
                    self.assertRegex(r.stdout, r"verified: score [1-9][0-9]*, level [0-9]+\r?\n")


if __name__ == "__main__":
    unittest.main()
