"""The Windows builds under Wine: kembrik-sim.exe, 32- and 64-bit, writes the
same trace bytes as the Linux runner for the fingerprint's runs (bot games on
five clocks, 20,000 frames each, every power tab and capsule type shot with
scripted input, the title and the keys), and so the whole fingerprint, its
screenshots included; the software canvas draws every
short line exactly as GDI's LineTo does, and the Windows file services keep
the game's files as the POSIX ones do (a full disk leaves a file rewritten in
place whole), and the registry is read as the game reads it.

Needs both cross builds (the win32 and win64 presets, in build-win32/ and
build-win64/ beside build/); each gets a Wine prefix of its own inside it,
made on first use without asking anything."""

import concurrent.futures
import os
import resource
import shlex
import signal
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ["KEMBRIK_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "scripts"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fingerprint  # noqa: E402
import trace_diff  # noqa: E402
from wine_prefix import ensure_prefix, wine_env  # noqa: E402

BUILDS = {"win32": os.path.join(SOURCE, "build-win32"), "win64": os.path.join(SOURCE, "build-win64")}
LINUX_SIM = os.environ["KEMBRIK_SIM"]
LINUX_RUN = os.environ["KEMBRIK_RUN_DIR"]
BOT_FRAMES = int(os.environ.get("KEMBRIK_WINE_BOT_FRAMES", "20000"))


def wine_command(build, exe):
    env = wine_env(build)
    settings = " ".join(f"{k}={shlex.quote(env[k])}" for k in ("WINEPREFIX", "WINEDEBUG",
                                                                 "WINEDLLOVERRIDES"))
    return f"env -u DISPLAY {settings} wine {shlex.quote(os.path.join(build, exe))}"


class WindowsBuilds(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for name, build in BUILDS.items():
            for exe in ("kembrik-sim.exe", "kembrik_gdi_lines.exe",
                        "kembrik_file_system_check.exe", "kembrik_registry_check.exe"):
                path = os.path.join(build, exe)
                if not os.path.exists(path):
                    raise AssertionError(f"{path} is missing: build the {name} preset first "
                                         f"(scripts/setup.sh {name})")
            ensure_prefix(build)

    def test_traces_equal_the_linux_runner(self):
        runs = {f"bot{c}": (None, BOT_FRAMES, ("--bot", "--clock", str(c)))
                for c in fingerprint.BOT_CLOCKS}
        runs.update(fingerprint.scripted_runs())
        # As many runs at once as this process may use cores (taskset limits them).
        with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
            linux = {n: pool.submit(trace_diff.trace, LINUX_SIM, LINUX_RUN, *r)
                     for n, r in runs.items()}
            windows = {(b, n): pool.submit(trace_diff.trace,
                                           wine_command(BUILDS[b], "kembrik-sim.exe"),
                                           os.path.join(BUILDS[b], "run"), *r)
                       for b in BUILDS for n, r in runs.items()}
            for (build, name), job in sorted(windows.items()):
                rc, lines = job.result()
                linux_rc, linux_lines = linux[name].result()
                with self.subTest(build=build, run=name):
                    self.assertEqual(linux_rc, 0)
                    self.assertEqual(rc, 0, f"{build} {name}: exit status {rc}")
                    self.assertEqual(len(lines), len(linux_lines), "frames written")
                    differ = [i + 1 for i, (a, b) in enumerate(zip(linux_lines, lines)) if a != b]
                    self.assertEqual(differ[:5], [], f"{len(differ)} frames differ")

    def test_fingerprint_equals_the_linux_runner(self):
        """Every artefact of the fingerprint: traces, summaries, screenshots
        (text included) and high-score files."""
        script = os.path.join(SOURCE, "scripts", "fingerprint.py")
        build_dir = os.path.dirname(LINUX_RUN)
        jobs = str(len(os.sched_getaffinity(0)))

        def fingerprint_of(sim):
            proc = subprocess.run([sys.executable, script, build_dir, "--sim", sim, "--jobs", jobs,
                                   "--frames", str(BOT_FRAMES)],
                                  capture_output=True, text=True, timeout=1200)
            self.assertEqual(proc.returncode, 0, proc.stderr[-3000:])
            return proc.stdout.splitlines()

        linux = fingerprint_of(LINUX_SIM)
        with tempfile.TemporaryDirectory(prefix="kembrik-wine-") as folder:
            for name, build in BUILDS.items():
                with self.subTest(build=name):
                    wrapper = os.path.join(folder, f"{name}-sim")
                    with open(wrapper, "w") as f:
                        f.write(f"#!/bin/sh\nexec {wine_command(build, 'kembrik-sim.exe')} \"$@\"\n")
                    os.chmod(wrapper, 0o755)
                    windows = fingerprint_of(wrapper)
                    differ = sorted(set(windows) ^ set(linux))
                    self.assertEqual(differ[:10], [], f"{len(differ)} fingerprint lines differ")
                    self.assertEqual(len(windows), len(linux))

    def test_lines_equal_gdi_within_twelve_pixels(self):
        for name, build in BUILDS.items():
            with self.subTest(build=name):
                proc = subprocess.run(shlex.split(wine_command(build, "kembrik_gdi_lines.exe"))
                                      + ["12"], capture_output=True, text=True, timeout=600)
                self.assertIn("0 of 624 lines within 12 pixels differ", proc.stdout,
                              proc.stdout[-3000:])
                self.assertEqual(proc.returncode, 0)

    def test_file_services_on_real_files(self):
        for name, build in BUILDS.items():
            with self.subTest(build=name):
                proc = subprocess.run(shlex.split(wine_command(build,
                                                               "kembrik_file_system_check.exe")),
                                      capture_output=True, text=True, timeout=600)
                self.assertIn("0 file service checks failed", proc.stdout, proc.stdout)
                self.assertEqual(proc.returncode, 0)

    def test_registry_values_read_as_the_game_reads_them(self):
        for name, build in BUILDS.items():
            with self.subTest(build=name):
                proc = subprocess.run(shlex.split(wine_command(build, "kembrik_registry_check.exe")),
                                      capture_output=True, text=True, timeout=600)
                self.assertIn("0 registry checks failed", proc.stdout, proc.stdout)
                self.assertEqual(proc.returncode, 0)

    def test_an_in_place_rewrite_on_a_full_disk_leaves_the_old_file_whole(self):
        """A folder that takes no new file (immutable, which binds root too)
        has its file rewritten in place; Wine's writes may go no further than
        six bytes past the old end, as on a disk that is full."""
        old = b"o" * 8180
        cases = [(8192, False), (8184, True), (100, True)]
        for name, build in BUILDS.items():
            env = wine_env(build)
            # The server must run before the limited program starts, so that
            # it is not started under the limit itself (it writes the prefix's
            # registry): setUpClass holds it running.
            ensure_prefix(build)
            for size, saved in cases:
                with self.subTest(build=name, size=size), tempfile.TemporaryDirectory() as d:
                    path = os.path.join(d, "settings.ini")
                    with open(path, "wb") as f:
                        f.write(old)
                    if subprocess.run(["chattr", "+i", d], capture_output=True).returncode != 0:
                        self.skipTest("no immutable folders here (chattr +i needs root and ext4)")
                    try:
                        def full_disk():
                            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
                            resource.setrlimit(resource.RLIMIT_FSIZE, (len(old) + 6,) * 2)
                        proc = subprocess.run(
                            ["wine", os.path.join(build, "kembrik_file_system_check.exe"),
                             "in-place", "Z:" + path.replace("/", "\\"), str(size)],
                            env=env, preexec_fn=full_disk, capture_output=True, text=True,
                            timeout=120)
                    finally:
                        subprocess.run(["chattr", "-i", d], check=True)
                    self.assertTrue(proc.stdout.startswith("saved" if saved else "refused"),
                                    proc.stdout + proc.stderr[-2000:])
                    with open(path, "rb") as f:
                        self.assertEqual(f.read(), b"n" * size if saved else old)


if __name__ == "__main__":
    unittest.main()
