#!/usr/bin/python3
"""Makes the converter's protocol (protokoll.json) into what the build hands to each side:

    protokoll_erzeugen.py PROTOKOLL.json PROGRAMMVERSION AUS.h AUS.json

AUS.h is the C++ client's header of the same names and values; AUS.json is the
definition with the program's version added, installed beside the service. The
version both sides compare is "<protokoll>-<program version>", so that a service of
another installed program is never taken for ours.
"""
import json
import os
import sys


def kamel(name):
    return "".join(teil.capitalize() for teil in name.split("_"))


def text(wert):
    return json.dumps(wert, ensure_ascii=False)


def header(p, version):
    z = ["// Made by wandler/protokoll_erzeugen.py from wandler/protokoll.json at build time.",
         "#pragma once", "", "#include <string_view>", "", "namespace wandler::protokoll {", "",
         "inline constexpr std::string_view kVersion = %s;" % text(version)]
    for name in ("adresse", "ordner_variable", "ordner_im_cache"):
        z.append("inline constexpr std::string_view k%s = %s;" % (kamel(name), text(p[name])))
    for name in ("lebenszeichen_s", "antwort_zeitlimit_s"):
        z.append("inline constexpr int k%s = %d;" % (kamel(name), p[name]))
    for gruppe, art in (("fragen", "std::string_view"), ("zeilen", "std::string_view"),
                        ("codes", "int")):
        z += ["", "namespace %s {" % gruppe]
        for name, wert in p[gruppe].items():
            z.append("inline constexpr %s k%s = %s;" % (art, kamel(name), text(wert)))
        z.append("}  // namespace %s" % gruppe)
    z += ["", "}  // namespace wandler::protokoll", ""]
    return "\n".join(z)


def schreibe(pfad, inhalt):
    """Writes only what changed, beside the target and renamed onto it."""
    try:
        with open(pfad, encoding="utf-8") as f:
            if f.read() == inhalt:
                return
    except OSError:
        pass
    with open(pfad + ".neu", "w", encoding="utf-8") as f:
        f.write(inhalt)
    os.replace(pfad + ".neu", pfad)


def main(argv):
    quelle, programm, aus_h, aus_json = argv
    with open(quelle, encoding="utf-8") as f:
        p = json.load(f)
    p["programm"] = programm
    schreibe(aus_h, header(p, "%s-%s" % (p["protokoll"], programm)))
    schreibe(aus_json, json.dumps(p, ensure_ascii=False, indent=2) + "\n")


if __name__ == "__main__":
    main(sys.argv[1:])
