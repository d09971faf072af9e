"""The page on a phone: a 390 x 844 screen at 3 device pixels a CSS pixel with
touch emulation, in headless Chromium, on the page's test build. A touch drag
launches the ball; taps open the About box from the menu strip and close it
with its OK button, the box on the page; and the initials of a high score,
typed on the phone's keyboard, reach the game as the same key messages as the
runner's script. Usage: test_phone.py HOST_BUILD WEB_BUILD"""

import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from browser import Browser, ServedPageTest  # noqa: E402
import test_page  # noqa: E402
from test_page import STRIP, run_sim  # noqa: E402

WEB = None
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}


class PhoneTest(ServedPageTest):
    @classmethod
    def folder(cls):
        return os.path.join(WEB, "page-test")

    def new_browser(self):
        browser = Browser(width=PHONE["width"], height=PHONE["height"])
        browser.page("Emulation.setDeviceMetricsOverride", PHONE)
        browser.page("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        return browser

    def setUp(self):
        super().setUp()
        self.browser.open(self.server.url("?clock=0"))

    def step(self, n):
        self.browser.evaluate(f"kembrikTest.step({n})")

    def frames(self):
        return [json.loads(l) for l in self.browser.evaluate("kembrikTest.trace()").splitlines()]

    def point(self, x, y):
        """Where window pixel (x, y) (y = 0 at the top of the menu strip) is
        on the page, in CSS pixels."""
        left, top, scale = self.browser.evaluate("""(() => { const r = document
            .getElementById('window').getBoundingClientRect();
            return [r.left, r.top, r.width / 288]; })()""")
        return left + (x + 0.5) * scale, top + (y + 0.5) * scale

    def touch(self, kind, x=None, y=None):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y}]
        self.browser.page("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.touch("touchEnd")

    def drag(self, points, frames_between=1):
        """A touch drag through client pixels, a frame after each move."""
        self.touch("touchStart", *self.point(points[0][0], points[0][1] + STRIP))
        for x, y in points[1:]:
            self.touch("touchMove", *self.point(x, y + STRIP))
            self.step(frames_between)
        self.step(4)  # the ball follows the finger for a few frames
        self.touch("touchEnd")

    def element_centre(self, selector):
        return self.browser.evaluate(f"""(() => {{ const r = document.querySelector({json.dumps(
            selector)}).getBoundingClientRect(); return [r.left + r.width / 2,
            r.top + r.height / 2]; }})()""")

    def test_a_touch_drag_launches_the_ball(self):
        self.step(3)
        self.tap(*self.point(144, 400 + STRIP))  # a tap starts the game
        self.step(8)
        self.assertEqual(self.frames()[-1]["state"], "PLAYING")
        self.drag([(144, 500), (150, 530), (155, 560)])
        self.step(20)
        last = self.frames()[-1]
        self.assertEqual(last["shotsFired"], 1, "the drag launched no ball")
        self.assertEqual(self.browser.evaluate("scrollX + scrollY"), 0, "the page scrolled")

    def test_taps_open_the_about_box_from_the_strip_and_its_ok_closes_it(self):
        b = self.browser
        self.step(3)
        # Help in the strip, then its one item, About.
        self.tap(*self.point(80, 10))
        self.tap(*self.point(90, 30))
        self.step(1)
        self.assertTrue(b.evaluate("document.getElementById('about') !== null"),
                        "no About box after tapping Help, About")
        box = b.evaluate("""(() => { const r = document.querySelector('#about .box')
            .getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom,
            innerWidth, innerHeight]; })()""")
        left, top, right, bottom, width, height = box
        self.assertTrue(0 <= left and right <= width and 0 <= top and bottom <= height,
                        f"the box {box[:4]} runs off the page {width} x {height}")
        self.assertIn("Power Sling", b.evaluate("document.querySelector('#about').textContent"))
        # The game stands still under the box.
        self.step(5)
        still = [(f["state"], f["stateTimer"]) for f in self.frames()[-6:]]
        self.assertEqual(len(set(still)), 1, "the game moved on under the About box")
        self.tap(*self.element_centre("#about button"))
        self.assertTrue(b.evaluate("document.getElementById('about') === null"),
                        "the OK button's tap left the box open")
        self.step(5)
        self.assertNotEqual(self.frames()[-1]["stateTimer"], still[-1][1],
                            "the game stands still after the box closed")

    def test_initials_typed_on_the_phones_keyboard_reach_the_game_as_keys(self):
        b = self.browser
        keys = test_page.INITIALS  # B, O, T, X (ignored), Backspace, Enter
        first = 200
        script = test_page.HIGH_SCORE_SCRIPT + "".join(
            test_page.typed_lines(first + 2 * i, vk) for i, vk in enumerate(keys))
        frames = test_page.HIGH_SCORE_FRAMES
        with tempfile.TemporaryDirectory() as folder:
            test_page.run_folder(folder, test_page.EMPTY_TABLE, script)
            run_sim("--frames", str(frames), "--input", "input.txt", "--trace", "trace.jsonl",
                    folder=folder)
            with open(os.path.join(folder, "trace.jsonl")) as f:
                expected = f.read()
        b.evaluate("localStorage.setItem('kembrik/hiscores.dat', "
                   f"btoa({json.dumps(test_page.EMPTY_TABLE)}))")
        b.open(self.server.url("?clock=0"))
        self.assertEqual(b.evaluate(f"kembrikTest.setUp({json.dumps(script)})"), "")
        # The game's clicks as taps, each before its frame.
        ran = 0
        for frame, kind, args in test_page.parse_script(script):
            if kind not in ("down", "move", "up"):
                continue
            self.step(frame - 1 - ran)
            ran = frame - 1
            where = self.point(args[0], args[1] + STRIP)
            self.touch({"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[kind],
                       *where)
        self.step(first - 1 - ran)
        ran = first - 1
        prompt = "!document.getElementById('type-initials').hidden"
        self.assertTrue(b.evaluate(prompt), "no way to bring up the keyboard")
        self.tap(*self.element_centre("#type-initials"))
        self.assertTrue(b.evaluate("document.activeElement.id === 'typing'"))
        for i, vk in enumerate(keys):
            self.step(first + 2 * i - 1 - ran)
            ran = first + 2 * i - 1
            if vk == 8:
                b.key("keyDown", "Backspace", "Backspace", 8)
                b.key("keyUp", "Backspace", "Backspace", 8)
            elif vk == 13:
                b.key("keyDown", "Enter", "Enter", 13, "\r")
                b.key("keyUp", "Enter", "Enter", 13)
            else:
                b.page("Input.insertText", {"text": chr(vk).lower()})
        self.step(frames - ran)
        self.assertEqual(b.evaluate("kembrikTest.trace()"), expected)
        self.assertFalse(b.evaluate(prompt), "the keyboard's button stays after the entry")


if __name__ == "__main__":
    test_page.HOST = os.path.abspath(sys.argv[1])
    WEB = os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
