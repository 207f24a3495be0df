#!/usr/bin/python3
"""Checks the include graph of the sources (tests left out: a test may use any floor).

- The document generator's folders (docgen/*) are floors in the order of
  docgen/CMakeLists.txt: a folder includes only folders listed before it, so no
  two folders include each other, directly or round about.
- testing/ leans on platform/ (and, for the e-invoice fixture, on einvoice/);
  it includes nothing of the document generator.
- platform/ includes nothing above it.
- The converter (wandler/) includes nothing of ours but itself: the compiled
  launcher links its client alone, so that it starts at once.
- The document generator holds no windows: no Qt header, nothing of
  platform/gui or widgets/ (progress and choices go through the seams of
  platform/ui; the windows live in widgets/).
- No two headers carry the same name in different folders, so that a name
  says which one is meant.

Prints each offending include and exits 1; exits 0 when the graph is clean.
Usage: scripts/einbindungen.py [SOURCE_ROOT]
"""
import os
import re
import sys

wurzel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
wurzel = os.path.abspath(wurzel)
EINBINDUNG = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
QT = re.compile(r'^\s*#\s*include\s+<(Q[A-Za-z]*)>', re.M)


def quellen(ordner):
    for verz, _, dateien in os.walk(os.path.join(wurzel, ordner)):
        for d in dateien:
            if d.endswith((".h", ".cpp")) and not d.endswith("_test.cpp"):
                yield os.path.join(verz, d)


def einbindungen(datei):
    with open(datei, encoding="utf-8", errors="replace") as f:
        return EINBINDUNG.findall(f.read())


def stockwerke():
    with open(os.path.join(wurzel, "docgen", "CMakeLists.txt"), encoding="utf-8") as f:
        return re.findall(r"^add_subdirectory\((\w+)\)", f.read(), re.M)


fehler = []
reihe = stockwerke()
rang = {name: i for i, name in enumerate(reihe)}
for datei in quellen("docgen"):
    teile = os.path.relpath(datei, wurzel).split(os.sep)
    hier = teile[1]
    if hier not in rang:
        fehler.append(f"{os.path.relpath(datei, wurzel)}: folder docgen/{hier} is no floor "
                      "in docgen/CMakeLists.txt")
        continue
    with open(datei, encoding="utf-8", errors="replace") as f:
        for q in QT.findall(f.read()):
            fehler.append(f"{os.path.relpath(datei, wurzel)}: includes the window header <{q}>")
    for e in einbindungen(datei):
        t = e.split("/")
        if t[0] == "widgets" or e.startswith("platform/gui/"):
            fehler.append(f"{os.path.relpath(datei, wurzel)}: includes the window code {e}")
        if t[0] == "testing":
            fehler.append(f"{os.path.relpath(datei, wurzel)}: includes test support {e}")
        if t[0] != "docgen" or len(t) < 3 or t[1] == hier:
            continue
        if t[1] not in rang or rang[t[1]] > rang[hier]:
            fehler.append(f"{os.path.relpath(datei, wurzel)}: docgen/{hier} includes {e}, "
                          "a floor above it")

erlaubt = {"testing": ("testing/", "platform/"), "testing/rechnung": ("testing/", "platform/",
                                                                     "einvoice/"),
           "platform": ("platform/",), "wandler": ("wandler/",)}
for ordner in ("testing", "platform", "wandler"):
    for datei in quellen(ordner):
        unter = os.path.relpath(os.path.dirname(datei), wurzel)
        praefixe = erlaubt.get(unter, erlaubt[ordner])
        for e in einbindungen(datei):
            if "/" in e and not e.startswith(praefixe):
                fehler.append(f"{os.path.relpath(datei, wurzel)}: includes {e}")

# Build folders (build, build-asan, build-fuzz, build-paket with its copy of
# the sources, ...) hold no sources of ours.
orte = {}
for verz, ordner, dateien in os.walk(wurzel):
    ordner[:] = [o for o in ordner if not o.startswith(".")
                 and not (verz == wurzel and o.startswith("build"))]
    for d in dateien:
        if d.endswith(".h"):
            orte.setdefault(d, []).append(os.path.relpath(os.path.join(verz, d), wurzel))
for name, pfade in sorted(orte.items()):
    if len(pfade) > 1:
        fehler.append(f"{name}: a header of this name is in more than one folder: "
                      + ", ".join(sorted(pfade)))

for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
