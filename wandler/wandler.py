#!/usr/bin/python3
# bestattung-starter: copied beside the LibreOffice launchers by scripts/install-launchers.sh.
"""Document conversions for the LibreOffice launchers (swriter.exe, sdraw.exe).

The launchers call it with LibreOffice's own conversion arguments:

    wandler.py [--programm SOFFICE] [--ohne-uno] -- [--headless]
               --convert-to ZIEL[:FILTER[:OPTIONEN]] [--outdir ORDNER] [--infilter=FILTER] DATEI...

and it writes ORDNER/<name of DATEI>.<ZIEL> for every file, by one of two routes:

  warm  The files go to the converter service (wandler_dienst.py), which keeps one
        LibreOffice instance running with a profile of its own; it is started here when
        it is not running. (The compiled launcher in front of this script talks to a
        running service itself and calls this script only when there is none.)
  cold  When the service cannot be reached or LibreOffice could not load the file (or
        with BT_WANDLER=kalt, or without python3-uno): LibreOffice's own --convert-to
        with a profile of its own. Cold conversions wait for each other on that profile.

Every file is written beside its target and renamed onto it, so whoever polls for the
target never sees half a file. The exit status is 0 when every target was written.

    wandler.py [--programm SOFFICE] --wandler start|vorstart|stop|status

starts the service in the background and returns when its LibreOffice is ready
("vorstart": as soon as the service runs, silently), ends it (after the conversions it
holds), or shows whether it runs, since when, how many conversions, its memory (exit
status 3: not running).

Environment:
  BT_WANDLER_ORDNER     folder of the profiles, the service's log and process id
                        (default: $XDG_CACHE_HOME or ~/.cache, then bestattung/libreoffice)
  BT_WANDLER_LEERLAUF   seconds without a conversion after which the service ends
                        (default 28800: a working day)
  BT_WANDLER_ZEITLIMIT  seconds one conversion may take before LibreOffice is killed and
                        the conversion tried once more on a fresh instance (default 60)
  BT_WANDLER_NEUSTART   conversions after which LibreOffice is started afresh (default 200)
  BT_WANDLER_SPEICHER   LibreOffice's resident memory in MB above which it is started
                        afresh after the conversion (default 1500)
  BT_WANDLER_AUFFRISCHEN  idle seconds after which LibreOffice converts a small form, to
                        find a hung one and keep it warm (default 300)
  BT_WANDLER=kalt       convert cold, without the service
  BT_WANDLER_ZEITEN=1   print the route and the times taken on standard error (a path in
                        place of 1: append them to that file), with the target's type
  BT_WANDLER_ATTRAPPE   for tests: a stand-in office program (wandler/tests/office_attrappe.py)
                        that the service and the cold route start in place of LibreOffice

A service of another version (another installed program) is ended and one of ours
started in its place: an update never converts with the old one.
"""

# Only what a conversion needs is imported here: the caller waits for the start.
import contextlib
import os
import sys
import time
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from wandler_gemeinsam import (ANDERE_VERSION, FEHLGESCHLAGEN, FERTIG, FRAGEN, KALT,  # noqa: E402
                               VERSION, Auftrag, Fehler, Unerreichbar, anderen_dienst_beenden,
                               anfrage, arbeitsordner, dienst_da, dienst_version, fragen,
                               protokoll, sperre,
                               wandler_ordner, zeitlimit_sekunden)

NICHT_DA = 3  # exit status of "status" when the service does not run


def melde(text):
    print("wandler: %s" % text, file=sys.stderr, flush=True)


def berichte(ziel, zeile):
    """The route and its times: on standard error ("1") or appended to a file."""
    if ziel == "1":
        print(zeile, file=sys.stderr, flush=True)
    else:
        with contextlib.suppress(OSError), open(ziel, "a") as f:
            f.write(zeile + "\n")


# ------------------------------------------------------------------ the converter service


def dienst_starten(ordner, programm):
    """Starts the service detached: its own session, none of our standard streams, its
    output in the log beside its profile. Returns when it accepts connections (its
    LibreOffice goes on starting behind). A service of another version there is ended
    first."""
    import subprocess

    with sperre(ordner / "start.lock"):
        version = dienst_version(ordner)
        if version == VERSION:
            return
        if version is not None:
            with protokoll(ordner) as log:
                log.write(("%s Dienst der Version %s wird durch Version %s ersetzt\n"
                           % (time.strftime("%F %T"), version or "ohne Angabe", VERSION)).encode())
            anderen_dienst_beenden(ordner)
        with protokoll(ordner) as log:
            prozess = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), "--programm", programm, "--dienst"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, cwd="/",
                start_new_session=True, close_fds=True)
        frist = time.monotonic() + 10
        while time.monotonic() < frist and prozess.poll() is None:
            if dienst_version(ordner) == VERSION:
                return
            time.sleep(0.02)
        if dienst_version(ordner) == VERSION:  # it ended because another one was there
            return
    raise Unerreichbar("der Umwandlungsdienst startet nicht")


def warm_umwandeln(ordner, programm, argumente):
    """The code of the service's answer (FERTIG, FEHLGESCHLAGEN or KALT) and its times."""
    umwandeln = {FRAGEN["umwandeln"]: argumente, "ordner": os.getcwd(), "version": VERSION}
    for versuch in range(2):
        try:
            ergebnis = fragen(ordner, umwandeln, lambda _, text: melde(text))
            if ergebnis[0] != ANDERE_VERSION:
                return ergebnis
            grund = "er hat eine andere Version"
        except OSError as e:
            grund = str(e)
        # Not there, ended just now, or of another version: start ours (once).
        if versuch:
            raise Unerreichbar("der Umwandlungsdienst antwortet nicht: %s" % grund)
        dienst_starten(ordner, programm)
    raise AssertionError


def verwalten(befehl, programm, mit_uno):
    try:
        ordner = wandler_ordner()
    except Unerreichbar as e:
        melde(str(e))
        return FEHLGESCHLAGEN
    if befehl in ("start", "vorstart"):
        if not mit_uno or os.environ.get("BT_WANDLER") == "kalt":
            melde("ohne python3-uno (oder mit BT_WANDLER=kalt) gibt es keinen Umwandlungsdienst")
            return FEHLGESCHLAGEN
        try:
            dienst_starten(ordner, programm)
            if befehl == "vorstart":
                return FERTIG
            if fragen(ordner, anfrage("bereit"), lambda _, text: melde(text))[0] != FERTIG:
                return FEHLGESCHLAGEN
        except (Unerreichbar, OSError) as e:
            melde(str(e))
            return FEHLGESCHLAGEN
        befehl = "status"
    if befehl == "status":
        try:
            fragen(ordner, anfrage("status"), lambda _, text: print(text), version_pruefen=False)
            return FERTIG
        except OSError:
            print("Der Umwandlungsdienst läuft nicht.")
            return NICHT_DA
    if befehl == "stop":
        try:
            fragen(ordner, anfrage("ende"), version_pruefen=False)
        except OSError:
            print("Der Umwandlungsdienst läuft nicht.")
            return FERTIG
        frist = time.monotonic() + 60
        while dienst_da(ordner) and time.monotonic() < frist:
            time.sleep(0.05)
        if dienst_da(ordner):
            print("Der Umwandlungsdienst endet nicht.")
            return FEHLGESCHLAGEN
        print("Der Umwandlungsdienst ist beendet.")
        return FERTIG
    melde("Aufruf: wandler.py --wandler start|vorstart|stop|status")
    return 2


# ------------------------------------------------------------------------------- cold


def kalt_umwandeln(ordner, programm, auftrag, anfrage):
    """LibreOffice's own --convert-to on the cold profile, into a hidden folder in the
    work folder (arbeitsordner), then renamed onto the target."""
    import shutil
    import subprocess
    import tempfile
    import urllib.request

    ziel = Path(anfrage["ziel"])
    try:
        zwischenordner = Path(tempfile.mkdtemp(prefix=".~wandel-",
                                               dir=arbeitsordner(ordner, ziel)))
    except OSError as e:
        raise Fehler("In den Ordner %s lässt sich nicht schreiben: %s" % (ziel.parent, e.strerror))
    try:
        profil = "file://" + urllib.request.pathname2url(str(ordner / "kalt-profil"))
        befehl = [programm, "-env:UserInstallation=" + profil, "--headless", "--norestore",
                  "--nolockcheck"]
        if anfrage["importfilter"]:
            befehl.append("--infilter=" + anfrage["importfilter"])
        befehl += ["--convert-to", auftrag.ziel_text, "--outdir", str(zwischenordner),
                   anfrage["quelle"]]
        with sperre(ordner / "kalt.lock"), protokoll(ordner) as log:
            subprocess.run(befehl, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                           timeout=2 * max(zeitlimit_sekunden(), 30))
        erzeugt = zwischenordner / ziel.name
        # soffice reports success even when it could not load the file: the file tells.
        if not erzeugt.exists():
            raise Fehler("LibreOffice hat %s nicht geschrieben" % ziel)
        os.replace(erzeugt, ziel)
    except subprocess.TimeoutExpired as e:
        raise Fehler("LibreOffice wurde nicht fertig") from e
    except OSError as e:
        raise Fehler("LibreOffice startet nicht: %s" % e) from e
    finally:
        shutil.rmtree(zwischenordner, ignore_errors=True)


def kalt(ordner, programm, argumente):
    auftrag = Auftrag(argumente)
    anfragen, meldungen = auftrag.anfragen()
    for text in meldungen:
        melde(text)
    fehlend = len(meldungen)
    for anfrage in anfragen:
        try:
            kalt_umwandeln(ordner, programm, auftrag, anfrage)
        except Fehler as e:
            melde(e)
            fehlend += 1
    return FEHLGESCHLAGEN if fehlend else FERTIG


# ---------------------------------------------------------------------------------- main


def main(argv):
    programm, mit_uno = "soffice", True
    while argv[:1] in (["--programm"], ["--ohne-uno"]):
        if argv[0] == "--ohne-uno":
            mit_uno, argv = False, argv[1:]
        else:
            programm, argv = argv[1], argv[2:]
    attrappe = os.environ.get("BT_WANDLER_ATTRAPPE")
    if attrappe:
        programm, mit_uno = attrappe, True
    if argv[:1] == ["--dienst"]:
        from wandler_dienst import dienst

        return dienst(programm)
    if argv[:1] == ["--wandler"]:
        return verwalten(argv[1] if len(argv) > 1 else "", programm, mit_uno)
    if argv[:1] == ["--"]:
        argv = argv[1:]
    auftrag = Auftrag(argv)
    if not auftrag.endung or not auftrag.dateien:
        melde("Aufruf: wandler.py -- --convert-to ZIEL[:FILTER[:OPTIONEN]] [--outdir ORDNER] DATEI...")
        return 2
    # Nothing to convert (the files are gone): no service is started for it.
    anfragen, meldungen = auftrag.anfragen()
    if not anfragen:
        for text in meldungen:
            melde(text)
        return FEHLGESCHLAGEN
    try:
        ordner = wandler_ordner()
    except Unerreichbar as e:
        melde(str(e))
        return FEHLGESCHLAGEN
    zeiten = os.environ.get("BT_WANDLER_ZEITEN", "")
    beginn, seit_1970 = time.monotonic(), time.time()
    if mit_uno and os.environ.get("BT_WANDLER") != "kalt":
        try:
            code, libreoffice, schlange = warm_umwandeln(ordner, programm, argv)
        except Unerreichbar as e:
            melde("nicht warm umgewandelt (%s), jetzt kalt" % e)
            code = KALT
        if code != KALT:
            if zeiten and code == FERTIG:
                berichte(zeiten, "wandler: warm, gesamt %.3f s, davon LibreOffice %.3f s, "
                         "Warteschlange %.3f s, Beginn %.6f [%s]"
                         % (time.monotonic() - beginn, libreoffice, schlange, seit_1970,
                            auftrag.endung))
            return code
    kalt_beginn = time.monotonic()
    code = kalt(ordner, programm, argv)
    if zeiten and code == FERTIG:
        berichte(zeiten, "wandler: kalt, gesamt %.3f s, davon LibreOffice %.3f s [%s]"
                 % (time.monotonic() - beginn, time.monotonic() - kalt_beginn, auftrag.endung))
    return code


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
