#!/usr/bin/python3
"""Tests of scripts/uebersprungen.py on small ctest JUnit reports (ctest: uebersprungen)."""
import os
import subprocess
import sys
import tempfile

SKRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "uebersprungen.py")


def bericht(*faelle):
    """A ctest JUnit report; each case is (name, skipped?, output)."""
    teile = ['<?xml version="1.0" encoding="UTF-8"?>\n<testsuite name="t">']
    for name, uebersprungen, ausgabe in faelle:
        status = "notrun" if uebersprungen else "run"
        teile.append(f'<testcase name="{name}" classname="{name}" status="{status}">')
        if uebersprungen:
            teile.append('<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>')
        teile.append(f"<system-out>{ausgabe}</system-out></testcase>")
    return "\n".join(teile + ["</testsuite>"])


GTEST = "x_test.cpp:57: Skipped\nvalidation kit not found at /k\n[  SKIPPED ] X.Y\n"
fehler = []


def pruefe(name, xml, liste, argumente, rc, in_ausgabe=()):
    with tempfile.TemporaryDirectory() as d:
        with open(os.path.join(d, "j.xml"), "w", encoding="utf-8") as f:
            f.write(xml)
        with open(os.path.join(d, "erlaubt.txt"), "w", encoding="utf-8") as f:
            f.write(liste)
        lauf = subprocess.run([sys.executable, SKRIPT, *argumente, "--erlaubt",
                               os.path.join(d, "erlaubt.txt"), os.path.join(d, "j.xml")],
                              capture_output=True, text=True)
    aus = lauf.stdout + lauf.stderr
    if lauf.returncode != rc:
        fehler.append(f"{name}: exit {lauf.returncode}, expected {rc}\n{aus}")
    for teil in in_ausgabe:
        if teil not in aus:
            fehler.append(f"{name}: output lacks {teil!r}\n{aus}")


ohne = bericht(("A.a", False, ""), ("A.b", False, ""))
einer = bericht(("A.a", False, ""), ("X.Y", True, GTEST), ("py.z", True, "fehlt: soffice\n"))
pruefe("nothing skipped", ohne, "", ["--streng"], 0, ["Kein Test wurde übersprungen."])
pruefe("skips listed with their reasons", einer, "X.*  kit nur im Büro\npy.z  ohne Office\n",
       ["--streng"], 0, ["X.Y: validation kit not found at /k  [erlaubt: kit nur im Büro]",
                         "py.z: fehlt: soffice  [erlaubt: ohne Office]"])
pruefe("an unlisted skip fails CI", einer, "X.*  kit nur im Büro\n", ["--streng"], 1,
       ["py.z: fehlt: soffice  [NICHT ERLAUBT]"])
pruefe("an unlisted skip is only shown outside CI", einer, "", [], 0, ["X.Y", "py.z"])
pruefe("an entry without reason", einer, "# Kommentar\nX.*\n", ["--streng"], 2,
       ["ohne Grund"])
pruefe("no report", "", "", ["--streng"], 2)

for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
