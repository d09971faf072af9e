"""kembrik-board on a PostgreSQL of the test's own (initdb and pg_ctl in a
temporary folder, on a Unix socket): the board on the second engine, two
servers sharing one queue, the database stopped for a while, and kill -9
recovery."""

import signal
import time
import unittest

from board_support import BoardServer, Postgres, board, bot_game, request, typed_game, upload
from test_board_server import OPEN, check_initials_with_oem_keys, kill_during_uploads, one_line_error


class PostgresTest(unittest.TestCase):
    def setUp(self):
        self.pg = Postgres().start()
        self.servers = []

    def tearDown(self):
        for s in self.servers:
            s.stop(signal.SIGKILL)
        self.pg.cleanup()

    def server(self, *args):
        s = BoardServer(self.pg.url, *OPEN, *args, folder=self.pg.dir).start()
        self.servers.append(s)
        return s


class BoardOnPostgres(PostgresTest):
    def test_upload_board_and_the_duplicate(self):
        s = self.server()
        status, _, game = upload(s.port, bot_game(7))
        self.assertEqual((status, game["initials"], game["rank"]), (201, "BOT", 1), game)
        status, _, again = upload(s.port, bot_game(7))
        self.assertEqual((status, again["id"]), (200, game["id"]))
        status, _, refused = upload(s.port, bot_game(7)[:-1])
        one_line_error(self, status, refused, 400)
        rows = board(s.port)["rows"]
        self.assertEqual([(r["id"], r["score"]) for r in rows], [(game["id"], game["score"])])
        status, _, data = request(s.port, "GET", f"/api/games/{game['id']}/recording")
        self.assertEqual((status, data), (200, bot_game(7)))

    def test_initials_typed_with_oem_keys_go_on_the_board(self):
        check_initials_with_oem_keys(self, self.server().port)

    def test_two_servers_share_the_queue(self):
        # The front server verifies nothing itself: its uploads are played
        # by the other server's worker, taken from the database's queue.
        front = self.server("--workers", 0)
        back = self.server("--workers", 1)
        games = [typed_game([70 + i], clock=40 + i) for i in range(3)]
        ids = []
        for data in games:
            status, _, game = upload(front.port, data)
            self.assertEqual(status, 201, game)
            ids.append(game["id"])
        verified_by_back = {l["id"] for l in back.events("verified")}
        self.assertEqual(verified_by_back, set(ids))
        self.assertEqual({r["id"] for r in board(back.port)["rows"]}, set(ids))

    def test_the_database_stopped_for_a_while(self):
        s = self.server()
        status, _, kept = upload(s.port, typed_game([65], clock=50))
        self.assertEqual(status, 201)
        self.pg.stop()
        status, headers, body = upload(s.port, typed_game([66], clock=51))
        self.assertIn("database", one_line_error(self, status, body, 503))
        self.assertGreaterEqual(int(headers["retry-after"]), 1)
        status, _, body = request(s.port, "GET", "/api/board")
        one_line_error(self, status, body, 503)
        self.pg.start()
        # The server connects again by itself, within a bounded wait.
        deadline = time.monotonic() + 15
        while True:
            status, _, game = upload(s.port, typed_game([66], clock=51))
            if status != 503 or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        self.assertEqual(status, 201, game)
        self.assertEqual({r["id"] for r in board(s.port)["rows"]}, {kept["id"], game["id"]})

    def test_kill_9_during_uploads_loses_no_answered_game(self):
        games = [typed_game([65 + i], clock=200 + i) for i in range(16)]
        kill_during_uploads(
            self, lambda: BoardServer(self.pg.url, *OPEN, "--stale-after", 1000, folder=self.pg.dir),
            games)


if __name__ == "__main__":
    unittest.main()
