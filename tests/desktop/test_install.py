"""The installed game: `cmake --install` into a temporary prefix puts the
binary, its pictures, the menu entry, the icons, the metainfo and the man page
where a desktop looks for them; the .deb holds the same files. Installed, the
game finds its pictures beside its own binary from any folder, keeps its high
scores in the per-user data folder, and answers --help and --version without a
display."""

import os
import re
import shutil
import struct
import subprocess
import tempfile
import unittest
import zlib

from desktop import BIN, RUN_DIR, DesktopTest
from installed import BUILD_DIR, InstalledFolders, art_names, installed_prefix, run

APP_ID = "com.velmora.kembrik"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)


RECORDING_TYPE = "application/x-kembrik-recording"


def expected_files():
    return sorted(["bin/kembrik", "bin/kembrik-sim", f"share/applications/{APP_ID}.desktop",
                   f"share/applications/{APP_ID}.replay.desktop",
                   f"share/mime/packages/{APP_ID}.xml", f"share/metainfo/{APP_ID}.metainfo.xml",
                   "share/man/man6/kembrik.6", "share/man/man6/kembrik-sim.6"]
                  + [f"share/icons/hicolor/{n}x{n}/apps/kembrik.png" for n in ICON_SIZES]
                  + [f"share/kembrik/{name}" for name in art_names()])


def deb_files():
    """The install as Debian lays a game out: the programs in games/, the man
    pages compressed, the copyright file and changelog beside them."""
    moved = [("games/" + f[4:] if f.startswith("bin/") else f + ".gz" if f.endswith(".6") else f)
             for f in expected_files()]
    return sorted(moved + ["share/doc/kembrik/copyright", "share/doc/kembrik/changelog.gz"])


def desktop_entry(path):
    with open(path) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root)
                  for d, _, names in os.walk(root) for f in names)


def read_png(path):
    """(width, height, colour type, rows of RGBA tuples) of an 8-bit RGBA .png,
    each row's filter undone."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a .png"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        crc = struct.unpack_from(">I", data, pos + 8 + length)[0]
        assert zlib.crc32(kind + body) == crc, f"{path}: bad CRC in {kind}"
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8, f"{path}: {depth}-bit"
    raw = zlib.decompress(idat)
    stride = 1 + 4 * width
    rows, above = [], bytes(4 * width)
    for y in range(height):
        kind, line = raw[y * stride], bytearray(raw[y * stride + 1:(y + 1) * stride])
        assert kind <= 4, f"{path}: row {y} has no filter {kind}"
        for i in range(len(line)):
            a = line[i - 4] if i >= 4 else 0
            b, c = above[i], above[i - 4] if i >= 4 else 0
            p = a + b - c
            paeth = min((abs(p - a), 0, a), (abs(p - b), 1, b), (abs(p - c), 2, c))[2]
            line[i] = (line[i] + (0, a, b, (a + b) // 2, paeth)[kind]) & 0xFF
        above = bytes(line)
        rows.append([tuple(line[4 * x:4 * x + 4]) for x in range(width)])
    return width, height, colour, rows


PREFIX = None  # one install into a temporary prefix, for every case


def setUpModule():
    global PREFIX
    PREFIX = installed_prefix()


def tearDownModule():
    if PREFIX:
        shutil.rmtree(PREFIX, ignore_errors=True)


class Installed(InstalledFolders):
    prefix = property(lambda self: PREFIX)


class InstalledTree(Installed, unittest.TestCase):
    pass


class InstallTest(InstalledTree):
    def test_the_install_holds_exactly_the_game_and_its_desktop_files(self):
        self.assertEqual(files_under(self.prefix), expected_files())
        for name in art_names():
            with open(os.path.join(RUN_DIR, name), "rb") as a, open(
                    self.path(f"share/kembrik/{name}"), "rb") as b:
                self.assertEqual(a.read(), b.read(), name)
        self.assertTrue(os.access(self.binary, os.X_OK))

    def test_the_menu_entry_and_metainfo_validate_and_agree(self):
        desktop = self.path(f"share/applications/{APP_ID}.desktop")
        replay = self.path(f"share/applications/{APP_ID}.replay.desktop")
        metainfo = self.path(f"share/metainfo/{APP_ID}.metainfo.xml")
        for tool in (["desktop-file-validate", desktop, replay],
                     ["appstreamcli", "validate", "--no-net", metainfo]):
            if shutil.which(tool[0]) is None:
                self.skipTest(f"{tool[0]} is not installed (scripts/setup.sh installs it)")
            r = subprocess.run(tool, capture_output=True, text=True, timeout=60)
            self.assertEqual(r.returncode, 0, f"{' '.join(tool)}: {r.stdout}{r.stderr}")
        entry = desktop_entry(desktop)
        self.assertEqual(entry["Exec"], "kembrik")
        self.assertTrue(os.path.isfile(self.path("bin/" + entry["Exec"])))
        self.assertTrue(os.path.isfile(self.path(f"share/icons/hicolor/48x48/apps/{entry['Icon']}.png")))
        with open(metainfo) as f:
            text = f.read()
        self.assertIn(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>', text)
        release = re.search(r'<release version="([^"]+)"', text).group(1)
        self.assertEqual(run(self.binary, "--version").stdout, f"kembrik {release}\n")
        self.assertRegex(text, r"<project_license>[^<]+</project_license>")
        self.assertRegex(text, r'<url type="homepage">https://[^<]+</url>')
        self.assertIn(f"<mediatype>{RECORDING_TYPE}</mediatype>", text)

    def test_the_metainfo_screenshots_are_the_runners_pictures_at_their_size(self):
        with open(self.path(f"share/metainfo/{APP_ID}.metainfo.xml")) as f:
            shots = re.findall(r'<image type="source" width="(\d+)" height="(\d+)">https://[^<]+/'
                               r'screenshots/([\w-]+\.png)</image>', f.read())
        self.assertEqual(len(shots), 2, "the title and a game under way")
        seen = set()
        for width, height, name in shots:
            with self.subTest(screenshot=name):
                w, h, colour, rows = read_png(os.path.join(BUILD_DIR, "screenshots", name))
                self.assertEqual((w, h, colour), (int(width), int(height), 6))
                pixels = {p for row in rows[::8] for p in row[::8]}
                self.assertGreater(len(pixels), 100, "a picture of the game, not a blank")
                self.assertEqual({p[3] for p in pixels}, {255}, "opaque")
                seen.add(frozenset(pixels))
        self.assertEqual(len(seen), 2, "two different pictures")

    def test_recordings_open_in_the_replay_window(self):
        entry = desktop_entry(self.path(f"share/applications/{APP_ID}.replay.desktop"))
        self.assertEqual(entry["Exec"], "kembrik --replay %f")
        self.assertEqual(entry["MimeType"], RECORDING_TYPE + ";")
        self.assertEqual(entry["NoDisplay"], "true", "not a second game in the menu")
        if shutil.which("update-mime-database") is None:
            self.skipTest("update-mime-database is not installed")
        # The type as a desktop's database makes it: *.kbr names and the magic.
        mime = self.folder()
        shutil.copytree(self.path("share/mime/packages"), os.path.join(mime, "packages"))
        r = subprocess.run(["update-mime-database", mime], capture_output=True, text=True,
                           timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(mime, "globs2")) as f:
            self.assertIn(f"{RECORDING_TYPE}:*.kbr", f.read())
        with open(os.path.join(mime, "magic"), "rb") as f:
            self.assertIn(b"KBRK", f.read())

    def test_the_icons_are_the_sizes_their_folders_say(self):
        for n in ICON_SIZES:
            with self.subTest(size=n):
                w, h, colour, rows = read_png(self.path(f"share/icons/hicolor/{n}x{n}/apps/kembrik.png"))
                self.assertEqual((w, h, colour), (n, n, 6), "RGBA at its size")
                self.assertEqual(rows[0][0][3], 0, "the corner is see-through")
                self.assertEqual(rows[n // 2][n // 2][3], 255, "the planet is opaque")

    def test_the_man_pages_name_this_version_and_what_they_document(self):
        version = run(self.binary, "--version").stdout.split()[1]
        # Each page and what it must say: its options, files and statuses.
        pages = {"kembrik": (r"\-\-replay", r"\-\-submit", r"\-\-board", r"hiscore\-01.kbr", r"last\-game.kbr", "EXIT STATUS",
                             r'.BR \-v ", " \-\-version'),
                 "kembrik-sim": (r"\-\-verify", "verified: score", "EXIT STATUS")}
        for name, needed in pages.items():
            with self.subTest(page=name):
                path = self.path(f"share/man/man6/{name}.6")
                with open(path) as f:
                    page = f.read()
                self.assertTrue(page.startswith(f".TH {name.upper()} 6 "), page[:40])
                self.assertIn(f'"kembrik {version}"', page)
                self.assertNotIn("@", page, "every placeholder filled in")
                for text in needed:
                    self.assertIn(text, page)
                if shutil.which("groff"):
                    r = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", path],
                                       capture_output=True, text=True, timeout=30)
                    self.assertEqual(r.stderr, "", "groff finds nothing to warn about")


USAGE = "Usage: kembrik [--help | --version | --replay FILE | --submit FILE [--board URL]]\n"


class CommandLineTest(InstalledTree):
    def test_help_version_and_bad_arguments_need_no_display(self):
        cases = [
            (["--help"], 0, USAGE, ""),
            (["-h"], 0, USAGE, ""),
            (["--version"], 0, "kembrik ", ""),
            (["-v"], 0, "kembrik ", ""),
            (["-v", "extra"], 2, "", "kembrik: unexpected argument 'extra'\n"),
            (["--fullscreen"], 2, "", "kembrik: unknown option '--fullscreen'\nUsage: kembrik"),
            (["--help", "extra"], 2, "", "kembrik: unexpected argument 'extra'\n"),
            (["somefile"], 2, "", "kembrik: unexpected argument 'somefile'\n"),
            (["-\x1b[2J"], 2, "", "kembrik: unknown option '-?[2J'\n"),
            (["--submit"], 2, "", "kembrik: --submit needs a recording file\n"),
            (["--submit", "a.kbr", "--board"], 2, "", "kembrik: --board needs the board's address\n"),
            (["--submit", "a.kbr", "extra"], 2, "", "kembrik: unexpected argument 'extra'\n"),
            (["--submit", "a.kbr", "--board", "http://x", "more"], 2, "",
             "kembrik: unexpected argument 'more'\n"),
        ]
        for args, status, out, err in cases:
            with self.subTest(args=args):
                r = run(self.binary, *args)
                self.assertEqual(r.returncode, status, r.stderr)
                self.assertTrue(r.stdout.startswith(out), r.stdout)
                self.assertTrue(r.stderr.startswith(err), r.stderr)
                if status == 0:
                    self.assertEqual(r.stderr, "")
                else:
                    self.assertEqual(r.stdout, "")
                    self.assertIn("Try 'kembrik --help'", r.stderr)

    def test_the_help_names_the_folders_this_run_would_use(self):
        share = self.path("share/kembrik")
        home = self.folder()
        game_folder = self.folder()
        for name in art_names():
            shutil.copy(os.path.join(RUN_DIR, name), game_folder)
        xdg = os.path.join(self.folder(), "data")
        default = os.path.join(home, ".local", "share", "kembrik", "hiscores.dat")
        cases = [
            ("a game folder", game_folder, xdg, f"the current folder, then {share}",
             "hiscores.dat in the current folder"),
            ("an empty folder", self.folder(), xdg, f"the current folder, then {share}",
             os.path.join(xdg, "kembrik", "hiscores.dat")),
            ("no XDG_DATA_HOME", self.folder(), None, f"the current folder, then {share}", default),
            ("a relative XDG_DATA_HOME", self.folder(), "data", f"the current folder, then {share}",
             default),
            ("the installed pictures' folder", share, xdg, "the current folder",
             os.path.join(xdg, "kembrik", "hiscores.dat")),
        ]
        for what, cwd, data_home, pictures, scores in cases:
            with self.subTest(started_in=what):
                r = run(self.binary, "--help", cwd=cwd, HOME=home, XDG_DATA_HOME=data_home,
                        XDG_CONFIG_HOME=os.path.join(home, "config"))
                self.assertEqual(r.returncode, 0, r.stderr)
                lines = r.stdout.splitlines()
                self.assertIn(f"  pictures     {pictures}", lines, r.stdout)
                self.assertIn(f"  high scores  {scores}", lines, r.stdout)
                self.assertIn(f"  settings     {os.path.join(home, 'config', 'kembrik', 'settings.ini')}",
                              lines, r.stdout)

    def test_a_binary_with_no_pictures_beside_it_keeps_to_the_current_folder(self):
        lone = os.path.join(self.folder(), "kembrik")
        shutil.copy(self.binary, lone)
        r = run(lone, "--help", cwd=self.folder(), XDG_DATA_HOME=self.folder())
        self.assertIn("  pictures     the current folder", r.stdout.splitlines())
        self.assertIn("  high scores  hiscores.dat in the current folder", r.stdout.splitlines())


class BuildTreeTest(unittest.TestCase):
    """build/kembrik started anywhere, as README's commands start it from the
    repository's root, finds the build's pictures in build/run."""

    def test_a_build_tree_binary_plays_as_if_started_in_its_run_folder(self):
        run_dir = os.path.abspath(RUN_DIR)
        elsewhere = tempfile.mkdtemp(prefix="kembrik-elsewhere-")
        self.addCleanup(shutil.rmtree, elsewhere, ignore_errors=True)
        cases = [
            (elsewhere, f"the current folder, then {run_dir}", os.path.join(run_dir, "hiscores.dat")),
            (run_dir, "the current folder", "hiscores.dat in the current folder"),
        ]
        for cwd, pictures, scores in cases:
            with self.subTest(cwd=cwd):
                r = run(os.path.abspath(BIN), "--help", cwd=cwd, XDG_DATA_HOME=elsewhere)
                self.assertIn(f"  pictures     {pictures}", r.stdout.splitlines())
                self.assertIn(f"  high scores  {scores}", r.stdout.splitlines())


class InstalledGameTest(Installed, DesktopTest):
    """The installed game under Xvfb, started from a folder holding no art."""

    def start_in_empty_folder(self, binary):
        folder = self.folder()
        data_home = os.path.join(folder, "xdg-data")
        g = self.game(folder=folder, binary=binary, XDG_DATA_HOME=data_home)
        return g, folder, data_home

    def test_it_shows_the_title_with_its_art_and_saves_nothing_at_start(self):
        g, folder, data_home = self.start_in_empty_folder(self.binary)
        g.wait_frames(5)
        image = g.client_shot()
        logo = {image.pixel(x, y) for y in range(20, 165, 3) for x in range(0, 288, 3)}
        self.assertGreater(len(logo), 50, "the title picture")
        space = {image.pixel(x, y) for y in range(440, 530, 5) for x in range(0, 288, 5)}
        self.assertNotIn(b"\x00\x00\x00", space, "the background picture everywhere")
        self.assertNotIn("no picture", g.stderr())
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())
        self.assertFalse(os.path.exists(data_home), "the data folder waits for the first save")
        self.assertFalse(os.path.exists(os.path.join(folder, "hiscores.dat")))

    def test_the_menu_entries_name_the_windows_class(self):
        g, _, _ = self.start_in_empty_folder(self.binary)
        self.assertTrue(g.wait_frames(2))
        out = subprocess.run(["xprop", "-id", str(g.window), "WM_CLASS"], capture_output=True,
                             text=True, timeout=30, env=dict(os.environ, DISPLAY=g.display)).stdout
        found = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', out)
        self.assertIsNotNone(found, out)
        for name in (f"{APP_ID}.desktop", f"{APP_ID}.replay.desktop"):
            entry = desktop_entry(self.path(f"share/applications/{name}"))
            # Docks match StartupWMClass to the class (the second string).
            self.assertEqual(entry["StartupWMClass"], found.group(2), name)
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())

    def test_a_missing_picture_is_named_once_with_the_folders_searched(self):
        prefix = self.folder()
        shutil.copytree(self.prefix, prefix, dirs_exist_ok=True)
        os.remove(os.path.join(prefix, "share", "kembrik", "title.bmp"))
        g, _, _ = self.start_in_empty_folder(os.path.join(prefix, "bin", "kembrik"))
        self.assertTrue(g.wait_frames(10), "the game goes on")
        said = [l for l in g.stderr().splitlines() if "title.bmp" in l]
        self.assertEqual(said, [f"kembrik: no picture title.bmp in the current folder or "
                                f"{os.path.join(prefix, 'share', 'kembrik')}; the game goes on without it"])
        space = g.client_shot()
        self.assertNotEqual(space.pixel(144, 500), b"\x00\x00\x00", "the other pictures are there")


class DebTest(InstalledTree):
    def test_the_deb_holds_the_installed_files_and_runs_unpacked(self):
        missing = [t for t in ("cpack", "dpkg-deb") if shutil.which(t) is None]
        if missing:
            self.skipTest("missing tools: " + ", ".join(missing))
        out = self.folder()
        r = subprocess.run(["cpack", "--config", os.path.join(BUILD_DIR, "CPackConfig.cmake"),
                            "-B", out], capture_output=True, text=True, timeout=600)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        debs = [f for f in os.listdir(out) if f.endswith(".deb")]
        self.assertEqual(len(debs), 1, os.listdir(out))
        deb = os.path.join(out, debs[0])
        listing = subprocess.run(["dpkg-deb", "-c", deb], capture_output=True, text=True,
                                 check=True).stdout
        listed = sorted(line.split()[-1][len("./usr/"):] for line in listing.splitlines()
                        if not line.startswith("d"))
        self.assertEqual(listed, deb_files())
        if shutil.which("lintian"):
            r = subprocess.run(["lintian", "--fail-on", "error,warning", deb], capture_output=True,
                               text=True, timeout=300)
            tags = [l for l in r.stdout.splitlines() if l[:2] in ("E:", "W:")]
            self.assertEqual((r.returncode, tags), (0, []), r.stdout + r.stderr)
        fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Section", "Depends"],
                                capture_output=True, text=True, check=True).stdout
        self.assertIn("Package: kembrik\n", fields)
        self.assertIn("Section: games\n", fields)
        self.assertIn("libsdl2", fields, "the libraries it links")
        self.assertIn("fonts-liberation2", fields, "the fonts it draws with")
        # Unpacked anywhere, the binary finds the pictures beside it.
        root = self.folder()
        subprocess.run(["dpkg-deb", "-x", deb, root], check=True, timeout=60)
        r = run(os.path.join(root, "usr", "games", "kembrik"), "--help", cwd=self.folder())
        self.assertIn(f"  pictures     the current folder, then {os.path.join(root, 'usr', 'share', 'kembrik')}",
                      r.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
