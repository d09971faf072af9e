"""kembrik-sim as a tool: screenshots, the present check, input errors,
determinism and the settings file."""

import os
import subprocess
import unittest

from kembrik import SIM, RunFolder, read_bmp, run_sim


class RunnerTest(unittest.TestCase):
    def setUp(self):
        self.folder = RunFolder()

    def tearDown(self):
        self.folder.cleanup()

    def test_screenshot_is_the_whole_client_area(self):
        shot = self.folder.file("out.bmp")
        r = run_sim(self.folder, "--frames", 3, "--shot", f"3:{shot}")
        self.assertEqual(r.summary["frames"], 3)
        width, height, bpp, rows = read_bmp(shot)
        self.assertEqual((width, height, bpp), (288, 576, 24))
        self.assertGreater(len({p for row in rows for p in row}), 1, "the picture is not blank")

    def test_present_check_holds_over_title_and_play(self):
        script = "30 down 144 300\n30 up 144 300\n"
        r = run_sim(self.folder, "--frames", 1000, "--check-present", "--bot", script=script,
                    trace=False)
        self.assertEqual(r.returncode, 0, r.stderr)

    def test_malformed_input_names_the_line_and_runs_nothing(self):
        cases = ["1 down 10\n", "x up 1 2\n", "1 jump 3 4\n", "1 keyup 300\n", "0 keyup 80\n",
                 "1 activate 2\n"]
        for bad in cases:
            with self.subTest(line=bad):
                script = "# a comment\n1 move 5 5\n" + bad
                r = run_sim(self.folder, "--frames", 5, script=script, check=False)
                self.assertEqual(r.returncode, 2)
                self.assertIn("input.txt:3:", r.stderr)
                self.assertEqual(r.frames, [], "nothing may run")

    def test_bad_arguments_exit_2(self):
        for args in (["--frames", "x"], ["--shot", "nope"], ["--bogus"], ["--clock"]):
            with self.subTest(args=args):
                r = run_sim(self.folder, *args, trace=False, check=False)
                self.assertEqual(r.returncode, 2)
                self.assertIn("usage:", r.stderr)

    def test_help_prints_the_usage_on_stdout_and_runs_nothing(self):
        for args in (["--help"], ["-h"], ["--frames", "3", "--help"]):
            with self.subTest(args=args):
                trace = self.folder.file("help-trace.jsonl")
                r = subprocess.run([os.path.abspath(SIM), "--trace", trace, *args], cwd=self.folder.path,
                                   capture_output=True, text=True, timeout=60)
                self.assertEqual((r.returncode, r.stderr), (0, ""))
                self.assertTrue(r.stdout.startswith("usage: kembrik-sim [--frames N]"), r.stdout)
                self.assertIn("--verify FILE", r.stdout)
                self.assertFalse(os.path.exists(trace), "no frame runs")

    def test_unusable_files_and_numbers_exit_2_before_anything_runs(self):
        missing = os.path.join(self.folder.path, "no-such-folder")
        # A FIFO no one reads: opened to write, it would wait for ever.
        fifo = self.folder.file("pipe")
        os.mkfifo(fifo)
        not_settings = "--settings takes a file in a folder that exists (no folder, FIFO or device)"
        cases = [
            (["--input", self.folder.path], "a folder, not a file"),
            (["--settings", os.path.join(missing, "settings.ini")], "a folder that exists"),
            (["--settings", self.folder.path], "a folder that exists"),
            (["--frames", " 5"], "--frames takes"),
            (["--clock", " 1"], "--clock takes"),
            (["--input", fifo], "not a regular file"),
            (["--trace", fifo], "--trace takes a file (not a FIFO or device) or -, not"),
            (["--settings", fifo], not_settings),
            (["--settings", "/dev/null"], not_settings),
            # An empty name is no file for every option that takes one.
            (["--input", ""], "--input takes a file, not ''"),
            (["--trace", ""], "--trace takes a file (not a FIFO or device) or -, not ''"),
            (["--replay", ""], "--replay takes one recording"),
            (["--verify", ""], "--verify takes one recording"),
        ]
        for args, reason in cases:
            with self.subTest(args=args):
                r = run_sim(self.folder, *args, check=False)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(reason, r.stderr)
                self.assertEqual(r.frames, [], "nothing may run")
        self.assertFalse(os.path.exists(missing), "no folder is made for the settings")

    def test_a_shot_after_the_last_frame_is_told_as_never_taken(self):
        shot = self.folder.file("late.bmp")
        r = run_sim(self.folder, "--frames", 1, "--shot", f"1:{self.folder.file('on-time.bmp')}",
                    "--shot", f"2:{shot}", check=False)
        self.assertEqual(r.returncode, 2, r.stderr)
        self.assertIn(f"--shot 2:{shot} was never taken: the run ended after frame 1", r.stderr)
        self.assertTrue(os.path.exists(self.folder.file("on-time.bmp")))
        self.assertFalse(os.path.exists(shot))

    def test_error_lines_cut_long_values_and_show_control_characters(self):
        escape = "\x1b]0;owned\x07\x1b[31m"
        long_value = escape + "9" * 100000
        for args, script in ((["--frames", long_value], None), (["--clock", long_value], None),
                             ([long_value], None), (["--frames", "2"], f"1 jump {long_value}\n")):
            with self.subTest(args=[a[:12] for a in args]):
                r = run_sim(self.folder, *args, script=script, check=False)
                self.assertEqual(r.returncode, 2)
                first = r.stderr.splitlines()[0]
                self.assertIn("?]0;owned??[31m999", first)
                self.assertNotIn("\x1b", r.stderr)
                self.assertNotIn("\x07", r.stderr)
                self.assertLess(len(first), 400, first[:400])
                self.assertRegex(first, r"9\.\.\. \(1000[0-9]{2} characters\)'$")

    def test_set_up_positions_out_of_range_are_refused(self):
        for bad in ["1 spawn ship 3 3e9 10\n", "1 spawn capsule 2 10 -40000\n",
                    "1 spawn tab 1 1 nan\n", "1 spawn armored 2 inf 5\n"]:
            with self.subTest(line=bad):
                r = run_sim(self.folder, "--frames", 3, script=bad, check=False)
                self.assertEqual(r.returncode, 2)
                self.assertIn("input.txt:1:", r.stderr)
                self.assertIn("positions from -32768 to 32767", r.stderr)
        r = run_sim(self.folder, "--frames", 3, script="1 spawn ship 3 -32768 32767\n")
        self.assertEqual(r.returncode, 0, "the edges of the range are positions")

    def test_the_same_command_gives_the_same_trace_and_picture(self):
        outputs = []
        for _ in range(2):
            shot = self.folder.file("same.bmp")
            r = run_sim(self.folder, "--frames", 400, "--clock", 777, "--bot", "--shot",
                        f"400:{shot}")
            with open(shot, "rb") as f:
                outputs.append((r.trace_text, f.read()))
            if os.path.exists(self.folder.file("hiscores.dat")):
                os.remove(self.folder.file("hiscores.dat"))
        self.assertEqual(outputs[0], outputs[1])
        self.assertTrue(outputs[0][0])

    def test_trace_frames_and_clock(self):
        r = run_sim(self.folder, "--frames", 3, "--clock", 1000)
        self.assertEqual([f["frame"] for f in r.frames], [1, 2, 3])
        self.assertEqual([f["clock"] for f in r.frames], [1034, 1068, 1102])

    def test_sound_setting_file(self):
        settings = self.folder.file("settings.ini")
        # No file: sound on, and the value is written back.
        run_sim(self.folder, "--settings", settings, trace=False)
        with open(settings) as f:
            self.assertIn("KembrikSoundSetting=Y", f.read())
        # The menu command turns it off and the file says so.
        run_sim(self.folder, "--settings", settings, script="1 command 32773\n", trace=False)
        with open(settings) as f:
            self.assertIn("[Software\\PLX]\nKembrikSoundSetting=N", f.read())

    def test_inactive_window_runs_no_frame(self):
        script = "2 activate 0\n5 activate 1\n"
        r = run_sim(self.folder, "--frames", 6, script=script)
        timers = [f.get("stateTimer") for f in r.frames]
        self.assertEqual(timers[1], timers[0])
        self.assertEqual(timers[3], timers[0])
        self.assertEqual(timers[4], timers[0] + 1)


if __name__ == "__main__":
    unittest.main()
