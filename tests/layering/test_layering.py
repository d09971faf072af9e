"""The layering as the includes show it: the real tree keeps it, and a tree
with one planted include of each forbidden kind is caught."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_includes  # noqa: E402

SOURCE_DIR = os.environ.get("KEMBRIK_SOURCE_DIR", os.path.join(HERE, "..", ".."))
GAME = os.environ.get("KEMBRIK_GAME_DIRS", "shell,engine,play,shots,enemies,resources,replay")
GAME = GAME.split(",")

# (file, include line, caught?)
CASES = [
    ("play/rules.cpp", "#include <vector>", False),
    ("play/rules.cpp", '#include "platform/canvas.h"', False),
    ("play/rules.cpp", '#include "resources/menu.h"', False),
    ("play/rules.cpp", '#include "rules.h"', False),
    ("shots/ball.h", '#include "../engine/geometry.h"', False),
    ("play/rules.cpp", '#include "platform/sdl/sdl_services.h"', True),
    ("play/rules.cpp", '#include "../platform/sdl/sdl_services.h"', True),
    ("engine/geometry.h", "#include <SDL.h>", True),
    ("engine/geometry.h", "#include <fontconfig/fontconfig.h>", True),
    ("shell/shell.cpp", "  #  include <unistd.h>", True),
    ("enemies/mine.cpp", "#include <windows.h>", True),
    ("shots/ball.h", '#include "app/sim/bot.h"', True),
    ("shots/ball.h", '#include "nowhere.h"', True),
    ("shots/ball.h", "#include KEMBRIK_CONFIG", True),
    ("platform/sdl/sdl_services.cpp", "#include <SDL.h>", False),
    ("platform/sdl/sdl_services.cpp", '#include "platform/software/canvas/software_canvas.h"', False),
    ("platform/sdl/sdl_services.cpp", '#include "resources/menu.h"', True),
    ("platform/services.cpp", '#include "play/rules.h"', True),
    ("platform/headless/headless.h", '#include "../../resources/menu.h"', True),
]

TREE = ["platform/canvas.h", "platform/services.cpp", "platform/sdl/sdl_services.h",
        "platform/sdl/sdl_services.cpp", "platform/software/canvas/software_canvas.h",
        "platform/headless/headless.h", "resources/menu.h", "play/rules.h", "play/rules.cpp",
        "engine/geometry.h", "shell/shell.cpp", "enemies/mine.cpp", "shots/ball.h",
        "app/sim/bot.h"]


class LayeringTest(unittest.TestCase):
    def test_the_tree_keeps_its_layers(self):
        found = check_includes.faults(os.path.join(SOURCE_DIR, "src"), GAME)
        self.assertEqual([f"{p}:{n}: {s}: {w}" for p, n, s, w in found], [])

    def test_each_planted_include_is_caught(self):
        for path, line, caught in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as src:
                for name in TREE:
                    os.makedirs(os.path.dirname(os.path.join(src, name)), exist_ok=True)
                    with open(os.path.join(src, name), "w") as f:
                        f.write("// fixture\n")
                with open(os.path.join(src, path), "a") as f:
                    f.write(line + "\n")
                found = check_includes.faults(src, GAME)
                self.assertEqual([(p, n) for p, n, _, _ in found], [(path, 2)] if caught else [])

    def test_the_script_says_where_and_fails(self):
        with tempfile.TemporaryDirectory() as src:
            os.makedirs(os.path.join(src, "engine"))
            with open(os.path.join(src, "engine", "random.cpp"), "w") as f:
                f.write('#include <cstdint>\n#include <SDL.h>\n')
            proc = subprocess.run([sys.executable, os.path.join(HERE, "check_includes.py"), src]
                                  + GAME, capture_output=True, text=True)
        self.assertEqual(proc.returncode, 1)
        self.assertEqual(proc.stdout.strip(),
                         "src/engine/random.cpp:2: includes <SDL.h>: a system or library header")


if __name__ == "__main__":
    unittest.main()
