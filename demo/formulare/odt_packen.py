"""odt_packen.py QUELLORDNER ZIELORDNER

Packs every subfolder NAME of QUELLORDNER (the XML parts of an OpenDocument
file: mimetype, META-INF/manifest.xml, content.xml, styles.xml, ...) into
ZIELORDNER/NAME.odt. The mimetype goes first and uncompressed, as the format
asks, so that office programs recognise the file by its first bytes.
"""
import os
import sys
import zipfile


def packe(quelle, ziel):
    with zipfile.ZipFile(ziel + ".neu", "w") as z:
        z.write(os.path.join(quelle, "mimetype"), "mimetype", compress_type=zipfile.ZIP_STORED)
        for wurzel, ordner, dateien in os.walk(quelle):
            ordner.sort()
            for name in sorted(dateien):
                pfad = os.path.join(wurzel, name)
                teil = os.path.relpath(pfad, quelle).replace(os.sep, "/")
                if teil != "mimetype":
                    z.write(pfad, teil, compress_type=zipfile.ZIP_DEFLATED)
    os.replace(ziel + ".neu", ziel)


def main():
    if len(sys.argv) != 3:
        sys.exit("Aufruf: odt_packen.py QUELLORDNER ZIELORDNER")
    quelle, ziel = sys.argv[1], sys.argv[2]
    os.makedirs(ziel, exist_ok=True)
    for name in sorted(os.listdir(quelle)):
        teile = os.path.join(quelle, name)
        if not os.path.isfile(os.path.join(teile, "mimetype")):
            continue
        packe(teile, os.path.join(ziel, name + ".odt"))


if __name__ == "__main__":
    main()
