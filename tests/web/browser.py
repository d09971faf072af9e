"""Headless Chromium driven over its DevTools protocol through a pipe (no
websocket needed: --remote-debugging-pipe reads commands on fd 3 and writes
replies on fd 4, each a JSON text ended by a NUL byte), and a static file
server for the page on 127.0.0.1."""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import tempfile
import threading
import time
import unittest


class PageServer:
    """Serves a folder on a free port of 127.0.0.1 in a thread of this process."""

    def __init__(self, folder, handler_class=None):
        handler = functools.partial(handler_class or _QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


class Browser:
    def __init__(self, width=600, height=1300):
        exe = shutil.which("chromium") or shutil.which("chromium-browser")
        if not exe:
            raise RuntimeError("chromium is not installed (scripts/setup.sh web installs it)")
        self.profile = tempfile.mkdtemp(prefix="kembrik-chromium-")
        args = [exe, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--remote-debugging-pipe", f"--user-data-dir={self.profile}",
                f"--window-size={width},{height}", "--autoplay-policy=no-user-gesture-required"]
        if os.geteuid() == 0:
            args.append("--no-sandbox")
        to_r, self._to = os.pipe()
        self._from, from_w = os.pipe()
        # The child's fds 3 and 4 are the pipe's ends (copied first, as
        # either end may itself be 3 or 4).
        def child_fds():
            reads, writes = os.dup(to_r), os.dup(from_w)
            os.dup2(reads, 3)
            os.dup2(writes, 4)
        self.proc = subprocess.Popen(args + ["about:blank"], preexec_fn=child_fds,
                                     pass_fds=(3, 4, to_r, from_w),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_r)
        os.close(from_w)
        self._buffer = b""
        self._next = 0
        self.events = []
        self.target = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.session = self.call("Target.attachToTarget",
                                 {"targetId": self.target, "flatten": True})["sessionId"]
        self.page("Page.enable")
        self.page("Runtime.enable")

    def _send(self, message):
        os.write(self._to, json.dumps(message).encode() + b"\0")

    def _read(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise TimeoutError("the browser did not answer")
            chunk = os.read(self._from, 1 << 16)
            if not chunk:
                raise RuntimeError("the browser went away")
            self._buffer += chunk
        text, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, params=None, session=None, timeout=30):
        self._next += 1
        ident = self._next
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self._send(message)
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read(deadline)
            if reply.get("id") == ident:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def page(self, method, params=None, timeout=30):
        return self.call(method, params, self.session, timeout)

    def evaluate(self, expression, timeout=30):
        result = self.page("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True}, timeout)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_for(self, expression, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.05)
        raise TimeoutError(f"never true: {expression}")

    def open(self, url):
        self.page("Page.navigate", {"url": url})
        self.wait_for("typeof kembrikPage !== 'undefined' && kembrikPage.firstFrameMs !== null")

    def open_tab(self):
        """Opens another tab in front of the page, which is hidden and loses
        the focus; returns the tab for bring_back."""
        tab = self.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        self.wait_for("document.hidden && !document.hasFocus()")
        return tab

    def bring_back(self, tab):
        """Brings the page in front of the tab open_tab opened, and closes it."""
        self.call("Target.activateTarget", {"targetId": self.target})
        self.wait_for("!document.hidden && document.hasFocus()")
        self.call("Target.closeTarget", {"targetId": tab})

    def mouse(self, kind, x, y, buttons):
        self.page("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                               "buttons": buttons, "clickCount": 1})

    def key(self, kind, key, code, key_code, text=None, modifiers=0):
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": key_code,
                  "nativeVirtualKeyCode": key_code, "modifiers": modifiers}
        if text:
            params["text"] = text
        self.page("Input.dispatchKeyEvent", params)

    def canvas_pixels(self):
        """The canvas's pixels as (width, height, RGBA bytes)."""
        data = self.evaluate("""(() => {
            const c = document.getElementById('window');
            const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            let s = '';
            for (let i = 0; i < d.length; i += 8192)
                s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));
            return [c.width, c.height, btoa(s)];
        })()""")
        return data[0], data[1], base64.b64decode(data[2])

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to)
        os.close(self._from)
        shutil.rmtree(self.profile, ignore_errors=True)


class ServedPageTest(unittest.TestCase):
    """Tests of a page folder served for the whole class: folder() names it;
    each test gets a browser of its own, made by new_browser()."""

    @classmethod
    def folder(cls):
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        cls.server = PageServer(cls.folder())

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def new_browser(self):
        return Browser()

    def setUp(self):
        self.browser = self.new_browser()

    def tearDown(self):
        self.browser.close()
