"""Broken art: the game goes on without a picture that does not load, and
says on stderr, once per file, which file and why. A FIFO in place of a
picture is refused at once instead of waited on."""

import os
import struct
import unittest

from kembrik import RunFolder, run_sim


def small_bmp(width, height, bpp, pixel_bytes):
    """A .bmp of the given header and only pixel_bytes bytes of pixels."""
    file_size = 14 + 40 + pixel_bytes
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bpp, 0, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", file_size, 0, 0, 54) + info + bytes(pixel_bytes)


class BrokenArtTest(unittest.TestCase):
    def run_with(self, prepare, frames=40):
        with RunFolder() as folder:
            prepare(folder)
            r = run_sim(folder, "--frames", frames, trace=False)
            self.assertEqual(r.summary["frames"], frames, "the game went on")
            return [l for l in r.stderr.splitlines() if l.startswith("kembrik:")]

    def test_each_broken_file_is_told_once_with_its_reason(self):
        def cut_background(folder):
            path = folder.file("spaceback1.bmp")
            with open(path, "rb") as f:
                data = f.read()
            with open(path, "wb") as f:
                f.write(data[: len(data) // 2])

        def title_is_a_fifo(folder):
            os.remove(folder.file("title.bmp"))
            os.mkfifo(folder.file("title.bmp"))

        def huge_title(folder):
            # A few bytes that declare 16384 x 16384 pixels at one bit each.
            folder.write("title.bmp", small_bmp(16384, 16384, 1, 8), "wb")

        def not_a_bmp(folder):
            folder.write("title.bmp", "GIF89a not a picture of ours\n")

        size = os.path.getsize(os.path.join(os.environ.get("KEMBRIK_RUN_DIR", "build/run"),
                                            "spaceback1.bmp"))
        cases = [
            (cut_background,
             [f"kembrik: spaceback1.bmp: file holds {size // 2} bytes, its file-size field says "
              f"{size}"]),
            (title_is_a_fifo, ["kembrik: title.bmp: cannot be opened (not a regular file)"]),
            (huge_title, ["kembrik: title.bmp: picture of 16384 x 16384 pixels is larger than "
                          "64 M pixels"]),
            (not_a_bmp, ['kembrik: title.bmp: not a .bmp file (it does not start with "BM")']),
        ]
        for prepare, expected in cases:
            with self.subTest(case=prepare.__name__):
                self.assertEqual(self.run_with(prepare), expected)

    def test_whole_art_says_nothing(self):
        self.assertEqual(self.run_with(lambda folder: None), [])


if __name__ == "__main__":
    unittest.main()
