"""How the picture reaches the window: KEMBRIK_RENDERER=gpu presents it
through an SDL renderer (under Xvfb SDL's opengl one, on Mesa's llvmpipe, or
the software one SDL_RENDER_DRIVER names), and the window shows exactly the
pixels the window surface shows, at scale 1 and 2; left to choose (auto)
under Xvfb, where there is no GPU, the game keeps the window surface.

The pictures come from a short recorded game replayed in the window, paused
at its end, so that both runs show the same frame: the live title moves and
its table's initials differ from run to run."""

import os
import unittest

from desktop import CLIENT_W, TITLE, DesktopTest, Game, Xvfb
from kembrik import RunFolder, run_sim
from sling import START, shoot

SURFACE = "presenting through the window surface"
PAUSE = "{0} keydown 80\n{0} keyup 80\n"
# Recorded games: the game just begun, and a ball flying up from the sling;
# each is paused before its end, so its last picture stands still.
SCENES = {
    "start": (START + PAUSE.format(2), 8),
    "launch": (START + shoot(3, 10, 100) + PAUSE.format(20), 26),
}
# A screen that holds the window at scale 2 (the test's own holds it at 1).
SCALE_2_SCREEN = (1600, 1300)
# (scale, scene, what the renderer run sets beside KEMBRIK_RENDERER=gpu)
CASES = [
    (1, "start", {}),
    (2, "start", {}),
    (1, "launch", {}),
    (2, "launch", {}),
    (2, "launch", {"SDL_RENDER_DRIVER": "software"}),
]


class RendererTest(DesktopTest):
    @classmethod
    def setUpClass(cls):
        cls.recordings = RunFolder(with_art=False)
        cls.addClassCleanup(cls.recordings.cleanup)
        cls.files = {}
        for scene, (script, frames) in SCENES.items():
            with RunFolder() as folder:
                run_sim(folder, "--record", "--clock", 7, "--frames", frames, script=script,
                        trace=False)
                with open(folder.file("last-game.kbr"), "rb") as f:
                    cls.files[scene] = cls.recordings.write(scene + ".kbr", f.read(), "wb")

    def setUp(self):
        super().setUp()
        self.screens = {1: self.xvfb}
        self.references = {}

    def pictures(self, scale, scene, **env):
        """The window's size, its pixels at the end of the scene's replay, and
        the presenting line the game told."""
        if scale not in self.screens:
            self.screens[scale] = Xvfb(*SCALE_2_SCREEN)
            self.addCleanup(self.screens[scale].stop)
        g = Game(self.screens[scale].display, extra_env=env)
        self.addCleanup(g.cleanup)
        g.args = ["--replay", self.files[scene]]
        g.start(wait_window=False)
        self.assertTrue(g.wait_stderr("replay at its end", timeout=60), g.stderr())
        g.window = g.wait_window(TITLE)
        self.assertTrue(g.wait_frames(3), g.stderr())
        x, y, w, h = g.geometry()
        pixels = g.screenshot().region(x, y, w, h)
        told = [line for line in g.stderr().splitlines() if "presenting through" in line]
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())
        return (w, h), pixels, told

    def reference(self, scale, scene):
        """The same replay presented as the game chooses under Xvfb."""
        if (scale, scene) not in self.references:
            size, pixels, told = self.pictures(scale, scene)
            self.assertEqual(told, ["kembrik: " + SURFACE], "auto without a GPU")
            self.assertEqual(size[0] // CLIENT_W, scale)
            self.references[(scale, scene)] = size, pixels
        return self.references[(scale, scene)]

    def test_the_renderer_shows_the_window_surfaces_pixels(self):
        for scale, scene, env in CASES:
            with self.subTest(scale=scale, scene=scene, **env):
                size, want = self.reference(scale, scene)
                # A picture worth comparing: the strip, the sky and the sprites.
                self.assertGreater(len({want[i:i + 3] for i in range(0, len(want), 3)}), 100)
                got_size, got, told = self.pictures(scale, scene, KEMBRIK_RENDERER="gpu", **env)
                self.assertEqual(len(told), 1, told)
                self.assertNotIn(SURFACE, told[0], "the renderer was not used")
                self.assertEqual(got_size, size)
                if got != want:
                    diff = [i // 3 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]]
                    first = (diff[0] % size[0], diff[0] // size[0])
                    self.fail(f"{len(diff)} pixels differ, the first at {first}: {told[0]}")


if __name__ == "__main__":
    unittest.main()
