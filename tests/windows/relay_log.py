"""Wine's relay log of a program's calls (WINEDEBUG=+timestamp,+relay): the
functions it is told to record, and the calls read back from it."""

import re
import subprocess

# The calls the game's tests and its pacing benchmark look for: the timer
# requests, and the paints that every frame makes.
RELAYED = ("winmm.timeBeginPeriod", "winmm.timeEndPeriod", "user32.BeginPaint")

# One call as the log records it: Wine's clock, the thread, the function and
# its arguments.
RELAY_CALL = re.compile(r"^(\d+\.\d+):([0-9a-f]+):Call ([\w.]+)\(([^)]*)\)", re.M)


def set_relay_include(env, functions=RELAYED):
    """Wine's relay log, when on, records only these functions (kept in the
    prefix's registry)."""
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude",
                    "/t", "REG_SZ", "/d", ";".join(functions), "/f"],
                   env=dict(env, WINEDEBUG="-all"), check=True, capture_output=True, timeout=60)


def relay_calls(text):
    """(seconds, thread, function, arguments) of each call in a log, in order."""
    return [(float(m.group(1)), m.group(2), m.group(3), m.group(4))
            for m in RELAY_CALL.finditer(text)]
