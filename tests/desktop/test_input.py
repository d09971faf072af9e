"""SDL input as window messages: client coordinates in lParam (negative ones
as 16-bit values while the mouse is captured), virtual-key codes, typed
characters, and Alt keys as system keys and characters (Alt's release an
ordinary key up once another key came while it was held; Ctrl+Alt keys
ordinary ones)."""

import re
import unittest

from desktop import STRIP_H, DesktopTest

WM_KEYDOWN, WM_KEYUP, WM_CHAR = 0x100, 0x101, 0x102
WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR = 0x104, 0x105, 0x106
WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP = 0x200, 0x201, 0x202

LINE = re.compile(r"kembrik: message 0x([0-9a-f]+) wParam 0x([0-9a-f]+) lParam 0x([0-9a-f]+)")


def lparam(x, y):
    return (x & 0xFFFF) | ((y & 0xFFFF) << 16)


class InputTest(DesktopTest):
    def messages(self, g):
        return [(int(m, 16), int(w, 16), int(l, 16)) for m, w, l in LINE.findall(g.stderr())]

    def wait_message(self, g, message, wparam=None, lp=None, timeout=30.0):
        def seen():
            return any(m == message and (wparam is None or w == wparam) and
                       (lp is None or l & 0xFFFFFFFF == lp) for m, w, l in self.messages(g))
        ok = g.wait_for(seen, timeout)
        self.assertTrue(ok, f"no message {message:#x} wParam {wparam} lParam {lp}; got "
                        f"{[(hex(m), hex(w), hex(l)) for m, w, l in self.messages(g)][-12:]}")

    def test_mouse_coordinates_and_capture(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        x, y, _, _ = g.geometry()
        cx, cy = x, y + STRIP_H  # the client area's top-left on screen
        g.xdotool("mousemove", "--sync", cx + 50, cy + 60)
        self.wait_message(g, WM_MOUSEMOVE, 0, lparam(50, 60))
        g.xdotool("mousedown", 1)
        self.wait_message(g, WM_LBUTTONDOWN, 1, lparam(50, 60))
        # Captured by the press: positions above and left of the client area
        # arrive as negative 16-bit values.
        g.xdotool("mousemove", "--sync", cx - 7, 2)
        self.wait_message(g, WM_MOUSEMOVE, 1, lparam(-7, 2 - cy))
        g.xdotool("mouseup", 1)
        self.wait_message(g, WM_LBUTTONUP, 0, lparam(-7, 2 - cy))

    def test_keys_as_virtual_key_codes_and_characters(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        cases = [
            # xdotool key, messages that must follow (message, wParam)
            ("p", [(WM_KEYDOWN, 0x50), (WM_CHAR, ord("p")), (WM_KEYUP, 0x50)]),
            ("shift+a", [(WM_KEYDOWN, 0x10), (WM_KEYDOWN, 0x41), (WM_CHAR, ord("A")),
                         (WM_KEYUP, 0x41)]),
            ("7", [(WM_KEYDOWN, 0x37), (WM_CHAR, ord("7"))]),
            ("F6", [(WM_KEYDOWN, 0x75), (WM_KEYUP, 0x75)]),
            ("Pause", [(WM_KEYUP, 0x13)]),
            ("Escape", [(WM_KEYUP, 0x1B)]),
            ("BackSpace", [(WM_KEYDOWN, 0x08)]),
            ("KP_Enter", [(WM_KEYDOWN, 0x0D), (WM_KEYUP, 0x0D)]),
            ("Return", [(WM_KEYUP, 0x0D)]),
            ("space", [(WM_KEYDOWN, 0x20)]),
            ("Left", [(WM_KEYDOWN, 0x25)]),
            ("Down", [(WM_KEYDOWN, 0x28)]),
            # xdotool lets go of Alt first; the X key's release then is a plain one.
            # Alt's release after another system key is an ordinary key up.
            ("alt+x", [(WM_SYSKEYDOWN, 0x12), (WM_SYSKEYDOWN, 0x58), (WM_SYSCHAR, ord("x")),
                       (WM_KEYUP, 0x12)]),
            # Alt alone goes down and up as a system key.
            ("alt", [(WM_SYSKEYDOWN, 0x12), (WM_SYSKEYUP, 0x12)]),
            # With Ctrl held, Alt and its combinations are ordinary keys.
            ("ctrl+alt+q", [(WM_KEYDOWN, 0x11), (WM_KEYDOWN, 0x12), (WM_KEYDOWN, 0x51),
                            (WM_KEYUP, 0x12)]),
        ]
        for keys, expected in cases:
            with self.subTest(keys=keys):
                start = len(self.messages(g))
                g.key(keys)
                last = expected[-1]
                g.wait_for(lambda: any((m, w) == last for m, w, _ in self.messages(g)[start:]), 30)
                got = [(m, w) for m, w, _ in self.messages(g)[start:]]
                pos = 0
                for want in expected:
                    self.assertIn(want, got[pos:], f"{keys}: {[(hex(m), hex(w)) for m, w in got]}")
                    pos = got.index(want, pos) + 1

    def test_alt_shift_slash_is_syschar_question_mark(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        g.key("alt+question")
        self.wait_message(g, WM_SYSKEYDOWN, 0xBF)
        self.wait_message(g, WM_SYSCHAR, ord("?"))
        self.assertTrue(g.wait_stderr("about box open"))
        g.key("Return")
        self.assertTrue(g.wait_stderr("about box closed 1"))


if __name__ == "__main__":
    unittest.main()
