#!/usr/bin/env python3
"""Tests of scripts/check-layers on small made-up trees: a header included
across targets with and without a link (quoted, in angle brackets, through a
macro), generated string-id headers of another module, support headers of
tests/ folders, libraries on no floor and links to floors a floor may not
use."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-layers")

FLOORS = """\
low  |     | lib_low
high | low | lib_high lib_other
side |     | lib_side
app    | low | lib_app ids_app
driver | low | lib_driver ids_driver
"""


class Tree:
    """A source tree with a build folder whose layers.json names its targets."""

    def __init__(self, root):
        self.root = root
        self.build = os.path.join(root, "build")
        os.makedirs(self.build)
        self.targets = {}
        self.write("scripts/layers.txt", FLOORS)

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as file:
            file.write(text)
        return full

    def library(self, name, folder, links=(), public=(), files=None):
        files = files or {}
        sources = [self.write(f"{folder}/{f}", text) for f, text in files.items()
                   if f.endswith(".cpp")]
        for f, text in files.items():
            if f.endswith(".h"):
                self.write(f"{folder}/{f}", text)
        self.targets[name] = {"type": "STATIC_LIBRARY",
                              "source_dir": os.path.join(self.root, folder),
                              "dirs": [os.path.join(self.root, folder)],
                              "links": list(links), "interface": list(public),
                              "sources": sources}

    def string_ids(self, name, header):
        """An interface library giving a generated header stringids/<header>
        from an include folder of its own in the build folder."""
        include = os.path.join(self.build, "stringids", name)
        self.write(os.path.join(include, "stringids", header), "#pragma once\n")
        self.targets[name] = {"type": "INTERFACE_LIBRARY", "source_dir": self.root,
                              "dirs": [os.path.join(include, "stringids")],
                              "includes": [include], "links": [], "interface": [],
                              "sources": []}

    def program(self, name, folder, links=(), files=None):
        self.library(name, folder, links, (), files)
        self.targets[name].update(type="EXECUTABLE", dirs=[])

    def check(self):
        with open(os.path.join(self.build, "layers.json"), "w", encoding="utf-8") as file:
            json.dump({"source_root": self.root, "binary_root": self.build,
                       "targets": self.targets}, file)
        result = subprocess.run([sys.executable, CHECK, self.build], capture_output=True,
                                text=True, check=False)
        return result.returncode, result.stdout.splitlines()


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.tree = Tree(os.path.realpath(self.folder.name))
        self.tree.library("lib_low", "low", files={"Low.h": "", "low.cpp": '#include "low/Low.h"\n'})

    def tearDown(self):
        self.folder.cleanup()

    def test_a_header_of_a_linked_library_passes_and_of_an_unlinked_one_fails(self):
        # The root folder is every target's include folder, so a header of
        # the tree in angle brackets is found as a quoted one is.
        for include in ('"low/Low.h"', "<low/Low.h>"):
            for links, expected in (((), 1), (("lib_low",), 0)):
                with self.subTest(include=include, links=links):
                    self.tree.library("lib_high", "high", links=links,
                                      files={"High.h": f"#include {include}\n", "high.cpp": ""})
                    code, lines = self.tree.check()
                    self.assertEqual(code, expected, lines)
                    if expected:
                        self.assertEqual(lines, ["high/High.h: includes low/Low.h of lib_low, "
                                                 "which lib_high does not link"])

    def test_a_driver_including_the_programs_string_ids_is_refused(self):
        # Each module's generated ids lie in an include folder of their own;
        # the check finds them there and holds them to the links as any
        # header of the tree.
        self.tree.string_ids("ids_app", "AppStringIds.h")
        self.tree.string_ids("ids_driver", "DriverStringIds.h")
        self.tree.library("lib_app", "app", links=["ids_app"],
                          files={"app.cpp": '#include "stringids/AppStringIds.h"\n'})
        cases = (
            ('#include "stringids/DriverStringIds.h"\n', []),
            ('#include "stringids/AppStringIds.h"\n',
             ["driver/driver.cpp: includes stringids/AppStringIds.h of ids_app, "
              "which lib_driver does not link"]),
            ("#include <stringids/AppStringIds.h>\n",
             ["driver/driver.cpp: includes stringids/AppStringIds.h of ids_app, "
              "which lib_driver does not link"]),
        )
        for text, expected in cases:
            with self.subTest(text=text):
                self.tree.library("lib_driver", "driver", links=["ids_driver"],
                                  files={"driver.cpp": text})
                code, lines = self.tree.check()
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)

    def test_system_headers_in_angle_brackets_pass(self):
        self.tree.library("lib_high", "high",
                          files={"high.cpp": "#include <vector>\n#include <gtest/gtest.h>\n"})
        self.assertEqual(self.tree.check(), (0, []))

    def test_includes_through_macros_of_tree_headers_are_refused(self):
        # Refused even with the link: the check cannot see what a macro
        # names, so a header of the tree is named in the include itself.
        cases = (
            ('#define H "low/Low.h"\n#include H\n',
             ["high/high.cpp: includes low/Low.h through the macro H"]),
            ("#  define H <low/Low.h>\n# include H\n",
             ["high/high.cpp: includes low/Low.h through the macro H"]),
            ("#include HEADER_FROM_ELSEWHERE\n",
             ["high/high.cpp: includes through the macro HEADER_FROM_ELSEWHERE, "
              "which the check cannot follow"]),
            ("#define H <vector>\n#include H\n", []),
        )
        for text, expected in cases:
            with self.subTest(text=text):
                self.tree.library("lib_high", "high", links=["lib_low"],
                                  files={"high.cpp": text})
                code, lines = self.tree.check()
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)

    def test_headers_reach_through_public_links_only(self):
        self.tree.library("lib_other", "other", links=["lib_low"], public=["lib_low"],
                          files={"other.cpp": ""})
        self.tree.library("lib_high", "high", links=["lib_other"],
                          files={"high.cpp": '#include "low/Low.h"\n'})
        self.assertEqual(self.tree.check()[0], 0)
        self.tree.targets["lib_other"]["interface"] = ["$<LINK_ONLY:lib_low>"]
        code, lines = self.tree.check()
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 1)
        self.assertIn("high/high.cpp: includes low/Low.h", lines[0])

    def test_support_headers_of_tests_are_for_programs_not_libraries(self):
        self.tree.program("low_tests", "low/tests", links=["lib_low"],
                          files={"Fixture.h": "", "test.cpp": '#include "Fixture.h"\n'})
        self.tree.program("high_tests", "high/tests", links=["lib_low"],
                          files={"test.cpp": '#include "low/tests/Fixture.h"\n'})
        self.assertEqual(self.tree.check()[0], 0)
        self.tree.library("lib_high", "high", links=["lib_low"],
                          files={"high.cpp": '#include "low/tests/Fixture.h"\n'})
        code, lines = self.tree.check()
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 1)
        self.assertIn("high/high.cpp: includes low/tests/Fixture.h", lines[0])

    def test_links_follow_the_floors(self):
        cases = (
            ("lib_high", "lib_low", []),
            ("lib_low", "lib_high", ["lib_low (floor low): links lib_high of floor high"]),
            ("lib_side", "lib_low", ["lib_side (floor side): links lib_low of floor low"]),
            ("lib_nowhere", None, ["lib_nowhere: library on no floor of scripts/layers.txt"]),
        )
        for name, link, expected in cases:
            with self.subTest(name=name), tempfile.TemporaryDirectory() as folder:
                tree = Tree(os.path.realpath(folder))
                for other in ("lib_low", "lib_high"):
                    if other != name:
                        tree.library(other, other, files={"x.cpp": ""})
                tree.library(name, name, links=[link] if link else [], files={"x.cpp": ""})
                code, lines = tree.check()
                self.assertEqual(lines, expected)
                self.assertEqual(code, 1 if expected else 0)

if __name__ == "__main__":
    unittest.main()
