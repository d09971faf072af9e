"""scripts/fingerprint.py and scripts/trace_diff.py tell a runner's failure
whole: the command, its exit status and everything it wrote on stderr, with
exit status 1 when a run left no trace, rather than a missing file."""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.environ.get("KEMBRIK_SOURCE_DIR", os.getcwd())
SCRIPTS = os.path.join(SOURCE, "scripts")
sys.path.insert(0, SCRIPTS)
import fingerprint  # noqa: E402
import trace_diff  # noqa: E402

# Stand-in runners: a shell script per way of failing.
RUNNERS = {
    "no trace": ("echo 'wine: could not load kernel32.dll' >&2\nexit 5\n", "exit status 5",
                 "wine: could not load kernel32.dll"),
    "killed": ("kill -9 $$\n", "killed by signal 9", "nothing on its stderr"),
    "trace then failure": (": > trace.jsonl\necho 'kembrik-sim: late trouble' >&2\nexit 3\n",
                           "exit status 3", "kembrik-sim: late trouble"),
}


class RunnerFailureTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory(prefix="kembrik-fp-test-")
        self.build = self.folder.name
        os.mkdir(os.path.join(self.build, "run"))

    def tearDown(self):
        self.folder.cleanup()

    def runner(self, body):
        path = os.path.join(self.build, "runner")
        with open(path, "w") as f:
            f.write("#!/bin/sh\n" + body)
        os.chmod(path, 0o755)
        return path

    def test_each_failure_is_told_with_its_status_and_stderr(self):
        for name, (body, status, said) in RUNNERS.items():
            with self.subTest(runner=name):
                sim = self.runner(body)
                r = subprocess.run([sys.executable, os.path.join(SCRIPTS, "fingerprint.py"),
                                    self.build, "--sim", sim, "--frames", "1", "--jobs", "2"],
                                   capture_output=True, text=True, timeout=120)
                self.assertIn(f"({status})", r.stderr)
                self.assertIn(said, r.stderr)
                self.assertIn("title: " + sim, r.stderr, "the run and its command are named")
                self.assertNotIn("Traceback", r.stderr)
                left_trace = "then" in name
                self.assertEqual(r.returncode, 0 if left_trace else 1, r.stderr)
                if left_trace:
                    self.assertIn("title.exit 3", r.stdout.splitlines())

    def test_trace_diff_says_the_same(self):
        sim = self.runner(RUNNERS["no trace"][0])
        with self.assertRaises(fingerprint.RunnerFailed) as caught:
            trace_diff.trace(sim, os.path.join(self.build, "run"), None, 1, ())
        self.assertIn("(exit status 5); its stderr:\nwine: could not load kernel32.dll",
                      str(caught.exception))


if __name__ == "__main__":
    unittest.main()
