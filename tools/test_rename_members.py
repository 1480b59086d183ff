#!/usr/bin/env python3
"""Runs tools/rename_members.py on a small repository made for the purpose
and checks what it renames, what it keeps and what it refuses."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rename_members.py")

FILES = {
    "names.md": "The data model's fields: `m_Kept`.\n",
    "assets/Thing.json": '{"m_InData": 1}\n',
    "player/Rider.hpp": """#pragma once
class Rider {
 public:
  float m_Speed = 0.0f;  // m_Speed in a comment follows the code
  int m_Kept = 0;
  int m_Clash = 0;
  int clash_ = 0;
  bool m_Logged = false;
  int m_InData = 0;
  int* m_UIRoot = nullptr;
  int m_Twin = 0;
  int m_twin = 0;
  void Step(Callback& cb) { m_Speed += cb.m_libField; }
};
""",
    "player/Rider.cpp": """#include "player/Rider.hpp"
const char* kRaw = R"(m_Logged is not renamed here)";
const char kQuote = '"';
void Log(const Rider& r) { Print("m_Logged", r.m_Speed, r.m_UIRoot, kQuote); }
""",
    "ui/Menus.hpp": """#pragma once
class Menus {
 public:
  static Menus* Manager() { return s_manager; }
  static inline Menus* s_manager = nullptr;
};
""",
    "ui/Menus.cpp": """#include "ui/Menus.hpp"
void Menus::Push() { if (Manager() == this) Menus::Manager(); }
""",
    "world/Pool.hpp": """#pragma once
class Pool : public Singleton<Pool> {
 public:
  static inline Pool* Manager = nullptr;
};
""",
    "world/Player.hpp": """#pragma once
class Player {
 public:
  static inline Player* m_Player = nullptr;
};
""",
    "world/Coins.hpp": """#pragma once
class Coins {
 public:
  static inline Coins* m_Coins = nullptr;
};
""",
    "app/Use.cpp": """void Use() {
  Menus::Manager()->Push();
  Pool* p = Pool::Manager;
  Player* q = Player::m_Player;
  Coins::m_Coins = nullptr;
}
""",
}


class RenameMembersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = cls.root = cls.tmp.name
        for path, text in FILES.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)) or root, exist_ok=True)
            with open(os.path.join(root, path), "w") as f:
                f.write(text)
        subprocess.run(["git", "init", "-q", root], check=True)
        subprocess.run(["git", "-C", root, "add", "."], check=True)
        run = subprocess.run([sys.executable, SCRIPT, "--root", root, "--keep-names",
                              os.path.join(root, "names.md"), "--apply"],
                             capture_output=True, text=True)
        cls.rc, cls.out = run.returncode, run.stdout + run.stderr

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def read(self, path):
        with open(os.path.join(self.root, path)) as f:
            return f.read()

    def test_renames_in_code_and_comments(self):
        self.assertEqual(self.rc, 0, self.out)
        rider = self.read("player/Rider.hpp")
        self.assertIn("float speed_ = 0.0f;  // speed_ in a comment", rider)
        self.assertIn("speed_ += cb.m_libField", rider)
        self.assertIn("int* uiRoot_ = nullptr;", rider)
        self.assertIn("r.speed_, r.uiRoot_", self.read("player/Rider.cpp"))

    def test_keeps_and_refuses(self):
        rider = self.read("player/Rider.hpp")
        cases = [
            ("m_Kept", "kept"),              # spelled by the names document
            ("m_Clash", "clash_ already"),   # the new name exists beside it
            ("m_Logged", "string literal"),  # a log line spells it
            ("m_InData", "assets/"),         # data spells it
            ("m_Twin", "would become twin_"),
            ("m_twin", "would become twin_"),
        ]
        for name, reason in cases:
            with self.subTest(name=name):
                self.assertIn(f" {name} ", rider)
                if reason != "kept":
                    self.assertRegex(self.out, rf"refused {name}: .*{reason}")
        # A library's field is used, never declared: not the team's to rename.
        self.assertNotIn("libField_", rider)
        # Literals are left alone, raw strings and quotes in char literals too.
        cpp = self.read("player/Rider.cpp")
        self.assertIn('R"(m_Logged is not renamed here)"', cpp)
        self.assertIn('Print("m_Logged"', cpp)

    def test_single_instance_spellings(self):
        menus_hpp, menus_cpp = self.read("ui/Menus.hpp"), self.read("ui/Menus.cpp")
        self.assertIn("static Menus* Instance() { return s_manager; }", menus_hpp)
        self.assertIn("if (Instance() == this) Menus::Instance();", menus_cpp)
        use = self.read("app/Use.cpp")
        self.assertIn("Menus::Instance()->Push();", use)
        # A field read from outside gets an accessor, under its new name.
        self.assertIn("Player* q = Player::Instance();", use)
        self.assertIn("static inline Player* player_ = nullptr;\n  static Player* Instance() "
                      "{ return player_; }", self.read("world/Player.hpp"))
        # A Singleton's Instance() creates one; a field written from outside
        # is not only read. Both stay as they are.
        self.assertIn("Pool* p = Pool::Manager;", use)
        self.assertIn("Coins::coins_ = nullptr;", use)
        self.assertNotIn("Instance", self.read("world/Pool.hpp") + self.read("world/Coins.hpp"))


if __name__ == "__main__":
    unittest.main()
