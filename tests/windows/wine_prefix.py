"""The Wine prefix a Windows build's tests run in, inside the build folder,
and its server, held running while a test process uses the prefix."""

import atexit
import os
import subprocess

# A Wine program that finds no server starts one and gives up when it cannot
# connect within about five seconds (six tries, 0.1 to 2.5 s apart); a server
# exits three seconds after its last program, saving the registry as it
# goes. On a machine busy with other builds a fresh server, or one still on
# its way out, can take longer than that, and the run fails before the game
# starts. So each prefix gets one server, started before the first run and
# kept until the test process ends (or this long after its last program, if
# the process is killed).
SERVER_IDLE_S = 60
_held = set()


def wine_env(build):
    env = dict(os.environ, WINEPREFIX=os.path.join(build, "wine"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")  # no Mono or Gecko installer dialogs
    env.pop("DISPLAY", None)  # nothing here opens a window
    return env


def ensure_prefix(build):
    """Makes the prefix once, before any test starts Wine in it (Wine processes
    started side by side in a prefix that is not there yet race to create it
    and its server), then holds its server running."""
    env = wine_env(build)
    if env["WINEPREFIX"] in _held:
        return
    if not os.path.exists(os.path.join(env["WINEPREFIX"], "system.reg")):
        subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True, timeout=600)
    subprocess.run(["wineserver", "-w"], env=env, timeout=600)
    # Returns once the server listens (it forks into the background then).
    subprocess.run(["wineserver", f"-p{SERVER_IDLE_S}"], env=env, check=True, timeout=600)
    # The first program of a server starts Wine's own services, which then
    # live as long as it does: started here, they hold no test's output
    # pipes open (a run whose output is read would last until they end).
    subprocess.run(["wine", "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=600)
    _held.add(env["WINEPREFIX"])
    atexit.register(subprocess.run, ["wineserver", "-k"], env=env, timeout=60)
