"""The page in a real browser (headless Chromium) against the Linux build:
the same pixels and the same trace as kembrik-sim, and real pointer, key,
menu, focus and visibility events, with the sound setting and a high score
typed in kept across a reload, on the page's test build (WEB_BUILD/page-test,
the page with its test hooks). Usage: test_page.py HOST_BUILD WEB_BUILD"""

import base64
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from browser import ServedPageTest  # noqa: E402

HOST = WEB = None
STRIP = 20  # the menu strip above the client area, in window pixels
WM = {"down": 0x0201, "move": 0x0200, "up": 0x0202, "keydown": 0x0100, "keyup": 0x0101,
      "char": 0x0102, "command": 0x0111}
VK_P = 0x50
VK_CONTROL, VK_MENU = 0x11, 0x12


def make_lparam(x, y):
    return ((y & 0xFFFF) << 16) | (x & 0xFFFF)


def run_sim(*args, folder=None):
    """Runs the runner in folder (by default the build's run folder)."""
    with tempfile.TemporaryDirectory() as settings:
        return subprocess.run([os.path.join(HOST, "kembrik-sim"), *args, "--settings",
                               os.path.join(settings, "settings.ini")],
                              cwd=folder or os.path.join(HOST, "run"), check=True,
                              capture_output=True, text=True).stdout


def copy_art(folder):
    """The run folder's art in folder, where a run keeps a hiscores.dat of its own."""
    run = os.path.join(HOST, "run")
    for name in os.listdir(run):
        if name.endswith(".bmp"):
            shutil.copy(os.path.join(run, name), folder)


def run_folder(folder, table, script):
    """folder set up for a run of the runner: the art, the table's file and
    the script as input.txt."""
    copy_art(folder)
    with open(os.path.join(folder, "hiscores.dat"), "w", newline="") as f:
        f.write(table)
    with open(os.path.join(folder, "input.txt"), "w") as f:
        f.write(script)


def read_bmp(path):
    """A 24-bit bottom-up .bmp as (width, height, rows of RGB bytes, top row first)."""
    with open(path, "rb") as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    pitch = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        row = data[offset + (height - 1 - y) * pitch:][:width * 3]
        # BGR on disk, RGB here.
        rows.append(b"".join(bytes((row[i + 2], row[i + 1], row[i]))
                             for i in range(0, width * 3, 3)))
    return width, height, rows


SCRIPT = """# start, aim, launch, pause and go on
3 down 144 400
4 up 144 400
12 down 144 500
14 move 150 540
16 move 160 560
18 up 160 560
40 keydown 80
40 keyup 80
48 keydown 80
48 keyup 80
"""


PAUSED_FRAME = 44  # between the script's two presses of P

# A game to a new high score over a table of ten empty rows: a click starts
# it, a straight shot hits a ship waiting over the sling, and a ship set down
# at the sling ends it; then initials are typed: B, O, T, a fourth letter that
# is ignored, Backspace to take the T back, and Enter.
EMPTY_TABLE = "ZZ\r\n0\r\n0\r\n" * 10
HIGH_SCORE_SCRIPT = """1 down 144 300
1 up 144 300
2 spawn ship 0 144 250
3 down 144 400
4 move 144 500
5 up 144 500
60 spawn ship 0 30 459
"""
INITIALS = [ord("B"), ord("O"), ord("T"), ord("X"), 8, 13]
HIGH_SCORE_FRAMES = 230
# Real keys by virtual-key code: the DOM's key, code and the text it types.
CONTROL_KEYS = {8: ("Backspace", "Backspace", None), 13: ("Enter", "Enter", "\r")}


def real_key(vk):
    if vk in CONTROL_KEYS:
        return CONTROL_KEYS[vk]
    return chr(vk).lower(), "Key" + chr(vk), chr(vk).lower()


def typed_lines(frame, vk):
    """A key pressed and let go before frame, as the runner's script says
    it: the key down, the character it types, the key up."""
    text = real_key(vk)[2]
    character = ord(text) if text and text != "\r" else vk
    return f"{frame} keydown {vk}\n{frame} char {character}\n{frame} keyup {vk}\n"


SETUP_EVENTS = ("spawn", "special")  # applied by the test hook, not sent as events


def parse_script(text):
    events = []
    for line in text.splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        frame, kind, *args = line.split()
        if kind not in SETUP_EVENTS:
            events.append((int(frame), kind, [int(a) for a in args]))
    return events


def message_of(kind, args):
    # As the runner hands its script's lines to the window procedure.
    if kind in ("down", "move", "up"):
        return WM[kind], 0, make_lparam(*args)
    return WM[kind], args[0], 0


# A game left to end with the ships at the sling, over a table of negative
# scores, so that it goes into the table: B, O and Enter typed.
TABLE_GAME_SCRIPT = "1 down 144 300\n1 up 144 300\n" + "".join(
    f"2600 keyup {vk}\n" for vk in (ord("B"), ord("O"), 13))
TABLE_GAME_FRAMES = 2700
NEGATIVE_TABLE = "-\r\n-1\r\n0\r\n" * 10


def post_script(browser, script, frames):
    """Runs the page (on its test clock) to frames, posting the script's
    messages before their frames as the runner hands them over."""
    events = parse_script(script)
    ran = 0
    for frame in sorted({f for f, _, _ in events}):
        browser.evaluate(f"kembrikTest.step({frame - 1 - ran})")
        ran = frame - 1
        for f, kind, args in events:
            if f == frame:
                browser.evaluate("kembrikTest.post(%d, %d, %d)" % message_of(kind, args))
    browser.evaluate(f"kembrikTest.step({frames - ran})")


class PageTest(ServedPageTest):
    @classmethod
    def folder(cls):
        return os.path.join(WEB, "page-test")

    def setUp(self):
        super().setUp()
        self.browser.open(self.server.url("?clock=0"))

    def step(self, n):
        self.browser.evaluate(f"kembrikTest.step({n})")

    def last_frame(self):
        lines = self.browser.evaluate("kembrikTest.trace()").splitlines()
        return json.loads(lines[-1])

    def client_point(self, x, y):
        """Where client pixel (x, y) is on the page, in CSS pixels."""
        box = self.browser.evaluate("""(() => { const r = document.getElementById('window')
            .getBoundingClientRect(); return [r.left, r.top, r.width / 288]; })()""")
        left, top, scale = box
        return left + (x + 0.5) * scale, top + (y + STRIP + 0.5) * scale

    def drag(self, points):
        first = self.client_point(*points[0])
        self.browser.mouse("mousePressed", *first, 1)
        for p in points[1:]:
            self.browser.mouse("mouseMoved", *self.client_point(*p), 1)
            self.step(1)
        # The ball follows the pointer over a few frames before it is let go.
        self.step(4)
        self.browser.mouse("mouseReleased", *self.client_point(*points[-1]), 0)

    def play_real_events(self, script, frames):
        """Plays the input lines of a runner's script as real pointer and key
        events, each before its frame, then runs the page to frames. The key
        presses type the script's characters themselves."""
        ran = 0
        for frame, kind, args in parse_script(script):
            self.step(frame - 1 - ran)
            ran = frame - 1
            if kind in ("down", "move", "up"):
                kinds = {"down": ("mousePressed", 1), "move": ("mouseMoved", 1),
                         "up": ("mouseReleased", 0)}
                self.browser.mouse(kinds[kind][0], *self.client_point(*args), kinds[kind][1])
            elif kind in ("keydown", "keyup"):
                key, code, text = real_key(args[0])
                self.browser.key("keyDown" if kind == "keydown" else "keyUp", key, code,
                                 args[0], text if kind == "keydown" else None)
        self.step(frames - ran)

    def stored(self, name):
        """A file of the game's as the page keeps it in the tab's storage."""
        text = self.browser.evaluate(f"atob(localStorage.getItem('kembrik/{name}') || '')")
        return text.encode("latin-1")

    def assert_canvas_shows(self, shot):
        """The client area on the page equals the runner's screenshot, at the
        whole scale the page's size gives it (one pixel of each block)."""
        width, height, rows = read_bmp(shot)
        cw, ch, rgba = self.browser.canvas_pixels()
        scale = max(1, cw // width)
        self.assertEqual((cw, ch), (width * scale, (height + STRIP) * scale))
        differing = 0
        for y in range(height):
            start = (y + STRIP) * scale * cw * 4
            page_row = b"".join(rgba[start + i:start + i + 3] for i in range(0, cw * 4, 4 * scale))
            if page_row != rows[y]:
                differing += 1
        self.assertEqual(differing, 0, f"{differing} rows differ from the runner's screenshot")

    def test_title_frame_matches_the_runner_pixel_for_pixel(self):
        frames = 25
        with tempfile.TemporaryDirectory() as folder:
            shot = os.path.join(folder, "title.bmp")
            run_sim("--frames", str(frames), "--shot", f"{frames}:{shot}")
            self.step(frames)
            self.assert_canvas_shows(shot)

    def test_the_sounds_it_makes_itself_are_the_desktops_byte_for_byte(self):
        # The page makes them after its first frame, the last one last.
        waves = os.path.join(HOST, "waves")
        ids = sorted(int(name[:-4]) for name in os.listdir(waves) if name.endswith(".wav"))
        self.assertGreater(len(ids), 10)
        self.browser.wait_for(f"Module._kembrik_wave_size({ids[-1]}) > 0", timeout=20)
        for wave in ids:
            with self.subTest(wave=wave), open(os.path.join(waves, f"{wave}.wav"), "rb") as f:
                made = base64.b64decode(self.browser.evaluate(f"kembrikTest.wave({wave})"))
                self.assertEqual(made, f.read())
        self.assertEqual(self.browser.evaluate(f"kembrikTest.wave({ids[-1] + 1})"), "")

    def test_scripted_trace_equals_the_runners_byte_for_byte(self):
        frames = 60
        with tempfile.TemporaryDirectory() as folder:
            script = os.path.join(folder, "input.txt")
            with open(script, "w") as f:
                f.write(SCRIPT)
            paused_shot = os.path.join(folder, "paused.bmp")
            run_sim("--frames", str(frames), "--input", script, "--trace",
                    os.path.join(folder, "trace.jsonl"), "--shot", f"{PAUSED_FRAME}:{paused_shot}")
            with open(os.path.join(folder, "trace.jsonl")) as f:
                expected = f.read()
            events = parse_script(SCRIPT)
            for frame in range(1, frames + 1):
                for f, kind, args in events:
                    if f == frame:
                        self.browser.evaluate("kembrikTest.post(%d, %d, %d)"
                                              % message_of(kind, args))
                self.step(1)
                if frame == PAUSED_FRAME:
                    self.assert_canvas_shows(paused_shot)
        got = self.browser.evaluate("kembrikTest.trace()")
        self.assertIn('"state":"PLAYING"', got)
        self.assertEqual(got, expected)

    def test_a_scripted_games_recording_equals_the_runners_and_verifies(self):
        with tempfile.TemporaryDirectory() as folder:
            run_folder(folder, NEGATIVE_TABLE, TABLE_GAME_SCRIPT)
            run_sim("--record", "--frames", str(TABLE_GAME_FRAMES), "--input", "input.txt",
                    folder=folder)
            expected = {}
            for name in ("hiscore-01.kbr", "last-game.kbr"):
                with open(os.path.join(folder, name), "rb") as f:
                    expected[name] = f.read()
            b = self.browser
            b.evaluate("localStorage.setItem('kembrik/hiscores.dat', "
                       f"btoa({json.dumps(NEGATIVE_TABLE)}))")
            b.open(self.server.url("?clock=0"))
            post_script(b, TABLE_GAME_SCRIPT, TABLE_GAME_FRAMES)
            self.assertEqual(self.last_frame()["state"], "TITLE")
            for name, runner in expected.items():
                with self.subTest(name):
                    self.assertEqual(self.stored(name), runner)
            page_game = os.path.join(folder, "page-game.kbr")
            with open(page_game, "wb") as f:
                f.write(self.stored("hiscore-01.kbr"))
            verdict = run_sim("--verify", page_game, folder=folder)
            self.assertIn("verified: score", verdict)

    def test_a_high_score_typed_in_survives_a_reload(self):
        script = HIGH_SCORE_SCRIPT + "".join(
            typed_lines(200 + 2 * i, vk) for i, vk in enumerate(INITIALS))
        with tempfile.TemporaryDirectory() as folder:
            run_folder(folder, EMPTY_TABLE, script)
            run_sim("--frames", str(HIGH_SCORE_FRAMES), "--input", "input.txt", "--trace",
                    "trace.jsonl", folder=folder)
            with open(os.path.join(folder, "trace.jsonl")) as f:
                expected_trace = f.read()
            with open(os.path.join(folder, "hiscores.dat"), "rb") as f:
                expected_table = f.read()
            # The table an earlier visit kept.
            self.browser.evaluate(
                f"localStorage.setItem('kembrik/hiscores.dat', btoa({json.dumps(EMPTY_TABLE)}))")
            self.browser.open(self.server.url("?clock=0"))
            self.assertEqual(self.browser.evaluate(f"kembrikTest.setUp({json.dumps(script)})"), "")
            self.play_real_events(script, HIGH_SCORE_FRAMES)
            self.assertEqual(self.browser.evaluate("kembrikTest.trace()"), expected_trace)
            self.assertEqual(self.last_frame()["state"], "TITLE")
            table = self.stored("hiscores.dat")
            self.assertEqual(table.split(b"\r\n")[0], b"BO", "the typed initials head the table")
            self.assertEqual(table, expected_table)
            # After a reload the title's table shows the row, as the runner's
            # title does with the file it saved.
            self.browser.open(self.server.url("?clock=0"))
            frames = 25
            run_sim("--frames", str(frames), "--shot", f"{frames}:title.bmp", folder=folder)
            self.step(frames)
            self.assert_canvas_shows(os.path.join(folder, "title.bmp"))

    def test_a_hidden_tab_or_a_lost_focus_stops_the_game_under_paused(self):
        b = self.browser
        hide = """Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
            document.dispatchEvent(new Event('visibilitychange'))"""
        show = "delete document.hidden; document.dispatchEvent(new Event('visibilitychange'))"
        # How the page stops being the one in front, with the events that say
        # so and those that undo it; each way the window is activated once,
        # as the runner's script says.
        cases = [("another tab opened over it", b.open_tab, b.bring_back),
                 ("the window's focus lost",
                  lambda: b.evaluate("dispatchEvent(new FocusEvent('blur'))"),
                  lambda _: b.evaluate("dispatchEvent(new FocusEvent('focus'))")),
                 ("the tab hidden", lambda: b.evaluate(hide), lambda _: b.evaluate(show))]
        first, inactive, apart = 21, 6, 12  # the frames each case starts at and lasts
        frames = first - 1 + apart * len(cases)
        script = "1 down 144 300\n1 up 144 300\n"
        for i in range(len(cases)):
            off = first + apart * i
            script += f"{off} activate 0\n{off + inactive} activate 1\n"
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "input.txt"), "w") as f:
                f.write(script)
            shots = [f"{first + apart * i + inactive - 1}:{folder}/paused{i}.bmp"
                     for i in range(len(cases))]
            run_sim("--frames", str(frames), "--input", os.path.join(folder, "input.txt"),
                    "--trace", os.path.join(folder, "trace.jsonl"),
                    *[a for shot in shots for a in ("--shot", shot)])
            with open(os.path.join(folder, "trace.jsonl")) as f:
                expected = f.read()

            def state(line):
                # What the game is doing, without the frame and the clock.
                return {k: v for k, v in json.loads(line).items() if k not in ("frame", "clock")}

            self.play_real_events("1 down 144 300\n1 up 144 300\n", first - 1)
            for i, (name, leave, come_back) in enumerate(cases):
                with self.subTest(name):
                    before = b.canvas_pixels()[2]
                    away = leave()
                    self.step(inactive)
                    lines = b.evaluate("kembrikTest.trace()").splitlines()[-inactive - 1:]
                    self.assertEqual([state(l) for l in lines], [state(lines[0])] * len(lines),
                                     "the game moved on while the page was not in front")
                    self.assert_canvas_shows(os.path.join(folder, f"paused{i}.bmp"))
                    self.assertNotEqual(b.canvas_pixels()[2], before, "no notice over the frame")
                    come_back(away)
                    self.step(apart - inactive)
                    self.assertNotEqual(state(b.evaluate("kembrikTest.trace()").splitlines()[-1]),
                                        state(lines[-1]), "the game stands still in front")
        self.assertIn('"state":"PLAYING"', expected)
        self.assertEqual(b.evaluate("kembrikTest.trace()"), expected)

    def test_on_the_browsers_clock_no_timer_runs_while_the_focus_is_away(self):
        b = self.browser
        b.open(self.server.url())
        # Counts the page's ticks, and keeps what the last one asked for: how
        # long until the next, or -1 for none until an event comes.
        # Module._kembrik_tick is a stub until its first call, which puts the
        # module's own export in its place (over any wrapper): wrapped after.
        b.wait_for("Module._kembrik_tick.toString().includes('[native code]')", timeout=10)
        b.evaluate("""(() => { const tick = Module._kembrik_tick; window.ticks = {count: 0};
            Module._kembrik_tick = () => { ++ticks.count; return ticks.wait = tick(); }; })()""")
        b.wait_for("ticks.count > 3")
        b.evaluate("dispatchEvent(new FocusEvent('blur'))")
        b.wait_for("ticks.wait === -1")
        stopped = b.evaluate("ticks.count")
        time.sleep(0.5)  # some 15 frames' time
        self.assertEqual(b.evaluate("ticks.count"), stopped, "a tick ran without the focus")
        b.evaluate("dispatchEvent(new FocusEvent('focus'))")
        b.wait_for(f"ticks.count > {stopped + 3}", timeout=5)

    def test_a_real_drag_launches_the_ball_and_key_up_p_pauses(self):
        self.step(3)
        self.drag([(144, 400), (144, 400)])  # a click starts the game
        self.step(8)
        self.assertEqual(self.last_frame()["state"], "PLAYING")
        self.assertEqual(self.last_frame()["shotsFired"], 0)
        self.drag([(144, 500), (150, 530), (155, 560)])
        self.step(2)
        ball = self.last_frame()["effects"][0]
        self.assertEqual((ball["cat"], ball["launched"]), (0, 1), "the release launched no ball")
        self.step(20)  # the sling throws it, and the shot counts once it is away
        self.assertEqual(self.last_frame()["shotsFired"], 1)
        self.browser.key("keyDown", "p", "KeyP", VK_P, "p")
        self.step(1)
        self.assertEqual(self.last_frame()["paused"], 0, "pausing waits for the key's release")
        playing = self.browser.canvas_pixels()[2]
        self.browser.key("keyUp", "p", "KeyP", VK_P)
        self.step(2)
        self.assertEqual(self.last_frame()["paused"], 1)
        paused = self.browser.canvas_pixels()[2]
        self.assertNotEqual(paused, playing, "the page shows nothing new on pausing")
        self.step(5)
        self.assertEqual(self.browser.canvas_pixels()[2], paused, "the paused game moved on")

    def test_alt_p_is_a_system_key_and_ctrl_alt_p_an_ordinary_one(self):
        """Alt+P's release is a system key, which does not pause; with Ctrl held
        too (AltGr arrives as Ctrl+Alt) it is an ordinary one, which does."""
        alt, ctrl = 1, 2  # the protocol's modifier bits
        b = self.browser
        self.step(3)
        self.drag([(144, 400), (144, 400)])  # a click starts the game
        self.step(8)
        self.assertEqual(self.last_frame()["state"], "PLAYING")
        b.key("keyDown", "Alt", "AltLeft", VK_MENU, modifiers=alt)
        b.key("keyDown", "p", "KeyP", VK_P, modifiers=alt)
        b.key("keyUp", "p", "KeyP", VK_P, modifiers=alt)
        b.key("keyUp", "Alt", "AltLeft", VK_MENU)
        self.step(2)
        self.assertEqual(self.last_frame()["paused"], 0, "Alt+P paused")
        b.key("keyDown", "Control", "ControlLeft", VK_CONTROL, modifiers=ctrl)
        b.key("keyDown", "Alt", "AltLeft", VK_MENU, modifiers=ctrl | alt)
        b.key("keyDown", "p", "KeyP", VK_P, modifiers=ctrl | alt)
        b.key("keyUp", "p", "KeyP", VK_P, modifiers=ctrl | alt)
        b.key("keyUp", "Alt", "AltLeft", VK_MENU, modifiers=ctrl)
        b.key("keyUp", "Control", "ControlLeft", VK_CONTROL)
        self.step(2)
        self.assertEqual(self.last_frame()["paused"], 1, "Ctrl+Alt+P did not pause")

    def strip_and_menu_pixels(self):
        return self.browser.canvas_pixels()[2]

    def sound_setting(self):
        return self.browser.evaluate(
            "atob(localStorage.getItem('kembrik/settings.ini') || '')")

    def test_options_item_toggles_sound_and_its_label_and_a_reload_keeps_it(self):
        self.step(2)
        before = self.sound_setting()
        self.assertIn("KembrikSoundSetting=Y", before)
        # The Options popup's title, then its first item, in window pixels.
        self.browser.mouse("mousePressed", *self.client_point(20, -10), 1)
        self.browser.mouse("mouseReleased", *self.client_point(20, -10), 0)
        closed_label = self.strip_and_menu_pixels()
        self.browser.mouse("mouseMoved", *self.client_point(30, 10), 0)
        self.browser.mouse("mousePressed", *self.client_point(30, 10), 1)
        self.browser.mouse("mouseReleased", *self.client_point(30, 10), 0)
        self.step(2)
        self.assertIn("KembrikSoundSetting=N", self.sound_setting())
        self.browser.mouse("mousePressed", *self.client_point(20, -10), 1)
        self.browser.mouse("mouseReleased", *self.client_point(20, -10), 0)
        self.assertNotEqual(self.strip_and_menu_pixels(), closed_label,
                            "the item's label is the same after the toggle")
        self.browser.key("keyDown", "Escape", "Escape", 27)
        self.browser.open(self.server.url("?clock=0"))
        self.step(2)
        self.assertIn("KembrikSoundSetting=N", self.sound_setting())


if __name__ == "__main__":
    HOST, WEB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
