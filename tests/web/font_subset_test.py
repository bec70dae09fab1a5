#!/usr/bin/python3
"""python3 font_subset_test.py WEB_DIR

The page's font (rotavix-sans.woff2) is at most 150 KB and has a glyph for
every printable ASCII and Latin-1 character, the other characters of
Windows-1252 (the window's fields take its texts), and every character the
page's files show: the form's captions (form-layout.js), the page's texts and
its symbols, entities included.
"""
import html
import pathlib
import sys
import unittest

from fontTools.ttLib import TTFont

WebDir = pathlib.Path(sys.argv.pop(1) if len(sys.argv) > 1 else ".")
Font = WebDir / "rotavix-sans.woff2"
PageFiles = ["index.html", "form-layout.js", "core.js", "dialogs.js", "form.js", "batch-run.js", "batch.js", "main.js"]


class FontSubset(unittest.TestCase):
    def test_small(self):
        self.assertLessEqual(Font.stat().st_size, 150 * 1024)

    def test_every_character(self):
        mapped = TTFont(Font).getBestCmap()
        typed = [chr(c) for c in [*range(0x20, 0x7F), *range(0xA0, 0x100)]]
        typed += [bytes([b]).decode("cp1252") for b in range(0x80, 0xA0) if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D)]
        shown = set()
        for name in PageFiles:
            shown |= set(html.unescape((WebDir / name).read_text(encoding="utf-8")))
        needed = set(typed) | {c for c in shown if c >= " "}
        self.assertEqual(sorted(c for c in needed if ord(c) not in mapped), [])
        self.assertIn(0x2715, mapped)  # the close box's and the boxes' cross


if __name__ == "__main__":
    unittest.main()
