#!@PYTHON@
# bestattung-starter: written by scripts/install-launchers.sh, which rewrites or removes
# this file. Delete this line to keep changes of your own.
"""@TITEL@ at its Windows program path.

Opens the mail composer for

    -compose "to='ADRESSE',subject='BETREFF',body='TEXT',attachment='DATEI'"

Thunderbird takes these arguments as they are. For any other program (xdg-email, the
desktop's mail program) the fields are taken apart and handed over as
xdg-email [--subject BETREFF] [--body TEXT] [--attach DATEI] ADRESSE.

To use another program, set PROGRAMM (a path, or a name found on PATH).
"""
import os
import re
import shutil
import sys

PROGRAMM = "@PROGRAMM@"

FELDER = ("to", "cc", "bcc", "subject", "body", "attachment")


def felder(text):
    """The fields of a compose text; a value may hold commas and quotes of its own."""
    teile = re.split(r"(?:^|,)(%s)=" % "|".join(FELDER), text)
    werte = {}
    for name, wert in zip(teile[1::2], teile[2::2]):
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


def main(argumente):
    if os.path.basename(PROGRAMM).startswith("thunderbird"):
        befehl = [PROGRAMM] + argumente
    else:
        befehl = [PROGRAMM] + xdg_email_argumente(argumente)
    if not shutil.which(befehl[0]):
        print("%s: %s ist nicht installiert" % (sys.argv[0], befehl[0]), file=sys.stderr)
        return 1
    # The mail program outlives the call; it keeps none of the caller's streams.
    leer = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(leer, fd)
    try:
        os.execvp(befehl[0], befehl)
    except OSError:
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
