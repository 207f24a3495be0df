"""Conversions through the swriter.exe launcher: with the real LibreOffice (Umwandlung),
and with the stand-in office (office_attrappe.py beside this file) for the service's
faults, renewals and its own life (Stoerungen, Dienst), which are told to the stand-in
instead of being provoked in a LibreOffice.

The launcher gets the arguments as the process layer hands them over (Windows command
line split, paths mapped). Every test that starts a warm instance ends it by its process
id. Exits with 77 (skipped) when what a class needs is missing: LibreOffice (the launchers
are installed only where it is), and for the real conversions python3-uno, pypdf and
pdftotext.
"""
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from pathlib import Path

QUELLE = Path(__file__).resolve().parents[2]
DATEN = QUELLE / "tests" / "data" / "konverter"
ATTRAPPE = Path(__file__).resolve().with_name("office_attrappe.py")
MM = 25.4 / 72
# The classes that convert with the real LibreOffice.
ECHT = ("Umwandlung",)

FEHLT = [name for name, da in (("soffice", shutil.which("soffice")),) if not da]
FEHLT_ECHT = [name for name, da in (("pdftotext", shutil.which("pdftotext")),) if not da]
try:
    import uno  # noqa: F401
    from pypdf import PdfReader
except ImportError as e:
    FEHLT_ECHT.append(e.name)
if __name__ == "__main__":
    fehlt = FEHLT + (FEHLT_ECHT if set(sys.argv[1:]) & set(ECHT) or len(sys.argv) < 2 else [])
    if fehlt:
        print("übersprungen: es fehlt " + ", ".join(fehlt))
        sys.exit(77)

PDF = "pdf:writer_pdf_Export"
PDF_FELDER = 'pdf:writer_pdf_Export:{"ExportFormFields":{"type":"boolean","value":"true"}}'


class Starter:
    """Launchers installed into a drive folder of their own, and the converter's folder."""

    def __init__(self, basis, leerlauf=120, attrappe=False, **umgebung):
        self.basis = Path(basis)
        laufwerk = self.basis / "c"
        subprocess.run(["bash", str(QUELLE / "scripts" / "install-launchers.sh"), str(laufwerk),
                        str(self.basis / "keine-daten")], check=True, stdout=subprocess.DEVNULL)
        self.swriter = laufwerk / "Program Files" / "LibreOffice" / "program" / "swriter.exe"
        self.wandler_ordner = self.basis / "wandler"
        self.profil = self.wandler_ordner / "profil"
        self.umgebung = dict(os.environ, BT_WANDLER_ORDNER=str(self.wandler_ordner),
                             BT_WANDLER_LEERLAUF=str(leerlauf), BT_WANDLER_ZEITEN="1", **umgebung)
        self.umgebung.pop("BT_WANDLER", None)
        self.umgebung.pop("BT_WANDLER_ATTRAPPE", None)
        if attrappe:
            self.umgebung["BT_WANDLER_ATTRAPPE"] = str(ATTRAPPE)
        self.gestartet = set()  # the services and LibreOffice processes seen, to end them

    def befehle(self, *zeilen):
        """Tells the stand-in office what to do ("NAME BEFEHL [SEKUNDEN]", see
        office_attrappe.py)."""
        self.wandler_ordner.mkdir(exist_ok=True)
        with open(self.wandler_ordner / "attrappe.befehle", "a") as f:
            f.write("".join(z + "\n" for z in zeilen))

    def attrappe_protokoll(self):
        """The conversions the stand-in saw: (process id, source name, command)."""
        try:
            text = (self.wandler_ordner / "attrappe.protokoll").read_text()
        except OSError:
            return []
        return [(int(z.split()[0]), z.split()[1], z.split()[2]) for z in text.splitlines()]

    def starte(self, datei, ausgabe, ziel=PDF, route="warm", programm=None, **popen):
        """Starts the launcher as the system does: --headless --convert-to ... --outdir."""
        umgebung = dict(self.umgebung)
        befehl = [str(programm or self.swriter)]
        if route == "kalt":
            umgebung["BT_WANDLER"] = "kalt"
        befehl += ["--headless", "--convert-to", ziel, "--outdir", str(ausgabe), str(datei)]
        return subprocess.Popen(befehl, env=umgebung, **popen)

    def wandle(self, datei, ausgabe, ziel=PDF, route="warm", programm=None):
        p = self.starte(datei, ausgabe, ziel, route, programm, stdout=subprocess.PIPE,
                        stderr=subprocess.STDOUT)
        aus, _ = p.communicate(timeout=240)
        self.merke_prozesse()
        return p.returncode, aus.decode(errors="replace")

    def verwalte(self, befehl):
        """swriter.exe --wandler start|stop|status: exit status and output."""
        lauf = subprocess.run([str(self.swriter), "--wandler", befehl], env=self.umgebung,
                              capture_output=True, text=True, timeout=240)
        self.merke_prozesse()
        return lauf.returncode, lauf.stdout + lauf.stderr

    def dienst_pid(self):
        """The service's process id, when dienst.pid names a living service of ours (a
        file left by a killed service is not taken for one)."""
        try:
            pid = int((self.wandler_ordner / "dienst.pid").read_text())
        except (OSError, ValueError):
            return None
        try:
            teile = Path("/proc/%d/cmdline" % pid).read_bytes().split(b"\0")
        except OSError:
            return None
        return pid if b"--dienst" in teile and prozess_lebt(pid) else None

    def office_pids(self):
        """LibreOffice processes running on the service's profile."""
        return [p for p in prozesse_mit("UserInstallation=file://" + str(self.profil))
                if prozess_lebt(p)]

    def merke_prozesse(self):
        self.gestartet.update(self.office_pids())
        if self.dienst_pid():
            self.gestartet.add(self.dienst_pid())

    def log(self):
        try:
            return (self.wandler_ordner / "dienst.log").read_text(errors="replace")
        except OSError:
            return ""

    def beende_dienst(self):
        """Ends the warm instance by its process id (the service's process group holds the
        service and its LibreOffice), then whatever else this test saw start."""
        self.merke_prozesse()
        pid = self.dienst_pid()
        if pid is not None:
            with_signal(pid, signal.SIGTERM)
            if not warte(lambda: not prozess_lebt(pid), 20):
                with_signal(pid, signal.SIGKILL)
        for pid in self.gestartet:
            with contextlib.suppress(OSError):
                os.kill(pid, signal.SIGCONT)
                os.kill(pid, signal.SIGKILL)


def with_signal(pid, sig):
    try:
        os.killpg(pid, sig)
    except ProcessLookupError:
        pass


def prozess_lebt(pid):
    try:
        return Path("/proc/%d/stat" % pid).read_text().split(")")[-1].split()[0] != "Z"
    except OSError:
        return False


def prozesse_mit(text):
    """Process ids whose command line contains `text`."""
    gefunden = []
    for eintrag in Path("/proc").iterdir():
        if eintrag.name.isdigit():
            try:
                if text.encode() in (eintrag / "cmdline").read_bytes():
                    gefunden.append(int(eintrag.name))
            except OSError:
                pass
    return gefunden


def warte(bedingung, sekunden):
    frist = time.monotonic() + sekunden
    while time.monotonic() < frist:
        if bedingung():
            return True
        time.sleep(0.05)
    return bedingung()


def pdf_inhalt(pfad):
    """What a reader sees of a PDF: page sizes, the text of each page, and the form
    fields with their page, kind, value and rectangle (mm from the page's top left)."""
    leser = PdfReader(str(pfad))
    seiten, felder = [], []
    for nr, seite in enumerate(leser.pages, 1):
        hoehe = float(seite.mediabox.height)
        seiten.append((round(float(seite.mediabox.width)), round(hoehe)))
        for verweis in seite.get("/Annots") or []:
            feld = verweis.get_object()
            if feld.get("/Subtype") != "/Widget":
                continue
            x1, y1, x2, y2 = (float(v) for v in feld["/Rect"])
            felder.append((nr, str(feld.get("/FT")), str(feld.get("/V")),
                           (x1 * MM, (hoehe - y2) * MM, x2 * MM, (hoehe - y1) * MM)))
    texte = [subprocess.run(["pdftotext", "-layout", "-f", str(n), "-l", str(n), str(pfad), "-"],
                            capture_output=True, text=True, check=True).stdout
             for n in range(1, len(seiten) + 1)]
    return seiten, texte, felder


def woerter(text):
    return " ".join(text.split())


def brief_zeilen(html):
    """The lines of the letter in the preformatted block, without markup."""
    text = html.read_bytes().decode("cp1252")
    text = text[text.index("<PRE"):text.index("</PRE>")]
    text = re.sub(r"<[^>]*>", "", text.split(">", 1)[1])
    return [woerter(z) for z in text.splitlines() if z.strip()]


def png_zeilen(pfad):
    """Width, height and the rows of grey values (0 black .. 255 white) of an 8-bit PNG
    without interlacing, as LibreOffice and our drawings write them."""
    import struct
    import zlib
    daten = Path(pfad).read_bytes()
    pos, idat = 8, b""
    while pos < len(daten):
        laenge, art = struct.unpack(">I4s", daten[pos:pos + 8])
        inhalt = daten[pos + 8:pos + 8 + laenge]
        if art == b"IHDR":
            breite, hoehe, tiefe, farbtyp = struct.unpack(">IIBB", inhalt[:10])
        elif art == b"IDAT":
            idat += inhalt
        pos += 12 + laenge
    assert tiefe == 8, tiefe
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[farbtyp]
    roh, zeilen, vorige = zlib.decompress(idat), [], bytearray(breite * bpp)
    schritt = breite * bpp + 1
    for y in range(hoehe):
        filt, z = roh[y * schritt], bytearray(roh[y * schritt + 1:(y + 1) * schritt])
        for i in range(len(z)):
            a = z[i - bpp] if i >= bpp else 0
            b, c = vorige[i], vorige[i - bpp] if i >= bpp else 0
            if filt == 1:
                z[i] = (z[i] + a) & 255
            elif filt == 2:
                z[i] = (z[i] + b) & 255
            elif filt == 3:
                z[i] = (z[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                z[i] = (z[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        vorige = z
        zeilen.append([min(z[x * bpp:x * bpp + min(bpp, 3)]) for x in range(breite)])
    return breite, hoehe, zeilen


def dunkles_rechteck(pfad):
    """Where the drawing of a page image lies: the box around its dark pixels, as
    fractions of the image's width and height."""
    breite, hoehe, zeilen = png_zeilen(pfad)
    xs = [x for z in zeilen for x, g in enumerate(z) if g < 128]
    ys = [y for y, z in enumerate(zeilen) if any(g < 128 for g in z)]
    return min(xs) / breite, min(ys) / hoehe, max(xs) / breite, max(ys) / hoehe


class Umwandlung(unittest.TestCase):
    # One warm instance for the class; the tests that end it start their own.
    @classmethod
    def setUpClass(cls):
        cls.basis = Path(tempfile.mkdtemp(prefix="bt-wandler-"))
        cls.starter = Starter(cls.basis)

    @classmethod
    def tearDownClass(cls):
        cls.starter.beende_dienst()
        shutil.rmtree(cls.basis, ignore_errors=True)

    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="test-", dir=self.basis))
        self.dokumente = self.tmp / "DERA"
        shutil.copytree(DATEN, self.dokumente)

    def umgewandelt(self, name, route, ziel=PDF):
        ausgabe = self.tmp / route
        rc, aus = self.starter.wandle(self.dokumente / name, ausgabe, ziel, route)
        pdf = ausgabe / (Path(name).stem + ".pdf")
        self.assertEqual(rc, 0, aus)
        self.assertTrue(pdf.exists(), aus)
        self.assertIn("wandler: %s," % route, aus)  # the route asked for, no fallback
        # Nothing left behind: no half file, no lock file beside the source.
        self.assertEqual(sorted(p.name for p in ausgabe.iterdir()), [pdf.name])
        self.assertEqual([p.name for p in self.dokumente.iterdir() if p.name.startswith(".")], [])
        return pdf_inhalt(pdf)

    def assertGleicheFelder(self, a, b, toleranz_mm, wo=""):
        self.assertEqual(len(a), len(b), wo)
        for fa, fb in zip(a, b):
            self.assertEqual(fa[:3], fb[:3], wo)
            for ka, kb in zip(fa[3], fb[3]):
                self.assertAlmostEqual(ka, kb, delta=toleranz_mm, msg="%s %s %s" % (wo, fa, fb))

    def test_letter_is_whole_and_the_same_warm_and_cold(self):
        zeilen = brief_zeilen(self.dokumente / "brief.html")
        ergebnisse = {r: self.umgewandelt("brief.html", r) for r in ("warm", "kalt")}
        seiten, texte, felder = ergebnisse["warm"]
        self.assertEqual(seiten, [(595, 842)])
        self.assertEqual(felder, [])
        # Every line of the letter, the first included, in its order on the one page.
        gefunden = woerter(texte[0])
        self.assertTrue(gefunden.startswith(zeilen[0]), texte[0])
        position = 0
        for zeile in zeilen:
            position = gefunden.find(zeile, position)
            self.assertGreaterEqual(position, 0, "fehlt: %r\n%s" % (zeile, texte[0]))
        self.assertEqual(ergebnisse["kalt"][:2], (seiten, texte))

    def test_positioned_form_is_the_same_warm_and_cold_with_fields_where_defined(self):
        warm = self.umgewandelt("antrag.html", "warm", PDF_FELDER)
        kalt = self.umgewandelt("antrag.html", "kalt", PDF_FELDER)
        seiten, texte, felder = warm
        self.assertEqual(seiten, [(595, 842)] * 2)
        self.assertIn("Antrag auf Beisetzung", texte[0])
        self.assertIn("Seite 1", texte[0])
        self.assertIn("Seite 2: Grabstelle", texte[1])
        # Page, kind, value and the top left corner (mm) as the markup places the fields.
        definiert = [
            (1, "/Tx", "Hans-Jürgen Schäfer", (50.0, 40.8)),
            (1, "/Tx", "08.12.2026", (50.0, 50.8)),
            (1, "/Btn", "/Yes", (30.0, 66.1)),  # the smaller box centred in its line
            (2, "/Tx", "Südfriedhof Köln, Feld 12", (60.0, 100.8)),
        ]
        self.assertEqual([f[:3] for f in felder], [d[:3] for d in definiert])
        for feld, (_, _, _, (links, oben)) in zip(felder, definiert):
            self.assertAlmostEqual(feld[3][0], links, delta=1.0, msg=feld)
            self.assertAlmostEqual(feld[3][1], oben, delta=1.0, msg=feld)
        self.assertEqual(kalt[:2], warm[:2])
        self.assertGleicheFelder(kalt[2], felder, 0.1, "kalt")

    def test_every_conversion_the_system_asks_for_arrives_warm(self):
        formulare = Path(os.environ.get("BT_BINARY_DIR", QUELLE / "build")) / "demo/data/F"
        if not formulare.is_dir():
            self.skipTest("the demo form folder is not built")
        sdraw = self.starter.swriter.with_name("sdraw.exe")
        seiten = 'pdf:writer_pdf_Export:{"PageRange":{"type":"string","value":"1-"}}'
        faelle = [  # launcher, source, target, the file's first bytes
            (sdraw, formulare / "Urnenanforderung.pdf", "png", b"\x89PNG"),
            (None, formulare / "Ueberfuehrung.jpg", "png", b"\x89PNG"),
            (None, formulare / "Trauerdruck.odt", "png", b"\x89PNG"),
            (None, formulare / "Trauerdruck.odt", seiten, b"%PDF"),
            (None, self.dokumente / "antrag.html", "odt", b"PK\x03\x04"),
        ]
        for programm, quelle, ziel, anfang in faelle:
            ausgabe = self.tmp / ("aus-" + quelle.name + "-" + ziel[:3])
            rc, aus = self.starter.wandle(quelle, ausgabe, ziel, programm=programm)
            self.assertEqual(rc, 0, aus)
            self.assertIn("wandler: warm,", aus, quelle)
            datei = ausgabe / (quelle.stem + "." + ziel[:3])
            self.assertEqual(datei.read_bytes()[:len(anfang)], anfang, datei)

    def test_a_scanned_page_becomes_a_page_image_that_it_fills(self):
        # The drivers turn a scanned form page into a PNG page image; its fields are
        # placed from the picture's corners, so the picture must fill the page.
        ausgabe = self.tmp / "bild"
        rc, aus = self.starter.wandle(self.dokumente / "seite1.png", ausgabe, "png")
        self.assertEqual(rc, 0, aus)
        vorher = dunkles_rechteck(self.dokumente / "seite1.png")
        nachher = dunkles_rechteck(ausgabe / "seite1.png")
        for a, b in zip(vorher, nachher):
            self.assertAlmostEqual(a, b, delta=0.01, msg="%s %s" % (vorher, nachher))

    def test_two_conversions_started_at_once_both_arrive_and_replace_the_old_pdf(self):
        for route in ("warm", "kalt"):
            ausgabe = self.tmp / ("gleichzeitig-" + route)
            ausgabe.mkdir()
            # An old PDF of the same name is replaced by renaming a new file onto it,
            # never rewritten in place.
            alt = ausgabe / "brief.pdf"
            alt.write_bytes(b"%PDF-1.4 alt\n")
            os.utime(alt, (time.time() - 3600,) * 2)
            inode_alt = alt.stat().st_ino
            beginn = time.time()
            laeufe = [self.starter.starte(self.dokumente / name, ausgabe, PDF, route,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                      for name in ("brief.html", "antrag.html")]
            for lauf in laeufe:
                _, fehler = lauf.communicate(timeout=240)
                self.assertEqual(lauf.returncode, 0, fehler)
            for name, text in (("brief.pdf", "Weißdornweg 12"), ("antrag.pdf", "Grabstelle")):
                self.assertIn(text, "".join(pdf_inhalt(ausgabe / name)[1]), route)
            self.assertNotEqual(alt.stat().st_ino, inode_alt, route)
            self.assertGreaterEqual(alt.stat().st_mtime, beginn - 1, route)

    def test_nothing_but_the_finished_file_ever_stands_in_the_target_folder(self):
        # LibreOffice writes into the converter's work folder; only the finished file is
        # renamed into the case folder, so neither a clerk nor a crash finds a
        # temporary file there.
        for route in ("warm", "kalt"):
            ausgabe = self.tmp / ("nur-fertig-" + route)
            ausgabe.mkdir()
            gesehen, ende = set(), threading.Event()

            def schauen():
                while not ende.is_set():
                    gesehen.update(p.name for p in ausgabe.iterdir())

            zuschauer = threading.Thread(target=schauen)
            zuschauer.start()
            try:
                rc, aus = self.starter.wandle(self.dokumente / "antrag.html", ausgabe, PDF, route)
            finally:
                ende.set()
                zuschauer.join()
            gesehen.update(p.name for p in ausgabe.iterdir())
            self.assertEqual(rc, 0, aus)
            self.assertEqual(gesehen, {"antrag.pdf"}, route)
        # The stored document is closed after the answer; its lock file goes with it.
        arbeit = self.starter.wandler_ordner / "arbeit"
        self.assertTrue(warte(lambda: not any(arbeit.iterdir()), 30),
                        [p.name for p in arbeit.iterdir()])

    def test_warm_instance_keeps_no_caller_stream_stays_warm_and_ends_by_its_id(self):
        self.starter = Starter(self.tmp)
        self.addCleanup(self.starter.beende_dienst)
        # communicate() returns only when no process holds the pipes any more.
        p = self.starter.starte(self.dokumente / "brief.html", self.tmp / "a", PDF,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        p.communicate(timeout=120)
        self.assertEqual(p.returncode, 0)
        pid = self.starter.dienst_pid()
        self.assertIsNotNone(pid)
        self.assertTrue(prozess_lebt(pid))
        profil = str(self.starter.wandler_ordner / "profil")
        self.assertTrue(prozesse_mit(profil), "no LibreOffice with the warm profile")
        self.assertTrue((self.starter.wandler_ordner / "dienst.log").exists())

        rc, aus = self.starter.wandle(self.dokumente / "antrag.html", self.tmp / "b")
        self.assertEqual(rc, 0, aus)
        self.assertEqual(self.starter.dienst_pid(), pid)

        self.starter.beende_dienst()
        self.assertTrue(warte(lambda: not prozesse_mit(profil), 20), prozesse_mit(profil))

    @unittest.skipUnless(os.getuid() == 0, "needs root to act as another user")
    def test_the_service_refuses_another_users_request(self):
        rc, aus = self.starter.wandle(self.dokumente / "brief.html", self.tmp / "erst")
        self.assertEqual(rc, 0, aus)
        sys.path.insert(0, str(self.starter.swriter.parent))
        import wandler_gemeinsam

        adresse = wandler_gemeinsam.dienst_adresse(self.starter.wandler_ordner)
        ziel = self.tmp / "brief.pdf"
        # A request the service would carry out for its own user.
        anfrage = json.dumps({"umwandeln": ["--convert-to", "pdf", "--outdir", str(self.tmp),
                                            str(self.dokumente / "brief.html")],
                              "ordner": str(self.tmp), "version": wandler_gemeinsam.VERSION})
        fremder = ("import socket, sys\n"
                   "s = socket.socket(socket.AF_UNIX)\n"
                   "s.connect('\\0' + sys.argv[1])\n"
                   "try:\n"
                   "    s.sendall(sys.argv[2].encode() + b'\\n')\n"
                   "    print(s.makefile('rb').readline().decode() or 'abgewiesen')\n"
                   "except OSError:\n"
                   "    print('abgewiesen')\n")
        lauf = subprocess.run(["/usr/bin/python3", "-c", fremder, adresse[1:], anfrage],
                              capture_output=True, text=True, timeout=60,
                              preexec_fn=lambda: os.setuid(65534))
        self.assertEqual(lauf.stdout.strip(), "abgewiesen", lauf.stderr)
        self.assertFalse(ziel.exists())

    def test_a_file_that_cannot_be_converted_gives_no_pdf_and_a_failing_status(self):
        kaputt = self.dokumente / "kaputt.odt"
        kaputt.write_bytes(b"PK\x03\x04 kein ODT")
        for name in ("fehlt.html", "kaputt.odt"):
            ausgabe = self.tmp / ("aus-" + name)
            rc, aus = self.starter.wandle(self.dokumente / name, ausgabe)
            self.assertNotEqual(rc, 0, name)
            self.assertEqual(list(ausgabe.glob("*")) if ausgabe.exists() else [], [], name)
        # The warm instance is still there for the next letter.
        rc, aus = self.starter.wandle(self.dokumente / "brief.html", self.tmp / "danach")
        self.assertEqual(rc, 0, aus)


class EigenerDienst(unittest.TestCase):
    """Each test with a service, a stand-in office and documents of its own; afterwards
    no process of them is left."""

    def setUp(self):
        self.tmp = Path(tempfile.mkdtemp(prefix="bt-wandler-"))
        self.addCleanup(shutil.rmtree, self.tmp, ignore_errors=True)
        self.dokumente = self.tmp / "DERA"
        shutil.copytree(DATEN, self.dokumente)

    def starter(self, starten=True, **umgebung):
        s = Starter(self.tmp, attrappe=True, **umgebung)
        self.addCleanup(self.nichts_bleibt, s)
        self.addCleanup(s.beende_dienst)
        if starten:
            rc, aus = s.verwalte("start")
            self.assertEqual(rc, 0, aus + s.log())
            self.assertEqual(len(s.office_pids()), 1, aus)
        return s

    def nichts_bleibt(self, s):
        self.assertTrue(warte(lambda: not any(prozess_lebt(p) for p in s.gestartet), 20),
                        [p for p in s.gestartet if prozess_lebt(p)])
        self.assertEqual(s.office_pids(), [])

    def in_arbeit(self, s):
        """Waits until the service hands a conversion to LibreOffice."""
        self.assertTrue(warte(lambda: "In Arbeit:" in s.verwalte("status")[1], 60), s.log())

    def nur(self, ordner, *namen):
        """The folder holds these files and nothing else (no half file, no hidden one)."""
        self.assertEqual(sorted(p.name for p in ordner.iterdir()) if ordner.exists() else [],
                         sorted(namen))


class Stoerungen(EigenerDienst):
    def test_libreoffice_killed_during_a_conversion_the_file_arrives_from_a_fresh_one(self):
        s = self.starter()
        [alt] = s.office_pids()
        s.befehle("brief.html sterben")
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "a")
        self.assertEqual(rc, 0, aus + s.log())
        self.nur(self.tmp / "a", "brief.pdf")
        self.assertIn("beendet worden; neuer Versuch", s.log())
        self.assertFalse(prozess_lebt(alt))
        [neu] = s.office_pids()
        self.assertNotEqual(neu, alt)
        self.assertEqual([(p, b) for p, n, b in s.attrappe_protokoll() if n == "brief.html"],
                         [(alt, "sterben"), (neu, "antworten")])
        # The next conversion is warm again, on that instance.
        rc, aus = s.wandle(self.dokumente / "antrag.html", self.tmp / "b")
        self.assertEqual(rc, 0, aus)
        self.assertIn("wandler: warm,", aus)
        self.assertEqual(s.office_pids(), [neu])

    def test_hung_libreoffice_is_killed_after_the_time_limit_and_nothing_queued_is_lost(self):
        # (A time limit that a loaded machine does not reach by accident.)
        s = self.starter(BT_WANDLER_ZEITLIMIT="3")
        [alt] = s.office_pids()
        s.befehle("brief.html haengen")
        beginn = time.monotonic()
        laeufe = [s.starte(self.dokumente / "brief.html", self.tmp / "a", stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)]
        self.in_arbeit(s)
        laeufe += [s.starte(self.dokumente / "antrag.html", self.tmp / "b", ziel,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                   for ziel in (PDF_FELDER, "odt")]
        for lauf in laeufe:
            aus = lauf.communicate(timeout=120)[0].decode()
            self.assertEqual(lauf.returncode, 0, aus + s.log())
        self.assertGreaterEqual(time.monotonic() - beginn, 3)
        self.nur(self.tmp / "a", "brief.pdf")
        self.nur(self.tmp / "b", "antrag.pdf", "antrag.odt")
        self.assertIn("in 3 s nicht umgewandelt und wurde beendet; neuer Versuch", s.log())
        self.assertFalse(prozess_lebt(alt))
        self.assertEqual(len(s.office_pids()), 1)
        # What was queued behind the hung one went to the fresh instance, none was lost.
        [neu] = s.office_pids()
        self.assertEqual([(p, n) for p, n, _ in s.attrappe_protokoll() if n != "aufwaermen.html"],
                         [(alt, "brief.html")] + [(neu, n) for n in ("brief.html", "antrag.html",
                                                                     "antrag.html")])

    def test_a_conversion_that_fails_twice_gives_a_failing_status_and_the_service_goes_on(self):
        s = self.starter()
        dienst = s.dienst_pid()
        # The instance it is tried on dies, and so does the fresh one.
        s.befehle("brief.html sterben", "brief.html sterben")
        lauf = s.starte(self.dokumente / "brief.html", self.tmp / "a", stdout=subprocess.PIPE,
                        stderr=subprocess.PIPE)
        fehler = lauf.communicate(timeout=120)[1].decode()
        s.merke_prozesse()
        self.assertEqual(lauf.returncode, 1, fehler)
        self.assertIn("brief.html wurde nicht umgewandelt: ", fehler)
        self.assertIn("brief.html wurde nicht umgewandelt: ", s.log())
        self.assertIn("(auch im zweiten Versuch)", s.log())
        self.nur(self.tmp / "a")
        rc, aus = s.wandle(self.dokumente / "antrag.html", self.tmp / "b")
        self.assertEqual(rc, 0, aus + s.log())
        self.assertIn("wandler: warm,", aus)
        self.assertEqual(s.dienst_pid(), dienst)

    def test_libreoffice_that_dies_or_hangs_while_idle_is_replaced_before_the_next_document(self):
        s = self.starter(BT_WANDLER_AUFFRISCHEN="0.3", BT_WANDLER_ZEITLIMIT="3")
        [erste] = s.office_pids()
        os.kill(erste, signal.SIGKILL)
        # The fresh instance, once it is warm and the service's own.
        zweite = []

        def neue_instanz():
            zweite[:] = re.findall(r"LibreOffice: Prozess (\d+),", s.verwalte("status")[1])
            return zweite and int(zweite[0]) != erste

        self.assertTrue(warte(neue_instanz, 60), s.log())
        zweite = int(zweite[0])
        # Found by the small conversion of an idle instance.
        s.befehle("aufwaermen.html haengen")
        self.assertTrue(warte(lambda: s.office_pids() and zweite not in s.office_pids(), 60))
        s.merke_prozesse()
        self.assertIn("(Prozess %d) ist ohne Auftrag beendet worden; neuer Start" % erste, s.log())
        self.assertIn("(Prozess %d) antwortet ohne Auftrag nicht mehr; neuer Start" % zweite,
                      s.log())
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "a")
        self.assertEqual(rc, 0, aus)
        self.assertIn("wandler: warm,", aus)

    def test_a_killed_service_is_not_taken_for_a_live_one_and_the_next_conversion_starts_one(self):
        s = self.starter()
        dienst = s.dienst_pid()
        [office] = s.office_pids()
        os.kill(dienst, signal.SIGKILL)
        # Its LibreOffice does not outlive it. (LibreOffice may be gone while the killed
        # service's last threads still hold its socket: both are waited for.)
        self.assertTrue(warte(lambda: not prozess_lebt(office), 20))
        self.assertTrue(warte(lambda: not prozess_lebt(dienst), 20))
        self.assertEqual((s.wandler_ordner / "dienst.pid").read_text().strip(), str(dienst))
        rc, aus = s.verwalte("status")
        self.assertEqual(rc, 3, aus)
        self.assertIn("läuft nicht", aus)
        # A LibreOffice on the profile that escaped its service is ended by the next one.
        rest = subprocess.Popen(["/usr/bin/python3", "-c", "import time; time.sleep(300)",
                                 "-env:UserInstallation=file://%s" % s.profil])
        self.addCleanup(rest.wait)
        self.addCleanup(rest.kill)
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "a")
        self.assertEqual(rc, 0, aus + s.log())
        self.nur(self.tmp / "a", "brief.pdf")
        self.assertNotIn(s.dienst_pid(), (None, dienst))
        self.assertEqual(rest.wait(20), -signal.SIGKILL)
        self.assertIn("LibreOffice-Prozesse eines früheren Dienstes beendet: [%d]" % rest.pid,
                      s.log())

    def test_libreoffice_is_renewed_between_conversions_after_so_many_and_above_its_memory(self):
        s = self.starter(BT_WANDLER_NEUSTART="2")
        laeufe = [s.starte(self.dokumente / name, self.tmp / ("a%d" % i), stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT)
                  for i, name in enumerate(["brief.html", "antrag.html"] * 3)]
        for lauf in laeufe:
            aus = lauf.communicate(timeout=120)[0].decode()
            self.assertEqual(lauf.returncode, 0, aus + s.log())
            s.merke_prozesse()
        for i, name in enumerate(["brief.pdf", "antrag.pdf"] * 3):
            self.nur(self.tmp / ("a%d" % i), name)
        # The renewal follows the answer of the conversion before it: the last one is
        # waited for.
        self.assertTrue(warte(lambda: s.log().count("wird nach 2 Umwandlungen neu gestartet") == 3
                              and s.log().count("LibreOffice bereit") == 4, 60), s.log())
        s.merke_prozesse()  # the fresh LibreOffice, to be ended with the test
        self.assertEqual(len(s.office_pids()), 1)

        self.assertEqual(s.verwalte("stop")[0], 0)
        s = self.starter(BT_WANDLER_SPEICHER="1")
        [alt] = s.office_pids()
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "b")
        self.assertEqual(rc, 0, aus)
        self.assertTrue(warte(lambda: s.office_pids() and alt not in s.office_pids(), 60))
        self.assertRegex(s.log(), r"wird bei \d+ MB Speicher \(Grenze 1 MB\) neu gestartet")

    def test_disk_full_or_folder_not_writable_fails_leaves_nothing_and_the_service_goes_on(self):
        s = self.starter(starten=False)
        voll, gesperrt, gut = self.tmp / "voll", self.tmp / "gesperrt", self.tmp / "gut"
        for o in (voll, gesperrt, gut):
            o.mkdir()
        umwandeln = ('"$1" --headless --convert-to \'%s\' --outdir "$2" "$3" >>"$4" 2>&1;'
                     ' echo $? >>"$4"' % PDF_FELDER)
        if os.getuid() == 0:
            # A small file system that is nearly full and a read-only one, seen only by
            # the processes of this test (their own mount namespace).
            skript = ('set -e; mount -t tmpfs -o size=64k tmpfs "$2"; head -c 40000 /dev/zero'
                      ' >"$2/fueller"; mount -t tmpfs -o ro tmpfs "$5"; set +e;'
                      ' "$1" --wandler start >/dev/null;'
                      ' for o in "$2" "$5" "$6"; do %s; done;'
                      ' echo "voll:" $(ls -A "$2") >>"$4"' % umwandeln.replace('"$2"', '"$o"'))
            befehl = ["unshare", "-m", "sh", "-c", skript, "sh", str(s.swriter), str(voll),
                      str(self.dokumente / "antrag.html"), str(self.tmp / "aus"), str(gesperrt),
                      str(gut)]
            probe = ["unshare", "-m", "mount", "-t", "tmpfs", "tmpfs", str(voll)]
            if subprocess.run(probe, capture_output=True).returncode != 0:
                self.skipTest("no mount namespace here")
        else:
            gesperrt.chmod(0o555)
            self.addCleanup(gesperrt.chmod, 0o755)
            befehl = ["sh", "-c", "for o in \"$5\" \"$6\"; do %s; done"
                      % umwandeln.replace('"$2"', '"$o"'), "sh", str(s.swriter), "",
                      str(self.dokumente / "antrag.html"), str(self.tmp / "aus"), str(gesperrt),
                      str(gut)]
        lauf = subprocess.run(befehl, env=s.umgebung, capture_output=True, text=True, timeout=300)
        s.merke_prozesse()
        self.assertEqual(lauf.returncode, 0, lauf.stderr)
        aus = (self.tmp / "aus").read_text()
        status = [z for z in aus.splitlines() if z.isdigit()]
        self.assertEqual(status, ["1", "1", "0"] if os.getuid() == 0 else ["1", "0"], aus)
        if os.getuid() == 0:
            self.assertIn("auf dem Datenträger von %s ist kein Platz mehr" % voll, aus)
            self.assertIn("\nvoll: fueller\n", aus)  # what the full file system holds
        self.assertIn("In den Ordner %s lässt sich nicht schreiben" % gesperrt, aus)
        self.nur(gesperrt)
        self.nur(gut, "antrag.pdf")
        self.assertEqual(aus.count("wandler: warm,"), 1, aus)  # no cold try of the failures
        self.assertEqual(len(s.office_pids()), 1)


class Dienst(EigenerDienst):
    def test_start_status_and_stop_and_a_warm_conversion_runs_no_script(self):
        s = self.starter(starten=False)
        rc, aus = s.verwalte("status")
        self.assertEqual((rc, aus.strip()), (3, "Der Umwandlungsdienst läuft nicht."))
        rc, aus = s.verwalte("start")
        self.assertEqual(rc, 0, aus)
        self.assertRegex(aus, r"Der Umwandlungsdienst läuft seit \d\d\.\d\d\.\d{4} "
                              r"[\d:]+ \(Prozess %d, \d+ MB Speicher\)" % s.dienst_pid())
        [office] = s.office_pids()
        # With the service running, the compiled launcher converts without its script
        # (and so without a shell or Python).
        skript = s.swriter.with_suffix(".sh")
        original = skript.read_bytes()
        skript.write_text("#!/bin/sh\ntouch '%s'\nexit 1\n" % (self.tmp / "skript-lief"))
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "a")
        skript.write_bytes(original)
        self.assertEqual(rc, 0, aus)
        self.assertFalse((self.tmp / "skript-lief").exists())
        self.nur(self.tmp / "a", "brief.pdf")
        rc, aus = s.verwalte("status")
        self.assertEqual(rc, 0, aus)
        self.assertIn("Umwandlungen: 1;", aus)
        self.assertRegex(aus, r"LibreOffice: Prozess %d, 1 Umwandlungen, \d+ MB Speicher" % office)
        rc, aus = s.verwalte("start")  # running already: says so
        self.assertEqual(rc, 0, aus)
        self.assertEqual(s.office_pids(), [office])

        dienst = s.dienst_pid()
        rc, aus = s.verwalte("stop")
        self.assertEqual((rc, aus.strip()), (0, "Der Umwandlungsdienst ist beendet."))
        self.assertEqual(s.office_pids(), [])
        self.assertTrue(warte(lambda: not prozess_lebt(dienst), 10))
        self.assertFalse((s.wandler_ordner / "dienst.pid").exists())

    def test_prestarts_at_once_make_one_service_and_a_conversion_asked_meanwhile_is_warm(self):
        # The generator's pre-start, as the list window and a form called directly ask
        # for it (in the background, more than once when the clerk is quick), and the
        # document's conversion right behind it, while LibreOffice is still starting.
        s = self.starter(starten=False)
        vorstarts = [subprocess.Popen([str(s.swriter), "--wandler", "vorstart"], env=s.umgebung,
                                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
                     for _ in range(2)]
        for lauf in vorstarts:
            aus = lauf.communicate(timeout=60)[0].decode()
            self.assertEqual((lauf.returncode, aus), (0, ""), s.log())
        # The service answers at its socket a moment before it has written its pid file.
        self.assertTrue(warte(s.dienst_pid, 10), s.log())
        s.merke_prozesse()
        dienst = s.dienst_pid()
        rc, aus = s.wandle(self.dokumente / "antrag.html", self.tmp / "a", PDF_FELDER)
        self.assertEqual(rc, 0, aus + s.log())
        self.assertIn("wandler: warm,", aus)
        self.nur(self.tmp / "a", "antrag.pdf")
        self.assertEqual(s.dienst_pid(), dienst)
        self.assertEqual(len(s.office_pids()), 1)
        self.assertEqual(s.log().count("LibreOffice bereit"), 1, s.log())
        # A service that runs: the pre-start returns at once and starts nothing more.
        lauf = subprocess.run([str(s.swriter), "--wandler", "vorstart"], env=s.umgebung,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual((lauf.returncode, lauf.stdout + lauf.stderr), (0, ""))
        self.assertEqual(s.dienst_pid(), dienst)

    def test_the_service_ends_when_idle_and_when_the_users_session_ends(self):
        s = self.starter(leerlauf=2)
        dienst = s.dienst_pid()
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "a")
        self.assertEqual(rc, 0, aus)
        self.assertTrue(warte(lambda: not prozess_lebt(dienst) and not s.office_pids(), 30))
        self.assertFalse((s.wandler_ordner / "dienst.pid").exists())
        self.assertIn("nach 2 s ohne Umwandlung beendet", s.log())

        # Started within a session: ends when its runtime folder goes, busy or not.
        laufzeit = self.tmp / "laufzeit"
        laufzeit.mkdir(mode=0o700)
        s.umgebung.update(XDG_RUNTIME_DIR=str(laufzeit), BT_WANDLER_LEERLAUF="3600")
        rc, aus = s.verwalte("start")
        self.assertEqual(rc, 0, aus)
        dienst = s.dienst_pid()
        shutil.rmtree(laufzeit)
        self.assertTrue(warte(lambda: not prozess_lebt(dienst) and not s.office_pids(), 30))
        self.assertIn("die Sitzung des Benutzers ist zu Ende (%s fehlt)" % laufzeit, s.log())

        # A test's folder removed with the service's in it: the service ends, and a
        # conversion that comes late (its file gone too) starts none.
        del s.umgebung["XDG_RUNTIME_DIR"]
        rc, aus = s.verwalte("start")
        self.assertEqual(rc, 0, aus)
        dienst = s.dienst_pid()
        shutil.rmtree(s.wandler_ordner)
        self.assertTrue(warte(lambda: not prozess_lebt(dienst) and not s.office_pids(), 30))
        rc, aus = s.wandle(self.tmp / "weg.html", self.tmp / "a")
        self.assertEqual(rc, 1, aus)
        self.assertIn("Datei nicht gefunden", aus)
        self.assertIsNone(s.dienst_pid())
        self.assertEqual(s.office_pids(), [])


    def test_a_service_of_another_version_is_ended_and_ours_converts(self):
        s = self.starter(starten=False)
        # The service as an older program installed it, in a folder of its own.
        alt = self.tmp / "alt"
        alt.mkdir()
        for datei in s.swriter.parent.glob("wandler*.py"):
            shutil.copy(datei, alt)
        protokoll = json.loads((s.swriter.parent / "protokoll.json").read_text())
        protokoll["programm"] = "0.0.1-alt"
        (alt / "protokoll.json").write_text(json.dumps(protokoll))

        def alten_starten():
            lauf = subprocess.run([sys.executable, str(alt / "wandler.py"), "--wandler", "start"],
                                  env=s.umgebung, capture_output=True, text=True, timeout=60)
            self.assertEqual(lauf.returncode, 0, lauf.stdout + lauf.stderr + s.log())
            s.merke_prozesse()
            return s.dienst_pid()

        # A conversion: the compiled launcher finds it of another version and hands over to
        # its script, which ends it and starts ours.
        altdienst = alten_starten()
        rc, aus = s.wandle(self.dokumente / "brief.html", self.tmp / "a")
        self.assertEqual(rc, 0, aus + s.log())
        self.assertIn("wandler: warm,", aus)
        self.nur(self.tmp / "a", "brief.pdf")
        self.assertTrue(warte(lambda: not prozess_lebt(altdienst), 20))
        self.assertNotIn(s.dienst_pid(), (None, altdienst))
        self.assertIn("Version 2-0.0.1-alt wird durch Version ", s.log())
        # It converted nothing: brief.html was converted once, by our service's office.
        self.assertEqual([n for _, n, _ in s.attrappe_protokoll()].count("brief.html"), 1)

        # The generator's pre-start replaces it too.
        altdienst = alten_starten()
        lauf = subprocess.run([str(s.swriter), "--wandler", "vorstart"], env=s.umgebung,
                              capture_output=True, text=True, timeout=60)
        self.assertEqual((lauf.returncode, lauf.stdout + lauf.stderr), (0, ""))
        self.assertTrue(warte(lambda: not prozess_lebt(altdienst), 20))
        self.assertTrue(warte(s.dienst_pid, 10), s.log())
        s.merke_prozesse()
        self.assertNotEqual(s.dienst_pid(), altdienst)


class Schlange(unittest.TestCase):
    """The queue's order, without LibreOffice."""

    def test_what_somebody_waits_for_goes_first_and_the_rest_waits_a_moment(self):
        sys.path.insert(0, str(QUELLE / "wandler"))
        import wandler_dienst as wd

        def umwandlung(endung):
            return wd.Umwandlung({"endung": endung})

        schlange = wd.Schlange()
        odt1, odt2, pdf, png = (umwandlung(e) for e in ("odt", "odt", "pdf", "png"))
        for u in (odt1, odt2, pdf, png):
            schlange.hinein(u)
        self.assertIs(schlange.naechste(0), pdf)
        self.assertIs(schlange.naechste(0), png)
        # An ODT copy that came first still waits its moment, in case a PDF follows.
        self.assertIsNone(schlange.naechste(0))
        beginn = time.monotonic()
        self.assertIs(schlange.naechste(5), odt1)
        self.assertGreaterEqual(time.monotonic() - odt1.eingang, wd.HINTERGRUND_AUFSCHUB)
        spaet = umwandlung("pdf")
        schlange.hinein(spaet)
        self.assertIs(schlange.naechste(0), spaet)
        self.assertIs(schlange.naechste(5), odt2)
        self.assertLess(time.monotonic() - beginn, 5)
        self.assertIsNone(schlange.naechste(0.1))


if __name__ == "__main__":
    unittest.main()
