#!/usr/bin/env python3
"""Makes a program's --help text and its man page from one description file, so
that the two cannot tell different stories.

  handbuch.py hilfe BESCHREIBUNG AUSGABE.h      the text of --help as a C++ constant kHilfe
  handbuch.py man BESCHREIBUNG AUSGABE.1 VERSION the man page (groff, section 1)

The description file (UTF-8):

  # a comment line
  name: xrechnung
  kurz: one line for the NAME section of the man page
  = AUFRUF hilfe          a section; "hilfe": it is part of --help too
  xrechnung --lesbar RECHNUNG [--aus PDF]
  = OPTIONEN hilfe
  --lesbar DATEI          an entry of a list: the term at the start of the line,
      schreibt ...        its text on the lines below, indented by four spaces
  = BESCHREIBUNG
  Running text; a blank line starts a new paragraph.

The AUFRUF section holds the synopsis, one call a line. --help shows the
sections marked "hilfe" as written (the text lines of an entry keep their line
breaks); the man page fills the text.
"""

import re
import sys

EINRUECKUNG = "    "
SPALTE = 22  # where the text of an entry starts in --help


class Abschnitt:
    def __init__(self, titel, in_hilfe):
        self.titel = titel
        self.in_hilfe = in_hilfe
        self.zeilen = []

    def ist_liste(self):
        return any(z.startswith(EINRUECKUNG) for z in self.zeilen)

    def eintraege(self):
        """[(term, [text lines])] of a list section."""
        liste = []
        for z in self.zeilen:
            if not z.strip():
                continue
            if z.startswith(EINRUECKUNG):
                if not liste:
                    raise SystemExit(f"{self.titel}: Text ohne Begriff: {z.strip()}")
                liste[-1][1].append(z.strip())
            else:
                liste.append((z.strip(), []))
        return liste

    def absaetze(self):
        """The paragraphs of a text section, each a list of lines."""
        absaetze, aktuell = [], []
        for z in self.zeilen:
            if z.strip():
                aktuell.append(z.strip())
            elif aktuell:
                absaetze.append(aktuell)
                aktuell = []
        if aktuell:
            absaetze.append(aktuell)
        return absaetze


def lies(pfad):
    kopf, abschnitte = {}, []
    with open(pfad, encoding="utf-8") as datei:
        for zeile in datei.read().splitlines():
            if zeile.startswith("#"):
                continue
            if zeile.startswith("= "):
                teile = zeile[2:].split()
                abschnitte.append(Abschnitt(teile[0], "hilfe" in teile[1:]))
            elif abschnitte:
                abschnitte[-1].zeilen.append(zeile.rstrip())
            elif ":" in zeile:
                schluessel, wert = zeile.split(":", 1)
                kopf[schluessel.strip()] = wert.strip()
    for noetig in ("name", "kurz"):
        if noetig not in kopf:
            raise SystemExit(f"{pfad}: '{noetig}:' fehlt")
    if not abschnitte or abschnitte[0].titel != "AUFRUF":
        raise SystemExit(f"{pfad}: der erste Abschnitt ist AUFRUF")
    return kopf, abschnitte


def ueberschrift(titel):
    return "-".join(teil.capitalize() for teil in titel.split("-"))


def hilfe_text(abschnitte):
    zeilen = []
    for a in abschnitte:
        if not a.in_hilfe:
            continue
        if a.titel == "AUFRUF":
            aufrufe = [z.strip() for z in a.zeilen if z.strip()]
            zeilen.append("Aufruf: " + aufrufe[0])
            zeilen += ["        " + z for z in aufrufe[1:]]
            continue
        zeilen.append(ueberschrift(a.titel) + ":")
        if a.ist_liste():
            for begriff, text in a.eintraege():
                kopf = "  " + begriff
                if len(kopf) + 2 > SPALTE or not text:
                    zeilen.append(kopf)
                else:
                    zeilen.append(kopf.ljust(SPALTE) + text.pop(0))
                zeilen += [" " * SPALTE + t for t in text]
        else:
            for i, absatz in enumerate(a.absaetze()):
                if i:
                    zeilen.append("")
                zeilen += ["  " + z for z in absatz]
    return "\n".join(zeilen) + "\n"


def cpp_literal(text):
    aus = []
    for zeile in text.splitlines(keepends=True):
        zeile = zeile.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
        aus.append(f'    "{zeile}"')
    return "\n".join(aus)


# A hyphen that starts a word (an option) is a minus sign for groff, so that
# the option can be copied from the page; a hyphen inside a word stays one.
OPTIONS_STRICH = re.compile(r"(?<![^\s\[|(=,/-])-")


def roff(text):
    text = text.replace("\\", "\\e")
    text = OPTIONS_STRICH.sub(r"\\-", text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def man_seite(kopf, abschnitte, version, quelle):
    name = kopf["name"]
    aus = [
        "'\\\" -*- coding: UTF-8 -*-",
        f".\\\" Made from {quelle} by scripts/handbuch.py; edit that file.",
        f'.TH {name.upper()} 1 "" "bestattung {version}" "Bestattung"',
        ".SH NAME",
        f"{name} \\- {roff(kopf['kurz'])}",
    ]
    for a in abschnitte:
        aus.append(f".SH {a.titel}")
        if a.titel == "AUFRUF":
            aus.append(".PD 0")
            for z in a.zeilen:
                if z.strip():
                    aus += [".HP 4", roff(z.strip())]
            aus += [".PD", ".PP"]
        elif a.ist_liste():
            for begriff, text in a.eintraege():
                aus += [".TP", ".B " + roff(begriff)]
                aus += [roff(t) for t in text]
        else:
            for i, absatz in enumerate(a.absaetze()):
                if i:
                    aus.append(".PP")
                aus += [roff(z) for z in absatz]
    return "\n".join(aus) + "\n"


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("hilfe", "man"):
        raise SystemExit(__doc__)
    art, quelle, ziel = sys.argv[1:4]
    kopf, abschnitte = lies(quelle)
    if art == "hilfe":
        inhalt = (
            f"// Made from {quelle.rsplit('/', 1)[-1]} by scripts/handbuch.py; edit that file.\n"
            "#pragma once\n\n"
            f"inline constexpr const char* kHilfe =\n{cpp_literal(hilfe_text(abschnitte))};\n"
        )
    else:
        version = sys.argv[4] if len(sys.argv) > 4 else ""
        inhalt = man_seite(kopf, abschnitte, version, quelle.rsplit("/", 1)[-1])
    with open(ziel, "w", encoding="utf-8") as datei:
        datei.write(inhalt)


if __name__ == "__main__":
    main()
