"""Shooting with real mouse input, and picking objects out of trace frames,
for the scenario tests of powers and capsules."""

import math
import struct

# The first click on the title starts a game; frame 1 is then its first frame.
START = "1 down 144 300\n1 up 144 300\n"

REST_X, REST_Y = 144.0, 460.8
# Where a power tab waits: side +1 near the right edge, side -1 near the left.
PARK_X = {1: 264.96, -1: 23.04}

CAT_SHOT, CAT_SHIP, CAT_ARMORED, CAT_POWERUP, CAT_SLIDEOUT, CAT_EFFECT = range(6)


def f32(v):
    """v rounded to single precision, as the game computes."""
    return struct.unpack("f", struct.pack("f", v))[0]


def aim(tx, ty, pull=100):
    """The integer pull (dx, dy) that sends the ball from the sling towards
    (tx, ty): the elastic flings it back along the line it was pulled on."""
    ddx, ddy = tx - REST_X, ty - REST_Y
    d = math.hypot(ddx, ddy)
    return round(-ddx / d * pull), round(-ddy / d * pull)


def shoot(frame, dx, dy):
    """Press at (144, 400) in frame, drag by (dx, dy) in the next, let go in
    the one after."""
    x, y = 144 + dx, 400 + dy
    return f"{frame} down 144 400\n{frame + 1} move {x} {y}\n{frame + 2} up {x} {y}\n"


def shoot_at(frame, tx, ty, pull=100):
    return shoot(frame, *aim(tx, ty, pull))


def balls(frame, shot_type=None):
    """Live balls of a trace frame (of one shot type if given)."""
    return [o for o in frame["effects"] if o["cat"] == CAT_SHOT and not o["dead"]
            and (shot_type is None or o["id"] == shot_type)]


def flying(frame, shot_type=None):
    return [b for b in balls(frame, shot_type) if b["inSling"] == 0]


def ships(frame):
    return [o for o in frame["targets"] if o["cat"] in (CAT_SHIP, CAT_ARMORED) and not o["dead"]]


def tabs(frame):
    return [o for o in frame["targets"] if o["cat"] == CAT_SLIDEOUT and not o["dead"]]


def capsules(frame):
    return [o for o in frame["targets"] if o["cat"] == CAT_POWERUP and not o["dead"]]


def rings(frame):
    return [o for o in frame["effects"] if "maxRadius" in o and not o["dead"]]


def mines(frame):
    return [o for o in frame["effects"] if "age" in o and not o["dead"]]


def puffs(frame):
    return [o for o in frame["effects"]
            if o["cat"] == CAT_EFFECT and "vx" in o and "age" not in o and not o["dead"]]


def ship_at(frame, x):
    """The live ship whose x is x (ships keep their x unless a black hole
    pulls them), or None."""
    found = [s for s in ships(frame) if abs(s["x"] - x) < 1e-3]
    return found[0] if found else None


def first_frame(result, test, after=0):
    """The first trace frame after frame `after` for which test holds."""
    return next((f for f in result.frames if f["frame"] > after and test(f)), None)
