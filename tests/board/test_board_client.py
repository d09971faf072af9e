"""The desktop game and a real kembrik-board on 127.0.0.1: kembrik --submit
sends a recording and prints the board's answer (its rank, the same game
sent again, the reason it was refused), takes the board's address from
settings.ini when --board is not given, and says so when there is none or
none answers; with a board set, a session starts up on the board's start
ticket, which its recordings carry and the strict check holds them to."""

import os
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest

from board_support import BoardServer, bot_game, unfinished_game
from desktop import BIN, DesktopTest
from recording import read_ticket

SIM = os.environ.get("KEMBRIK_SIM", "build/kembrik-sim")
OPEN = ("--rate", 1000000, "--burst", 1000000, "--cache-ms", 0)


def write_settings(config, board):
    os.makedirs(os.path.join(config, "kembrik"), exist_ok=True)
    with open(os.path.join(config, "kembrik", "settings.ini"), "w") as f:
        f.write(f"[Software\\PLX]\nKembrikBoard={board}\n")


class Submit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="kembrik-submit-")
        cls.addClassCleanup(shutil.rmtree, cls.folder, ignore_errors=True)
        cls.server = BoardServer(os.path.join(cls.folder, "board.sqlite"), *OPEN).start()
        # Stopped even when what follows fails (tearDownClass would not run).
        cls.addClassCleanup(cls.server.stop)
        cls.url = f"http://127.0.0.1:{cls.server.port}"
        cls.config = os.path.join(cls.folder, "config")
        os.makedirs(cls.config)

    def file(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def submit(self, *args, timeout=120):
        env = dict(os.environ, XDG_CONFIG_HOME=self.config)
        env.pop("DISPLAY", None)  # --submit needs no display
        return subprocess.run([os.path.abspath(BIN), "--submit", *args], capture_output=True,
                              text=True, env=env, timeout=timeout)

    def test_a_game_is_ranked_and_the_same_game_again_is_told_so(self):
        game = self.file("game.kbr", bot_game(7))
        r = self.submit(game, "--board", self.url + "/")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertRegex(r.stdout, r"^rank 1: [^,]*, score \d+0, level \d+ \(game [0-9a-f]{32}\)\n$")
        again = self.submit(game, "--board", self.url)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn(", sent before (game ", again.stdout)
        self.assertEqual(again.stdout.split("(game ")[1], r.stdout.split("(game ")[1])

    def test_a_refused_game_prints_the_boards_reason(self):
        game = self.file("unfinished.kbr", unfinished_game(5))
        r = self.submit(game, "--board", self.url)
        self.assertEqual(r.returncode, 1, r.stderr)
        self.assertRegex(r.stdout, r"^refused: .+\n$")

    def test_the_settings_file_names_the_board(self):
        write_settings(self.config, self.url)
        self.addCleanup(os.remove, os.path.join(self.config, "kembrik", "settings.ini"))
        r = self.submit(self.file("again.kbr", bot_game(7)))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(r.stdout.startswith("rank "), r.stdout)

    def test_without_a_board_nothing_is_sent(self):
        before = len(self.server.events("request"))
        cases = {
            (): "no board to send to",
            ("--board", "file:///etc/passwd"): "starts with http:// or https://",
            ("--board", "http://"): "names no host",
            ("--board", "http://a b"): "space or control character",
        }
        game = self.file("game.kbr", bot_game(7))
        for extra, reason in cases.items():
            with self.subTest(extra=extra):
                r = self.submit(game, *extra)
                self.assertEqual(r.returncode, 2, r.stderr)
                self.assertIn(reason, r.stderr)
                self.assertEqual(r.stdout, "")
        self.assertEqual(len(self.server.events("request")), before)

    def test_no_answer_is_told_in_bounded_time(self):
        game = self.file("game.kbr", bot_game(7))
        with socket.socket() as closed:  # a port nobody listens on
            closed.bind(("127.0.0.1", 0))
            port = closed.getsockname()[1]
        start = time.monotonic()
        r = self.submit(game, "--board", f"http://127.0.0.1:{port}", timeout=30)
        self.assertEqual(r.returncode, 1)
        self.assertIn("cannot send the game to", r.stderr)
        self.assertLess(time.monotonic() - start, 20)

    def test_a_file_that_is_no_recording_is_not_sent(self):
        r = self.submit(os.path.join(self.folder, "missing.kbr"), "--board", self.url)
        self.assertEqual(r.returncode, 2)
        self.assertIn("missing.kbr does not exist", r.stderr)


class SilentBoard:
    """Takes connections on 127.0.0.1 and never answers them."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(8)
        self.url = f"http://127.0.0.1:{self.sock.getsockname()[1]}"
        self.held = []
        threading.Thread(target=self._hold, daemon=True).start()

    def _hold(self):
        try:
            while len(self.held) < 8:
                self.held.append(self.sock.accept()[0])
        except OSError:
            pass

    def close(self):
        for c in self.held:
            c.close()
        self.sock.close()


class TicketedSession(DesktopTest):
    def session(self, board):
        """A session with the board set: a game started, the window closed
        during play; returns (the game, its last-game.kbr)."""
        g = self.game(start=False)
        write_settings(g.config, board)
        g.start()
        ox, oy, scale = g.client_origin()
        g.click(ox + 144 * scale, oy + 300 * scale)
        g.wait_frames(30)
        g.close_request()
        self.assertEqual(g.wait_exit(), 0, g.stderr())
        return g, os.path.join(g.folder, "last-game.kbr")

    def strict_reason(self, recording):
        with tempfile.TemporaryDirectory() as other:
            v = subprocess.run([os.path.abspath(SIM), "--verify", recording], cwd=other,
                               capture_output=True, text=True, timeout=120)
        self.assertEqual(v.returncode, 1, v.stderr)
        return v.stderr.split(": ", 2)[-1].strip()

    def test_a_session_starts_up_on_the_boards_ticket(self):
        with tempfile.TemporaryDirectory() as folder:
            with BoardServer(os.path.join(folder, "board.sqlite"), *OPEN) as server:
                g, last_game = self.session(f"http://127.0.0.1:{server.port}")
                ticket = read_ticket(last_game)
                self.assertRegex(ticket, r"^kt1\.\d+\.\d+\.[0-9a-f]{32}\.[0-9a-f]{64}$")
                start_clock = int(ticket.split(".")[2])
                with open(last_game, "rb") as f:
                    data = f.read()
                at = 15 + data[14] + 1 + len(ticket) + 4
                self.assertEqual(struct.unpack_from("<I", data, at)[0], start_clock)
                # The start-up seeds, the clocks and the ticket hold; only the
                # game was still going.
                self.assertEqual(self.strict_reason(last_game),
                                 "the recording does not end with its game over")

    def test_a_board_that_does_not_answer_leaves_the_session_unticketed(self):
        silent = SilentBoard()
        self.addCleanup(silent.close)
        start = time.monotonic()
        g, last_game = self.session(silent.url)
        self.assertIn("no start ticket from the board", g.stderr())
        self.assertLess(time.monotonic() - start, 60)
        self.assertEqual(read_ticket(last_game), "")
        self.assertEqual(self.strict_reason(last_game),
                         "the recording does not end with its game over")


if __name__ == "__main__":
    unittest.main()
