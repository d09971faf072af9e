"""Helpers for the desktop tests: a private Xvfb display, the real kembrik
started in a temporary run folder with its own settings folder and disk audio,
xdotool to drive it, screenshots read as pixels, and the window manager's
close request sent through libX11 (there is no window manager under Xvfb)."""

import ctypes
import ctypes.util
import os
import shutil
import select
import signal
import subprocess
import tempfile
import time
import unittest

BIN = os.environ.get("KEMBRIK_BIN", "build/kembrik")
RUN_DIR = os.environ.get("KEMBRIK_RUN_DIR", "build/run")
TITLE = "Kembrik   by Velmora"
REPLAY_TITLE = TITLE + " - replay"  # a replay's window says what it is
CLIENT_W, CLIENT_H, STRIP_H = 288, 576, 20


def tools_missing():
    return [t for t in ("Xvfb", "xdotool", "import") if shutil.which(t) is None]


class Xvfb:
    """An Xvfb server on a display number it picks itself (-displayfd), so
    that tests running side by side never share one. -noreset: without it the
    server resets whenever its last client (often an xdotool call) leaves, and
    a client connecting or talking meanwhile fails."""

    def __init__(self, width=1024, height=768, timeout=15.0):
        read_end, write_end = os.pipe()
        self.proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.time() + timeout
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n") and time.time() < end:
                ready, _, _ = select.select([pipe], [], [], 0.2)
                if ready:
                    chunk = os.read(pipe.fileno(), 16)
                    if not chunk:
                        break
                    number += chunk
        if not number.strip().isdigit():
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.strip().decode()

    def stop(self):
        end_process(self.proc)
        self.proc = None


def end_process(proc):
    """Asks a helper process (an X server, a window manager) to end, and
    kills it if it has not within five seconds."""
    if proc:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


class Game:
    """kembrik in a temporary copy of the run folder, with its own
    XDG_CONFIG_HOME, disk audio and the test hooks switched on. Its waits
    return as soon as what they wait for happens; their bounds are generous,
    for a machine under heavy load."""

    def __init__(self, display, folder=None, extra_env=None, binary=None):
        self.binary = binary or BIN
        self.folder = folder or tempfile.mkdtemp(prefix="kembrik-desktop-")
        self.own_folder = folder is None
        if self.own_folder and os.path.isdir(RUN_DIR):
            for name in os.listdir(RUN_DIR):
                src = os.path.join(RUN_DIR, name)
                if os.path.isfile(src) and name != "hiscores.dat":
                    shutil.copy(src, self.folder)
        self.config = os.path.join(self.folder, "config")
        self.settings = os.path.join(self.config, "kembrik", "settings.ini")
        self.audio = os.path.join(self.folder, "audio.raw")
        self.frame_log = os.path.join(self.folder, "frames.log")
        self.stderr_path = os.path.join(self.folder, "stderr.txt")
        self.env = dict(os.environ)
        self.env.update({
            "DISPLAY": display,
            "XDG_CONFIG_HOME": self.config,
            "SDL_AUDIODRIVER": "disk",
            "SDL_DISKAUDIOFILE": self.audio,
            "KEMBRIK_DEBUG_UI": "1",
            "KEMBRIK_FRAME_LOG": self.frame_log,
        })
        self.env.update(extra_env or {})
        self.display = display
        self.args = []  # kembrik's command line
        self.proc = None
        self.window = None
        self.title = TITLE  # the window waited for at start

    def start(self, wait_window=True):
        self._err = open(self.stderr_path, "w")
        # KEMBRIK_TEST_WRAP="gdb -batch -ex run -ex bt --args" and the like.
        wrap = os.environ.get("KEMBRIK_TEST_WRAP", "").split()
        self.proc = subprocess.Popen(wrap + [os.path.abspath(self.binary)] + self.args,
                                     cwd=self.folder, env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=self._err)
        if wait_window:
            self.window = self.wait_window(self.title)
            self.wait_frames(3)
        return self

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *map(str, args)], env={**os.environ, "DISPLAY": self.display},
                           capture_output=True, text=True, timeout=30)
        if check and r.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))}: {r.stderr}")
        return r.stdout

    def find_windows(self, name):
        return [int(w) for w in self.xdotool("search", "--name", name, check=False).split()]

    def wait_window(self, name, timeout=30.0):
        end = time.time() + timeout
        while time.time() < end:
            found = self.find_windows(f"^{name}$")
            if found:
                return found[0]
            if self.proc.poll() is not None:
                raise AssertionError(f"kembrik ended early ({self.proc.returncode}): {self.stderr()}")
            time.sleep(0.1)
        raise AssertionError(f"no window named {name!r}")

    def wait_gone(self, name, timeout=30.0):
        return self.wait_for(lambda: not self.find_windows(f"^{name}$"), timeout)

    def geometry(self, window=None):
        """(x, y, width, height) of a window, from xdotool."""
        out = self.xdotool("getwindowgeometry", "--shell", window or self.window)
        vals = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(vals["X"]), int(vals["Y"]), int(vals["WIDTH"]), int(vals["HEIGHT"])

    def stderr(self):
        with open(self.stderr_path) as f:
            return f.read()

    def wait_stderr(self, text, timeout=30.0, count=1):
        return self.wait_for(lambda: self.stderr().count(text) >= count, timeout)

    def wait_for(self, condition, timeout=30.0):
        end = time.time() + timeout
        while time.time() < end:
            if condition():
                return True
            time.sleep(0.05)
        return condition()

    def frames(self):
        try:
            with open(self.frame_log) as f:
                return [int(l) for l in f.read().split()]
        except FileNotFoundError:
            return []

    def wait_frames(self, n, timeout=30.0):
        """Waits until n more frames have started."""
        target = len(self.frames()) + n
        end = time.time() + timeout
        while time.time() < end:
            if len(self.frames()) >= target:
                return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.02)
        return False

    def client_origin(self):
        """(x, y, scale) of the client area's top-left on screen; the window
        is the strip over the client area, both at one integer scale."""
        x, y, w, _ = self.geometry()
        scale = max(1, w // CLIENT_W)
        return x, y + STRIP_H * scale, scale

    def client_shot(self):
        """A screenshot of the client area in client pixels."""
        x, y, scale = self.client_origin()
        return ClientImage.of(self.screenshot(), x, y, scale)

    def write_settings(self, text):
        """settings.ini as the game finds it at its next start."""
        os.makedirs(os.path.dirname(self.settings), exist_ok=True)
        with open(self.settings, "w") as f:
            f.write(text)

    def settings_text(self):
        try:
            with open(self.settings) as f:
                return f.read()
        except FileNotFoundError:
            return None

    def screenshot(self):
        return Screenshot.take(self.display)

    def click(self, x, y):
        """A left click at screen position (x, y)."""
        self.xdotool("mousemove", "--sync", x, y)
        self.xdotool("click", 1)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def close_request(self):
        send_delete_window(self.display, self.window)

    def wait_exit(self, timeout=30.0):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if getattr(self, "_err", None):
            self._err.close()

    def cleanup(self):
        self.stop()
        if self.own_folder:
            shutil.rmtree(self.folder, ignore_errors=True)


def read_ppm(raw):
    """(width, height, RGB bytes) of a binary PPM with 8-bit channels."""
    # P6 header: magic, width, height, maxval, each after whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not raw[pos:pos + 1].isspace():
            pos += 1
        fields.append(raw[start:pos])
    pos += 1
    assert fields[0] == b"P6" and fields[3] == b"255", fields
    return int(fields[1]), int(fields[2]), raw[pos:]


class Screenshot:
    """The root window as RGB pixels (ImageMagick's import, read as PPM)."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    @classmethod
    def take(cls, display):
        raw = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                             env={**os.environ, "DISPLAY": display},
                             capture_output=True, timeout=90, check=True).stdout
        return cls(*read_ppm(raw))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def region(self, x, y, w, h):
        rows = []
        for yy in range(y, y + h):
            i = (yy * self.width + x) * 3
            rows.append(self.data[i:i + 3 * w])
        return b"".join(rows)

    def colours(self, x, y, w, h):
        """The set of distinct colours in a region."""
        reg = self.region(x, y, w, h)
        return {reg[i:i + 3] for i in range(0, len(reg), 3)}


class ClientImage:
    """The 288 x 576 client area in client pixels (one screen pixel of each
    scale x scale block), RGB."""

    def __init__(self, data):
        self.width, self.height, self.data = CLIENT_W, CLIENT_H, data

    @classmethod
    def of(cls, shot, x, y, scale):
        rows = []
        for cy in range(CLIENT_H):
            row = shot.region(x, y + cy * scale, CLIENT_W * scale, 1)
            if scale > 1:
                row = b"".join(row[i:i + 3] for i in range(0, len(row), 3 * scale))
            rows.append(row)
        return cls(b"".join(rows))

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return bytes(self.data[i:i + 3])

    def find_tint(self, rgb, x0=0, y0=0, x1=CLIENT_W, y1=CLIENT_H):
        """Like find_colour for a pure colour (channels 0 or 255), but also
        the antialiased edges of text in it blended into a dark background:
        its full channels bright, its empty ones well below them."""
        full = [i for i in range(3) if rgb[i] == 255]
        empty = [i for i in range(3) if rgb[i] == 0]
        found = []
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1)
        for y in range(y0, y1):
            row = self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            for i in range(0, len(row), 3):
                lo = min(row[i + c] for c in full)
                if lo >= 140 and all(row[i + c] <= lo - 80 for c in empty):
                    found.append((x0 + i // 3, y))
        return found

    def save(self, path):
        """As a .ppm file, to look at."""
        with open(path, "wb") as f:
            f.write(b"P6 %d %d 255\n" % (self.width, self.height) + self.data)

    def find_colour(self, rgb, x0=0, y0=0, x1=CLIENT_W, y1=CLIENT_H):
        """Every (x, y) in the box [x0, x1) x [y0, y1) of that exact colour."""
        want, found = bytes(rgb), []
        x0, y0, x1, y1 = max(0, x0), max(0, y0), min(self.width, x1), min(self.height, y1)
        for y in range(y0, y1):
            row = self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]
            pos = row.find(want)
            while pos >= 0:
                if pos % 3 == 0:
                    found.append((x0 + pos // 3, y))
                pos = row.find(want, pos + 1)
        return found


def send_delete_window(display, window):
    """What a window manager's close button does: a WM_PROTOCOLS client
    message with WM_DELETE_WINDOW."""
    send_client_message(display, window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", 0])


def send_maximise(display, window):
    """What a window's maximise button asks of the window manager: a
    _NET_WM_STATE client message to the root adding both maximised states."""
    send_client_message(display, window, "_NET_WM_STATE",
                        [1, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", 1],
                        to_root=True)


def send_client_message(display, window, message_type, data, to_root=False):
    """A 32-bit ClientMessage about window, through libX11 by ctypes. Each
    data item is a number or an atom's name. Sent to the window itself, or
    to the root window for the window manager (substructure masks)."""
    lib = ctypes.util.find_library("X11")
    if not lib:
        raise unittest.SkipTest("libX11 not found")
    x11 = ctypes.CDLL(lib)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

    class XClientMessageEvent(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class XEvent(ctypes.Union):
        _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]

    dpy = x11.XOpenDisplay(display.encode())
    if not dpy:
        raise AssertionError(f"cannot open display {display}")
    try:
        ev = XEvent()
        ev.xclient.type = 33  # ClientMessage
        ev.xclient.display = dpy
        ev.xclient.window = window
        ev.xclient.message_type = x11.XInternAtom(dpy, message_type.encode(), 0)
        ev.xclient.format = 32
        for i, item in enumerate(data):
            ev.xclient.data[i] = x11.XInternAtom(dpy, item.encode(), 0) if isinstance(item, str) else item
        target = x11.XDefaultRootWindow(dpy) if to_root else window
        mask = (1 << 19) | (1 << 20) if to_root else 0  # SubstructureNotify | SubstructureRedirect
        if not x11.XSendEvent(dpy, target, 0, mask, ctypes.byref(ev)):
            raise AssertionError("XSendEvent failed")
        x11.XFlush(dpy)
    finally:
        x11.XCloseDisplay(dpy)


class DesktopTest(unittest.TestCase):
    """Each test gets its own Xvfb; games made with self.game() are cleaned up."""

    def setUp(self):
        missing = tools_missing()
        if missing:
            self.skipTest("missing tools: " + ", ".join(missing))
        self.xvfb = Xvfb()
        self.addCleanup(self.xvfb.stop)

    def game(self, folder=None, start=True, binary=None, **env):
        g = Game(self.xvfb.display, folder, env, binary)
        self.addCleanup(g.cleanup)
        if start:
            g.start()
        return g
