#!/usr/bin/env python3
"""Checks the layering by what each source file includes:
- game code (the game folders under src/) includes the C++ standard library,
  the game's own headers and the platform interfaces (the headers directly in
  src/platform/), nothing else: no backend, no SDL, FreeType, fontconfig or
  system header;
- the platform (src/platform/ and its backends) includes nothing of the game.
Prints one line per fault and exits 1 when there is any.

usage: check_includes.py SRC_DIR GAME_FOLDER...
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:<([^>]+)>|"([^"]+)"|(\S+))')

# The C++20 standard library, the C headers it carries as <cname> included.
STANDARD_HEADERS = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
cwctype deque exception execution filesystem format forward_list fstream functional future
initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
version
""".split())

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def includes(path):
    """(line number, kind, name) of each #include: kind is '<', '"' or '?' (a macro)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                angle, quoted, other = m.groups()
                if angle is not None:
                    yield number, "<", angle
                elif quoted is not None:
                    yield number, '"', quoted
                else:
                    yield number, "?", other


def resolve(src, path, name):
    """Where a quoted include leads, as the compiler looks: beside the file
    first, then from src/. None when it leads nowhere."""
    for base in (os.path.dirname(path), src):
        candidate = os.path.realpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            return candidate
    return None


def folder_of(src, target):
    """The path of target's folder relative to src ('platform/sdl', 'play')."""
    return os.path.relpath(os.path.dirname(target), src).replace(os.sep, "/")


def game_fault(src, path, kind, name, game):
    if kind == "<":
        return None if name in STANDARD_HEADERS else "a system or library header"
    if kind == "?":
        return "an include that is not a plain name"
    target = resolve(src, path, name)
    if target is None:
        return "a header that is not in src/"
    where = folder_of(src, target)
    if where == "platform" or where.split("/")[0] in game:
        return None
    if where.startswith("platform/"):
        return "a backend header (only the interfaces directly in src/platform/)"
    return "a header outside the game and the platform interfaces"


def platform_fault(src, path, kind, name, game):
    if kind != '"':
        return None
    target = resolve(src, path, name)
    if target and folder_of(src, target).split("/")[0] in game:
        return "a header of the game (backends are told what to show by the front end)"
    return None


def sources(root):
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def faults(src, game):
    """Every fault in the tree: (path relative to src, line, include, why)."""
    src = os.path.realpath(src)
    rules = [(os.path.join(src, g), game_fault) for g in game]
    rules.append((os.path.join(src, "platform"), platform_fault))
    found = []
    for root, rule in rules:
        for path in sources(root):
            for number, kind, name in includes(path):
                why = rule(src, path, kind, name, game)
                if why:
                    shown = f"<{name}>" if kind == "<" else f'"{name}"' if kind == '"' else name
                    found.append((os.path.relpath(path, src), number, shown, why))
    return found


def main(argv):
    if len(argv) < 3 or not os.path.isdir(argv[1]):
        sys.exit(__doc__.strip().splitlines()[-1])
    found = faults(argv[1], argv[2:])
    for path, number, shown, why in found:
        print(f"src/{path}:{number}: includes {shown}: {why}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
