"""The menu bar: Options > sound item by mouse and by Alt+O, the setting it
writes, the label it shows, and a restart reading the setting back."""

import unittest

from desktop import STRIP_H, DesktopTest

ITEM = 'menu item 32773 "{}"'
OFF_LABEL, ON_LABEL = "Turn Sound Off", "Turn Sound On"


def setting(text):
    return f"[Software\\PLX]\nKembrikSoundSetting={text}\n"


class MenuTest(DesktopTest):
    def open_options(self, g):
        x, y, _, _ = g.geometry()
        g.click(x + 20, y + STRIP_H // 2)
        self.assertTrue(g.wait_stderr("menu open &Options"))

    def test_mouse_toggle_writes_setting_relabels_and_survives_restart(self):
        g = self.game()
        self.assertTrue(g.wait_stderr(ITEM.format(OFF_LABEL)))
        x, y, w, _ = g.geometry()
        before = g.screenshot()

        self.open_options(g)
        # The drop-down covers the top of the client area while it is open.
        opened = g.screenshot()
        self.assertNotEqual(opened.region(x, y + STRIP_H, 120, 24),
                            before.region(x, y + STRIP_H, 120, 24))
        g.click(x + 40, y + STRIP_H + 2 + 11)
        self.assertTrue(g.wait_stderr("menu closed, command 32773"))
        self.assertTrue(g.wait_stderr(ITEM.format(ON_LABEL)))
        self.assertEqual(g.settings_text(), setting("N"))

        # The game runs on after the menu closed.
        self.assertTrue(g.wait_frames(3))
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

        again = self.game(folder=g.folder)
        self.assertTrue(again.wait_stderr(ITEM.format(ON_LABEL)))
        self.assertNotIn(ITEM.format(OFF_LABEL), again.stderr())
        self.assertEqual(again.settings_text(), setting("N"))

    def test_alt_o_opens_options_and_enter_picks_the_item(self):
        g = self.game()
        g.key("alt+o")
        self.assertTrue(g.wait_stderr("menu open &Options"))
        g.key("Return")
        self.assertTrue(g.wait_stderr("menu closed, command 32773"))
        # The menu closes before the game hears the command: the relabel
        # comes after the setting is written.
        self.assertTrue(g.wait_stderr(ITEM.format(ON_LABEL)))
        self.assertEqual(g.settings_text(), setting("N"))
        # Alt+H opens Help; Escape closes it without a command.
        g.key("alt+h")
        self.assertTrue(g.wait_stderr("menu open &Help"))
        g.key("Escape")
        self.assertTrue(g.wait_stderr("menu closed, command 0"))
        self.assertNotIn("about box open", g.stderr())

    def test_click_elsewhere_closes_the_menu(self):
        g = self.game()
        x, y, _, _ = g.geometry()
        self.open_options(g)
        g.click(x + 200, y + 300)
        self.assertTrue(g.wait_stderr("menu closed, command 0"))
        self.assertEqual(g.settings_text(), setting("Y"))


if __name__ == "__main__":
    unittest.main()
