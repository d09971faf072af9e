"""kembrik-board on SQLite through real HTTP on 127.0.0.1: a verified game
goes on the board, the same recording again keeps its first id, every
refusal has its status and reason, hostile requests get a 4xx and one line
in bounded time and store nothing, tickets and rate limits, a full queue,
a graceful stop and kill -9 recovery."""

import hashlib
import hmac
import json
import os
import re
import shutil
import signal
import sqlite3
import tempfile
import threading
import time
import unittest

from board_support import (BoardServer, Recording, board, bot_game, child_processes, raw_exchange,
                           request, typed_game, unfinished_game, upload)
from kembrik import RunFolder, run_sim

# Generous for the tests: the limits have tests of their own.
OPEN = ("--rate", 1000000, "--burst", 1000000, "--read-timeout", 1000, "--cache-ms", 0)


def one_line_error(test, status, body, expected_status):
    test.assertEqual(status, expected_status, body)
    text = body.decode("utf-8") if isinstance(body, bytes) else json.dumps(body)
    error = json.loads(text)["error"] if isinstance(body, bytes) else body["error"]
    test.assertTrue(error and "\n" not in error, error)
    return error


def check_initials_with_oem_keys(test, port):
    """A game whose initials hold an OEM key's code (0xBC, the comma key) is
    answered 201 and shown with the same initials everywhere: each code the
    character of that number."""
    status, _, game = upload(port, typed_game([0xBC, 65], clock=61))
    test.assertEqual((status, game.get("initials")), (201, "\u00bcA"), game)
    rows = {r["id"]: r for r in board(port, "?limit=100")["rows"]}
    test.assertEqual(rows[game["id"]]["initials"], game["initials"])
    status, _, one = request(port, "GET", "/api/games/" + game["id"])
    test.assertEqual((status, json.loads(one)["initials"]), (200, game["initials"]))


def upload_in_background(server, data):
    """Starts an upload and returns once the server has queued it; the
    answer comes into the dict returned, beside its thread."""
    # Its own line: the one after those the server wrote before.
    queued = len(server.events("queued"))
    out = {}
    out["thread"] = threading.Thread(target=lambda: out.update(answer=upload(server.port, data)))
    out["thread"].start()
    server.wait_for_count("queued", queued + 1)
    return out


class Folder:
    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="kembrik-board-")

    def file(self, name):
        return os.path.join(self.path, name)

    def cleanup(self):
        shutil.rmtree(self.path, ignore_errors=True)


class BoardOnSqlite(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Folder()
        cls.addClassCleanup(cls.folder.cleanup)
        cls.db = cls.folder.file("board.sqlite")
        # The page's folder, and a file beside it that no request may reach.
        os.mkdir(cls.folder.file("site"))
        with open(cls.folder.file("site/index.html"), "w") as f:
            f.write("<p>the page</p>")
        with open(cls.folder.file("secret.txt"), "w") as f:
            f.write("secret")
        cls.server = BoardServer(cls.db, *OPEN, "--site", cls.folder.file("site")).start()
        # Stopped even when what follows fails (tearDownClass would not run).
        cls.addClassCleanup(cls.server.stop, signal.SIGKILL)
        cls.game = bot_game(7)
        cls.first = upload(cls.server.port, cls.game)

    def test_a_verified_game_goes_on_the_board_with_the_replayed_result(self):
        status, _, game = self.first
        self.assertEqual(status, 201, game)
        claim = Recording(self.game).claim
        self.assertEqual([game[k] for k in ("score", "level", "shotsFired", "shotHits",
                                            "shotsMissed")], claim[:5])
        self.assertEqual(game["id"], hashlib.sha256(self.game).hexdigest()[:32])
        self.assertEqual((game["rank"], game["initials"], game["ticketed"]), (1, "BOT", False))
        rows = board(self.server.port)["rows"]
        self.assertIn(game["id"], [r["id"] for r in rows])
        status, _, one = request(self.server.port, "GET", "/api/games/" + game["id"])
        self.assertEqual((status, json.loads(one)["score"]), (200, claim[0]))
        self.assertRegex(json.loads(one)["date"], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$")
        status, headers, data = request(self.server.port, "GET",
                                        f"/api/games/{game['id']}/recording")
        self.assertEqual((status, data), (200, self.game))
        self.assertEqual(headers["content-type"], "application/octet-stream")

    def test_answers_carry_etags_that_revalidate(self):
        for path in ("/api/board", f"/api/games/{self.first[2]['id']}",
                     f"/api/games/{self.first[2]['id']}/recording"):
            status, headers, _ = request(self.server.port, "GET", path)
            self.assertEqual(status, 200)
            status, _, body = request(self.server.port, "GET", path,
                                      headers={"If-None-Match": headers["etag"]})
            self.assertEqual((status, body), (304, b""), path)
            status, _, _ = request(self.server.port, "GET", path,
                                   headers={"If-None-Match": '"other"'})
            self.assertEqual(status, 200, path)

    def test_the_same_recording_again_gets_its_first_id_and_no_second_row(self):
        total = board(self.server.port)["total"]
        status, _, again = upload(self.server.port, self.game)
        self.assertEqual((status, again["id"]), (200, self.first[2]["id"]))
        self.assertEqual(board(self.server.port)["total"], total)

    def test_board_pages_rank_by_score(self):
        second = bot_game(21, frames=30000)
        status, _, game = upload(self.server.port, second)
        self.assertIn(status, (200, 201), game)
        page = board(self.server.port, "?limit=100")
        scores = [r["score"] for r in page["rows"]]
        self.assertEqual(scores, sorted(scores, reverse=True))
        self.assertEqual([r["rank"] for r in page["rows"]], list(range(1, len(scores) + 1)))
        one = board(self.server.port, "?limit=1&offset=1")
        self.assertEqual([(r["rank"], r["id"]) for r in one["rows"]],
                         [(2, page["rows"][1]["id"])])
        for query in ("?limit=0", "?limit=101", "?limit=abc", "?offset=-1", "?limit=1e3"):
            status, _, body = request(self.server.port, "GET", "/api/board" + query)
            one_line_error(self, status, body, 400)

    def test_every_refusal_has_its_status_and_reason(self):
        def edit(**changes):
            r = Recording(self.game)
            for k, v in changes.items():
                setattr(r, k, v)
            return r.encode()

        def clocks(at, value):
            r = Recording(self.game)
            r.clocks[at] = value(r.clocks)
            return r.encode()

        claim = Recording(self.game).claim
        cases = [
            ("empty", b"", 400, "the recording is"),
            ("not a recording", b"GIF89a" + bytes(200), 400, "recording"),
            ("cut short", self.game[:-100], 400, "truncated"),
            ("bit flipped", self.game[:500] + bytes([self.game[500] ^ 1]) + self.game[501:],
             400, "checksum"),
            ("another build", edit(build_name=b"kembrik-other"), 422, "was made by"),
            ("other rule tables", edit(rules=Recording(self.game).rules ^ 1), 422,
             "other rule tables"),
            ("clock stands still", clocks(5, lambda c: c[4]), 422, "stands still at frame 6"),
            ("clock races", clocks(5, lambda c: c[4] + 20), 422, "races"),
            ("clock runs backwards", clocks(5, lambda c: c[4] - 1000), 422, "runs backwards"),
            ("game not over", unfinished_game(5), 422, "does not end with its game over"),
            ("claim not the replay", edit(claim=[claim[0] + 1] + claim[1:]), 422,
             "does not end as claimed: score"),
            ("initials no key types", typed_game([7, 65]), 422, "character code 7"),
        ]
        total = board(self.server.port)["total"]
        for name, data, status, reason in cases:
            with self.subTest(name):
                got, _, body = upload(self.server.port, data)
                said = one_line_error(self, got, body, status)
                self.assertIn(reason, said)
                # One recording, one answer: the runner's --verify words it the same.
                path = self.folder.file("refused.kbr")
                with open(path, "wb") as f:
                    f.write(data)
                with RunFolder() as run:
                    verify = run_sim(run, "--verify", path, trace=False, check=False)
                self.assertNotEqual(verify.returncode, 0)
                self.assertEqual(verify.stderr.strip().splitlines()[-1],
                                 f"kembrik-sim: {path}: {said}")
        self.assertEqual(board(self.server.port)["total"], total, "nothing refused was stored")

    def test_initials_a_player_types_go_on_the_board(self):
        status, _, game = upload(self.server.port, typed_game([75, 49]))
        self.assertEqual((status, game["initials"]), (201, "K1"), game)

    def test_initials_typed_with_oem_keys_go_on_the_board(self):
        check_initials_with_oem_keys(self, self.server.port)

    def test_hostile_requests_get_a_4xx_and_one_line_in_bounded_time(self):
        port = self.server.port
        game_path = "/api/games"
        post = f"POST {game_path} HTTP/1.1\r\nHost: x\r\n".encode()
        cases = [
            ("a 1 GB body", [post + b"Content-Length: 1073741824\r\n\r\n" + bytes(65536)], 0, 413),
            ("a chunked body past 1 MiB",
             [post + b"Transfer-Encoding: chunked\r\n\r\n"] + [b"10000\r\n" + bytes(65536) + b"\r\n"] * 20,
             0, 413),
            ("a body that never ends", [post + b"Content-Length: 5000\r\n\r\n"] + [b"x"] * 40,
             0.05, 408),
            ("headers that never end", [post] + [b"X-A: b\r\n"] * 40, 0.05, 408),
            ("headers past 8 KiB", [post + b"X-Long: " + b"a" * 9000 + b"\r\n\r\n"], 0, 431),
            ("not HTTP", [b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n"], 0, 400),
            ("bad UTF-8 in the target", [b"GET /api/games/\xff\xfe HTTP/1.1\r\nHost: x\r\n\r\n"],
             0, 400),
        ]
        for name, chunks, pause, status in cases:
            with self.subTest(name):
                took, got = raw_exchange(port, chunks, pause)
                head, _, body = got.partition(b"\r\n\r\n")
                self.assertTrue(head.startswith(f"HTTP/1.1 {status} ".encode()), (name, got[:200]))
                self.assertLess(took, 8)
                error = json.loads(body)["error"]
                self.assertTrue(error and "\n" not in error)

    def test_sql_and_path_tricks_in_ids_and_queries_find_nothing(self):
        total = board(self.server.port)["total"]
        paths = [
            ("/api/games/%27%20OR%20%271%27=%271", 404), ("/api/games/%27%20OR%201=1--", 404),
            ("/api/games/../../../etc/passwd", 404), ("/api/games/..%2f..%2fetc%2fpasswd", 404),
            ("/api/games/" + "A" * 32, 404), ("/api/games/" + "0" * 32, 404),
            ("/api/games/" + "0" * 32 + "/recording", 404),
            ("/api/board?limit=1;DROP%20TABLE%20games", 400),
            ("/api/board?offset=0%20OR%201=1", 400), ("/../../etc/passwd", 404),
            ("/%2e%2e/%2e%2e/etc/passwd", 404), ("/api/nothing", 404),
        ]
        for path, status in paths:
            with self.subTest(path):
                got, _, body = request(self.server.port, "GET", path)
                one_line_error(self, got, body, status)
        got, _, body = request(self.server.port, "DELETE", "/api/board")
        one_line_error(self, got, body, 405)
        self.assertEqual(board(self.server.port)["total"], total)

    def test_tickets_are_signed_and_each_one_new(self):
        tickets = []
        for _ in range(2):
            status, _, body = request(self.server.port, "POST", "/api/tickets")
            self.assertEqual(status, 201)
            t = json.loads(body)
            m = re.fullmatch(r"kt1\.(\d+)\.(\d+)\.([0-9a-f]{32})\.([0-9a-f]{64})", t["ticket"])
            self.assertTrue(m, t)
            self.assertEqual((int(m[1]), int(m[2])), (t["issuedAt"], t["startClock"]))
            self.assertLess(abs(t["issuedAt"] - time.time() * 1000), 60000)
            tickets.append(t["ticket"])
        self.assertNotEqual(tickets[0], tickets[1])
        key = os.stat(self.folder.file("board.key"))
        self.assertEqual(key.st_mode & 0o777, 0o600)
        log = json.dumps(self.server.lines)
        self.assertNotIn(tickets[0], log)

    def test_the_page_is_served_and_nothing_beside_it(self):
        for path in ("/", "/index.html"):
            status, headers, body = request(self.server.port, "GET", path)
            self.assertEqual((status, body), (200, b"<p>the page</p>"), path)
            self.assertTrue(headers["content-type"].startswith("text/html"))
        for path in ("/../secret.txt", "/%2e%2e/secret.txt", "/..%2fsecret.txt", "/.%2e/secret.txt",
                     "//secret.txt", "/index.html%00.js"):
            status, _, body = request(self.server.port, "GET", path)
            self.assertNotIn(b"secret", body, path)
            one_line_error(self, status, body, 404)

    def ticketed(self, ticket, keys, clock):
        """A short game started up at clock, carrying ticket as a front end's
        recorder writes it."""
        r = Recording(typed_game(keys, clock=clock))
        r.version, r.ticket = 2, ticket.encode()
        return r.encode()

    def signed(self, issued_ms, clock, nonce):
        """A ticket signed with this board's key, as it would have issued it
        at issued_ms."""
        with open(self.folder.file("board.key"), "rb") as f:
            key = f.read()
        body = f"kt1.{issued_ms}.{clock}.{nonce}"
        return body + "." + hmac.new(key, body.encode(), hashlib.sha256).hexdigest()

    def test_a_game_that_lasted_longer_than_the_time_since_its_ticket_is_refused(self):
        status, _, body = request(self.server.port, "POST", "/api/tickets")
        ticket = json.loads(body)
        data = self.ticketed(ticket["ticket"], [65], ticket["startClock"])
        status, _, body = upload(self.server.port, data)
        self.assertRegex(one_line_error(self, status, body, 422),
                         r"^the game lasted 88\d{3} ms but was uploaded \d+ ms after its ticket$")

    def test_a_ticketed_game_counts_once_and_a_forged_ticket_never(self):
        clock = 5000
        # Issued long enough ago for the game's 88 seconds.
        ticket = self.signed(int(time.time() * 1000) - 200000, clock, "ab" * 16)
        status, _, game = upload(self.server.port, self.ticketed(ticket, [65], clock))
        self.assertEqual((status, game["ticketed"]), (201, True), game)
        rows = {r["id"]: r for r in board(self.server.port, "?limit=100")["rows"]}
        self.assertTrue(rows[game["id"]]["ticketed"])
        self.assertFalse(rows[self.first[2]["id"]]["ticketed"])
        cases = [
            ("the same ticket in another game", self.ticketed(ticket, [66], clock),
             "used by another game"),
            ("a signature changed", self.ticketed(ticket[:-1] + ("0" if ticket[-1] != "0" else "1"),
                                                  [67], clock), "not one this board gave"),
            ("another start clock", self.ticketed(ticket, [68], clock + 34), "not at its ticket's"),
        ]
        for name, data, reason in cases:
            with self.subTest(name):
                status, _, body = upload(self.server.port, data)
                self.assertIn(reason, one_line_error(self, status, body, 422))

    def test_a_ticket_sent_long_after_its_game_could_have_ended_vouches_for_nothing(self):
        # Two hours for an 88-second game: time enough to have played it
        # slowed down, so the board lists it as it lists unticketed games.
        clock = 7000
        ticket = self.signed(int(time.time() * 1000) - 7200000, clock, "cd" * 16)
        status, _, game = upload(self.server.port, self.ticketed(ticket, [70], clock))
        self.assertEqual((status, game["ticketed"]), (201, False), game)
        rows = {r["id"]: r for r in board(self.server.port, "?limit=100")["rows"]}
        self.assertFalse(rows[game["id"]]["ticketed"])

    def test_a_client_that_asks_first_is_told_to_go_on(self):
        import socket
        data = typed_game([69], clock=17)
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as s:
            s.sendall(b"POST /api/games HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\n"
                      + f"Content-Length: {len(data)}\r\n\r\n".encode())
            # Nothing of the body is sent before the server says so.
            self.assertTrue(s.recv(64).startswith(b"HTTP/1.1 100 Continue\r\n"))
            s.sendall(data)
            self.assertTrue(s.recv(4096).startswith(b"HTTP/1.1 201 "))

    def test_health_and_log_lines(self):
        status, _, body = request(self.server.port, "GET", "/healthz")
        self.assertEqual((status, body), (200, b"ok"))
        for line in self.server.lines:
            self.assertIn("time", line)
            self.assertIn("event", line)


class CommandLine(unittest.TestCase):
    def test_help_and_bad_options(self):
        import subprocess
        from board_support import BOARD
        done = subprocess.run([BOARD, "--help"], capture_output=True, text=True, timeout=10)
        self.assertEqual(done.returncode, 0)
        self.assertIn("--db", done.stdout)
        for args, why in ((["--port", "70000"], "bad value for --port"),
                          (["--workers"], "--workers needs a value"),
                          (["--frob"], "unknown option '--frob'")):
            done = subprocess.run([BOARD, *args], capture_output=True, text=True, timeout=10)
            self.assertEqual(done.returncode, 2, args)
            self.assertTrue(done.stderr.startswith(f"kembrik-board: {why}"), done.stderr)


class FolderTest(unittest.TestCase):
    """A test with a fresh folder for its database."""

    def setUp(self):
        self.folder = Folder()
        # Cleanups run last first: a server a test starts stops before its folder goes.
        self.addCleanup(self.folder.cleanup)


class Limits(FolderTest):
    def test_a_client_over_its_rate_gets_429_with_retry_after(self):
        with BoardServer(self.folder.file("b.sqlite"), "--rate", 1, "--burst", 2) as server:
            statuses = [request(server.port, "POST", "/api/tickets")[0] for _ in range(2)]
            self.assertEqual(statuses, [201, 201])
            status, headers, body = request(server.port, "POST", "/api/tickets")
            one_line_error(self, status, body, 429)
            self.assertGreaterEqual(int(headers["retry-after"]), 1)
            status, headers, body = upload(server.port, bot_game(7))
            self.assertEqual(status, 429)
            # Reads are not limited.
            self.assertEqual(request(server.port, "GET", "/api/board")[0], 200)

    def test_a_full_queue_answers_503_with_retry_after(self):
        # No verifier: the first upload waits until its time is up.
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, "--workers", 0, "--queue", 1,
                         "--verify-timeout", 1500) as server:
            waiting = upload_in_background(server, bot_game(7))
            status, headers, body = upload(server.port, typed_game([65], clock=9))
            self.assertIn("too many games", one_line_error(self, status, body, 503))
            self.assertGreaterEqual(int(headers["retry-after"]), 1)
            waiting["thread"].join(10)
            self.assertEqual(waiting["answer"][0], 503)
            self.assertEqual(board(server.port)["total"], 0)

    def test_a_recording_longer_than_the_board_plays_is_refused(self):
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, "--max-frames", 1000) as server:
            status, _, body = upload(server.port, bot_game(7))
            self.assertIn("more than the budget of 1000", one_line_error(self, status, body, 422))


class Connections(FolderTest):
    def test_more_connections_than_descriptors_then_the_server_answers_again(self):
        import socket
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, max_files=48) as server:
            flood = []
            for _ in range(80):
                try:
                    flood.append(socket.create_connection(("127.0.0.1", server.port), timeout=2))
                except OSError:
                    break
            time.sleep(0.3)
            for s in flood:
                s.close()
            deadline = time.monotonic() + 10
            status = None
            while status != 200 and time.monotonic() < deadline:
                try:
                    status = request(server.port, "GET", "/healthz", timeout=2)[0]
                except OSError:
                    time.sleep(0.1)
            self.assertEqual(status, 200)
            self.assertIsNone(server.proc.poll())


    def test_one_address_holds_only_its_share_of_connections(self):
        import socket
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, "--connections", 4) as server:
            held = [socket.create_connection(("127.0.0.1", server.port), timeout=5)
                    for _ in range(4)]
            # The four are the server's: each answers.
            held[0].sendall(b"GET /healthz HTTP/1.1\r\nHost: x\r\n\r\n")
            self.assertIn(b" 200 ", held[0].recv(1024))
            extra = socket.create_connection(("127.0.0.1", server.port), timeout=5)
            self.assertEqual(extra.recv(1024), b"", "a fifth from the same address is closed")
            extra.close()
            held.pop().close()
            deadline = time.monotonic() + 10
            status = None
            while status != 200 and time.monotonic() < deadline:
                try:
                    status = request(server.port, "GET", "/healthz", timeout=2)[0]
                except OSError:
                    time.sleep(0.05)
            self.assertEqual(status, 200, "a slot given back is taken again")
            for s in held:
                s.close()


class Stopping(FolderTest):
    def test_sigterm_lets_the_verifications_under_way_finish_and_refuses_new_uploads(self):
        db = self.folder.file("b.sqlite")
        server = BoardServer(db, *OPEN, "--workers", 1).start()
        self.addCleanup(server.stop, signal.SIGKILL)
        # Six games queued for one worker: some still wait when the signal comes.
        waiting = []
        for i in range(6):
            waiting.append(upload_in_background(server, typed_game([65 + i], clock=300 + i)))
        server.proc.send_signal(signal.SIGTERM)
        server.wait_for("stopping")
        status, headers, body = upload(server.port, typed_game([65], clock=9))
        self.assertIn("shutting down", one_line_error(self, status, body, 503))
        self.assertIn("retry-after", headers)
        for w in waiting:
            w["thread"].join(30)
        self.assertEqual([w["answer"][0] for w in waiting], [201] * 6)
        self.assertEqual(server.stop(), 0)
        with BoardServer(db, *OPEN) as again:
            self.assertEqual({r["id"] for r in board(again.port)["rows"]},
                             {w["answer"][2]["id"] for w in waiting})


def long_recording(extra_frames):
    """A short game and then extra_frames on its title: a replay of tens of
    milliseconds (a million frames fit in 1 MiB) refused at its end."""
    r = Recording(typed_game([65], clock=9))
    r.clocks += [r.clocks[-1] + 34 * (n + 1) for n in range(extra_frames)]
    return r.encode()


class WorkerFaults(FolderTest):
    """A verification is a process of its own: when it breaks, the upload is
    refused with a reason and the server goes on."""

    def test_a_worker_killed_by_a_crash_refuses_its_game_only(self):
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, "--workers", 1, "--max-frames",
                         2000000) as server:
            # A worker lives for tens of milliseconds: tried a few times, on
            # other bytes each time, until one is caught and killed.
            for attempt in range(10):
                waiting = upload_in_background(server, long_recording(900000 + attempt))
                deadline = time.monotonic() + 5
                workers = []
                while not workers and "answer" not in waiting and time.monotonic() < deadline:
                    workers = worker_processes(server.proc.pid)
                if workers:
                    os.kill(workers[0], signal.SIGSEGV)
                waiting["thread"].join(30)
                if workers:
                    break
            self.assertTrue(workers, "no worker process seen")
            status, _, body = waiting["answer"]
            self.assertIn("signal 11", one_line_error(self, status, body, 422))
            status, _, game = upload(server.port, typed_game([65], clock=9))
            self.assertEqual(status, 201, game)

    def test_a_runaway_replay_is_stopped_at_its_time_limit(self):
        # Some 40 ms of replay and the worker's start, for a worker allowed 5 ms.
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, "--max-frames", 2000000,
                         "--worker-time", 5) as server:
            status, _, body = upload(server.port, long_recording(900000))
            self.assertIn("took too long", one_line_error(self, status, body, 422))
            self.assertEqual(request(server.port, "GET", "/healthz")[0], 200)
            self.assertEqual(board(server.port)["total"], 0)
            self.assertEqual(worker_processes(server.proc.pid), [], "the worker was not left behind")

    def test_a_worker_over_its_memory_is_refused_and_the_server_goes_on(self):
        with BoardServer(self.folder.file("b.sqlite"), *OPEN, "--worker-memory", 8) as server:
            if not server.events("listening")[0]["workerMemoryLimit"]:
                self.skipTest("a sanitizer build's workers have no memory limit")
            status, _, body = upload(server.port, typed_game([65], clock=9))
            self.assertIn("verification failed", one_line_error(self, status, body, 422))
            self.assertEqual(request(server.port, "GET", "/healthz")[0], 200)


def worker_processes(pid):
    """The server's worker processes now running."""
    return [c for c, cmd in child_processes(pid) if b"--verify-worker" in cmd]


def kill_during_uploads(test, make_server, games, check_store=None):
    """Uploads fresh games from two clients while the server is killed with
    -9 at a random moment after its first game was answered 201, in each of
    two rounds; then every game answered 201 is on the board, whole, no row
    comes from nowhere, and every game sent again (those cut off too) is
    verified once."""
    import random
    answered = {}
    rng = random.Random(1)
    rounds = (games[:len(games) // 2], games[len(games) // 2:])
    for share in rounds:
        server = make_server().start()
        stop = threading.Event()
        # A kill before any answer would make "every 201 survives" hold of nothing.
        first_created = threading.Event()

        def client(mine):
            for data in mine:
                if stop.is_set():
                    return
                try:
                    status, _, body = upload(server.port, data, timeout=10)
                except (OSError, ValueError):
                    return
                if status in (200, 201):
                    answered[body["id"]] = data
                if status == 201:
                    first_created.set()

        threads = [threading.Thread(target=client, args=(share[i::2],)) for i in range(2)]
        for t in threads:
            t.start()
        some_created = first_created.wait(30)
        if some_created:
            time.sleep(rng.uniform(0, 0.25))
        server.proc.kill()
        stop.set()
        for t in threads:
            t.join(15)
        server.stop(signal.SIGKILL)
        test.assertTrue(some_created, "no game was answered 201 before the kill")
    with make_server() as server:
        rows = board(server.port, "?limit=100")["rows"]
        test.assertTrue(set(answered) <= {r["id"] for r in rows}, "a game answered 201 is missing")
        for r in rows:
            status, _, data = request(server.port, "GET", f"/api/games/{r['id']}/recording")
            test.assertEqual(status, 200)
            test.assertEqual(hashlib.sha256(data).hexdigest()[:32], r["id"], "a half recording")
            test.assertIn(data, games, "a row from nowhere")
        # A job a killed server held is taken again once no one speaks for it.
        for data in games:
            test.assertIn(upload(server.port, data)[0], (200, 201))
        test.assertEqual(board(server.port)["total"], len(games))
    if check_store:
        check_store()
    return answered


class KillRecovery(FolderTest):
    def test_kill_9_during_uploads_loses_no_answered_game(self):
        db = self.folder.file("b.sqlite")
        games = [typed_game([65 + i], clock=100 + i) for i in range(16)]

        def no_half_rows():
            with sqlite3.connect(db) as c:
                self.assertEqual(c.execute("PRAGMA integrity_check").fetchone()[0], "ok")
                self.assertEqual(c.execute(
                    "SELECT count(*) FROM games WHERE length(recording) = 0").fetchone()[0], 0)

        kill_during_uploads(self, lambda: BoardServer(db, *OPEN, "--stale-after", 1000), games,
                            no_half_rows)


if __name__ == "__main__":
    unittest.main()
