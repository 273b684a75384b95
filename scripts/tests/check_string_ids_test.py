#!/usr/bin/env python3
"""Tests of scripts/check-string-ids on small made-up trees: string ids
defined in code in each way code writes them, numbers handed to the string
loaders, framework texts asked for that some language lacks, and what stays
allowed (generated names, derived ids, comments, tests)."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "check-string-ids")


def run_check(files):
    """Findings of the check on a tree of the given files (path -> text)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as file:
                file.write(text)
        result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True,
                                check=False)
        return result.returncode, result.stdout.splitlines()


class CheckStringIds(unittest.TestCase):
    def test_ids_defined_in_code_are_found_with_their_place(self):
        code, lines = run_check({
            "app/a.h": "#pragma once\nconstexpr UINT IDS_CANCEL = 143;\n",
            "model/b.cpp": "enum : UINT {\n    IDS_X = 1,\n    IDS_Y = 0x2,\n};\n",
            "drivers/vek/c.h": "struct S {\n    static constexpr UINT IDP_Z{7};\n};\n",
            "meshlib/d.cpp": "#define AFX_IDS_W 61440\n",
        })
        self.assertEqual(code, 1)
        self.assertEqual(len(lines), 5, lines)
        self.assertIn("app/a.h:2: defines a string id: IDS_CANCEL = 143", lines)
        self.assertIn("model/b.cpp:3: defines a string id: IDS_Y = 0x2", lines)
        self.assertIn("drivers/vek/c.h:2: defines a string id: IDP_Z{7", lines)
        self.assertIn("meshlib/d.cpp:1: defines a string id: #define AFX_IDS_W 61440", lines)

    def test_numbers_handed_to_the_string_loaders_are_found(self):
        code, lines = run_check({
            "document/e.cpp": "void f() {\n"
                              "    text.LoadString(147);\n"
                              "    AfxMessageBox(204, MB_OK);\n"
                              "    AfxFormatString1(text, 411, name);\n"
                              "    LoadStringResource( 168 );\n"
                              "}\n",
        })
        self.assertEqual(code, 1)
        self.assertEqual([line.split(": ")[0] for line in lines],
                         ["document/e.cpp:2", "document/e.cpp:3", "document/e.cpp:4",
                          "document/e.cpp:5"], lines)

    def test_names_derived_ids_comments_tests_and_tools_pass(self):
        code, lines = run_check({
            "platform/core/f.h": "constexpr UINT AFX_IDS_MSGBOX_BUTTON = AFX_IDS_MSGBOX_OK - 1;\n",
            "app/g.cpp": "// constexpr UINT IDS_OLD = 5;\n/* LoadString(7) */\n"
                         "text.LoadString(IDS_CANCEL);\nAfxMessageBox(IDS_X, MB_OK);\n"
                         "UINT ids = IDS_FIRST + 1;\n",
            "app/tests/h.cpp": "constexpr UINT IDS_TEST = 9;\ntext.LoadString(9);\n",
            "model/fuzz/i.cpp": "constexpr UINT IDS_FUZZ = 9;\n",
            "tools/demo/j.cpp": "constexpr UINT IDS_DEMO = 1;\n",
        })
        self.assertEqual((code, lines), (0, []))

    def test_framework_texts_some_language_lacks_are_found(self):
        def table(language, lines):
            header = f"# Framework texts (fixture), language {language}\n"
            return header + "".join(line + "\n" for line in lines)
        named = ['61712 AFX_IDP_PARSE_INT "Please enter an integer."',
                 '61713 AFX_IDP_PARSE_REAL "Please enter a number."',
                 '61714 AFX_IDP_PARSE_INT_RANGE "Please enter an integer between %1 and %2."']
        tables = {f"resources/Framework/strings/dx.{language}.txt":
                  table(language, ['61712 "x"', '61713 "x"', '61714 "x"'])
                  for language in ("ja", "fr", "it", "es")}
        tables["resources/Framework/strings/dx.en.txt"] = table("en", named)
        # German has the range text in another area's file, but not the number.
        tables["resources/Framework/strings/dx.de.txt"] = table("de", ['61712 "x"'])
        tables["resources/Framework/strings/other.de.txt"] = table("de", ['61714 "x"'])
        # Japanese lacks the integer text too.
        tables["resources/Framework/strings/dx.ja.txt"] = table("ja", ['61713 "x"', '61714 "x"'])
        code, lines = run_check({
            **tables,
            "platform/ui/dx.cpp": "void f() {\n"
                                  "    Refuse(AFX_IDP_PARSE_INT);\n"
                                  "    Refuse(AFX_IDP_PARSE_REAL);\n"
                                  "    Refuse(AFX_IDP_PARSE_INT_RANGE);\n"
                                  "}\n",
            "app/a.cpp": "// AFX_IDP_PARSE_REAL in a comment\n"
                         "const char* name = \"AFX_IDP_PARSE_INT\";\n"
                         "UINT button = AFX_IDS_MSGBOX_BUTTON + 1;\n",
        })
        self.assertEqual(code, 1)
        self.assertEqual(lines, [
            "platform/ui/dx.cpp:2: asks for framework text AFX_IDP_PARSE_INT (61712) that ja "
            "lack(s)",
            "platform/ui/dx.cpp:3: asks for framework text AFX_IDP_PARSE_REAL (61713) that de "
            "lack(s)",
        ])

    def test_framework_texts_in_every_language_pass(self):
        tables = {f"resources/Framework/strings/dx.{language}.txt":
                  ('61713 AFX_IDP_PARSE_REAL "x"\n' if language == "en" else '61713 "x"\n')
                  for language in ("en", "ja", "fr", "it", "de", "es")}
        code, lines = run_check({**tables, "platform/ui/dx.cpp": "Refuse(AFX_IDP_PARSE_REAL);\n"})
        self.assertEqual((code, lines), (0, []))


if __name__ == "__main__":
    unittest.main()
