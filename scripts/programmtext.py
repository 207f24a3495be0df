#!/usr/bin/python3
"""Checks that German text in the sources is written as text.

A string or character literal of a source (tests left out: a test may spell
the bytes it is about) holds no byte escape of a letter of code page 850:
"w\\x84hlen" is written "wählen" and made program text by plat::text::cp850
where it leaves for the host's world. The same holds for a letter spelled as
UTF-8 bytes ("\\xC3\\xA4"): the source is UTF-8, so it is written as text.
Escapes that spell no letter (a control byte, a box-drawing character, a byte
order mark, UTF-8 bytes of a quotation mark or the start of one) are left alone.

Prints each offending escape and exits 1; exits 0 when there is none.
Usage: scripts/programmtext.py [SOURCE_ROOT]
"""
import os
import re
import sys

wurzel = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
wurzel = os.path.abspath(wurzel)

# The bytes that are letters in code page 850 (ä = 0x84, ß = 0xE1, ...).
BUCHSTABEN = {b for b in range(0x80, 0x100) if bytes([b]).decode("cp850").isalpha()}
ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]+|[0-7]{1,3}|.)", re.S)
ROH_ANFANG = re.compile(r'R"([^()\\ ]{0,16})\(')
# Folders whose sources are tests; the build folders (build*) hold no sources
# of ours.
AUSGENOMMEN = {"tests", ".git"}


def quellen():
    for verz, ordner, dateien in os.walk(wurzel):
        ordner[:] = sorted(o for o in ordner
                           if not (verz == wurzel and (o in AUSGENOMMEN or o.startswith("build")))
                           and not o.startswith("."))
        for d in sorted(dateien):
            if d.endswith((".h", ".cpp")) and not d.endswith("_test.cpp"):
                yield os.path.join(verz, d)


def literale(text):
    """(offset, inner text) of each string and character literal, comments skipped."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == "R" and (m := ROH_ANFANG.match(text, i)) and not (i and text[i - 1].isalnum()
                                                                   and text[i - 1] not in "uU8L"):
            ende = text.find(")" + m.group(1) + '"', m.end())
            ende = n if ende < 0 else ende
            yield i, text[m.end():ende], True
            i = ende + len(m.group(1)) + 2
        elif c == '"' or (c == "'" and not (i and text[i - 1].isalnum())):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield i, text[i + 1:j], False
            i = j + 1
        else:
            i += 1


def zeile_von(text, offset):
    return text.count("\n", 0, offset) + 1


def utf8_folge(b):
    """Whether the bytes are UTF-8: whole characters, or the start of one."""
    try:
        b.decode("utf-8")
        return True
    except UnicodeDecodeError as f:
        return len(b) > 1 and f.reason == "unexpected end of data"


def buchstaben(inhalt):
    """(escape, letter) for each escape in a literal's text that spells a letter.

    A run of escapes that is UTF-8 ("\\xC3\\xA4", "\\xE2\\x80\\x9E") is judged
    by the characters it spells; any other escape is a byte of code page 850.
    """
    lauf = []  # (escape, byte) of the current run of adjacent escapes
    for m in list(ESCAPE.finditer(inhalt)) + [None]:
        e = m.group(1) if m else ""
        wert = None
        if e[:1] == "x":
            wert = int(e[1:], 16)
        elif e[:1] in tuple("01234567"):
            wert = int(e, 8)
        if wert is not None and wert <= 0xFF and (not lauf or lauf[-1][2] == m.start()):
            lauf.append((e, wert, m.end()))
            continue
        if lauf:
            folge = bytes(w for _, w, _ in lauf)
            if any(w >= 0x80 for w in folge) and utf8_folge(folge):
                zeichen = folge.decode("utf-8", errors="ignore")
                if any(z.isalpha() for z in zeichen):
                    yield "".join("\\" + x for x, _, _ in lauf), zeichen
            else:
                for x, w, _ in lauf:
                    if w in BUCHSTABEN:
                        yield "\\" + x, bytes([w]).decode("cp850")
        lauf = [(e, wert, m.end())] if wert is not None and wert <= 0xFF else []


fehler = []
for datei in quellen():
    with open(datei, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for offset, inhalt, roh in literale(text):
        if roh:
            continue
        for escape, zeichen in buchstaben(inhalt):
            fehler.append(f"{os.path.relpath(datei, wurzel)}:{zeile_von(text, offset)}: "
                          f"{escape} spells \"{zeichen}\" as bytes; write the text as text "
                          "(plat::text::cp850 makes program text of it)")

for f in fehler:
    print(f)
sys.exit(1 if fehler else 0)
