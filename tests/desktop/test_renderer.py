"""How the picture reaches the window: KEMBRIK_RENDERER=gpu presents it
through an SDL renderer (under Xvfb SDL's opengl one, on Mesa's llvmpipe, or
the software one SDL_RENDER_DRIVER names), and the window shows exactly the
pixels the window surface shows, at scale 1 and 2, with a menu open too;
left to choose (auto) under Xvfb, where there is no GPU, the game keeps the
window surface.

The pictures come from short recorded games replayed in the window, paused
at their end, so that both ways show the same frame: the live title moves,
and its table's initials differ from run to run. The two ways run side by
side, each on a screen of its own."""

import unittest

from desktop import CLIENT_W, REPLAY_TITLE, STRIP_H, DesktopTest, Game, Xvfb
from kembrik import RunFolder, run_sim
from sling import START, shoot

SURFACE = "presenting through the window surface"
PAUSE = "{0} keydown 80\n{0} keyup 80\n"
# Recorded games (input script, frames): the game just begun, and a ball
# flying up out of the sling; each is paused before its end, so that its last
# picture stands still.
SCENES = {
    "start": (START + PAUSE.format(2), 6),
    "launch": (START + shoot(2, 10, 100) + PAUSE.format(22), 25),
}
# Where the Options menu is opened over the last picture too (a click on the
# strip, as a replay's window still has its menu).
MENU_SCENES = {"start"}
# Screens that hold the window at scale 1 and 2, and no larger.
SCREENS = {1: (1024, 768), 2: (1600, 1300)}
# (scale, scene, what the renderer's run sets beside KEMBRIK_RENDERER=gpu)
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
        self.screens = {(1, "auto"): self.xvfb}

    def screen(self, scale, way):
        """A screen of its own for each scale and way of presenting."""
        if (scale, way) not in self.screens:
            self.screens[(scale, way)] = Xvfb(*SCREENS[scale])
            self.addCleanup(self.screens[(scale, way)].stop)
        return self.screens[(scale, way)]

    def replay(self, scale, scene, way, **env):
        g = Game(self.screen(scale, way).display, extra_env=env)
        self.addCleanup(g.cleanup)
        g.args = ["--replay", self.files[scene]]
        g.start(wait_window=False)
        return g

    def last_pictures(self, g, scale, menu):
        """The window's size, its pixels at the end of its replay (and then,
        with menu, with the Options menu open over it), and the presenting
        line the game told."""
        self.assertTrue(g.wait_stderr("replay at its end", timeout=60), g.stderr())
        g.window = g.wait_window(REPLAY_TITLE)
        self.assertTrue(g.wait_frames(3), g.stderr())
        x, y, w, h = g.geometry()
        pictures = [g.screenshot().region(x, y, w, h)]
        if menu:
            g.click(x + 20 * scale, y + STRIP_H * scale // 2)
            self.assertTrue(g.wait_stderr("menu open &Options"), g.stderr())

            def menu_drawn():  # just after the line is told
                pictures[1:] = [g.screenshot().region(x, y, w, h)]
                return pictures[1] != pictures[0]

            self.assertTrue(g.wait_for(menu_drawn, timeout=10), "no menu drawn")
        told = [line for line in g.stderr().splitlines() if "presenting through" in line]
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())
        return (w, h), pictures, told

    def test_the_renderer_shows_the_window_surfaces_pixels(self):
        for scale, scene, env in CASES:
            with self.subTest(scale=scale, scene=scene, **env):
                # As the game chooses under Xvfb, beside the renderer forced.
                chosen = self.replay(scale, scene, "auto")
                forced = self.replay(scale, scene, "gpu", KEMBRIK_RENDERER="gpu", **env)
                menu = scene in MENU_SCENES
                size, want, told = self.last_pictures(chosen, scale, menu)
                self.assertEqual(told, ["kembrik: " + SURFACE], "auto without a GPU")
                self.assertEqual(size[0] // CLIENT_W, scale)
                # A picture worth comparing: the strip, the sky and the sprites.
                end = want[0]
                self.assertGreater(len({end[i:i + 3] for i in range(0, len(end), 3)}), 100)

                got_size, got, told = self.last_pictures(forced, scale, menu)
                self.assertEqual(len(told), 1, told)
                self.assertNotIn(SURFACE, told[0], "the renderer was not used")
                self.assertEqual(got_size, size)
                for what, a, b in zip(("the end", "the menu"), got, want):
                    if a != b:
                        diff = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
                        first = (diff[0] % size[0], diff[0] // size[0])
                        self.fail(f"{what}: {len(diff)} pixels differ, the first at {first}: "
                                  f"{told[0]}")


if __name__ == "__main__":
    unittest.main()
