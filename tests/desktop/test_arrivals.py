"""The desktop game shows a capsule and a power tab arriving on schedule with
their sounds: a game left to run in real time gets its first capsule in frame
500 and its first tab in frame 1200, both seen on screen where they should be
and both heard, whole, in the disk audio capture."""

import os
import struct
import unittest

from desktop import DesktopTest

WAVES_DIR = os.environ.get("KEMBRIK_WAVES_DIR", "build/waves")
CAPSULE_TEXT = (255, 0, 255)
TAB_TEXT = (255, 255, 0)
CAPSULE_FRAME, TAB_FRAME = 500, 1200
TITLE_SOUND, CAPSULE_SOUND, TAB_SOUND = 145, 167, 168
BYTES_PER_S = 22050 * 2  # the device plays the waves' own format: 22050 Hz, 16-bit mono


def wave_samples(path):
    """The sample bytes of a PCM .wav file (its data chunk) and its format."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", path
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHI", data, pos + 8)  # format, channels, rate
        elif tag == b"data":
            samples = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    return fmt, samples


def capture_offsets(capture, samples):
    """Byte offsets (even) at which the whole wave appears in the capture."""
    found, pos = [], capture.find(samples)
    while pos >= 0:
        if pos % 2 == 0:
            found.append(pos)
        pos = capture.find(samples, pos + 1)
    return found


def wave(n):
    fmt, samples = wave_samples(os.path.join(WAVES_DIR, f"{n}.wav"))
    if fmt != (1, 1, 22050):
        raise unittest.SkipTest(f"wave {n} is not 22050 Hz mono PCM: {fmt}")
    return samples


def have_waves():
    return all(os.path.exists(os.path.join(WAVES_DIR, f"{n}.wav"))
               for n in (TITLE_SOUND, CAPSULE_SOUND, TAB_SOUND))


def box(points):
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return min(xs), min(ys), max(xs), max(ys)


@unittest.skipUnless(have_waves(), "no generated waves in this build")
class ArrivalsTest(DesktopTest):
    def shot_at(self, g, frame):
        """A client screenshot once the game's frame `frame` has run, and the
        range of game frames it may show (frames run while it is taken)."""
        self.assertTrue(g.wait_frames(self.first + frame - len(g.frames()), timeout=30),
                        f"the game stopped before frame {frame}")
        before = len(g.frames()) - self.first
        image = g.client_shot()
        return image, before - 1, len(g.frames()) - self.first + 1

    def test_capsule_and_tab_arrive_on_schedule_with_their_sounds(self):
        for n in (TITLE_SOUND, CAPSULE_SOUND, TAB_SOUND):
            wave(n)
        g = self.game()
        # Let the title tune play for a while first: the disk driver takes
        # 1024 samples (46 ms) at a time, and the game's start cuts the tune
        # off, so a click after three frames can leave less of it in the
        # capture than the tenth of a second looked for below.
        self.assertTrue(g.wait_frames(10))
        x, y, scale = g.client_origin()
        # The click starts the game: the next frame to start is its frame 1.
        g.click(x + 144 * scale, y + 300 * scale)
        self.first = len(g.frames())

        # No capsule before frame 500.
        image, _, _ = self.shot_at(g, CAPSULE_FRAME - 40)
        self.assertEqual(image.find_tint(CAPSULE_TEXT), [])

        # The capsule comes in from one side edge at y 200 and drifts one
        # pixel a frame towards the other, its name centred on it; up or
        # down by at most half a pixel a frame.
        seen = []
        for frame in (CAPSULE_FRAME + 60, CAPSULE_FRAME + 200):
            image, low, high = self.shot_at(g, frame)
            text = image.find_tint(CAPSULE_TEXT)
            self.assertTrue(text, f"no capsule on screen around frame {frame}")
            left, top, right, bottom = box(text)
            centre, age = (left + right) / 2, (low - CAPSULE_FRAME, high - CAPSULE_FRAME)
            self.assertLessEqual(bottom - top, 12, "capsule text too tall")
            self.assertGreaterEqual(top, 200 - 4 - 0.5 * age[1] - 1)
            self.assertLessEqual(bottom, 200 + 7 + 0.5 * age[1] + 1)
            seen.append((centre, age))
        from_right = seen[0][0] > 144
        for centre, (young, old) in seen:
            if from_right:  # x = 308 - age
                self.assertTrue(308 - old - 4 <= centre <= 308 - young + 4, (centre, young, old))
            else:  # x = -20 + age
                self.assertTrue(-20 + young - 4 <= centre <= -20 + old + 4, (centre, young, old))

        # Gone across the far edge by frame 829: no magenta, no tab yet.
        image, _, _ = self.shot_at(g, TAB_FRAME - 30)
        self.assertEqual(image.find_tint(CAPSULE_TEXT), [])
        self.assertEqual(image.find_tint(TAB_TEXT, 0, 90, 288, 320), [])

        # The tab slides in over 50 frames and parks with its name centred
        # at x 265 (right) or 23 (left), at a height from 100 to 299.
        image, _, _ = self.shot_at(g, TAB_FRAME + 60)
        text = image.find_tint(TAB_TEXT, 0, 90, 288, 320)
        self.assertTrue(text, "no power tab on screen")
        left, top, right, bottom = box(text)
        self.assertLessEqual(bottom - top, 12, "tab text too tall")
        self.assertGreaterEqual(top, 100 - 4)
        self.assertLessEqual(bottom, 299 + 7)
        centre = (left + right) / 2
        if left > 144:  # parked right; a long name runs past the edge
            self.assertTrue(233 <= left and (right >= 287 or abs(centre - 265) <= 4), (left, right))
        else:
            self.assertTrue(right <= 54 and (left <= 0 or abs(centre - 23) <= 4), (left, right))

        # Both sounds were played whole, once each, when their objects came.
        # Times in the capture count from the title tune's start, which
        # played during start-up, just before the first frame; the game's
        # start cut it short, but its first tenth of a second is there.
        capture = b""

        def tab_heard():
            nonlocal capture
            with open(g.audio, "rb") as f:
                capture = f.read()
            return capture.find(wave(TAB_SOUND)) >= 0
        g.wait_for(tab_heard, 3.0)
        title = capture_offsets(capture, wave(TITLE_SOUND)[:BYTES_PER_S // 10])
        self.assertTrue(title, "the title tune was not heard")
        clock = g.frames()
        for n, frame in ((CAPSULE_SOUND, CAPSULE_FRAME), (TAB_SOUND, TAB_FRAME)):
            found = capture_offsets(capture, wave(n))
            self.assertEqual(len(found), 1, f"wave {n} heard whole {len(found)} times")
            heard = (found[0] - title[0]) / BYTES_PER_S
            due = (clock[self.first + frame - 1] - clock[0]) / 1000
            self.assertLess(abs(heard - due), 1.0,
                            f"wave {n} heard at {heard:.2f} s, due {due:.2f} s")
        self.assertEqual(g.proc.poll(), None, g.stderr())


if __name__ == "__main__":
    unittest.main()
