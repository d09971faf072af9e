"""The page served by a real kembrik-board on 127.0.0.1, in headless
Chromium, on the page's test build: the board's rows beside the game (below
it on a phone), never over it, each with a link to watch it; where the
player's last game stands, and a game of theirs that went into their table
offered to the board, submitted and the answer shown; a session started up
on its start ticket's clock, and one whose board takes the connection and
never answers starting unticketed all the same; a game on the board watched
in the page (?watch=ID) plays to the score it claims with the watcher's keys and a sign
that it is a replay, the watcher's clicks never reaching it; an id the board
does not have is said so and the game starts as usual; and without the
network the board says it is offline.
Usage: test_board_page.py HOST_BUILD WEB_BUILD"""

import base64
import http.server
import json
import os
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(__file__)
HOST = WEB = None


def setUpModule():
    global test_page
    # The board's own test helpers, on this build's programs.
    os.environ.setdefault("KEMBRIK_BOARD", os.path.join(HOST, "kembrik-board"))
    os.environ.setdefault("KEMBRIK_SIM", os.path.join(HOST, "kembrik-sim"))
    os.environ.setdefault("KEMBRIK_RUN_DIR", os.path.join(HOST, "run"))
    for folder in ("../board", "../support", "."):
        sys.path.insert(0, os.path.join(HERE, folder))
    import test_page
    test_page.HOST = HOST


class SilentBoardHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the page's files, but takes every question to the board and
    holds it unanswered, as a stuck board or proxy would, until release."""
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}
    asked = threading.Event()
    release = threading.Event()

    def do_GET(self):
        if self.path.startswith("/api/"):
            self.hold()
        else:
            super().do_GET()

    def do_POST(self):
        self.hold()

    def hold(self):
        SilentBoardHandler.asked.set()
        SilentBoardHandler.release.wait(timeout=60)
        self.close_connection = True

    def log_message(self, *args):
        pass


class BoardPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        global board_support, Browser, PageServer
        import board_support
        from browser import Browser, PageServer
        cls.folder = tempfile.TemporaryDirectory()
        cls.board = board_support.BoardServer(
            os.path.join(cls.folder.name, "board.sqlite"), "--site",
            os.path.join(WEB, "page-test"), "--cache-ms", 0).start()
        cls.recording = board_support.bot_game(7)
        status, _, body = board_support.upload(cls.board.port, cls.recording)
        assert status in (200, 201), (status, body)
        cls.game = body

    @classmethod
    def tearDownClass(cls):
        cls.board.stop()
        cls.folder.cleanup()

    def setUp(self):
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def url(self, query):
        return f"http://127.0.0.1:{self.board.port}/index.html{query}"

    def panel_and_canvas(self):
        return self.browser.evaluate("""(() => { const box = (id) => { const r = document
            .getElementById(id).getBoundingClientRect(); return [r.left, r.top, r.right,
            r.bottom]; }; return [box('board'), box('window')]; })()""")

    def test_the_boards_rows_are_beside_the_game_or_below_it_each_to_watch(self):
        b = self.browser
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": 1100, "height": 700, "deviceScaleFactor": 1, "mobile": False})
        b.open(self.url(""))
        b.wait_for("!document.getElementById('board').hidden", timeout=10)
        link = b.evaluate("document.querySelector('#board a').getAttribute('href')")
        self.assertEqual(link, f"?watch={self.game['id']}")
        row = b.evaluate("document.querySelector('#board tr').textContent")
        self.assertIn(str(self.game["score"]) + "0", row)  # in tens, as the game shows it
        panel, canvas = self.panel_and_canvas()
        self.assertGreaterEqual(panel[0], canvas[2], "the board is over the game")
        # A phone has no room beside the game: the board goes below it.
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
        b.wait_for("document.getElementById('board').classList.contains('below')", timeout=5)
        panel, canvas = self.panel_and_canvas()
        self.assertGreaterEqual(panel[1], canvas[3], "the board is over the game")

    def test_a_page_opened_where_the_game_scales_up_keeps_the_board_off_it(self):
        # The board first shows while the canvas is still at its first size;
        # the game then scales up to twice as wide, and the board must move.
        b = self.browser
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": 1000, "height": 1300, "deviceScaleFactor": 1, "mobile": False})
        b.open(self.url(""))
        b.wait_for("!document.getElementById('board').hidden", timeout=10)
        b.wait_for("document.getElementById('window').getBoundingClientRect().width >= 576",
                   timeout=10)
        time.sleep(0.2)
        panel, canvas = self.panel_and_canvas()
        beside, below = panel[0] >= canvas[2], panel[1] >= canvas[3]
        self.assertTrue(beside or below, f"the board {panel} is over the game {canvas}")

    def test_without_the_network_the_board_says_it_is_offline(self):
        b = self.browser
        with tempfile.TemporaryDirectory() as folder:
            own = board_support.BoardServer(os.path.join(folder, "board.sqlite"), "--site",
                                            os.path.join(WEB, "page-test")).start()
            url = f"http://127.0.0.1:{own.port}/index.html"
            try:
                b.open(url)
                b.wait_for("navigator.serviceWorker.controller !== null", timeout=20)
                b.wait_for("!document.getElementById('board').hidden", timeout=10)
            finally:
                own.stop()
            b.page("Network.enable")
            b.page("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                        "downloadThroughput": -1,
                                                        "uploadThroughput": -1})
            b.open(url)
            b.wait_for("!document.getElementById('board').hidden", timeout=10)
            self.assertIn("offline", b.evaluate("document.getElementById('board').textContent"))

    def state(self):
        return self.browser.evaluate("kembrikTest.state()")

    def test_a_board_game_watched_ends_on_its_score(self):
        b = self.browser
        b.open(self.url(f"?watch={self.game['id']}"))
        b.wait_for("document.getElementById('replay') !== null")
        self.assertIn("Replay", b.evaluate("document.getElementById('replay').textContent"))
        # The game's start is played fast; then it goes at the game's pace.
        b.wait_for("kembrikTest.state().state === 'PLAYING'", timeout=10)
        # P pauses it.
        b.key("keyDown", "p", "KeyP", 0x50, "p")
        b.key("keyUp", "p", "KeyP", 0x50)
        b.wait_for("document.getElementById('replay').textContent.includes('paused')", timeout=5)
        paused = self.state()
        time.sleep(0.3)  # some ten frames' time
        self.assertEqual(self.state(), paused, "the paused replay moved on")
        # The watcher's clicks and keys are not the game's.
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            b.mouse(kind, 300, 700, buttons)
        b.key("keyDown", "p", "KeyP", 0x50, "p")
        b.key("keyUp", "p", "KeyP", 0x50)
        b.evaluate("kembrikTest.watchSpeed(500)")
        b.wait_for("kembrikTest.state().state === 'TITLE'", timeout=60)
        end = self.state()
        self.assertEqual((end["score"], end["level"], end["shotsFired"]),
                         (self.game["score"], self.game["level"], self.game["shotsFired"]))

    def test_a_recording_beside_the_players_table_is_watched_and_leaves_the_table(self):
        b = self.browser
        table = "ZZ\r\n0\r\n0\r\n" * 10
        b.open(self.url(""))
        b.evaluate(f"""localStorage.setItem('kembrik/hiscore-01.kbr',
            {json.dumps(base64.b64encode(self.recording).decode())});
            localStorage.setItem('kembrik/hiscores.dat', btoa({json.dumps(table)}))""")
        b.open(self.url("?watch=hiscore-01"))
        b.wait_for("document.getElementById('replay') !== null")
        b.wait_for("kembrikTest.state().state === 'PLAYING'", timeout=10)
        b.evaluate("kembrikTest.watchSpeed(500)")
        b.wait_for("kembrikTest.state().state === 'TITLE'", timeout=60)
        self.assertEqual(self.state()["score"], self.game["score"])
        # The recorded game went into the recorded table, not the watcher's.
        self.assertEqual(b.evaluate("atob(localStorage.getItem('kembrik/hiscores.dat'))"), table)

    def test_a_session_served_by_the_board_starts_up_on_its_tickets_clock(self):
        b = self.browser
        b.open(self.url(""))
        ticket = b.evaluate("kembrikTest.ticket()")
        self.assertRegex(ticket, r"^kt1\.\d+\.\d+\.[0-9a-f]{32}\.[0-9a-f]{64}$")
        self.assertEqual(b.evaluate("kembrikTest.startClock()"), int(ticket.split(".")[2]))
        # Served as plain files there is no ticket and the page's own clock.
        site = PageServer(os.path.join(WEB, "page-test"))
        try:
            b.open(site.url())
            self.assertEqual(b.evaluate("kembrikTest.ticket()"), "")
        finally:
            site.close()

    def test_a_high_score_played_in_the_page_and_submitted_is_on_the_board_it_shows(self):
        b = self.browser
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": 1100, "height": 700, "deviceScaleFactor": 1, "mobile": False})
        with tempfile.TemporaryDirectory() as folder:
            own = board_support.BoardServer(os.path.join(folder, "board.sqlite"), "--site",
                                            os.path.join(WEB, "page-test"), "--cache-ms", 0)
            own.start()
            try:
                page = f"http://127.0.0.1:{own.port}/index.html"
                b.open(page)
                b.evaluate("localStorage.setItem('kembrik/hiscores.dat', "
                           f"btoa({json.dumps(test_page.NEGATIVE_TABLE)}))")
                b.open(page + "?clock=0")
                b.wait_for("!document.getElementById('board').hidden", timeout=10)
                test_page.post_script(b, test_page.TABLE_GAME_SCRIPT, test_page.TABLE_GAME_FRAMES)
                b.wait_for("document.querySelector('#board-mine button') !== null", timeout=10)
                b.evaluate("document.querySelector('#board-mine button').click()")
                b.wait_for("document.getElementById('board-mine').textContent"
                           ".includes('On the board at #1')", timeout=60)
                listed = board_support.board(own.port)["rows"]
                self.assertEqual([r["initials"] for r in listed], ["BO"])
                b.wait_for("document.querySelector('#board a') !== null", timeout=5)
                self.assertIn("BO", b.evaluate("document.querySelector('#board tr').textContent"))
                # The player's own table, its game to watch.
                own_rows = b.evaluate("""[...document.querySelectorAll('#board-mine tr')]
                    .map((r) => [r.textContent, r.querySelector('a').getAttribute('href')])""")
                self.assertEqual(own_rows, [["1BO0Watch", "?watch=hiscore-01"]])
            finally:
                own.stop()

    def test_a_game_that_went_into_the_table_is_offered_and_the_answer_shown(self):
        b = self.browser
        b.page("Emulation.setDeviceMetricsOverride",
               {"width": 1100, "height": 700, "deviceScaleFactor": 1, "mobile": False})
        # A game the board takes, and one it refuses (a game cut off before
        # its end, which no table row could come from).
        # Each: where the last game stands on the board, and the answer.
        cases = [("verified", self.recording,
                  f"Your last game: {self.game['score']}0, #1 on the board", "On the board at #1."),
                 ("unfinished", board_support.unfinished_game(7), "Your last game: ",
                  "The board refused it: ")]
        with tempfile.TemporaryDirectory() as folder:
            own = board_support.BoardServer(os.path.join(folder, "board.sqlite"), "--site",
                                            os.path.join(WEB, "page-test"), "--cache-ms", 0)
            own.start()
            try:
                for name, recording, stands, answer in cases:
                    with self.subTest(name):
                        b.open(f"http://127.0.0.1:{own.port}/index.html")
                        b.wait_for("!document.getElementById('board').hidden", timeout=10)
                        # The game's end as the recorder keeps it: the last
                        # game, and the same recording as the table's new row.
                        game = base64.b64encode(recording).decode()
                        for path in ("/last-game.kbr", "/hiscore-01.kbr"):
                            self.assertTrue(
                                b.evaluate(f"kembrikTest.saveFile('{path}', '{game}')"))
                        b.wait_for("document.querySelector('#board-mine button') !== null",
                                   timeout=5)
                        mine = "document.getElementById('board-mine').textContent"
                        self.assertIn(stands, b.evaluate(mine))
                        self.assertIn("went into your table at #1", b.evaluate(mine))
                        b.evaluate("document.querySelector('#board-mine button').click()")
                        b.wait_for(f"{mine}.includes({json.dumps(answer)})", timeout=60)
                        # Once sent, it is not offered again.
                        b.open(f"http://127.0.0.1:{own.port}/index.html")
                        b.wait_for(f"{mine} !== ''", timeout=10)
                        self.assertTrue(
                            b.evaluate("document.querySelector('#board-mine button') === null"))
                # The board lists the one it took, and the page shows it.
                listed = board_support.board(own.port)["rows"]
                self.assertEqual([(r["score"], r["id"]) for r in listed],
                                 [(self.game["score"], self.game["id"])])
                self.assertIn(str(self.game["score"]),
                              b.evaluate("document.querySelector('#board tr').textContent"))
            finally:
                own.stop()

    def test_a_picked_or_dropped_file_is_watched(self):
        b = self.browser

        def pick(path):
            b.page("DOM.enable")
            root = b.page("DOM.getDocument")["root"]["nodeId"]
            node = b.page("DOM.querySelector", {"nodeId": root, "selector": "#watch-file"})
            b.page("DOM.setFileInputFiles", {"nodeId": node["nodeId"], "files": [path]})

        def drop(path):
            # A real drag from outside the page, over the canvas, as a file
            # manager makes one.
            box = b.evaluate("JSON.stringify(document.querySelector('canvas')"
                             ".getBoundingClientRect())")
            box = json.loads(box)
            x, y = box["x"] + box["width"] / 2, box["y"] + box["height"] / 2
            data = {"items": [], "files": [path], "dragOperationsMask": 1}
            for kind in ("dragEnter", "dragOver", "drop"):
                b.page("Input.dispatchDragEvent", {"type": kind, "x": x, "y": y, "data": data})

        for way, deliver in (("picked", pick), ("dropped", drop)):
            with self.subTest(way=way):
                b.page("Emulation.setDeviceMetricsOverride",
                       {"width": 1100, "height": 700, "deviceScaleFactor": 1, "mobile": False})
                b.open(self.url(""))
                b.wait_for("kembrikTest.state().state === 'TITLE'")
                with tempfile.TemporaryDirectory() as folder:
                    path = os.path.join(folder, f"bot game {way}.kbr")
                    with open(path, "wb") as f:
                        f.write(self.recording)
                    deliver(path)
                    b.wait_for("location.search === '?watch=file'", timeout=10)
                b.wait_for("typeof kembrikPage !== 'undefined' && kembrikPage.firstFrameMs !== null")
                b.wait_for("document.getElementById('replay') !== null")
                b.wait_for("kembrikTest.state().state === 'PLAYING'", timeout=10)
                b.evaluate("kembrikTest.watchSpeed(500)")
                b.wait_for("kembrikTest.state().state === 'TITLE'", timeout=60)
                self.assertEqual(self.state()["score"], self.game["score"])

    def test_a_game_the_board_does_not_have_is_said_so_and_the_game_starts(self):
        b = self.browser
        b.page("Page.addScriptToEvaluateOnNewDocument",
               {"source": "window.alert = (t) => { window.said = t; };"})
        b.open(self.url("?watch=" + "0" * 32))
        self.assertIn("the board has no game " + "0" * 32, b.evaluate("window.said"))
        self.assertTrue(b.evaluate("document.getElementById('replay') === null"))
        self.assertEqual(self.state()["state"], "TITLE")


    def test_a_board_that_takes_the_connection_and_never_answers_does_not_hold_the_game(self):
        b = self.browser
        site = PageServer(os.path.join(WEB, "page-test"), SilentBoardHandler)
        try:
            b.page("Page.navigate", {"url": site.url()})
            # The module waits three seconds for its ticket at the most.
            try:
                b.wait_for("typeof kembrikPage !== 'undefined' && "
                           "kembrikPage.firstFrameMs !== null", timeout=8)
            except TimeoutError:
                self.fail("the game never started while the board held its connection")
            self.assertEqual(self.state()["state"], "TITLE")
            self.assertEqual(b.evaluate("kembrikTest.ticket()"), "")
            self.assertTrue(SilentBoardHandler.asked.is_set(), "the board was never asked")
        finally:
            SilentBoardHandler.release.set()
            site.close()

if __name__ == "__main__":
    HOST, WEB = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
