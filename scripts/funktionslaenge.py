#!/usr/bin/python3
"""Checks that no function of the program's sources is longer than 80 lines.

A function longer than that is a chapter of steps; its steps get names of
their own. Measured from the line where the function starts to the line where
it ends, as Universal Ctags reports them (its "end" field). Tests, the test
support, benchmarks and fuzz targets are left out: the program's sources are
every C and C++ file below the source root except those under tests/,
testing/, bench/ and fuzz/, the build folders, files named *_test.cpp and
files that include GoogleTest.

Prints each function over the bound with its file, line and length and exits
1; exits 1 as well when ctags is missing or is not Universal Ctags (the check
would otherwise pass without looking); exits 0 when every function is short
enough.
Usage: scripts/funktionslaenge.py [SOURCE_ROOT]
"""
import os
import shutil
import subprocess
import sys

GRENZE = 80
ENDUNGEN = (".c", ".cc", ".cpp", ".h", ".hpp")
AUSSER = {"tests", "testing", "bench", "fuzz", ".git"}


def quellen(wurzel):
    for verz, ordner, dateien in os.walk(wurzel):
        ordner[:] = sorted(o for o in ordner
                           if o not in AUSSER and not o.startswith(("build", ".")))
        for d in sorted(dateien):
            if not d.endswith(ENDUNGEN) or d.endswith("_test.cpp"):
                continue
            pfad = os.path.join(verz, d)
            with open(pfad, encoding="utf-8", errors="replace") as f:
                if "<gtest/gtest.h>" in f.read():
                    continue
            yield os.path.relpath(pfad, wurzel)


def lange_funktionen(wurzel, dateien):
    ctags = shutil.which("ctags")
    if ctags is None:
        raise RuntimeError("ctags fehlt (Debian-Paket universal-ctags)")
    version = subprocess.run([ctags, "--version"], capture_output=True, text=True).stdout
    if "Universal Ctags" not in version:
        raise RuntimeError(ctags + " ist nicht Universal Ctags (Debian-Paket universal-ctags)")
    lauf = subprocess.run(
        [ctags, "--fields=+ne", "-o", "-", "--kinds-c++=f", "--kinds-c=f",
         "--languages=C,C++", "--language-force=C++", "-L", "-"],
        input="\n".join(dateien), capture_output=True, text=True, cwd=wurzel)
    if lauf.returncode != 0:
        raise RuntimeError("ctags ist gescheitert: " + lauf.stderr.strip())
    for zeile in lauf.stdout.splitlines():
        if zeile.startswith("!_"):
            continue
        teile = zeile.split("\t")
        felder = dict(t.split(":", 1) for t in teile[3:] if ":" in t)
        if "line" not in felder or "end" not in felder:
            continue
        laenge = int(felder["end"]) - int(felder["line"]) + 1
        if laenge > GRENZE:
            yield teile[1], int(felder["line"]), teile[0], laenge


def main():
    wurzel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    wurzel = os.path.abspath(wurzel)
    dateien = list(quellen(wurzel))
    try:
        funde = sorted(lange_funktionen(wurzel, dateien))
    except RuntimeError as f:
        print("funktionslaenge:", f)
        return 1
    for datei, zeile, name, laenge in funde:
        print(f"{datei}:{zeile}: {name} hat {laenge} Zeilen (höchstens {GRENZE})")
    if funde:
        print(f"{len(funde)} Funktionen sind länger als {GRENZE} Zeilen: "
              "ihre Schritte bekommen eigene Namen.")
        return 1
    print(f"funktionslaenge: {len(dateien)} Dateien, keine Funktion über {GRENZE} Zeilen")
    return 0


if __name__ == "__main__":
    sys.exit(main())
