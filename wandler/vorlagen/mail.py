#!@PYTHON@
# bestattung-starter: written by scripts/install-launchers.sh, which rewrites or removes
# this file. Delete this line to keep changes of your own.
"""@TITEL@ at its Windows program path.

Opens the mail composer for

    -compose "to='ADRESSE',subject='BETREFF',body='TEXT',attachment='DATEI'"

Thunderbird takes these arguments as they are. For any other program (xdg-email, the
desktop's mail program) the fields are taken apart and handed over as
xdg-email [--subject BETREFF] [--body TEXT] [--attach DATEI] ADRESSE.

A mail program that is not installed, or that ends with an error within a few
seconds (xdg-email when no mail program is set up, Thunderbird without a
display), is reported, in a window when there is a display, and the launcher
ends with status 1.

To use another program, set PROGRAMM (a path, or a name found on PATH).
"""
import os
import shutil
import subprocess
import sys

PROGRAMM = "@PROGRAMM@"
MELDUNG = "@MELDUNG@"
TITEL = "@TITEL@"

FELDER = ("to", "cc", "bcc", "subject", "body", "attachment")


def felder(text):
    """The fields of a compose text, read as the mail client reads them: fields are
    separated by commas; a value that begins with a quote right after "=" runs to
    the next such quote that a comma or the end follows, commas included. The first
    field of a name counts; only the known names are kept."""
    teile, teil, zitat, vorher = [], "", "", ""
    for i, c in enumerate(text):
        danach = text[i + 1] if i + 1 < len(text) else ""
        if c == zitat and danach in (",", ""):
            zitat = ""
        elif c in "'\"" and vorher == "=" and not zitat:
            zitat = c
        elif c == "," and not zitat:
            teile.append(teil)
            teil, vorher = "", c
            continue
        teil += c
        vorher = c
    teile.append(teil)
    werte = {}
    for feld in reversed(teile):
        name, gleich, wert = feld.partition("=")
        if not gleich or name not in FELDER:
            continue
        if len(wert) >= 2 and wert[0] == wert[-1] == "'":
            wert = wert[1:-1]
        werte[name] = wert
    return werte


def xdg_email_argumente(argumente):
    text = argumente[argumente.index("-compose") + 1] if "-compose" in argumente[:-1] else ""
    werte = felder(text)
    liste = []
    if werte.get("subject"):
        liste += ["--subject", werte["subject"]]
    if werte.get("body"):
        liste += ["--body", werte["body"]]
    for datei in filter(None, werte.get("attachment", "").split(",")):
        liste += ["--attach", datei]
    if werte.get("to"):
        liste.append(werte["to"])
    return liste


def melde(text):
    """Says why the mail cannot be written: on standard error and, with a display,
    in the message window, which stays up on its own while the launcher ends."""
    print("%s: %s" % (sys.argv[0], text), file=sys.stderr)
    anzeige = os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")
    if anzeige and MELDUNG and os.access(MELDUNG, os.X_OK):
        subprocess.Popen([MELDUNG, TITEL, text], stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                         start_new_session=True)


def main(argumente):
    if os.path.basename(PROGRAMM).startswith("thunderbird"):
        befehl = [PROGRAMM] + argumente
    else:
        befehl = [PROGRAMM] + xdg_email_argumente(argumente)
    empfaenger = felder(argumente[argumente.index("-compose") + 1]).get("to", "") \
        if "-compose" in argumente[:-1] else ""
    if not shutil.which(befehl[0]):
        melde("Das Mailprogramm %s ist nicht installiert: Die Mail an %s wurde nicht geöffnet."
              % (befehl[0], empfaenger))
        return 1
    # The mail program outlives the call; it keeps none of the caller's streams,
    # and a session of its own. One that cannot open the mail says so at once.
    try:
        prozess = subprocess.Popen(befehl, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        status = prozess.wait(timeout=3)
    except subprocess.TimeoutExpired:
        return 0
    except OSError as e:
        melde("Das Mailprogramm %s lässt sich nicht starten: %s" % (befehl[0], e.strerror))
        return 1
    if status != 0:
        grund = "Es ist kein Mailprogramm eingerichtet" if status in (3, 4) else \
            "%s endete mit dem Fehler %d" % (os.path.basename(befehl[0]), status)
        melde("Die Mail an %s wurde nicht geöffnet: %s." % (empfaenger, grund))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
