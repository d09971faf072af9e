"""Sound through SDL's disk audio driver: the title sound is heard when sound
is on, nothing when the setting says off."""

import os
import unittest

from desktop import DesktopTest

WAVES_DIR = os.environ.get("KEMBRIK_WAVES_DIR", "build/waves")


def have_waves():
    return os.path.isdir(WAVES_DIR) and any(n.endswith(".wav") for n in os.listdir(WAVES_DIR))


def loud_samples(path):
    """How many 16-bit samples of the captured output are not near silence."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except FileNotFoundError:
        return 0
    n = 0
    for i in range(0, len(data) - 1, 2):
        v = int.from_bytes(data[i:i + 2], "little", signed=True)
        if abs(v) > 64:
            n += 1
    return n


def audio_bytes(path):
    try:
        return os.path.getsize(path)
    except FileNotFoundError:
        return 0


@unittest.skipUnless(have_waves(), "no generated waves in this build")
class AudioTest(DesktopTest):
    def test_title_sound_is_heard_when_sound_is_on(self):
        g = self.game()
        # The disk driver writes in real time, slower on a busy machine.
        self.assertTrue(g.wait_for(lambda: loud_samples(g.audio) > 1000, 30),
                        f"{loud_samples(g.audio)} loud samples")

    def test_nothing_is_heard_when_the_setting_is_off(self):
        g = self.game(start=False)
        g.write_settings("[Software\\PLX]\nKembrikSoundSetting=N\n")
        g.start()
        # A second of the device's output (22050 16-bit samples a second, or
        # more), long after the title sound would have started.
        self.assertTrue(g.wait_for(lambda: audio_bytes(g.audio) >= 2 * 22050, 30),
                        f"{audio_bytes(g.audio)} bytes of audio")
        self.assertEqual(loud_samples(g.audio), 0)


if __name__ == "__main__":
    unittest.main()
