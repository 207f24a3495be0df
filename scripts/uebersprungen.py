#!/usr/bin/python3
"""Shows the tests that ctest skipped, each with its reason, and with --streng
fails on a skip that the allow-list does not name.

A skipped test passes in ctest's count; this makes it seen. The reason is what
the test said: GoogleTest's GTEST_SKIP() message, or the last line a test
printed before it exited with its skip code.

The allow-list (.ci/uebersprungen-erlaubt.txt) holds one test per line: a
ctest name (shell wildcards allowed), then the reason it may skip. Empty lines
and lines starting with "#" are comments.

Usage: scripts/uebersprungen.py [--streng] [--erlaubt LISTE] CTEST_JUNIT.xml
Exit status: 0 when no skip is unexpected (or without --streng), 1 otherwise,
2 when the report or the allow-list cannot be read.
"""
import fnmatch
import os
import sys
import xml.etree.ElementTree as ET

ERLAUBT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".ci",
                       "uebersprungen-erlaubt.txt")


def erlaubt(pfad):
    liste = []
    with open(pfad, encoding="utf-8") as f:
        for nr, zeile in enumerate(f, 1):
            zeile = zeile.strip()
            if not zeile or zeile.startswith("#"):
                continue
            teile = zeile.split(None, 1)
            if len(teile) < 2:
                raise ValueError(f"{pfad}:{nr}: {teile[0]} steht ohne Grund in der Liste")
            liste.append((teile[0], teile[1]))
    return liste


def grund(ausgabe):
    """The test's own words for the skip."""
    zeilen = [z.strip() for z in (ausgabe or "").splitlines() if z.strip()]
    for i, z in enumerate(zeilen):
        if z.endswith(": Skipped") and i + 1 < len(zeilen):
            return zeilen[i + 1]
    zeilen = [z for z in zeilen if not z.startswith("[")]
    return zeilen[-1] if zeilen else "(kein Grund genannt)"


def main(argumente):
    streng, liste_pfad, dateien = False, ERLAUBT, []
    argumente = list(argumente)
    while argumente:
        a = argumente.pop(0)
        if a == "--streng":
            streng = True
        elif a == "--erlaubt" and argumente:
            liste_pfad = argumente.pop(0)
        else:
            dateien.append(a)
    if len(dateien) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        faelle = ET.parse(dateien[0]).getroot().iter("testcase")
        liste = erlaubt(liste_pfad)
    except (OSError, ET.ParseError, ValueError) as f:
        print(f"uebersprungen.py: {f}", file=sys.stderr)
        return 2
    uebersprungen = [(t.get("name"), grund(t.findtext("system-out")))
                     for t in faelle if t.find("skipped") is not None]
    if not uebersprungen:
        print("Kein Test wurde übersprungen.")
        return 0
    unerwartet = 0
    print(f"Übersprungene Tests ({len(uebersprungen)}):")
    for name, warum in sorted(uebersprungen):
        erlaubnis = next((g for m, g in liste if fnmatch.fnmatchcase(name, m)), None)
        if erlaubnis is None:
            unerwartet += 1
            print(f"  {name}: {warum}  [NICHT ERLAUBT]")
        else:
            print(f"  {name}: {warum}  [erlaubt: {erlaubnis}]")
    if unerwartet and streng:
        print(f"{unerwartet} Test(s) übersprungen, die {os.path.relpath(liste_pfad)} nicht nennt.")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
