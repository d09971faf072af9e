"""The desktop game is playable under Xvfb: a click on the title starts a
game, a drag down and a release fling the ball, and screenshots show it fly
up out of the sling."""

import os
import struct
import time
import unittest

from desktop import RUN_DIR, DesktopTest, Game, Xvfb
from test_arrivals import capture_offsets, wave

ELASTIC = (255, 255, 0)  # the sling's elastic is drawn with the yellow pen
REST_X, REST_Y = 144, 460  # where a new ball rests
FRAME_S = 0.034
LAUNCH_SOUND = 161  # the wave a ball starts as it leaves the sling


def read_sprite(path):
    """A 24-bit .bmp as {(x, y): rgb} of its non-black (drawn) pixels, top row first."""
    with open(path, "rb") as f:
        data = f.read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bpp = struct.unpack_from("<H", data, 28)[0]
    if bpp != 24:
        raise unittest.SkipTest(f"{path}: {bpp}-bit art")
    stride = (width * 3 + 3) // 4 * 4
    pixels = {}
    for row in range(abs(height)):
        y = height - 1 - row if height > 0 else row
        for x in range(width):
            b, g, r = data[offset + row * stride + x * 3:offset + row * stride + x * 3 + 3]
            if (r, g, b) != (0, 0, 0):
                pixels[(x, y)] = bytes((r, g, b))
    return width, abs(height), pixels


def launch_heard(g):
    """Whether the disk capture holds the whole launch wave."""
    if not os.path.exists(g.audio):
        return False
    with open(g.audio, "rb") as f:
        return bool(capture_offsets(f.read(), wave(LAUNCH_SOUND)))


class Sprite:
    """Finds a transparent sprite in a client image: candidates from its
    fully drawn rows, kept when nearly all of its drawn pixels match (texts
    and sparks may paint over a few)."""

    def __init__(self, path):
        self.width, self.height, self.pixels = read_sprite(path)
        self.rows = [y for y in range(self.height)
                     if all((x, y) in self.pixels for x in range(self.width))]
        if not self.rows:
            raise unittest.SkipTest(f"{path}: no fully drawn row to look for")

    def find(self, image, min_match=0.85):
        """Centres (x, y) of every place the sprite is drawn, as the game
        centres it: top-left at (x - w / 2, y - h / 2)."""
        hits = set()
        for ry in self.rows:
            needle = b"".join(self.pixels[(x, ry)] for x in range(self.width))
            pos = image.data.find(needle)
            while pos >= 0:
                if pos % 3 == 0:
                    px, py = (pos // 3) % image.width, (pos // 3) // image.width - ry
                    if px + self.width <= image.width and self.matches(image, px, py, min_match):
                        hits.add((px + self.width // 2, py + self.height // 2))
                pos = image.data.find(needle, pos + 1)
        return sorted(hits)

    def matches(self, image, left, top, min_match):
        good = 0
        for (x, y), rgb in self.pixels.items():
            if 0 <= top + y < image.height and image.pixel(left + x, top + y) == rgb:
                good += 1
        return good >= min_match * len(self.pixels)


def elastic_near(image, x, y, reach):
    """Elastic pixels within reach of (x, y)."""
    return image.find_colour(ELASTIC, x - reach, y - reach, x + reach + 1, y + reach + 1)


class PlayTest(DesktopTest):
    def setUp(self):
        super().setUp()
        path = os.path.join(RUN_DIR, "shot.bmp")
        if not os.path.exists(path):
            self.skipTest("no shot.bmp in the run folder")
        self.ball = Sprite(path)

    def poll(self, g, condition, timeout):
        """Client screenshots until condition(image) gives something true;
        returns (image, that value) or (last image, None)."""
        end = time.time() + timeout
        while True:
            image = g.client_shot()
            found = condition(image)
            if found or time.time() > end:
                return image, found

    def test_drag_and_release_flings_the_ball_up(self):
        self.play(self.game(), 1)

    def test_the_same_at_scale_2(self):
        big = Xvfb(1600, 1300)
        self.addCleanup(big.stop)
        g = Game(big.display)
        self.addCleanup(g.cleanup)
        self.play(g.start(), 2)

    def play(self, g, want_scale):
        x, y, scale = g.client_origin()
        self.assertEqual(scale, want_scale)

        # The title screen has no ball; a click on it starts a game, whose
        # first ball is in the sling at once.
        self.assertEqual(self.ball.find(g.client_shot()), [])
        g.click(x + 144 * scale, y + 300 * scale)

        def resting(image):
            return [(bx, by) for bx, by in self.ball.find(image)
                    if abs(bx - REST_X) <= 1 and abs(by - REST_Y) <= 1]
        image, rest = self.poll(g, resting, 3.0)
        self.assertTrue(rest, f"no ball in the sling; balls at {self.ball.find(image)}")
        # The elastic runs from the posts into the resting ball.
        self.assertTrue(elastic_near(image, REST_X, REST_Y, 8))
        self.assertTrue(image.find_colour(ELASTIC, 0, 455, 20, 466))
        self.assertTrue(image.find_colour(ELASTIC, 268, 455, 288, 466))

        # Press well above the sling and drag 100 pixels down in steps, a few
        # frames apart, so that motion arrives while the button is held.
        px, py = x + 144 * scale, y + 330 * scale
        g.xdotool("mousemove", "--sync", px, py)
        g.xdotool("mousedown", 1)
        time.sleep(3 * FRAME_S)
        for step in range(1, 6):
            g.xdotool("mousemove", "--sync", px, py + step * 20 * scale)
            time.sleep(3 * FRAME_S)

        # Held 100 pixels below the rest point: the elastic is a V whose
        # halves pass half-way down at x = 72 and x = 216, y = 510.
        def pulled(image):
            return (image.find_colour(ELASTIC, 66, 504, 79, 517) and
                    image.find_colour(ELASTIC, 210, 504, 223, 517))
        image, held = self.poll(g, pulled, 2.0)
        self.assertTrue(held, "the elastic was not pulled down by the drag")
        self.assertIn((REST_X, REST_Y + 100), self.ball.find(image))
        self.assertFalse(image.find_colour(ELASTIC, 100, 455, 189, 466),
                         "the elastic still rests at the sling line")

        g.xdotool("mouseup", 1)

        # Released: within about 45 frames the ball leaves the sling and
        # flies straight up, with no elastic on it any more. The flight is
        # short; where screenshots come too seldom to catch it (a busy
        # machine), the sling standing empty until the next ball, 20 frames
        # on, shows the ball went up: held, it stays in the sling.
        def flying(image):
            balls = self.ball.find(image)
            up = [(bx, by) for bx, by in balls
                  if by < REST_Y - 80 and abs(bx - REST_X) <= 4 and
                  not elastic_near(image, bx, by, 8)]
            in_sling = [(bx, by) for bx, by in balls
                        if by >= REST_Y - 80 and abs(bx - REST_X) <= 4]
            return up or (not in_sling and ["the sling is empty"])
        image, high = self.poll(g, flying, 10.0)
        if not high:
            # Screenshots slower than the whole flight and the empty sling
            # after it: the launch wave, played only when a ball leaves the
            # sling, still shows whether this one did.
            high = g.wait_for(lambda: launch_heard(g), 5.0) and ["the launch was heard"]
        self.assertTrue(high, f"no ball flying up; balls at {self.ball.find(image)}")
        self.assertEqual(g.proc.poll(), None, g.stderr())


if __name__ == "__main__":
    unittest.main()
