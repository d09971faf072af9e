"""Helpers for the board's tests: recordings made by kembrik-sim at test
time, a recording editor, kembrik-board started on 127.0.0.1 with its log
read, a private PostgreSQL (initdb and pg_ctl in a temporary folder, on a
Unix socket), and HTTP through http.client or a raw socket."""

import http.client
import json
import os
import pwd
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import threading
import time
import zlib

from kembrik import RunFolder, run_sim

BOARD = os.environ.get("KEMBRIK_BOARD", "build/kembrik-board")
RUN_DIR = os.environ.get("KEMBRIK_RUN_DIR", "build/run")
# How long a server may take to start or stop before the test gives up.
START_S = 20

# ---------------------------------------------------------------- recordings

_made = {}


def bot_game(clock, frames=20000):
    """The bytes of the bot's first whole game at this start clock (it is
    back on the title, its initials typed): a recording that verifies. The
    bot's game at clock 7 ends within 20,000 frames."""
    if ("bot", clock) not in _made:
        with RunFolder() as folder:
            # A table every game with points beats.
            with open(folder.file("hiscores.dat"), "wb") as f:
                f.write(b"-\r\n0\r\n0\r\n" * 10)
            run_sim(folder, "--bot", "--record", "--clock", clock, "--frames", frames, trace=False)
            with open(folder.file("hiscore-01.kbr"), "rb") as f:
                _made[("bot", clock)] = f.read()
    return _made[("bot", clock)]


def unfinished_game(clock):
    """A game still going when the run stopped (last-game.kbr)."""
    if ("unfinished", clock) not in _made:
        with RunFolder() as folder:
            run_sim(folder, "--bot", "--record", "--clock", clock, "--frames", 600, trace=False)
            with open(folder.file("last-game.kbr"), "rb") as f:
                _made[("unfinished", clock)] = f.read()
    return _made[("unfinished", clock)]


def typed_game(keys, clock=11):
    """A short game that ends in the table with these virtual-key codes typed
    as its initials: the ships are left to reach the sling, a table of
    negative scores makes it a high score."""
    key = ("typed", tuple(keys), clock)
    if key not in _made:
        script = "1 down 144 300\n1 up 144 300\n"
        script += "".join(f"2600 keyup {k}\n" for k in keys) + "2600 keyup 13\n"
        with RunFolder() as folder:
            with open(folder.file("hiscores.dat"), "wb") as f:
                f.write(b"-\r\n-1\r\n0\r\n" * 10)
            run_sim(folder, "--record", "--clock", clock, "--frames", 2700, script=script,
                    trace=False)
            with open(folder.file("hiscore-01.kbr"), "rb") as f:
                _made[key] = f.read()
    return _made[key]


def _varint(data, at):
    value = shift = 0
    while True:
        b = data[at]
        at += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return value, at


def _put_varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append(value & 0x7F | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


class Recording:
    """A .kbr taken apart into the fields an edit changes, put back together
    with its size and checksum right (as anyone forging one would)."""

    def __init__(self, data):
        self.version = struct.unpack_from("<H", data, 8)[0]
        n = data[14]
        self.build_name = data[15:15 + n]
        at = 15 + n
        self.ticket = b""  # version 1 has none
        if self.version >= 2:
            self.ticket = data[at + 1:at + 1 + data[at]]
            at += 1 + data[at]
        self.rules, self.start_clock = struct.unpack_from("<II", data, at)
        at += 8
        header_end = at + 4 + 4 + 1 + 10 * 12
        self.middle = data[at:header_end]  # random state .. table
        self.game_start, frames, messages = struct.unpack_from("<III", data, header_end)
        at = header_end + 12
        self.clocks = []
        clock = self.start_clock
        for _ in range(frames):
            delta, at = _varint(data, at)
            clock = (clock + delta) & 0xFFFFFFFF
            self.clocks.append(clock)
        self.messages_start = at
        self.tail = data[at:-4 - 24]  # the messages, copied as they are
        self.message_count = messages
        self.claim = list(struct.unpack_from("<6i", data, len(data) - 4 - 24))

    def encode(self):
        body = bytearray(b"KBRK\r\n\x1a\n")
        body += struct.pack("<H", self.version) + b"\0\0\0\0"
        body += bytes([len(self.build_name)]) + self.build_name
        if self.version >= 2:
            body += bytes([len(self.ticket)]) + self.ticket
        body += struct.pack("<II", self.rules, self.start_clock) + self.middle
        body += struct.pack("<III", self.game_start, len(self.clocks), self.message_count)
        before = self.start_clock
        for c in self.clocks:
            body += _put_varint((c - before) & 0xFFFFFFFF)
            before = c
        body += self.tail + struct.pack("<6i", *self.claim)
        struct.pack_into("<I", body, 10, len(body) + 4)
        return bytes(body + struct.pack("<I", zlib.crc32(bytes(body))))

# ---------------------------------------------------------------- HTTP


def request(port, method, path, body=None, headers=None, timeout=30):
    """(status, headers as a dict with lower-case names, body bytes)."""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=timeout)
    try:
        conn.request(method, path, body=body, headers=headers or {})
        res = conn.getresponse()
        return res.status, {k.lower(): v for k, v in res.getheaders()}, res.read()
    finally:
        conn.close()


def upload(port, data, timeout=60):
    status, headers, body = request(port, "POST", "/api/games", data,
                                    {"Content-Type": "application/octet-stream"}, timeout)
    return status, headers, json.loads(body)


def board(port, query=""):
    status, _, body = request(port, "GET", "/api/board" + query)
    assert status == 200, (status, body)
    return json.loads(body)


def raw_exchange(port, chunks, pause=0.0, timeout=10):
    """Sends chunks over one connection (pause seconds apart, stopping early
    when the server answers or closes) and returns (seconds taken, every
    byte the server sent before it closed)."""
    start = time.monotonic()
    s = socket.create_connection(("127.0.0.1", port), timeout=timeout)
    s.settimeout(0.05 if pause else timeout)
    got = b""
    try:
        for chunk in chunks:
            try:
                s.sendall(chunk)
            except OSError:
                break
            if pause:
                time.sleep(pause)
                try:
                    piece = s.recv(65536)
                    if not piece:
                        break
                    got += piece
                except socket.timeout:
                    pass
            if time.monotonic() - start > timeout:
                break
        s.settimeout(timeout)
        while True:
            piece = s.recv(65536)
            if not piece:
                break
            got += piece
    except OSError:
        pass
    finally:
        s.close()
    return time.monotonic() - start, got

# ---------------------------------------------------------------- the server


def child_processes(pid):
    """The children of every thread of pid (the server starts its workers
    from its verifier threads), with their command lines."""
    out = []
    try:
        tasks = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for task in tasks:
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            continue
        for c in children:
            try:
                with open(f"/proc/{c}/cmdline", "rb") as f:
                    out.append((c, f.read().split(b"\0")))
            except OSError:
                pass
    return out



class BoardServer:
    """kembrik-board on 127.0.0.1 at a port the system chose, its log lines
    (JSON) kept as they come."""

    def __init__(self, db, *args, folder=None, max_files=None):
        self.db = db
        self.max_files = max_files
        self.args = [str(a) for a in args]
        self.folder = folder or os.path.dirname(db) or "."
        self.lines = []
        self.proc = None
        self.port = None

    def start(self):
        cmd = [os.path.abspath(BOARD), "--db", self.db, "--port", "0", "--art", RUN_DIR]
        key = [] if "--key" in self.args else ["--key", os.path.join(self.folder, "board.key")]
        limit = None
        if self.max_files:
            import resource
            limit = lambda: resource.setrlimit(resource.RLIMIT_NOFILE,
                                               (self.max_files, self.max_files))
        self.proc = subprocess.Popen(cmd + key + self.args, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.PIPE, text=True, preexec_fn=limit)
        ready = threading.Event()

        def read_log():
            for line in self.proc.stderr:
                try:
                    entry = json.loads(line)
                except ValueError:
                    entry = {"event": "text", "text": line}
                self.lines.append(entry)
                if entry.get("event") == "listening":
                    self.port = entry["port"]
                    ready.set()
            ready.set()

        self.reader = threading.Thread(target=read_log, daemon=True)
        self.reader.start()
        if not ready.wait(START_S) or self.port is None:
            self.proc.kill()
            raise AssertionError(f"kembrik-board did not start: {self.lines}")
        return self

    def events(self, name):
        return [l for l in self.lines if l.get("event") == name]

    def wait_for_count(self, name, count, timeout=10):
        """Returns once count log lines of this event have come."""
        deadline = time.monotonic() + timeout
        while len(self.events(name)) < count:
            if time.monotonic() > deadline:
                raise AssertionError(f"fewer than {count} {name} in the log: {self.lines}")
            time.sleep(0.005)

    def wait_for(self, name, timeout=10):
        """The first log line of this event, once it has come."""
        self.wait_for_count(name, 1, timeout)
        return self.events(name)[0]

    def stop(self, sig=signal.SIGTERM):
        """Sends sig and returns the exit status."""
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
        try:
            code = self.proc.wait(START_S)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            code = self.proc.wait()
        self.reader.join(5)
        self.proc.stderr.close()
        return code

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop(signal.SIGKILL)

# ---------------------------------------------------------------- PostgreSQL


def _pg_bin():
    root = "/usr/lib/postgresql"
    versions = sorted(os.listdir(root), key=lambda v: int(v) if v.isdigit() else 0)
    return os.path.join(root, versions[-1], "bin")


class Postgres:
    """A PostgreSQL of the test's own: initdb into a temporary folder, then
    pg_ctl with no TCP at all, its Unix socket in that folder. As root it
    runs as nobody, since PostgreSQL refuses to run as root."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="kembrik-pg-")
        self.data = os.path.join(self.dir, "data")
        self.port = 5432  # a socket's name only: nothing listens on TCP
        self.user = None
        if os.geteuid() == 0:
            self.user = pwd.getpwnam("nobody")
            os.chmod(self.dir, 0o755)
            os.chown(self.dir, self.user.pw_uid, self.user.pw_gid)
        self._run("initdb", "-D", self.data, "-A", "trust", "-U", "board", "--no-sync", "-E", "UTF8")

    def _run(self, tool, *args):
        cmd = [os.path.join(_pg_bin(), tool), *args]
        if self.user:
            cmd = ["runuser", "-u", "nobody", "--"] + cmd
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                       timeout=60)

    def start(self):
        options = f"-k {self.dir} -p {self.port} -c listen_addresses='' -c fsync=off"
        self._run("pg_ctl", "-D", self.data, "-o", options, "-w", "-t", "30",
                  "-l", os.path.join(self.dir, "log"), "start")
        return self

    def stop(self):
        self._run("pg_ctl", "-D", self.data, "-m", "fast", "-w", "stop")

    @property
    def url(self):
        return f"postgresql:///postgres?host={self.dir}&port={self.port}&user=board"

    def cleanup(self):
        try:
            self.stop()
        except subprocess.CalledProcessError:
            pass
        shutil.rmtree(self.dir, ignore_errors=True)
