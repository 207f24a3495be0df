#!/usr/bin/python3
# bestattung-starter: copied beside the LibreOffice launchers by scripts/install-launchers.sh.
"""Document conversions for the LibreOffice launchers (swriter.exe, sdraw.exe).

The launchers call it with LibreOffice's own conversion arguments:

    wandler.py [--programm SOFFICE] [--ohne-uno] -- [--headless]
               --convert-to ZIEL[:FILTER[:OPTIONEN]] [--outdir ORDNER] [--infilter=FILTER] DATEI...

and it writes ORDNER/<name of DATEI>.<ZIEL> for every file, by one of two routes:

  warm  The file goes over a local socket to the converter service, a process of this
        script that keeps one LibreOffice instance running with a profile of its own.
        The first conversion starts the service; it ends itself, and its LibreOffice,
        after a stated idle time. It works through its requests one after the other, so
        conversions started at once all arrive. Each document is loaded and stored by one
        Basic function inside LibreOffice, so that nothing runs in between, as with
        LibreOffice's own command line: the layout comes out the same. (Loading and
        storing by two calls over UNO lets LibreOffice lay a web page out in between;
        pages 2 and 3 of a positioned form then land on one page.)
  cold  When the service cannot be reached or could not convert the file (or with
        BT_WANDLER=kalt, or without python3-uno): LibreOffice's own --convert-to with a
        profile of its own. Cold conversions wait for each other on that profile.

A text document (an HTML file without "<INPUT") is read with the import filter
"HTML (StarWriter)" unless the caller names one: opened as a web page, a short letter
loses its first line and starts on page 2. Every file is written beside its target and
renamed onto it, so whoever polls for the target never sees half a file. The exit status
is 0 when every target was written.

Environment:
  BT_WANDLER_ORDNER    folder of the profiles, the service's log and process id
                       (default: $XDG_CACHE_HOME or ~/.cache, then bestattung/libreoffice)
  BT_WANDLER_LEERLAUF  seconds without work after which the service ends (default 600)
  BT_WANDLER=kalt      convert cold, without the service
  BT_WANDLER_ZEITEN=1  print the route and the times taken on standard error (a path in
                       place of 1: append them to that file)
"""

# Only what a warm conversion needs is imported here: the caller waits for the start.
import contextlib
import fcntl
import json
import os
import socket
import sys
import time
import zlib
from pathlib import Path

TEXTFILTER = "HTML (StarWriter)"
LEERLAUF_STANDARD = 600
START_ZEITLIMIT = 60  # seconds for LibreOffice to accept connections
UMWANDLUNG_ZEITLIMIT = 120  # seconds for one conversion before LibreOffice is stopped
ANTWORT_ZEITLIMIT = START_ZEITLIMIT + UMWANDLUNG_ZEITLIMIT + 30

# Export filters for a target given by its extension alone, by the kind of document
# LibreOffice made of the source.
EXPORTFILTER = {
    "com.sun.star.text.TextDocument": {
        "pdf": "writer_pdf_Export", "odt": "writer8", "png": "writer_png_Export",
        "doc": "MS Word 97", "docx": "MS Word 2007 XML", "html": "HTML (StarWriter)",
    },
    "com.sun.star.text.WebDocument": {
        "pdf": "writer_web_pdf_Export", "odt": "writerweb8_writer", "html": "HTML",
    },
    "com.sun.star.drawing.DrawingDocument": {
        "pdf": "draw_pdf_Export", "png": "draw_png_Export", "odg": "draw8",
    },
    "com.sun.star.presentation.PresentationDocument": {
        "pdf": "impress_pdf_Export", "png": "impress_png_Export",
    },
}


class Fehler(Exception):
    """A conversion that did not produce its file; the text says why (German)."""


class Unerreichbar(Exception):
    """The converter service could not be reached or gave no answer."""


# ---------------------------------------------------------------- the caller's arguments


class Auftrag:
    """What LibreOffice's conversion arguments ask for."""

    def __init__(self, argumente):
        self.ziel_text = ""  # the --convert-to value as given
        self.endung = ""
        self.filter = ""
        self.optionen = ""
        self.ausgabeordner = None
        self.importfilter = ""
        self.dateien = []
        it = iter(argumente)
        for arg in it:
            name, gleich, wert = arg.partition("=")
            name = "--" + name.lstrip("-") if name.startswith("-") else name
            if name in ("--convert-to", "--outdir", "--infilter"):
                if not gleich:
                    wert = next(it, "")
                if name == "--convert-to":
                    self.ziel_text = wert
                elif name == "--outdir":
                    self.ausgabeordner = Path(wert)
                else:
                    self.importfilter = wert
            elif not arg.startswith("-"):
                self.dateien.append(Path(arg))
            # Every other option (--headless, --norestore, -env:...) concerns the
            # instance, which this script starts itself.
        self.endung, _, rest = self.ziel_text.partition(":")
        self.filter, _, self.optionen = rest.partition(":")
        if self.ausgabeordner is None:
            self.ausgabeordner = Path.cwd()

    def ziel(self, datei):
        return self.ausgabeordner.absolute() / (datei.stem + "." + self.endung)

    def importfilter_fuer(self, datei):
        """The caller's import filter; for a text document in HTML the text filter;
        else none (LibreOffice's type detection)."""
        if self.importfilter:
            return self.importfilter
        if datei.suffix.lower() in (".htm", ".html"):
            try:
                inhalt = datei.read_bytes()
            except OSError:
                return ""
            if b"<INPUT" not in inhalt.upper():
                return TEXTFILTER
        return ""


# ------------------------------------------------------------------------ shared helpers


def wandler_ordner():
    ordner = os.environ.get("BT_WANDLER_ORDNER")
    if not ordner:
        cache = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        ordner = os.path.join(cache, "bestattung", "libreoffice")
    pfad = Path(ordner).absolute()
    pfad.mkdir(parents=True, exist_ok=True)
    return pfad


def leerlauf_sekunden():
    try:
        return max(1.0, float(os.environ.get("BT_WANDLER_LEERLAUF", LEERLAUF_STANDARD)))
    except ValueError:
        return float(LEERLAUF_STANDARD)


def kennung(ordner):
    """A short name that is the same for every caller of one folder."""
    return "%08x" % zlib.crc32(os.fsencode(ordner))


def dienst_adresse(ordner):
    # An abstract socket: no file to go stale, no limit from the folder's path length.
    # It has no file permissions either: the service asks each caller who it is.
    return "\0bestattung-wandler-%d-%s" % (os.getuid(), kennung(ordner))


def vom_selben_benutzer(verbindung):
    import struct

    daten = verbindung.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    return struct.unpack("3i", daten)[1] == os.getuid()


@contextlib.contextmanager
def sperre(pfad):
    with open(pfad, "a") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(f, fcntl.LOCK_UN)


def zwischenname(ziel):
    """A hidden name beside the target, unique to this process."""
    return ziel.with_name(".~%s.%d.%d.tmp" % (ziel.name, os.getpid(), time.monotonic_ns()))


def soffice_bin(programm):
    """The LibreOffice binary itself, so that the process we start is the office (and
    stopping it stops the office); the start script when there is none beside it."""
    import shutil

    pfad = shutil.which(programm) or programm
    echt = Path(os.path.realpath(pfad))
    binaer = echt.with_name("soffice.bin")
    return str(binaer) if binaer.exists() else str(echt)


def protokoll(ordner):
    pfad = ordner / "dienst.log"
    with contextlib.suppress(OSError):
        if pfad.stat().st_size > 1_000_000:
            pfad.unlink()
    return open(pfad, "ab")


# ------------------------------------------------------------- LibreOffice over UNO

# Loads a document hidden and read-only (no lock file beside it) and stores it with an
# export filter in one go. Returns "" or what went wrong.
BASIC_MODUL = """
Function Umwandeln(quelle As String, ziel As String, filter As String, optionen As String, _
                   importfilter As String, filtertabelle As String, seitenbild As Boolean) As String
  On Error GoTo Fehler
  Dim doc As Object
  Dim laden(4) As New com.sun.star.beans.PropertyValue
  laden(0).Name = "Hidden" : laden(0).Value = True
  laden(1).Name = "ReadOnly" : laden(1).Value = True
  laden(2).Name = "Silent" : laden(2).Value = True
  laden(3).Name = "OpenNewView" : laden(3).Value = True
  laden(4).Name = "Referer" : laden(4).Value = "private:OpenEvent"
  If importfilter <> "" Then
    ReDim Preserve laden(5) As New com.sun.star.beans.PropertyValue
    laden(5).Name = "FilterName" : laden(5).Value = importfilter
  End If
  doc = StarDesktop.loadComponentFromURL(quelle, "_blank", 0, laden())
  If IsNull(doc) Then
    Umwandeln = "LibreOffice kann die Datei nicht laden"
    Exit Function
  End If
  If seitenbild Then SeiteFuelltBild(doc)
  REM Without a filter name: the one for the kind of document (service=filter;...).
  Dim paar
  If filter = "" Then
    For Each paar In Split(filtertabelle, ";")
      If filter = "" And InStr(paar, "=") > 0 Then
        If doc.supportsService(Left(paar, InStr(paar, "=") - 1)) Then
          filter = Mid(paar, InStr(paar, "=") + 1)
        End If
      End If
    Next
  End If
  If filter = "" Then
    doc.close(True)
    Umwandeln = "kein Exportfilter für diese Art von Dokument"
    Exit Function
  End If
  Dim speichern(2) As New com.sun.star.beans.PropertyValue
  speichern(0).Name = "FilterName" : speichern(0).Value = filter
  speichern(1).Name = "Overwrite" : speichern(1).Value = True
  speichern(2).Name = "FilterOptions" : speichern(2).Value = optionen
  doc.storeToURL(ziel, speichern())
  doc.close(True)
  Umwandeln = ""
  Exit Function
Fehler:
  Umwandeln = "LibreOffice: " & Error$
  On Error Resume Next
  If Not IsNull(doc) Then doc.close(True)
End Function

REM A picture opens as a drawing whose page has margins, the picture shrunk to fit
REM between them; a scanned form page that becomes a page image must fill the page,
REM its fields being placed from the picture's corners. The page takes the
REM picture's own size (96 dpi when the file states none) and loses its margins.
Sub SeiteFuelltBild(doc As Object)
  If Not doc.supportsService("com.sun.star.drawing.DrawingDocument") Then Exit Sub
  If doc.getDrawPages().getCount() <> 1 Then Exit Sub
  Dim seite As Object, bild As Object
  seite = doc.getDrawPages().getByIndex(0)
  If seite.getCount() <> 1 Then Exit Sub
  bild = seite.getByIndex(0)
  If Not bild.supportsService("com.sun.star.drawing.GraphicObjectShape") Then Exit Sub
  Dim breite As Long, hoehe As Long
  breite = bild.Graphic.Size100thMM.Width
  hoehe = bild.Graphic.Size100thMM.Height
  If breite <= 0 Or hoehe <= 0 Then
    breite = CLng(bild.Graphic.SizePixel.Width * 2540 / 96)
    hoehe = CLng(bild.Graphic.SizePixel.Height * 2540 / 96)
  End If
  seite.BorderLeft = 0 : seite.BorderRight = 0 : seite.BorderTop = 0 : seite.BorderBottom = 0
  seite.Width = breite : seite.Height = hoehe
  Dim punkt As New com.sun.star.awt.Point
  Dim groesse As New com.sun.star.awt.Size
  groesse.Width = breite : groesse.Height = hoehe
  bild.setPosition(punkt)
  bild.setSize(groesse)
End Sub
"""


class Instanz:
    """One LibreOffice process with its own profile, driven over a named pipe."""

    def __init__(self, programm, profil, name, log):
        self.programm = soffice_bin(programm)
        self.profil = profil
        self.name = name
        self.log = log
        self.proc = None
        self.desktop = None
        self.skript = None

    def starten(self):
        import subprocess

        import uno

        argumente = [
            self.programm,
            "-env:UserInstallation=" + uno.systemPathToFileUrl(str(self.profil)),
            "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
            "--nolockcheck", "--accept=pipe,name=%s;urp;" % self.name,
        ]
        umgebung = dict(os.environ, SAL_ENABLE_FILE_LOCKING="1")
        lokal = uno.getComponentContext()
        aufloeser = lokal.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", lokal)
        frist = time.monotonic() + START_ZEITLIMIT
        # A new profile makes LibreOffice end once right after creating it (status 81)
        # and expect to be started again.
        for _ in range(3):
            try:
                self.proc = subprocess.Popen(argumente, stdin=subprocess.DEVNULL, stdout=self.log,
                                             stderr=self.log, env=umgebung, cwd="/")
            except OSError as e:
                raise Unerreichbar("LibreOffice startet nicht: %s" % e) from e
            while time.monotonic() < frist:
                try:
                    kontext = aufloeser.resolve(
                        "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.name)
                    self.desktop = kontext.ServiceManager.createInstanceWithContext(
                        "com.sun.star.frame.Desktop", kontext)
                    self.skript = self.basic_einrichten(kontext)
                    return self
                except Exception:
                    if self.proc.poll() is not None:
                        break
                    time.sleep(0.05)
        self.abschiessen()
        raise Unerreichbar("LibreOffice nimmt keine Verbindung an (%s)" % self.programm)

    @staticmethod
    def basic_einrichten(kontext):
        """Puts the conversion function into the instance's own Basic library."""
        dienste = kontext.ServiceManager
        bibliotheken = dienste.createInstanceWithContext(
            "com.sun.star.script.ApplicationScriptLibraryContainer", kontext)
        if not bibliotheken.hasByName("Standard"):
            bibliotheken.createLibrary("Standard")
        standard = bibliotheken.getByName("Standard")
        if standard.hasByName("Wandler"):
            standard.removeByName("Wandler")
        standard.insertByName("Wandler", BASIC_MODUL)
        fabrik = dienste.createInstanceWithContext(
            "com.sun.star.script.provider.MasterScriptProviderFactory", kontext)
        return fabrik.createScriptProvider("").getScript(
            "vnd.sun.star.script:Standard.Wandler.Umwandeln?language=Basic&location=application")

    def laeuft(self):
        try:
            self.desktop.getFrames()
            return True
        except Exception:
            return False

    def abschiessen(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()

    def beenden(self):
        import subprocess

        with contextlib.suppress(Exception):
            self.desktop.terminate()
        if self.proc:
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.abschiessen()

    def umwandeln(self, quelle, ziel, endung, filtername, optionen, importfilter):
        """Stores `quelle` under a hidden name beside `ziel` and renames that onto `ziel`."""
        import uno

        tabelle = ";".join("%s=%s" % (art, filter[endung.lower()])
                           for art, filter in EXPORTFILTER.items() if endung.lower() in filter)
        zwischen = zwischenname(ziel)
        # A picture that becomes a page image fills the page.
        seitenbild = quelle.suffix.lower() in BILDDATEIEN and endung.lower() in BILDZIELE
        try:
            fehler = self.skript.invoke(
                (uno.systemPathToFileUrl(str(quelle.absolute())),
                 uno.systemPathToFileUrl(str(zwischen)), filtername, optionen, importfilter,
                 tabelle, seitenbild), (), ())[0]
            if fehler:
                raise Fehler("%s: %s" % (quelle, fehler))
            os.replace(zwischen, ziel)
        except Fehler:
            raise
        except Exception as e:
            if not self.laeuft():
                raise Unerreichbar("LibreOffice ist beim Umwandeln beendet worden") from e
            raise Fehler("LibreOffice kann %s nicht umwandeln: %s" % (quelle, e)) from e
        finally:
            with contextlib.suppress(OSError):
                zwischen.unlink()


# Picture files, which open as a drawing, and the picture formats they become as
# page images.
BILDDATEIEN = (".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff")
BILDZIELE = ("png", "jpg", "jpeg")


def anfrage_umwandeln(instanz, anfrage):
    instanz.umwandeln(Path(anfrage["quelle"]), Path(anfrage["ziel"]), anfrage["endung"],
                      anfrage["filter"], anfrage["optionen"], anfrage["importfilter"])


def anfrage_fuer(auftrag, datei):
    return {
        "quelle": str(datei.absolute()), "ziel": str(auftrag.ziel(datei)),
        "endung": auftrag.endung, "filter": auftrag.filter, "optionen": auftrag.optionen,
        "importfilter": auftrag.importfilter_fuer(datei),
    }


# ------------------------------------------------------------------ the converter service


def dienst(programm):
    """The warm converter: serves requests until it has been idle long enough or is
    told to end (SIGTERM), then ends its LibreOffice."""
    import errno
    import signal
    import threading

    ordner = wandler_ordner()
    lauscher = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        lauscher.bind(dienst_adresse(ordner))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            return 0  # another service of this folder came first
        raise
    lauscher.listen(32)
    pid_datei = ordner / "dienst.pid"
    pid_datei.write_text("%d\n" % os.getpid())
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    leerlauf = leerlauf_sekunden()
    instanz = None
    print("%s Dienst %d gestartet" % (time.strftime("%F %T"), os.getpid()), file=sys.stderr,
          flush=True)
    try:
        while True:
            lauscher.settimeout(leerlauf)
            try:
                verbindung, _ = lauscher.accept()
            except socket.timeout:
                break
            with verbindung:
                if not vom_selben_benutzer(verbindung):
                    continue  # another user's process: it may not convert with our rights
                verbindung.settimeout(10)
                try:
                    zeile = verbindung.makefile("rb").readline()
                except OSError:
                    continue
                if not zeile:
                    continue  # a caller that only looked whether the service is there
                beginn = time.monotonic()
                try:
                    anfrage = json.loads(zeile)
                    if instanz is None or not instanz.laeuft():
                        if instanz is not None:
                            instanz.abschiessen()
                        instanz = Instanz(programm, ordner / "profil", "bestattung_" + kennung(ordner),
                                          sys.stderr).starten()
                    wache = threading.Timer(UMWANDLUNG_ZEITLIMIT, instanz.abschiessen)
                    wache.start()
                    try:
                        anfrage_umwandeln(instanz, anfrage)
                    finally:
                        wache.cancel()
                    antwort = {"ok": True}
                except Exception as e:  # the service stays for the next request
                    antwort = {"ok": False, "fehler": str(e),
                               "unerreichbar": isinstance(e, Unerreichbar)}
                    print("%s %s" % (time.strftime("%F %T"), e), file=sys.stderr, flush=True)
                antwort["sekunden"] = time.monotonic() - beginn
                with contextlib.suppress(OSError):
                    verbindung.sendall(json.dumps(antwort).encode() + b"\n")
    finally:
        lauscher.close()
        if instanz is not None:
            instanz.beenden()
        with contextlib.suppress(OSError):
            if pid_datei.read_text().strip() == str(os.getpid()):
                pid_datei.unlink()
        print("%s Dienst %d beendet" % (time.strftime("%F %T"), os.getpid()), file=sys.stderr,
              flush=True)
    return 0


def dienst_fragen(ordner, anfrage):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        s.settimeout(ANTWORT_ZEITLIMIT)
        s.connect(dienst_adresse(ordner))
        s.sendall(json.dumps(anfrage).encode() + b"\n")
        zeile = s.makefile("rb").readline()
    if not zeile:
        raise ConnectionResetError("keine Antwort")
    return json.loads(zeile)


def dienst_da(ordner):
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
        try:
            s.connect(dienst_adresse(ordner))
            return True
        except OSError:
            return False


def dienst_starten(ordner, programm):
    """Starts the service detached: its own session, none of our standard streams, its
    output in the log beside its profile. Returns when it accepts connections."""
    import subprocess

    with sperre(ordner / "start.lock"):
        if dienst_da(ordner):
            return
        with protokoll(ordner) as log:
            dienst_prozess = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), "--programm", programm, "--dienst"],
                stdin=subprocess.DEVNULL, stdout=log, stderr=log, cwd="/",
                start_new_session=True, close_fds=True)
        frist = time.monotonic() + 10
        while time.monotonic() < frist and dienst_prozess.poll() is None:
            if dienst_da(ordner):
                return
            time.sleep(0.02)
        if dienst_da(ordner):  # it ended because another one was there
            return
    raise Unerreichbar("der Umwandlungsdienst startet nicht")


def warm_umwandeln(ordner, programm, anfrage):
    for versuch in range(2):
        try:
            antwort = dienst_fragen(ordner, anfrage)
            break
        except socket.timeout as e:
            raise Unerreichbar("der Umwandlungsdienst antwortet nicht") from e
        except (OSError, ValueError) as e:
            # Not there, or it ended just now after its idle time: start it (once).
            if versuch:
                raise Unerreichbar("der Umwandlungsdienst antwortet nicht: %s" % e) from e
            dienst_starten(ordner, programm)
    if not antwort.get("ok"):
        art = Unerreichbar if antwort.get("unerreichbar") else Fehler
        raise art(antwort.get("fehler", "unbekannter Fehler"))
    return antwort.get("sekunden", 0.0)


# ------------------------------------------------------------------------------- cold


def kalt_umwandeln(ordner, programm, auftrag, anfrage):
    """LibreOffice's own --convert-to on the cold profile, into a hidden folder beside
    the target, then renamed onto it."""
    import shutil
    import subprocess
    import tempfile
    import urllib.request

    ziel = Path(anfrage["ziel"])
    zwischenordner = Path(tempfile.mkdtemp(prefix=".~wandel-", dir=ziel.parent))
    try:
        profil = "file://" + urllib.request.pathname2url(str(ordner / "kalt-profil"))
        befehl = [programm, "-env:UserInstallation=" + profil, "--headless", "--norestore",
                  "--nolockcheck"]
        if anfrage["importfilter"]:
            befehl.append("--infilter=" + anfrage["importfilter"])
        befehl += ["--convert-to", auftrag.ziel_text, "--outdir", str(zwischenordner),
                   anfrage["quelle"]]
        with sperre(ordner / "kalt.lock"), protokoll(ordner) as log:
            subprocess.run(befehl, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                           timeout=START_ZEITLIMIT + UMWANDLUNG_ZEITLIMIT)
        erzeugt = zwischenordner / ziel.name
        # soffice reports success even when it could not load the file: the file tells.
        if not erzeugt.exists():
            raise Fehler("LibreOffice hat %s nicht geschrieben" % ziel)
        os.replace(erzeugt, ziel)
    except subprocess.TimeoutExpired as e:
        raise Fehler("LibreOffice wurde nicht fertig") from e
    except OSError as e:
        raise Fehler("LibreOffice startet nicht: %s" % e) from e
    finally:
        shutil.rmtree(zwischenordner, ignore_errors=True)


# ---------------------------------------------------------------------------------- main


def melde(text):
    print("wandler: %s" % text, file=sys.stderr, flush=True)


def berichte(ziel, zeile):
    """The route and its times: on standard error ("1") or appended to a file."""
    if ziel == "1":
        print(zeile, file=sys.stderr, flush=True)
    else:
        with contextlib.suppress(OSError), open(ziel, "a") as f:
            f.write(zeile + "\n")


def main(argv):
    programm, mit_uno = "soffice", True
    while argv[:1] in (["--programm"], ["--ohne-uno"]):
        if argv[0] == "--ohne-uno":
            mit_uno, argv = False, argv[1:]
        else:
            programm, argv = argv[1], argv[2:]
    if argv[:1] == ["--dienst"]:
        return dienst(programm)
    if argv[:1] == ["--"]:
        argv = argv[1:]
    auftrag = Auftrag(argv)
    if not auftrag.endung or not auftrag.dateien:
        melde("Aufruf: wandler.py -- --convert-to ZIEL[:FILTER[:OPTIONEN]] [--outdir ORDNER] DATEI...")
        return 2
    ordner = wandler_ordner()
    zeiten = os.environ.get("BT_WANDLER_ZEITEN", "")
    beginn = time.monotonic()
    offen = []
    for datei in auftrag.dateien:
        if not datei.is_file():
            melde("Datei nicht gefunden: %s" % datei)
            continue
        auftrag.ziel(datei).parent.mkdir(parents=True, exist_ok=True)
        offen.append(anfrage_fuer(auftrag, datei))
    fehlend = len(auftrag.dateien) - len(offen)

    kalt = []
    if mit_uno and os.environ.get("BT_WANDLER") != "kalt":
        libreoffice = 0.0
        for anfrage in offen:
            try:
                libreoffice += warm_umwandeln(ordner, programm, anfrage)
            except (Fehler, Unerreichbar) as e:
                melde("nicht warm umgewandelt (%s), jetzt kalt" % e)
                kalt.append(anfrage)
        if zeiten and not kalt:
            berichte(zeiten, "wandler: warm, gesamt %.3f s, davon LibreOffice %.3f s"
                     % (time.monotonic() - beginn, libreoffice))
    else:
        kalt = offen
    if kalt:
        kalt_beginn = time.monotonic()
        for anfrage in kalt:
            try:
                kalt_umwandeln(ordner, programm, auftrag, anfrage)
            except Fehler as e:
                melde(e)
                fehlend += 1
        if zeiten and not fehlend:
            berichte(zeiten, "wandler: kalt, gesamt %.3f s, davon LibreOffice %.3f s"
                     % (time.monotonic() - beginn, time.monotonic() - kalt_beginn))
    return 1 if fehlend else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
