"""The About box: Alt+? and Alt+/ open it as a modal dialog over the game,
Enter, Escape and the OK button close it; the game stands still meanwhile."""

import time
import unittest

from desktop import DesktopTest


class AboutTest(DesktopTest):
    def open_about(self, g, keys, count):
        g.key(keys)
        self.assertTrue(g.wait_stderr("about box open", count=count))
        return g.wait_window("About")

    def test_alt_question_opens_enter_closes(self):
        g = self.game()
        about = self.open_about(g, "alt+question", 1)
        ax, ay, aw, ah = g.geometry(about)
        self.assertGreater(aw, 300)
        self.assertGreater(ah, 150)
        # The dialog face with dark text on it (the name lines and paragraphs),
        # once the box has drawn itself.
        def drawn():
            colours = g.screenshot().colours(ax, ay, aw, ah)
            return bytes((240, 240, 240)) in colours and any(max(c) < 60 for c in colours)
        self.assertTrue(g.wait_for(drawn, 20), "no face with text in the About box")

        # Modal: no frames run while it is open.
        frames = len(g.frames())
        time.sleep(0.5)
        self.assertEqual(len(g.frames()), frames)

        g.key("Return")
        self.assertTrue(g.wait_stderr("about box closed 1"))
        self.assertTrue(g.wait_gone("About"))
        self.assertTrue(g.wait_frames(3))

    def test_alt_slash_opens_escape_and_ok_close(self):
        g = self.game()
        self.open_about(g, "alt+slash", 1)
        g.key("Escape")
        self.assertTrue(g.wait_stderr("about box closed 2"))
        self.assertTrue(g.wait_gone("About"))
        # Frames running again mean the game has asked for the keyboard
        # focus back; a key sent before that can land on no window at all.
        self.assertTrue(g.wait_frames(3))

        about = self.open_about(g, "alt+question", 2)
        ax, ay, aw, ah = g.geometry(about)
        # The OK button sits at the top right (195, 6 in dialog units).
        g.click(ax + int(aw * 210 / 230), ay + int(ah * 11 / 114))
        self.assertTrue(g.wait_stderr("about box closed 1"))
        self.assertTrue(g.wait_gone("About"))
        self.assertTrue(g.wait_frames(3))

    def test_help_menu_item_opens_it(self):
        g = self.game()
        g.key("alt+h")
        self.assertTrue(g.wait_stderr("menu open &Help"))
        g.key("Return")
        self.assertTrue(g.wait_stderr("about box open"))
        g.key("Escape")
        self.assertTrue(g.wait_stderr("about box closed 2"))


if __name__ == "__main__":
    unittest.main()
