"""A real window manager (openbox) on a test's Xvfb display, for what only a
window manager does: full screen on request, and frames around windows."""

import os
import shutil
import subprocess
import time
import unittest

from desktop import end_process


class WindowManager:
    def __init__(self, display, timeout=10.0):
        if shutil.which("openbox") is None:
            raise unittest.SkipTest("openbox is not installed (scripts/setup.sh installs it)")
        env = dict(os.environ, DISPLAY=display)
        self.proc = subprocess.Popen(["openbox", "--sm-disable"], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Running once it has claimed the screen: the EWMH check window is set.
        end = time.time() + timeout
        while time.time() < end:
            r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
            if "window id" in r.stdout:
                return
            time.sleep(0.1)
        self.stop()
        raise AssertionError("openbox did not start")

    def stop(self):
        end_process(self.proc)
        self.proc = None
