"""Keys as the game window hears them: the release of the key that closed
the About box reaches the game (Esc then toggles the pause), F10 is a system
key, and every key, on other layouts too, gives its virtual-key code."""

import os
import re
import subprocess
import unittest

from desktop import DesktopTest

WM_KEYDOWN, WM_KEYUP = 0x100, 0x101
WM_SYSKEYDOWN, WM_SYSKEYUP = 0x104, 0x105
VK_RETURN, VK_ESCAPE, VK_F10 = 0x0D, 0x1B, 0x79

LINE = re.compile(r"kembrik: message 0x([0-9a-f]+) wParam 0x([0-9a-f]+)|kembrik: (about box closed)")
PAUSED_TEXT = bytes((200, 200, 255))  # the colour of "PAUSED"


class KeysTest(DesktopTest):
    def messages(self, g, after_about=False):
        """(message, wParam) pairs the window procedure heard, in order; with
        after_about, only those heard once the About box had closed."""
        out, seen = [], not after_about
        for m, w, closed in LINE.findall(g.stderr()):
            if closed:
                seen = True
            elif seen:
                out.append((int(m, 16), int(w, 16)))
        return out

    def wait_messages(self, g, wanted, after_about=False, timeout=20.0):
        ok = g.wait_for(lambda: all(w in self.messages(g, after_about) for w in wanted), timeout)
        self.assertTrue(ok, f"wanted {[(hex(m), hex(w)) for m, w in wanted]}; heard "
                        f"{[(hex(m), hex(w)) for m, w in self.messages(g, after_about)][-16:]}")

    def paused_shown(self, g):
        return bool(g.client_shot().find_colour(PAUSED_TEXT, 0, 240, 288, 307))

    def close_about_with(self, g, key):
        g.key("alt+question")
        self.assertTrue(g.wait_stderr("about box open", timeout=20))
        g.wait_window("About", timeout=20)
        g.key(key)
        self.assertTrue(g.wait_stderr("about box closed", timeout=20))
        self.assertTrue(g.wait_gone("About", timeout=20))
        # Frames run only once the game window is active again, and an
        # inactive window shows PAUSED whether paused or not.
        self.assertTrue(g.wait_frames(5, timeout=30))

    def test_escape_that_closes_the_about_box_toggles_the_pause(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        self.close_about_with(g, "Escape")
        self.wait_messages(g, [(WM_KEYUP, VK_ESCAPE)], after_about=True)
        # Its press was the box's: the game window heard the release alone.
        self.assertNotIn((WM_KEYDOWN, VK_ESCAPE), self.messages(g, after_about=True))
        self.assertTrue(g.wait_for(lambda: self.paused_shown(g), 20), "the game is not paused")

    def test_enter_that_closes_the_about_box_reaches_the_game_but_does_not_pause(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        self.close_about_with(g, "Return")
        self.wait_messages(g, [(WM_KEYUP, VK_RETURN)], after_about=True)
        self.assertTrue(g.wait_for(lambda: not self.paused_shown(g), 20), "the game is paused")

    def test_f10_is_a_system_key_with_or_without_shift(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        for keys in ("F10", "shift+F10"):
            with self.subTest(keys=keys):
                start = len(self.messages(g))
                g.key(keys)
                g.wait_for(lambda: (WM_SYSKEYUP, VK_F10) in self.messages(g)[start:], 20)
                heard = self.messages(g)[start:]
                self.assertIn((WM_SYSKEYDOWN, VK_F10), heard)
                self.assertIn((WM_SYSKEYUP, VK_F10), heard)
                # Not a plain key: its release is not typed as the initial "y".
                self.assertNotIn((WM_KEYUP, VK_F10), heard)
                self.assertNotIn((WM_KEYDOWN, VK_F10), heard)

    def set_layout(self, g, layout):
        r = subprocess.run(["setxkbmap", layout], env=dict(os.environ, DISPLAY=g.display),
                           capture_output=True, text=True, timeout=30)
        if r.returncode != 0:
            self.skipTest(f"setxkbmap {layout}: {r.stderr.strip()}")

    def test_keys_give_their_codes_on_other_layouts(self):
        g = self.game(KEMBRIK_DEBUG_MESSAGES="1")
        cases = [
            # layout, xdotool key, the virtual-key code
            ("us", "semicolon", 0xBA),
            ("us", "bracketleft", 0xDB),
            ("us", "KP_Multiply", 0x6A),
            ("fr", "eacute", 0x32),      # the digit row types symbols: still 2
            ("fr", "a", 0x41),           # a Latin layout's own letter
            ("de", "less", 0xE2),        # the ISO key beside left Shift
            ("de", "odiaeresis", 0xBA),  # by its place
            ("ru", "Cyrillic_ef", 0x41), # the letter of its place
        ]
        for layout, keys, vk in cases:
            with self.subTest(layout=layout, keys=keys):
                self.set_layout(g, layout)
                start = len(self.messages(g))
                g.key(keys)
                ok = g.wait_for(lambda: (WM_KEYUP, vk) in self.messages(g)[start:], 20)
                heard = self.messages(g)[start:]
                self.assertTrue(ok, f"{keys}: {[(hex(m), hex(w)) for m, w in heard]}")
                self.assertIn((WM_KEYDOWN, vk), heard)


if __name__ == "__main__":
    unittest.main()
