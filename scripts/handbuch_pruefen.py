#!/usr/bin/env python3
"""Checks that a man page documents what the program's --help names: every
option (--name) anywhere in the help, every environment variable, and the term
of every entry of its lists (options, commands, exit statuses).

  handbuch_pruefen.py PROGRAMM MANSEITE
"""

import re
import subprocess
import sys


def main():
    programm, seite = sys.argv[1:3]
    hilfe = subprocess.run([programm, "--help"], capture_output=True, text=True, check=True).stdout
    with open(seite, encoding="utf-8") as datei:
        # The page as a reader sees it: groff's minus signs and backslashes as typed.
        man = datei.read().replace("\\-", "-").replace("\\e", "\\")
    namen = set(re.findall(r"--[a-z][a-z-]*", hilfe))
    namen |= set(re.findall(r"\b(?:BT|XDG)_[A-Z_]+\b", hilfe))
    # An entry of a list: two spaces, its term, then its text from column 22 or a new line.
    for zeile in hilfe.splitlines():
        eintrag = re.match(r"  (\S.*?)(?:\s{2,}|$)", zeile)
        if eintrag:
            namen.add(eintrag.group(1))
    fehlend = sorted(n for n in namen if n not in man)
    if not namen:
        sys.exit(f"{programm} --help nennt nichts")
    if fehlend:
        sys.exit(f"{seite} nennt nicht, was {programm} --help nennt: " + ", ".join(fehlend))
    print(f"{seite}: alle {len(namen)} Angaben der Hilfe stehen in der Handbuchseite")


if __name__ == "__main__":
    main()
