#!/usr/bin/env python3
"""tools/check_layering.py over small made-up trees: what it must fail on,
what it must let through, and the hooks it counts."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layering.py")


def run(files, *args):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in files.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--root", root, *args], capture_output=True, text=True)
        return done.returncode, done.stdout


# A game file for every folder the report looks at, so that it has a largest file.
BASE = {"core/TempData.hpp": "#pragma once\n", "core/TempData.cpp": '#include "core/TempData.hpp"\nint f() {\n}\n'}


class CheckLayeringTest(unittest.TestCase):
    def test_includes_down_the_order_pass(self):
        code, out = run({**BASE, "world/Coin.cpp": '#include "core/TempData.hpp"\n#include "engine/Log.hpp"\n',
                         "engine/Log.hpp": "#pragma once\n"})
        self.assertEqual(code, 0, out)

    def test_an_include_up_the_order_fails_and_is_named(self):
        cases = [
            ("engine/physics/PhysicsWorld.cpp", '#include "core/TempData.hpp"\n', "engine may not reach"),
            ("world/Coin.cpp", '#include "ui/Menu.hpp"\n', "world may not reach"),
            # A relative include is read beside the includer.
            ("services/Audio.cpp", '#include "../ui/Menu.hpp"\n', "services may not reach"),
        ]
        for rel, text, message in cases:
            with self.subTest(rel):
                code, out = run({**BASE, "ui/Menu.hpp": "#pragma once\n", rel: text})
                self.assertEqual(code, 1)
                self.assertIn(rel, out)
                self.assertIn(message, out)

    def test_a_cycle_between_folders_fails_and_is_named(self):
        # The higher folder's header includes the lower one's, whose source
        # includes it back.
        code, out = run({**BASE, "track/Cell.hpp": '#include "world/Coin.hpp"\n',
                         "world/Coin.hpp": "#pragma once\n", "world/Coin.cpp": '#include "track/Cell.hpp"\n'})
        self.assertEqual(code, 1)
        self.assertIn("include cycle across folders: track/Cell -> world/Coin", out)

    def test_only_callables_assigned_from_another_folder_count_as_hooks(self):
        files = {
            **BASE,
            # Set from ui: a hook each.
            "world/Obstacle.hpp": "struct Obstacle {\n  static inline bool (*MutedHook)() = nullptr;\n"
                                  "  std::function<void(int)> onHit;\n};\n",
            "ui/Menu.cpp": "void Wire(Obstacle& o) {\n  Obstacle::MutedHook = [] { return true; };\n"
                           "  o.onHit = [](int) {};\n}\n",
            # A listener taken as an argument and a member set in its own folder: no hooks.
            "ui/Button.hpp": "struct Button {\n  void AddListener(std::function<void()> f);\n"
                             "  std::function<void()> pressed;\n};\n",
            "ui/Screen.cpp": "void S(Button& b) {\n  b.pressed = [] {};\n}\n",
        }
        code, out = run(files, "--report")
        self.assertEqual(code, 0, out)
        self.assertIn("function-pointer hooks: 1", out)
        self.assertIn("std::function hooks: 1", out)


if __name__ == "__main__":
    unittest.main()
