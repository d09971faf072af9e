#!/usr/bin/env python3
"""Figures of kembrik-board, on SQLite and on a private PostgreSQL: board
reads with wrk (requests/s and p99 latency, the server and its database on
two cores, wrk on two others), uploads/s with verification, and the
server's memory at rest and under load. Prints figures; asserts nothing.

usage: bench/board_bench.py [--seconds 10] [--connections 64] [--games 20]
                            [--server-cores 0,1] [--wrk-cores 2,3] [--engines sqlite,postgresql]
                            [--cache-ms MS]   (the server's page cache; 0 reads the database
                                               for every request)
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path[:0] = [os.path.join(ROOT, "tests", "support"), os.path.join(ROOT, "tests", "board")]
os.environ.setdefault("KEMBRIK_SIM", os.path.join(ROOT, "build", "kembrik-sim"))
os.environ.setdefault("KEMBRIK_BOARD", os.path.join(ROOT, "build", "kembrik-board"))
os.environ.setdefault("KEMBRIK_RUN_DIR", os.path.join(ROOT, "build", "run"))

from board_support import (BoardServer, Postgres, bot_game, child_processes,  # noqa: E402
                           typed_game, upload)

OPEN = ("--rate", 1000000000, "--burst", 1000000000)


def rss_kb(pid):
    """Resident memory of the server and its worker processes, in KiB."""
    total = 0
    for p in [pid] + [c for c, _ in child_processes(pid)]:
        try:
            with open(f"/proc/{p}/status") as f:
                total += int(re.search(r"VmRSS:\s+(\d+)", f.read())[1])
        except (OSError, TypeError):
            pass
    return total


def pin(pid, cores):
    if cores:
        subprocess.run(["taskset", "-a", "-p", "-c", cores, str(pid)], stdout=subprocess.DEVNULL)


def uploads_per_second(server, games, clients):
    start = time.monotonic()
    statuses = []
    lock = threading.Lock()

    def send(share):
        for g in share:
            s = upload(server.port, g, timeout=120)[0]
            with lock:
                statuses.append(s)

    threads = [threading.Thread(target=send, args=(games[i::clients],)) for i in range(clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    took = time.monotonic() - start
    return len(games) / took, statuses


def wrk(port, seconds, connections, cores, path):
    cmd = ["wrk", "-t2", f"-c{connections}", f"-d{seconds}s", "--latency",
           f"http://127.0.0.1:{port}{path}"]
    if cores:
        cmd = ["taskset", "-c", cores] + cmd
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=seconds + 30).stdout
    rps = float(re.search(r"Requests/sec:\s+([\d.]+)", out)[1])
    p99 = re.search(r"99%\s+([\d.]+)(us|ms|s)", out)
    scale = {"us": 0.001, "ms": 1, "s": 1000}[p99[2]]
    errors = re.search(r"Non-2xx or 3xx responses: (\d+)", out)
    return rps, float(p99[1]) * scale, int(errors[1]) if errors else 0


def bench(engine, args, folder):
    pg = None
    server = None
    if engine == "sqlite":
        db = os.path.join(folder, "board.sqlite")
    else:
        pg = Postgres().start()
        db = pg.url
    try:
        cache = ["--cache-ms", args.cache_ms] if args.cache_ms is not None else []
        server = BoardServer(db, *OPEN, *cache, "--workers", 2, "--threads", 2,
                             folder=folder).start()
        pin(server.proc.pid, args.server_cores)
        if pg:
            pid = int(open(os.path.join(pg.data, "postmaster.pid")).readline())
            pin(pid, args.server_cores)
        time.sleep(0.5)
        rest = rss_kb(server.proc.pid)
        games = [typed_game([65 + i % 26, 65 + i // 26], clock=1000 + i) for i in range(args.games)]
        rate, statuses = uploads_per_second(server, games, 4)
        bot = [bot_game(7)]
        bot_rate, _ = uploads_per_second(server, bot, 1)
        after_uploads = rss_kb(server.proc.pid)
        peak = [0]
        stop = threading.Event()

        def sample():
            while not stop.is_set():
                peak[0] = max(peak[0], rss_kb(server.proc.pid))
                time.sleep(0.2)

        sampler = threading.Thread(target=sample)
        sampler.start()
        try:
            rps, p99, errors = wrk(server.port, args.seconds, args.connections, args.wrk_cores,
                                   "/api/board?limit=10")
        finally:
            # A wrk that fails must not leave the sampler looping.
            stop.set()
            sampler.join()
        print(f"{engine}: board reads {rps:,.0f} requests/s, p99 {p99:.2f} ms, "
              f"{errors} errors ({args.connections} connections, {args.seconds} s)")
        print(f"{engine}: uploads with verification {rate:.1f}/s "
              f"({args.games} games of 2,600 frames, 4 clients, statuses "
              f"{sorted(set(statuses))}); a bot game of 17,106 frames {1 / bot_rate:.2f} s")
        print(f"{engine}: server memory at rest {rest / 1024:.1f} MB, after the uploads "
              f"{after_uploads / 1024:.1f} MB, under read load {peak[0] / 1024:.1f} MB at most")
    finally:
        if server:
            server.stop()
        if pg:
            pg.cleanup()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--seconds", type=int, default=10)
    ap.add_argument("--connections", type=int, default=64)
    ap.add_argument("--games", type=int, default=20)
    ap.add_argument("--server-cores", default="0,1")
    ap.add_argument("--wrk-cores", default="2,3")
    ap.add_argument("--engines", default="sqlite,postgresql")
    ap.add_argument("--cache-ms", type=int, default=None)
    args = ap.parse_args()
    for engine in args.engines.split(","):
        folder = tempfile.mkdtemp(prefix="kembrik-board-bench-")
        try:
            bench(engine, args, folder)
        finally:
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
