"""Helpers for the tests of the installed game: an install into a temporary
prefix, the programs run without any display, scratch folders."""

import os
import shutil
import subprocess
import tempfile
import unittest

from desktop import BIN, RUN_DIR

BUILD_DIR = os.path.dirname(os.path.abspath(BIN))


def art_names():
    """The pictures the build generates, all of which the install carries."""
    return sorted(n for n in os.listdir(RUN_DIR) if n.endswith(".bmp"))


def installed_prefix():
    """A fresh temporary prefix holding `cmake --install` of the build; the
    caller removes it."""
    if not os.path.isfile(BIN) or not os.path.isdir(RUN_DIR) or not art_names():
        raise unittest.SkipTest("no built game and art to install")
    prefix = tempfile.mkdtemp(prefix="kembrik-prefix-")
    r = subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", prefix],
                       capture_output=True, text=True, timeout=300)
    if r.returncode != 0:
        shutil.rmtree(prefix, ignore_errors=True)
        raise AssertionError(f"cmake --install failed: {r.stdout}{r.stderr}")
    return prefix


def run(binary, *args, cwd=None, **env):
    """The binary with no display at all, and env on top of ours (None
    removes a variable)."""
    full = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    full.update(env)
    for k in [k for k, v in full.items() if v is None]:
        del full[k]
    return subprocess.run([binary, *args], cwd=cwd, env=full, capture_output=True, text=True,
                          timeout=30)


class InstalledFolders:
    """A mixin for test cases: the installed tree (self.prefix, set by the
    test) and scratch folders removed after each case."""

    prefix = None

    @property
    def binary(self):
        return os.path.join(self.prefix, "bin", "kembrik")

    def path(self, relative):
        return os.path.join(self.prefix, relative)

    def folder(self):
        f = tempfile.mkdtemp(prefix="kembrik-folder-")
        self.addCleanup(shutil.rmtree, f, True)
        return f
