#!/usr/bin/env python3
"""Checks the links between the guides: every relative Markdown link and #anchor in
README.md and docs/*.md must lead to a file that exists and, for an anchor, to a
heading (or an explicit id) of that file. Links to the web are not followed.

    python3 scripts/verweise.py [ROOT]

Prints one line per broken link, FILE:LINE: target: why, and ends with 1 when there
is one; 0 when every link leads somewhere.
"""
import glob
import os
import re
import sys
import urllib.parse

LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\]]*\])*\]\(\s*<?([^)\s>]*)>?(?:\s+\"[^\"]*\")?\s*\)")
REFERENZ = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+\"[^\"]*\")?\s*$")
UEBERSCHRIFT = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)(?:\s+#+)?\s*$")
ID = re.compile(r"<a\s+(?:[^>]*\s)?(?:id|name)=\"([^\"]+)\"", re.I)
SCHEMA = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")
ZAUN = re.compile(r"^\s{0,3}(`{3,}|~{3,})")


def zeilen_ohne_code(text):
    """(line number, line, line with its inline code spans blanked out) of the text
    outside fenced and indented code blocks."""
    zaun = None
    vorher_leer_oder_code = True
    for nr, zeile in enumerate(text.split("\n"), 1):
        m = ZAUN.match(zeile)
        if zaun:
            if m and m.group(1)[0] == zaun[0] and len(m.group(1)) >= len(zaun):
                zaun = None
            vorher_leer_oder_code = True
            continue
        if m:
            zaun = m.group(1)
            continue
        if zeile.startswith("    ") and vorher_leer_oder_code and zeile.strip():
            continue  # an indented code block
        vorher_leer_oder_code = not zeile.strip()
        yield nr, zeile, re.sub(r"(`+)(?:(?!\1).)+?\1", lambda s: " " * len(s.group(0)), zeile)


def anker_von(ueberschrift):
    """The anchor a heading gets, as GitHub makes it: the text without markup, lower
    case, without punctuation (letters of any script, digits, '-' and '_' stay),
    blanks as '-'."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", ueberschrift)  # a link: its text
    text = re.sub(r"<[^>]+>", "", text)  # inline HTML
    text = text.replace("`", "").lower()
    text = "".join(z for z in text if z.isalnum() or z in " -_")
    return text.replace(" ", "-")


def anker(pfad, zwischenspeicher={}):
    if pfad not in zwischenspeicher:
        with open(pfad, encoding="utf-8") as f:
            text = f.read()
        gesehen = {}
        alle = set()
        for _, zeile, ohne_code in zeilen_ohne_code(text):
            m = UEBERSCHRIFT.match(zeile)
            if m:
                a = anker_von(m.group(2))
                n = gesehen.get(a, 0)
                gesehen[a] = n + 1
                alle.add(a if n == 0 else f"{a}-{n}")
            alle.update(ID.findall(ohne_code))
        zwischenspeicher[pfad] = alle
    return zwischenspeicher[pfad]


def pruefe_datei(pfad, wurzel):
    befunde = []
    with open(pfad, encoding="utf-8") as f:
        text = f.read()
    name = os.path.relpath(pfad, wurzel)
    for nr, _, zeile in zeilen_ohne_code(text):
        ziele = [m.group(1) for m in LINK.finditer(zeile)]
        m = REFERENZ.match(zeile)
        if m:
            ziele.append(m.group(1))
        for ziel in ziele:
            if not ziel or SCHEMA.match(ziel):
                continue
            teil, _, marke = ziel.partition("#")
            teil = urllib.parse.unquote(teil)
            datei = os.path.normpath(os.path.join(os.path.dirname(pfad), teil)) if teil else pfad
            if not os.path.exists(datei):
                befunde.append(f"{name}:{nr}: {ziel}: {teil} does not exist")
                continue
            if marke and datei.endswith(".md") and os.path.isfile(datei):
                if urllib.parse.unquote(marke) not in anker(datei):
                    befunde.append(f"{name}:{nr}: {ziel}: no heading #{marke} in "
                                   f"{os.path.relpath(datei, wurzel)}")
    return befunde


def main(argv):
    wurzel = os.path.abspath(argv[1] if len(argv) > 1 else
                             os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    dateien = [os.path.join(wurzel, "README.md")] + sorted(
        glob.glob(os.path.join(wurzel, "docs", "*.md")))
    befunde = []
    for pfad in dateien:
        if os.path.exists(pfad):
            befunde += pruefe_datei(pfad, wurzel)
    for b in befunde:
        print(b)
    if befunde:
        print(f"{len(befunde)} broken link(s).")
        return 1
    print(f"{len(dateien)} files, every link leads somewhere.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
