# bestattung-starter: copied beside the LibreOffice launchers by scripts/install-launchers.sh.
"""One LibreOffice instance of the converter service, driven over UNO.

Each document is loaded and stored by one Basic function inside LibreOffice, with
nothing in between, as LibreOffice's own command line does, so the layout comes out the
same. (Loading and storing by two calls over UNO lets LibreOffice lay a web page out in
between; pages 2 and 3 of a positioned form then now and then land on one page. Both
take the same time.)

The instance ends with the service: it is started with a parent-death signal, and a
service that starts finds and ends what an earlier one of its folder left behind.

With BT_WANDLER_ATTRAPPE set (tests), a stand-in office takes LibreOffice's place: it is
started the same way, on the same profile argument, and driven by JSON lines on its
standard input and output (Attrappe).
"""

import contextlib
import json
import os
import select
import shutil
import signal
import subprocess
import threading
import time
from pathlib import Path

from wandler_gemeinsam import Fehler, Unerreichbar, arbeitsordner, soffice_bin, zwischenname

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

# Picture files, which open as a drawing, and the picture formats they become as
# page images.
BILDDATEIEN = (".png", ".jpg", ".jpeg", ".gif", ".bmp", ".tif", ".tiff")
BILDZIELE = ("png", "jpg", "jpeg")

# Loads a document hidden and read-only (no lock file beside it) and stores it with an
# export filter in one go. Returns "" or what went wrong, led by "L " when the document
# could not be loaded and "S " when it could not be stored. The stored document stays
# open until Schliessen(): the caller has the file renamed into place and answered
# before LibreOffice spends its time on closing.
BASIC_MODUL = """
Global offen As Object

Sub Schliessen()
  On Error Resume Next
  If Not IsNull(offen) Then offen.close(True)
  offen = Nothing
End Sub

Function Umwandeln(quelle As String, ziel As String, filter As String, optionen As String, _
                   importfilter As String, filtertabelle As String, seitenbild As Boolean) As String
  Schliessen()
  On Error GoTo Fehler
  Dim schritt As String
  schritt = "L "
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
    Umwandeln = "L LibreOffice kann die Datei nicht laden"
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
    Umwandeln = "L kein Exportfilter für diese Art von Dokument"
    Exit Function
  End If
  schritt = "S "
  Dim speichern(2) As New com.sun.star.beans.PropertyValue
  speichern(0).Name = "FilterName" : speichern(0).Value = filter
  speichern(1).Name = "Overwrite" : speichern(1).Value = True
  speichern(2).Name = "FilterOptions" : speichern(2).Value = optionen
  doc.storeToURL(ziel, speichern())
  offen = doc
  Umwandeln = ""
  Exit Function
Fehler:
  Umwandeln = schritt & "LibreOffice: " & Error$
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

# A small form with a page image, converted once after each start, so that the
# first document the clerk waits for finds Writer, its web view, the form controls
# and the PDF export loaded.
AUFWAERM_HTML = (
    b'<!DOCTYPE HTML><HTML><HEAD><META HTTP-EQUIV="CONTENT-TYPE" '
    b'CONTENT="text/html; charset=windows-1252"><STYLE TYPE="text/css">'
    b'@page { size: 21cm 29.7cm; margin: 0cm; }</STYLE></HEAD><BODY>'
    b'<form name="Formular"><div style="position:absolute;top:1cm;left:1cm;">'
    b'<img src="seite.png" style="width:2cm;height:1cm;" /></div>'
    b'<div style="position:absolute;top:3cm;left:1cm;font-family:Arial;font-size:11pt;">'
    b'<INPUT type="text" name="feld" value="warm" size="10" /></div></form></BODY></HTML>')
AUFWAERM_PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b550000000a4944"
    "4154789c63f80f0001010100b138f6140000000049454e44ae426082")
AUFWAERM_FILTER = 'pdf:writer_pdf_Export:{"ExportFormFields":{"type":"boolean","value":"true"}}'


class Abgestuerzt(Exception):
    """LibreOffice ended, or was ended, while it worked."""


def prozess_rss_mb(pid):
    """Resident memory of a process in MB (0 when it is gone)."""
    try:
        for zeile in Path("/proc/%d/status" % pid).read_text().splitlines():
            if zeile.startswith("VmRSS:"):
                return int(zeile.split()[1]) / 1024
    except (OSError, ValueError, IndexError):
        pass
    return 0.0


def profil_argument(profil):
    try:
        import uno

        url = uno.systemPathToFileUrl(str(profil))
    except ImportError:  # the stand-in office needs no UNO
        import urllib.request

        url = "file://" + urllib.request.pathname2url(str(profil))
    return "-env:UserInstallation=" + url


def reste_beenden(profil):
    """Ends LibreOffice processes of this profile that no living service of ours started
    (left behind by a service that was killed). Returns their ids."""
    kennzeichen = profil_argument(profil).encode()
    beendet = []
    for eintrag in Path("/proc").iterdir():
        if not eintrag.name.isdigit() or int(eintrag.name) == os.getpid():
            continue
        try:
            teile = (eintrag / "cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        if kennzeichen in teile:
            with contextlib.suppress(OSError):
                os.kill(int(eintrag.name), signal.SIGKILL)
                beendet.append(int(eintrag.name))
    return beendet


# Held while a LibreOffice process is being started: a service that ends at once
# (SIGTERM) takes it, so that no start is half done when it ends its children.
START_SPERRE = threading.Lock()


def kinder_beenden():
    """Kills every child process of this one. A LibreOffice whose start was under way
    when the service ended may not have its parent-death signal yet (it is set in the
    child, after the fork): this one is found by its parent."""
    eigene = str(os.getpid())
    for eintrag in Path("/proc").iterdir():
        if not eintrag.name.isdigit():
            continue
        try:
            eltern = (eintrag / "stat").read_text().rsplit(")", 1)[1].split()[1]
        except (OSError, IndexError):
            continue
        if eltern == eigene:
            with contextlib.suppress(OSError):
                os.kill(int(eintrag.name), signal.SIGKILL)


class Instanz:
    """One LibreOffice process with its own profile, driven over a named pipe."""

    _nummer = 0

    def __init__(self, programm, profil, name, log):
        Instanz._nummer += 1
        self.programm = soffice_bin(programm)
        self.profil = profil
        # A name of its own per instance, so that a new one is never mistaken for an
        # old one that is still ending.
        self.name = "%s_%d_%d" % (name, os.getpid(), Instanz._nummer)
        self.log = log
        self.proc = None
        self.desktop = None
        self.skript = None
        self.schliessen_skript = None
        self.umwandlungen = 0
        self.abgeschossen = False

    @property
    def pid(self):
        return self.proc.pid if self.proc else None

    def starten(self, zeitlimit):
        import uno

        argumente = [
            self.programm, profil_argument(self.profil),
            "--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
            "--nolockcheck", "--accept=pipe,name=%s;urp;" % self.name,
        ]
        # Killed with the thread that starts it (the service's worker), so that no
        # LibreOffice outlives a service that was killed.
        setpriv = shutil.which("setpriv")
        if setpriv:
            argumente[:0] = [setpriv, "--pdeathsig", "KILL", "--"]
        umgebung = dict(os.environ, SAL_ENABLE_FILE_LOCKING="1")
        lokal = uno.getComponentContext()
        aufloeser = lokal.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", lokal)
        frist = time.monotonic() + zeitlimit
        # A new profile makes LibreOffice end once right after creating it (status 81)
        # and expect to be started again.
        for _ in range(3):
            try:
                with START_SPERRE:
                    self.proc = subprocess.Popen(argumente, stdin=subprocess.DEVNULL,
                                                 stdout=self.log, stderr=self.log, env=umgebung,
                                                 cwd="/")
            except OSError as e:
                raise Unerreichbar("LibreOffice startet nicht: %s" % e) from e
            while time.monotonic() < frist:
                try:
                    kontext = aufloeser.resolve(
                        "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % self.name)
                    self.desktop = kontext.ServiceManager.createInstanceWithContext(
                        "com.sun.star.frame.Desktop", kontext)
                    self.skript, self.schliessen_skript = self.basic_einrichten(kontext)
                    return self
                except Exception:
                    if self.proc.poll() is not None:
                        break
                    time.sleep(0.05)
            if self.proc.poll() != 81:
                break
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
        anbieter = fabrik.createScriptProvider("")
        adresse = "vnd.sun.star.script:Standard.Wandler.%s?language=Basic&location=application"
        return anbieter.getScript(adresse % "Umwandeln"), anbieter.getScript(adresse % "Schliessen")

    def aufwaermen(self, ordner):
        """Converts a small form once, so that the next document is as quick as the
        rest. A failure here is no failure of the instance."""
        ordner = Path(ordner)
        ordner.mkdir(parents=True, exist_ok=True)
        (ordner / "seite.png").write_bytes(AUFWAERM_PNG)
        (ordner / "aufwaermen.html").write_bytes(AUFWAERM_HTML)
        endung, _, rest = AUFWAERM_FILTER.partition(":")
        filter_name, _, optionen = rest.partition(":")
        gezaehlt = self.umwandlungen  # no conversion of the wear count
        with contextlib.suppress(Fehler):
            self.umwandeln(ordner / "aufwaermen.html", ordner / "aufwaermen.pdf", endung,
                           filter_name, optionen, "")
        self.schliessen()
        self.umwandlungen = gezaehlt

    def schliessen(self):
        """Closes the document that the last conversion stored (see BASIC_MODUL)."""
        try:
            self.schliessen_skript.invoke((), (), ())
        except Exception as e:
            if self.abgeschossen or self.beendet_sich(e):
                raise Abgestuerzt(str(e)) from e

    def lebt(self):
        return self.proc is not None and self.proc.poll() is None

    def beendet_sich(self, fehler):
        """Whether a call failed because LibreOffice ended: its process ends, or the
        connection to it is gone (then it is of no more use and is killed)."""
        import uno

        with contextlib.suppress(subprocess.TimeoutExpired):
            self.proc.wait(1)
        if not self.lebt():
            return True
        if isinstance(fehler, uno.getClass("com.sun.star.lang.DisposedException")):
            self.abschiessen()
            return True
        return False

    def rss_mb(self):
        return prozess_rss_mb(self.proc.pid) if self.lebt() else 0.0

    def abschiessen(self):
        """Kills the process (a stopped one too) and reaps it."""
        if self.proc and self.proc.poll() is None:
            self.abgeschossen = True
            with contextlib.suppress(OSError):
                self.proc.kill()
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.proc.wait(10)

    def beenden(self):
        """Ends LibreOffice as it ends itself, else kills it."""
        if not self.lebt():
            self.abschiessen()
            return
        # A LibreOffice that no longer answers must not hold up the end.
        wache = threading.Timer(10, self.abschiessen)
        wache.start()
        try:
            with contextlib.suppress(Exception):
                self.desktop.terminate()
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.proc.wait(10)
        finally:
            wache.cancel()
        self.abschiessen()

    def speichern(self, quelle, zwischen, endung, filtername, optionen, importfilter):
        """LibreOffice loads `quelle` and stores it as `zwischen`; returns "" or what went
        wrong (see BASIC_MODUL)."""
        import uno

        tabelle = ";".join("%s=%s" % (art, filter[endung.lower()])
                           for art, filter in EXPORTFILTER.items() if endung.lower() in filter)
        # A picture that becomes a page image fills the page.
        seitenbild = quelle.suffix.lower() in BILDDATEIEN and endung.lower() in BILDZIELE
        try:
            return self.skript.invoke(
                (uno.systemPathToFileUrl(str(quelle)), uno.systemPathToFileUrl(str(zwischen)),
                 filtername, optionen, importfilter, tabelle, seitenbild), (), ())[0]
        except Exception as e:
            if self.abgeschossen or self.beendet_sich(e):
                raise Abgestuerzt(str(e)) from e
            raise Fehler("L LibreOffice kann %s nicht umwandeln: %s" % (quelle, e)) from e

    def umwandeln(self, quelle, ziel, endung, filtername, optionen, importfilter):
        """Stores `quelle` under a hidden name in the work folder (arbeitsordner) and
        renames that onto `ziel`.
        Raises Fehler when LibreOffice reports a problem with this document (its text
        led by "L " or "S ": loading or storing), Abgestuerzt when LibreOffice ended."""
        zwischen = zwischenname(ziel, arbeitsordner(self.profil.parent, ziel))
        try:
            fehler = self.speichern(quelle, zwischen, endung, filtername, optionen, importfilter)
            if fehler:
                raise Fehler(fehler)
            try:
                os.replace(zwischen, ziel)
            except OSError as e:
                raise Fehler("S %s lässt sich nicht schreiben: %s" % (ziel, e.strerror)) from e
            self.umwandlungen += 1
        finally:
            with contextlib.suppress(OSError):
                zwischen.unlink()


class Attrappe(Instanz):
    """A stand-in office (BT_WANDLER_ATTRAPPE, for tests) in LibreOffice's place: started
    as LibreOffice is, on the same profile argument, and asked over its standard input
    and output, one JSON line each way. It dies, hangs or is slow when a test tells it
    to, so the service's retries, time limit and renewal are tested without LibreOffice."""

    def __init__(self, programm, profil, name, log):
        super().__init__(programm, profil, name, log)
        self.programm = programm

    def starten(self, zeitlimit):
        argumente = [self.programm, profil_argument(self.profil), "--headless", "--norestore",
                     "--accept=pipe,name=%s;urp;" % self.name]
        setpriv = shutil.which("setpriv")
        if setpriv:
            argumente[:0] = [setpriv, "--pdeathsig", "KILL", "--"]
        try:
            with START_SPERRE:
                self.proc = subprocess.Popen(argumente, stdin=subprocess.PIPE,
                                             stdout=subprocess.PIPE, stderr=self.log, cwd="/")
        except OSError as e:
            raise Unerreichbar("LibreOffice startet nicht: %s" % e) from e
        bereit, _, _ = select.select([self.proc.stdout], [], [], zeitlimit)
        if not bereit or self.proc.stdout.readline() != b"bereit\n":
            self.abschiessen()
            raise Unerreichbar("LibreOffice nimmt keine Verbindung an (%s)" % self.programm)
        return self

    def fragen(self, anfrage):
        """One line to the stand-in and its answer; Abgestuerzt when it ends (or is
        killed by the time limit) on the way."""
        try:
            self.proc.stdin.write(json.dumps(anfrage).encode() + b"\n")
            self.proc.stdin.flush()
            zeile = self.proc.stdout.readline()
        except (OSError, ValueError) as e:
            raise Abgestuerzt(str(e)) from e
        if not zeile:
            with contextlib.suppress(subprocess.TimeoutExpired):
                self.proc.wait(1)
            raise Abgestuerzt("die Verbindung ist zu Ende")
        return json.loads(zeile)["fehler"]

    def speichern(self, quelle, zwischen, endung, filtername, optionen, importfilter):
        return self.fragen({"umwandeln": [str(quelle), str(zwischen), endung]})

    def schliessen(self):
        self.fragen({"schliessen": 1})

    def beenden(self):
        with contextlib.suppress(OSError, ValueError):
            self.proc.stdin.write(b'{"ende": 1}\n')
            self.proc.stdin.close()
        with contextlib.suppress(subprocess.TimeoutExpired):
            self.proc.wait(10)
        self.abschiessen()


def office_instanz(programm, profil, name, log):
    """LibreOffice, or the stand-in office that BT_WANDLER_ATTRAPPE names."""
    art = Attrappe if os.environ.get("BT_WANDLER_ATTRAPPE") else Instanz
    return art(programm, profil, name, log)
