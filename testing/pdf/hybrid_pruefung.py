#!/usr/bin/python3
"""Reads back what a hybrid e-invoice carries (pypdf), one fact per line:

  version 1.7
  af xrechnung.xml /Alternative text/xml
  ausgabeabsicht /GTS_PDFA1 <sha256 of the ICC profile>
  xmp <the XMP packet on one line>

Usage: hybrid_pruefung.py FILE.pdf
"""
import hashlib
import sys

from pypdf import PdfReader


def main():
    pfad = sys.argv[1]
    with open(pfad, "rb") as f:
        kopf = f.read(16)
    print("version", kopf[5:8].decode("ascii"))
    r = PdfReader(pfad)
    katalog = r.trailer["/Root"]
    for spec in katalog.get("/AF", []):
        spec = spec.get_object()
        datei = spec["/EF"]["/F"].get_object()
        print("af", spec.get("/UF", spec.get("/F")), spec.get("/AFRelationship"),
              str(datei.get("/Subtype", "")).lstrip("/").replace("#2F", "/"))
    for absicht in katalog.get("/OutputIntents", []):
        absicht = absicht.get_object()
        profil = absicht["/DestOutputProfile"].get_object().get_data()
        print("ausgabeabsicht", absicht["/S"], hashlib.sha256(profil).hexdigest())
    xmp = katalog["/Metadata"].get_object()
    print("xmpfilter", xmp.get("/Filter", "keiner"))
    print("xmp", xmp.get_data().decode("utf-8").replace("\n", " "))


main()
