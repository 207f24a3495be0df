#!/usr/bin/python3
"""LibreOffice's own warm conversion, the yardstick of the converter benchmarks.

An instance of its own (its own profile and pipe; nothing of our converter), kept
running; each document is loaded hidden and stored with storeToURL, by two UNO calls:

    referenz.py PROFILORDNER

reads one HTML path a line from standard input, converts it to PATH.pdf beside it, and
answers with the seconds that load and store took (closing the document afterwards is
not counted), one line each ("bereit" once the instance runs). Without an import filter LibreOffice opens HTML as a web page; the PDF
is the web PDF export with form fields. The benchmarks ask it between their own runs,
so that both see the same machine.
"""
import os
import shutil
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def eigenschaft(name, wert):
    p = PropertyValue()
    p.Name, p.Value = name, wert
    return p


def main(profil):
    name = "referenz_%d" % os.getpid()
    # The binary itself, so that ending the process ends LibreOffice.
    programm = os.path.join(os.path.dirname(os.path.realpath(shutil.which("soffice"))),
                            "soffice.bin")
    befehl = [programm, "-env:UserInstallation=" + uno.systemPathToFileUrl(profil),
              "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
              "--nolockcheck", "--accept=pipe,name=%s;urp;" % name]
    office = subprocess.Popen(befehl, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        lokal = uno.getComponentContext()
        aufloeser = lokal.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", lokal)
        frist = time.monotonic() + 120
        while True:
            try:
                kontext = aufloeser.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % name)
                break
            except Exception:
                if time.monotonic() > frist:
                    raise
                if office.poll() is not None:  # a new profile: LibreOffice starts again
                    office = subprocess.Popen(befehl, stdin=subprocess.DEVNULL,
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(0.1)
        desktop = kontext.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop",
                                                                   kontext)
        felder = uno.Any("[]com.sun.star.beans.PropertyValue",
                         (eigenschaft("ExportFormFields", True),))
        speichern = (eigenschaft("FilterName", "writer_web_pdf_Export"),
                     eigenschaft("Overwrite", True), eigenschaft("FilterData", felder))
        print("bereit", flush=True)
        for zeile in sys.stdin:
            datei = zeile.rstrip("\n")
            beginn = time.monotonic()
            doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(datei), "_blank", 0,
                                               (eigenschaft("Hidden", True),))
            doc.storeToURL(uno.systemPathToFileUrl(datei + ".pdf"), speichern)
            sekunden = time.monotonic() - beginn  # the PDF is there; closing is not counted
            doc.close(True)
            print("%.4f" % sekunden, flush=True)
        desktop.terminate()
        office.wait(30)
    finally:
        if office.poll() is None:
            office.kill()
            office.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
