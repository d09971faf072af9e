#!/usr/bin/env python3
"""Prints the page's figures beside the native build's, from one run: the
page's files compressed (gzip -9), the time from loading the page to its first
frame in headless Chromium, and a frame's work in the tab and in the native
runner for the same frames of the same scripted game (both keeping the
trace): in the tab on a second visit, once the engine has optimised the
module, and on the first.
Usage: tests/web/bench_page.py [HOST_BUILD] [WEB_BUILD] [FRAMES]"""

import gzip
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from browser import Browser, PageServer, _QuietHandler  # noqa: E402
import test_page  # noqa: E402
from test_site import SLOW  # noqa: E402


# Frames 1 to SETUP_FRAMES start the game and launch the ball (the script's
# clicks); both sides time the frames after them, to the last.
SETUP_FRAMES = 60


class _GzipHandler(_QuietHandler):
    """Sends a file gzip'd when the browser takes it so, as web servers do
    (each packed once, before the page is timed: packed holds them by path)."""

    packed = {}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if "gzip" not in self.headers.get("Accept-Encoding", "") or path not in self.packed:
            return super().send_head()
        body = self.packed[path]
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return io.BytesIO(body)


def native_ms_per_frame(host, script, frames):
    def run(n):
        start = time.perf_counter()
        # The trace into a file (the runner writes no trace to a device).
        subprocess.run([os.path.join(host, "kembrik-sim"), "--frames", str(n), "--input", script,
                        "--trace", script + ".trace"], cwd=os.path.join(host, "run"), check=True,
                       stdout=subprocess.DEVNULL)
        return time.perf_counter() - start
    # Start-up and the set-up frames apart: the difference of the best of
    # three runs to the last frame and the best of three to the last set-up
    # frame (the best of differences would take one run's slow start-up).
    best = min(run(frames) for _ in range(3)) - min(run(SETUP_FRAMES) for _ in range(3))
    return best * 1000 / (frames - SETUP_FRAMES)


def tab_ms_per_frame(browser, server, frames):
    browser.open(server.url("?clock=0"))
    events = test_page.parse_script(test_page.SCRIPT)
    for frame in range(1, SETUP_FRAMES + 1):
        for f, kind, args in events:
            if f == frame:
                browser.evaluate("kembrikTest.post(%d, %d, %d)" % test_page.message_of(kind, args))
        browser.evaluate("kembrikTest.step(1)")
    n = frames - SETUP_FRAMES
    return browser.evaluate(f"""(() => {{ const t = performance.now();
        kembrikTest.step({n}); return (performance.now() - t) / {n}; }})()""")


def main():
    host = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    web = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "build-web")
    frames = int(sys.argv[3]) if len(sys.argv) > 3 else 600

    # The deployed folder's files; the frames are timed on the test build,
    # the same page with the hooks that run them.
    site = os.path.join(web, "site")
    packed = {}
    for root, _, names in sorted(os.walk(site)):
        for name in sorted(names):
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                data = f.read()
            # Kept for the server below, which sends these very bytes.
            _GzipHandler.packed[path] = gzip.compress(data, 9)
            name = os.path.relpath(path, site)
            packed[name] = len(_GzipHandler.packed[path])
            print(f"{name:24} {len(data):9} bytes, {packed[name]:9} gzip -9")
    print(f"{'the folder':24} {sum(packed.values()):9} bytes gzip -9 in all")
    # A first visit fetches the page, its service worker and the files the
    # worker keeps (the other icons only a phone installing the page fetches).
    with open(os.path.join(site, "sw.js")) as f:
        kept = json.loads(re.search(r"const FILES = (\[.*?\]);", f.read()).group(1))
    visit = {name for name in kept if name != "./"} | {"sw.js"}
    print(f"{'a first visit':24} {sum(packed[n] for n in visit):9} bytes gzip -9 "
          f"({', '.join(sorted(visit))})")

    # The first frame of a first visit, the files sent gzip'd as a web
    # server sends them: here, and on a slow phone connection.
    server = PageServer(site, _GzipHandler)
    try:
        for name, network in (("here", None), ("at 4 Mbit/s, 150 ms away", SLOW)):
            browser = Browser()
            try:
                if network:
                    browser.page("Network.enable")
                    browser.page("Network.emulateNetworkConditions", network)
                browser.page("Page.navigate", {"url": server.url()})
                browser.wait_for("typeof kembrikPage !== 'undefined' && "
                                 "kembrikPage.firstFrameMs !== null", timeout=60)
                print(f"first frame   {browser.evaluate('kembrikPage.firstFrameMs'):.1f} ms after "
                      f"the page began to load, {name}")
            finally:
                browser.close()
    finally:
        server.close()
    server = PageServer(os.path.join(web, "page-test"))
    browser = Browser()
    try:
        # On a first visit the engine compiles the module quickly and then
        # optimises what runs hot while the frames run; the frame's own work
        # is that of later visits, with the module optimised (and cached), as
        # the native figure is of a compiled program with its start-up apart.
        # The best of three, as on the native side.
        first_visit = tab_ms_per_frame(browser, server, frames)
        tab = min(tab_ms_per_frame(browser, server, frames) for _ in range(3))
    finally:
        browser.close()
        server.close()
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "input.txt")
        with open(script, "w") as f:
            f.write(test_page.SCRIPT)
        native = native_ms_per_frame(host, script, frames)
    print(f"frame work    {tab:.3f} ms in the tab, {native:.3f} ms native "
          f"({tab / native:.2f} x); first visit {first_visit:.3f} ms in the tab "
          f"({first_visit / native:.2f} x)")


if __name__ == "__main__":
    main()
