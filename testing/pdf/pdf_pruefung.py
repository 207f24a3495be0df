#!/usr/bin/python3
"""Lists what a PDF holds, for the tests, one item per line, lengths in mm
measured from the top left corner of the page:

  seite N BREITE HOEHE
  feld N TYP NAME LINKS OBEN RECHTS UNTEN WERT   (AcroForm widgets; TYP text,
                                                  textarea, checkbox, radio, button;
                                                  WERT the field's value, "-" for none)
  bild N LINKS OBEN RECHTS UNTEN                 (placed images)
  wort N LINKS OBEN RECHTS UNTEN TEXT            (text layer, pdftotext -bbox)

Names, values and words are written with their blanks as "\\x20" (line
ends as "\\x0a" and "\\x0d") so that a line splits at blanks.  Usage: pdf_pruefung.py FILE.pdf
"""
import html
import re
import subprocess
import sys

from pypdf import PdfReader
from pypdf.generic import ContentStream

MM = 25.4 / 72.0


def wort_text(s):
    return (s.replace("\\", "\\\\").replace(" ", "\\x20").replace("\n", "\\x0a")
            .replace("\r", "\\x0d"))


def feldname(anno):
    teile = []
    knoten = anno
    while knoten is not None:
        if "/T" in knoten:
            teile.append(str(knoten["/T"]))
        knoten = knoten.get("/Parent")
        knoten = knoten.get_object() if knoten is not None else None
    return ".".join(reversed(teile))


def geerbt(anno, schluessel):
    knoten = anno
    while knoten is not None:
        if schluessel in knoten:
            return knoten[schluessel]
        knoten = knoten.get("/Parent")
        knoten = knoten.get_object() if knoten is not None else None
    return None


def feldtyp(anno):
    ft = geerbt(anno, "/FT")
    flags = int(geerbt(anno, "/Ff") or 0)
    if ft == "/Tx":
        return "textarea" if flags & (1 << 12) else "text"
    if ft == "/Btn":
        if flags & (1 << 16):
            return "button"
        return "radio" if flags & (1 << 15) else "checkbox"
    return str(ft).lstrip("/") if ft else "unbekannt"


def mal(a, b):
    return [a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]]


def bilder(inhalt, ressourcen, ctm, reader, aus, tiefe=0):
    """Walks a content stream, following form XObjects, and collects the unit
    square of every image XObject under the CTM in force."""
    if tiefe > 8:
        return
    stapel = []
    ressourcen = ressourcen.get_object() if ressourcen is not None else {}
    xobjekte = ressourcen.get("/XObject")
    xobjekte = xobjekte.get_object() if xobjekte is not None else {}
    for operanden, op in ContentStream(inhalt, reader).operations:
        if op == b"q":
            stapel.append(ctm)
        elif op == b"Q":
            ctm = stapel.pop() if stapel else ctm
        elif op == b"cm":
            ctm = mal([float(x) for x in operanden], ctm)
        elif op == b"Do":
            x = xobjekte.get(operanden[0])
            if x is None:
                continue
            x = x.get_object()
            if x.get("/Subtype") == "/Image":
                ecken = [(0, 0), (1, 0), (0, 1), (1, 1)]
                pts = [(u * ctm[0] + v * ctm[2] + ctm[4], u * ctm[1] + v * ctm[3] + ctm[5]) for u, v in ecken]
                aus.append((min(p[0] for p in pts), min(p[1] for p in pts),
                            max(p[0] for p in pts), max(p[1] for p in pts)))
            elif x.get("/Subtype") == "/Form":
                m = [float(v) for v in x.get("/Matrix", [1, 0, 0, 1, 0, 0])]
                bilder(x, x.get("/Resources"), mal(m, ctm), reader, aus, tiefe + 1)


def main(pfad):
    reader = PdfReader(pfad)
    zeilen = []
    for nr, seite in enumerate(reader.pages, 1):
        box = [float(v) for v in seite.mediabox]
        x0, y0, x1, y1 = box
        zeilen.append("seite %d %.2f %.2f" % (nr, (x1 - x0) * MM, (y1 - y0) * MM))

        def mm(l, o, r, u):
            return "%.2f %.2f %.2f %.2f" % ((l - x0) * MM, (y1 - o) * MM, (r - x0) * MM, (y1 - u) * MM)

        for a in seite.get("/Annots") or []:
            a = a.get_object()
            if a.get("/Subtype") != "/Widget":
                continue
            r = [float(v) for v in a["/Rect"]]
            name = feldname(a)
            wert = geerbt(a, "/V")
            wert = str(wert).lstrip("/") if wert is not None else ""
            zeilen.append("feld %d %s %s %s %s" % (nr, feldtyp(a), wort_text(name) or "-",
                                                    mm(min(r[0], r[2]), max(r[1], r[3]), max(r[0], r[2]), min(r[1], r[3])),
                                                    wort_text(wert) or "-"))
        inhalt = seite.get_contents()
        if inhalt is not None:
            gefunden = []
            bilder(inhalt, seite.get("/Resources"), [1, 0, 0, 1, 0, 0], reader, gefunden)
            for l, u, r, o in gefunden:
                zeilen.append("bild %d %s" % (nr, mm(l, o, r, u)))

    # The text layer as poppler reads it (coordinates from the top left, in points).
    bbox = subprocess.run(["pdftotext", "-bbox", pfad, "-"], capture_output=True, check=True).stdout.decode("utf-8")
    nr = 0
    for zeile in bbox.splitlines():
        if "<page " in zeile:
            nr += 1
            continue
        m = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">(.*)</word>', zeile)
        if m:
            l, o, r, u = (float(m.group(i)) * MM for i in range(1, 5))
            zeilen.append("wort %d %.2f %.2f %.2f %.2f %s" % (nr, l, o, r, u, wort_text(html.unescape(m.group(5)))))
    sys.stdout.write("\n".join(zeilen) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
