"""Cross-check of our table files with the python3-dbf package.

  dbf_gegenprobe.py lies TABLE       prints the table in the canonical form
  dbf_gegenprobe.py alle FOLDER...   every table below the folders (see alle)
  dbf_gegenprobe.py schreibe TABLE   writes the reference table
  dbf_gegenprobe.py schreibe_cp TABLE CODEPAGE
                                     writes a table in a code page ("cp1252")
                                     with texts of that code page that code
                                     page 850 holds as well

Canonical form: one line per field, "# NAME TYPE LENGTH DECIMALS"; the line
"# N Saetze" with the record count; then one line per record, "*" first when
it is deleted, then the fields separated by "|": text and memo as hex of their
code page 850 bytes, numbers with two decimals, dates as YYYY-MM-DD or "leer",
logicals T or F.
"""
import datetime
import os
import sys

import dbf


def art(tabelle, name):
    typ = tabelle.field_info(name).field_type
    return chr(typ) if isinstance(typ, int) else str(typ)


def kanonisch(tabelle):
    zeilen = []
    for name in tabelle.field_names:
        info = tabelle.field_info(name)
        zeilen.append("# %s %s %d %d" % (name.upper(), art(tabelle, name), info.length,
                                          info.decimal))
    zeilen.append("# %d Saetze" % len(tabelle))
    for satz in tabelle:
        teile = []
        for name in tabelle.field_names:
            wert = satz[name]
            kind = art(tabelle, name)
            if kind in ("C", "M"):
                teile.append((wert or "").encode("cp850").hex())
            elif kind == "N":
                teile.append("%.2f" % (wert or 0))
            elif kind == "D":
                teile.append(wert.isoformat() if wert else "leer")
            elif kind == "L":
                teile.append("T" if wert else "F")
            else:
                teile.append("?")
        zeilen.append(("*" if dbf.is_deleted(satz) else "") + "|".join(teile))
    return zeilen


def oeffne(pfad):
    with open(pfad, "rb") as f:
        sprache = f.read(30)[29]
    # No language byte: the office's own code page 850, as our engine reads it.
    t = dbf.Table(pfad, codepage="cp850") if sprache == 0 else dbf.Table(pfad)
    t.open(mode=dbf.READ_ONLY)
    return t


def lies(pfad):
    t = oeffne(pfad)
    for zeile in kanonisch(t):
        print(zeile)
    t.close()


def alle(ordner):
    """Every table below each folder, in the canonical form after a line
    "## PATH", or "FEHLER: ..." when python3-dbf cannot read it whole."""
    for wurzel in ordner:
        for verzeichnis, _, dateien in sorted(os.walk(wurzel)):
            for name in sorted(dateien):
                if not name.lower().endswith(".dbf"):
                    continue
                pfad = os.path.join(verzeichnis, name)
                print("## " + pfad)
                try:
                    t = oeffne(pfad)
                    zeilen = kanonisch(t)
                    t.close()
                except Exception as e:  # pylint: disable=broad-except
                    zeilen = ["FEHLER: %s: %s" % (type(e).__name__, e)]
                for zeile in zeilen:
                    print(zeile)


def schreibe(pfad):
    t = dbf.Table(pfad, "auftrnr N(6,0); name C(20); betrag N(9,2); datum D; ok L; notiz M",
                  dbf_type="db3", codepage="cp850")
    t.open(mode=dbf.READ_WRITE)
    t.append((4711, "Müller-Straße Ä", 1234.5, datetime.date(2026, 2, 28), True,
              "Erste Zeile\r\nzweite Zeile mit öäü ß\r\n" + "x" * 1000))
    t.append((0, "", 0, None, False, ""))
    t.append((12, "Gelöscht", -3.25, datetime.date(1999, 12, 31), False, "kurz"))
    dbf.delete(t[2])
    t.close()


# Texts that the code page and code page 850 both hold.
TEXTE = {
    "cp437": "Müller Straße Ä é ñ",
    "cp850": "Müller-Straße Ø Å ã",
    "cp1252": "Müller Straße Ä é ñ ø",
    "cp852": "Müller Straße Ä é Ö",
    "cp866": "Zimmer 12 ° ¤ ■",
}


def schreibe_cp(pfad, codepage):
    text = TEXTE[codepage]
    t = dbf.Table(pfad, "auftrnr N(6,0); name C(24); betrag N(10,2); datum D; ok L; notiz M",
                  dbf_type="db3", codepage=codepage)
    t.open(mode=dbf.READ_WRITE)
    t.append((4711, text, 1234.5, datetime.date(2026, 2, 28), True,
              "Erste Zeile\r\n" + text + "\r\n" + "x" * 700))
    t.append((0, "", 0, None, False, ""))
    t.append((12, text[::-1], -3.25, datetime.date(1999, 12, 31), False, "kurz"))
    dbf.delete(t[2])
    t.append((99, "  " + text, 0.05, datetime.date(2000, 2, 29), True, text))
    t.close()


if __name__ == "__main__":
    if sys.argv[1] == "schreibe_cp":
        schreibe_cp(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "alle":
        alle(sys.argv[2:])
    else:
        {"lies": lies, "schreibe": schreibe}[sys.argv[1]](sys.argv[2])
