#!/usr/bin/python3
"""A stand-in office for the converter's tests: started as the service and the cold route
start LibreOffice (BT_WANDLER_ATTRAPPE names it), it writes a small file of the kind asked
for, and answers, hangs, dies or is slow when a test tells it to.

    office_attrappe.py -env:UserInstallation=URL [--headless ...] --accept=...
        serves the converter service: one JSON line in, one out, on its standard
        input and output ({"umwandeln": [QUELLE, ZIEL, ENDUNG]}, {"schliessen": 1},
        {"ende": 1}; the answer {"fehler": ""} or a text led by "L " or "S " as
        LibreOffice's loading or storing failed). It writes "bereit" once started.
    office_attrappe.py -env:UserInstallation=URL ... --convert-to ZIEL --outdir ORDNER DATEI...
        converts as LibreOffice's command line does.

What it is told: the file "attrappe.befehle" in the converter's folder (the folder of
the profile), one command a line, "NAME BEFEHL [SEKUNDEN]":

    NAME    a source file's name (aufwaermen.html is the service's warm-up), or *
    BEFEHL  antworten | haengen | sterben | langsam SEKUNDEN | nicht-laden

Each conversion takes the first line whose NAME fits it out of the file and obeys it;
without one it answers at once. Every conversion is noted in "attrappe.protokoll"
beside it (process id and source name).
"""
import fcntl
import json
import os
import signal
import sys
import time
import urllib.parse
import urllib.request
import zipfile
from pathlib import Path

PDF = (b"%%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
       b"2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
       b"3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\n"
       b"%% %s\n%%%s\ntrailer<</Root 1 0 R>>\n%%%%EOF\n")
# About as large as LibreOffice's PDF of a short letter (a full disk shows).
FUELLUNG = b"0" * 48000
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b550000000a4944"
    "4154789c63f80f0001010100b138f6140000000049454e44ae426082")


def ordner_aus(argumente):
    """The converter's folder: the parent of the profile LibreOffice would be given."""
    for arg in argumente:
        if arg.startswith("-env:UserInstallation="):
            url = arg.split("=", 1)[1]
            return Path(urllib.request.url2pathname(urllib.parse.urlparse(url).path)).parent
    return Path.cwd()


def befehl_fuer(ordner, name):
    """Takes the first command for `name` out of the command file."""
    pfad = ordner / "attrappe.befehle"
    try:
        f = open(pfad, "r+")
    except OSError:
        return "antworten", 0.0
    with f:
        fcntl.flock(f, fcntl.LOCK_EX)
        zeilen = f.read().splitlines()
        for i, zeile in enumerate(zeilen):
            teile = zeile.split()
            if len(teile) >= 2 and teile[0] in (name, "*"):
                del zeilen[i]
                f.seek(0)
                f.truncate()
                f.write("".join(z + "\n" for z in zeilen))
                return teile[1], float(teile[2]) if len(teile) > 2 else 0.0
    return "antworten", 0.0


def schreibe_ergebnis(quelle, ziel, endung):
    """A small file of the kind asked for."""
    endung = endung.lower()
    if endung == "pdf":
        daten = PDF % (quelle.name.encode("utf-8", "replace"), FUELLUNG)
    elif endung in ("png", "jpg", "jpeg"):
        daten = PNG
    else:
        with zipfile.ZipFile(ziel, "w") as z:
            z.writestr("mimetype", "application/vnd.oasis.opendocument.text")
            z.writestr("content.xml", "<office:document-content/>")
        return
    ziel.write_bytes(daten)


def umwandeln(ordner, quelle, ziel, endung):
    """One conversion as told; returns "" or what went wrong (led by "L " or "S ")."""
    befehl, sekunden = befehl_fuer(ordner, quelle.name)
    with open(ordner / "attrappe.protokoll", "a") as f:
        f.write("%d %s %s\n" % (os.getpid(), quelle.name, befehl))
    if befehl == "sterben":
        os.kill(os.getpid(), signal.SIGKILL)
    if befehl == "haengen":
        while True:
            time.sleep(3600)
    if befehl == "langsam":
        time.sleep(sekunden)
    if befehl == "nicht-laden" or not quelle.is_file():
        return "L LibreOffice kann die Datei nicht laden"
    try:
        schreibe_ergebnis(quelle, ziel, endung)
    except OSError as e:
        return "S LibreOffice: %s" % e.strerror
    return ""


def dienen(ordner):
    aus = sys.stdout
    aus.write("bereit\n")
    aus.flush()
    for zeile in sys.stdin:
        anfrage = json.loads(zeile)
        if "ende" in anfrage:
            return 0
        fehler = ""
        if "umwandeln" in anfrage:
            quelle, ziel, endung = anfrage["umwandeln"]
            fehler = umwandeln(ordner, Path(quelle), Path(ziel), endung)
        aus.write(json.dumps({"fehler": fehler}) + "\n")
        aus.flush()
    return 0


def kalt(ordner, argumente):
    ziel, ausgabe, dateien = "", Path.cwd(), []
    it = iter(argumente)
    for arg in it:
        if arg == "--convert-to":
            ziel = next(it, "")
        elif arg == "--outdir":
            ausgabe = Path(next(it, "."))
        elif not arg.startswith("-"):
            dateien.append(Path(arg))
    endung = ziel.split(":", 1)[0]
    for datei in dateien:
        # As LibreOffice: a file it cannot load is reported, and the status is 0.
        fehler = umwandeln(ordner, datei, ausgabe / (datei.stem + "." + endung), endung)
        if fehler:
            print("Error: %s" % fehler[2:], file=sys.stderr)
    return 0


def main(argumente):
    ordner = ordner_aus(argumente)
    if "--convert-to" in argumente:
        return kalt(ordner, argumente)
    return dienen(ordner)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
