"""The installed game keeps its high scores in the per-user data folder: a
whole game played under Xvfb, from a folder holding no art, ends in a new
high score that is written to $XDG_DATA_HOME/kembrik and nowhere else. About
a minute and a half: the first ship takes that long to reach the sling."""

import os
import shutil
import time
import unittest

from desktop import CLIENT_H, CLIENT_W, DesktopTest
from installed import InstalledFolders, installed_prefix

GREEN_TEXT = (200, 255, 200)
# "You made a high score!" and its two lines under it.
PROMPT = (0, 340, 288, 407)


class InstalledScoresTest(InstalledFolders, DesktopTest):
    def setUp(self):
        super().setUp()
        self.prefix = installed_prefix()
        self.addCleanup(shutil.rmtree, self.prefix, True)

    def test_a_new_high_score_is_saved_in_the_data_folder(self):
        folder = self.folder()
        data_home = os.path.join(folder, "xdg-data")
        scores = os.path.join(data_home, "kembrik", "hiscores.dat")
        # A table another copy of the game left, every row below nothing
        # scored: the first game, however short, earns a place.
        os.makedirs(os.path.dirname(scores))
        with open(scores, "wb") as f:
            f.write(b"OLD\r\n-1\r\n0\r\n" * 10)
        g = self.game(folder=folder, binary=self.binary, XDG_DATA_HOME=data_home)
        x, y, scale = g.client_origin()
        g.click(x + CLIENT_W // 2 * scale, y + CLIENT_H // 2 * scale)

        def prompt_shown():
            return len(g.client_shot().find_colour(GREEN_TEXT, *PROMPT)) > 40

        self.assertTrue(g.wait_for(prompt_shown, timeout=240), "the high-score prompt")
        for key in ("a", "b", "c", "Return"):
            g.key(key)
            time.sleep(0.2)

        def saved():
            with open(scores, "rb") as f:
                return f.read().startswith(b"ABC\r\n0\r\n")

        self.assertTrue(g.wait_for(saved, timeout=10), "the new row at the top of the table")
        with open(scores, "rb") as f:
            self.assertEqual(f.read().count(b"OLD\r\n-1\r\n0\r\n"), 9, "one old row fell off")
        self.assertFalse(os.path.exists(os.path.join(folder, "hiscores.dat")),
                         "nothing in the folder it was started in")


if __name__ == "__main__":
    unittest.main()
