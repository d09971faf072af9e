"""The Wine prefix a Windows build's tests run in, inside the build folder."""

import os
import subprocess


def wine_env(build):
    env = dict(os.environ, WINEPREFIX=os.path.join(build, "wine"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")  # no Mono or Gecko installer dialogs
    env.pop("DISPLAY", None)  # nothing here opens a window
    return env


def ensure_prefix(build):
    """Makes the prefix once, before any test starts Wine in it: Wine processes
    started side by side in a prefix that is not there yet race to create it
    and its server."""
    env = wine_env(build)
    if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=600)
    subprocess.run(["wineserver", "-w"], env=env, timeout=600)
