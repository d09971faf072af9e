"""Reads and edits the end of a recording (.kbr): the result it claims, six
little-endian 32-bit integers before the CRC-32 that closes the file."""

import struct
import zlib

CLAIM_FIELDS = ("score", "level", "shotsFired", "shotHits", "shotsMissed", "state")
_CLAIM = struct.Struct("<6i")


def read_claim(path):
    with open(path, "rb") as f:
        data = f.read()
    return dict(zip(CLAIM_FIELDS, _CLAIM.unpack_from(data, len(data) - 4 - _CLAIM.size)))


def edit_claim(path, out_path, reseal=True, **changes):
    """Writes path's recording to out_path with the claim changed; reseal puts
    a right checksum on it, as anyone editing a recording on purpose would."""
    with open(path, "rb") as f:
        data = bytearray(f.read())
    at = len(data) - 4 - _CLAIM.size
    claim = dict(zip(CLAIM_FIELDS, _CLAIM.unpack_from(data, at)))
    claim.update(changes)
    _CLAIM.pack_into(data, at, *(claim[k] for k in CLAIM_FIELDS))
    if reseal:
        struct.pack_into("<I", data, len(data) - 4, zlib.crc32(bytes(data[:-4])))
    with open(out_path, "wb") as f:
        f.write(data)


def read_table(path):
    """hiscores.dat as (initials, score, level) rows."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").split("\r\n")
    return [(lines[3 * r], int(lines[3 * r + 1]), int(lines[3 * r + 2])) for r in range(10)]


def write_table(path, rows):
    with open(path, "wb") as f:
        f.write("".join(f"{i}\r\n{s}\r\n{l}\r\n" for i, s, l in rows).encode("latin-1"))


def read_lengths(path):
    """(frame of the game's starting click, frames run) of a recording."""
    with open(path, "rb") as f:
        data = f.read()
    return struct.unpack_from("<II", data, _after_ticket(data) + 4 * 4 + 1 + 10 * 12)


def _ticket_span(data):
    """Where the ticket's bytes start and end, after the build name and the
    ticket's length byte; version 1 has no ticket, so there both are where
    the build name ends."""
    at = 14 + 1 + data[14]
    version = struct.unpack_from("<H", data, 8)[0]
    return (at + 1, at + 1 + data[at]) if version >= 2 else (at, at)


def _after_ticket(data):
    """Where the fields after the build name and the ticket start."""
    return _ticket_span(data)[1]


def read_ticket(path):
    """The start ticket of a recording ("" for none, as in every version 1
    recording)."""
    with open(path, "rb") as f:
        data = f.read()
    start, end = _ticket_span(data)
    return data[start:end].decode("ascii")
