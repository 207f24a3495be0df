#!/usr/bin/env python3
"""Tests of the link check (scripts/verweise.py) on small guides in a temporary folder."""
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no __pycache__ beside the scripts
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import verweise  # noqa: E402

ZIEL = """# Der Leitfaden

## Drive C: and `einstellungen.ini`

## Größe & Maße

## Twice

## Twice

<a id="eigene-marke"></a>
"""


class Verweise(unittest.TestCase):
    def befunde(self, readme):
        with tempfile.TemporaryDirectory() as wurzel:
            os.mkdir(os.path.join(wurzel, "docs"))
            with open(os.path.join(wurzel, "docs", "ziel.md"), "w", encoding="utf-8") as f:
                f.write(ZIEL)
            with open(os.path.join(wurzel, "docs", "bild.png"), "wb") as f:
                f.write(b"\x89PNG")
            with open(os.path.join(wurzel, "README.md"), "w", encoding="utf-8") as f:
                f.write(readme)
            return verweise.pruefe_datei(os.path.join(wurzel, "README.md"), wurzel)

    def test_links_that_lead_somewhere(self):
        for link in ["[a](docs/ziel.md)", "[a](docs/ziel.md#der-leitfaden)",
                     "[a](docs/ziel.md#drive-c-and-einstellungenini)",
                     "[a](docs/ziel.md#größe--maße)", "[a](docs/ziel.md#twice-1)",
                     "[a](docs/ziel.md#eigene-marke)", "![bild](docs/bild.png)",
                     "[a](#oben)", "[a](https://example.org/x.md#nirgends)",
                     "[a](docs/ziel.md \"Titel\")", "[ref]: docs/ziel.md#twice"]:
            with self.subTest(link=link):
                self.assertEqual(self.befunde("# Oben\n\n" + link + "\n"), [])

    def test_broken_links_are_named_with_their_line(self):
        for link, grund in [("[a](docs/fehlt.md)", "does not exist"),
                            ("[a](docs/ziel.md#fehlt)", "no heading #fehlt"),
                            ("[a](docs/ziel.md#twice-2)", "no heading #twice-2"),
                            ("[a](#unten)", "no heading #unten"),
                            ("![bild](bild.png)", "does not exist"),
                            ("Text [a](docs/ziel.md) and [b](docs/aufbau.md)", "does not exist"),
                            ("[ref]: docs/weg.md", "does not exist")]:
            with self.subTest(link=link):
                befunde = self.befunde("# Oben\n\n" + link + "\n")
                self.assertEqual(len(befunde), 1, befunde)
                self.assertIn("README.md:3:", befunde[0])
                self.assertIn(grund, befunde[0])

    def test_links_in_code_are_not_links(self):
        text = ("# Oben\n\n```\n[a](docs/fehlt.md)\n```\n\n    [b](docs/fehlt.md)\n\n"
                "`[c](docs/fehlt.md)`\n\n## `[d](#x)` heading\n")
        self.assertEqual(self.befunde(text), [])


if __name__ == "__main__":
    unittest.main()
