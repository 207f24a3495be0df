# bestattung-starter: copied beside the LibreOffice launchers by scripts/install-launchers.sh.
"""The converter service: one warm LibreOffice, and a queue of conversions in front of it.

Callers connect to its socket (see wandler_gemeinsam; only a caller of its own version
has anything converted) and wait for their answer; a worker thread hands the queued
conversions to LibreOffice one at a time:

  - Conversions whose result somebody waits for (PDF, page images) go first. The others
    (the delivery's ODT copies) wait until none of those is queued, and at least half a
    second, so that a PDF asked for at the same moment is not held up behind them.
  - A conversion is watched: when LibreOffice dies during it, or has not finished after
    BT_WANDLER_ZEITLIMIT seconds (it is then killed), it is tried once more on a fresh
    instance. Conversions queued behind it wait and are not lost.
  - LibreOffice is started afresh after BT_WANDLER_NEUSTART conversions and when its
    resident memory passes BT_WANDLER_SPEICHER MB, between two conversions, and at once
    when it has died while idle. Idle for BT_WANDLER_AUFFRISCHEN seconds, it converts a
    small form again: one that hangs is found and replaced before the clerk's next
    document, and that document does not find LibreOffice gone cold.
  - A document that cannot be stored (disk full, folder not writable) fails; nothing is
    left of it, and the service goes on.

The service starts LibreOffice at once, converts a small form to warm it up, and ends
after BT_WANDLER_LEERLAUF seconds without a conversion, when the user's session ends
(its runtime folder or its display socket is gone), when its own folder is removed, on
SIGTERM, or when asked to.
"""

import collections
import contextlib
import json
import os
import re
import signal
import socket
import struct
import sys
import threading
import time
from pathlib import Path

from wandler_gemeinsam import (ANDERE_VERSION, FEHLGESCHLAGEN, FERTIG, FRAGEN, KALT,
                               LEBENSZEICHEN, VERSION, ZEILEN, Auftrag, Fehler, Unerreichbar,
                               arbeit_aufraeumen, auffrischen_sekunden, dienst_adresse,
                               leerlauf_sekunden, neustart_nach, speicher_grenze_mb,
                               wandler_ordner, zeitlimit_sekunden)
from wandler_office import (START_SPERRE, Abgestuerzt, kinder_beenden, office_instanz,
                            prozess_rss_mb, reste_beenden)

MELDUNG, ENDE = ZEILEN["meldung"], ZEILEN["ende"]
VORDERGRUND = ("pdf", "png", "jpg", "jpeg")
HINTERGRUND_AUFSCHUB = 0.5


def log(text):
    print("%s %s" % (time.strftime("%F %T"), text), file=sys.stderr, flush=True)


class Umwandlung:
    """One file's conversion, from the queue to its answer."""

    def __init__(self, anfrage):
        self.anfrage = anfrage
        self.vordergrund = anfrage["endung"].lower() in VORDERGRUND
        self.eingang = time.monotonic()
        self.beginn = self.eingang
        self.libreoffice = 0.0
        self.code = None
        self.meldung = ""
        self.erledigt = threading.Event()

    def fertig(self, code, meldung=""):
        self.code, self.meldung = code, meldung
        self.erledigt.set()


class Schlange:
    """The conversions waiting for LibreOffice, those that somebody waits for first."""

    def __init__(self):
        self.bedingung = threading.Condition()
        self.vorne = collections.deque()
        self.hinten = collections.deque()

    def hinein(self, umwandlung):
        with self.bedingung:
            (self.vorne if umwandlung.vordergrund else self.hinten).append(umwandlung)
            self.bedingung.notify()

    def laenge(self):
        with self.bedingung:
            return len(self.vorne) + len(self.hinten)

    def naechste(self, zeitlimit):
        """The next conversion to do, or None after `zeitlimit` seconds without one."""
        frist = time.monotonic() + zeitlimit
        with self.bedingung:
            while True:
                jetzt = time.monotonic()
                if self.vorne:
                    return self.vorne.popleft()
                bis = frist
                if self.hinten:
                    frei = self.hinten[0].eingang + HINTERGRUND_AUFSCHUB
                    if jetzt >= frei:
                        return self.hinten.popleft()
                    bis = min(bis, frei)
                if jetzt >= frist:
                    return None
                self.bedingung.wait(bis - jetzt)


class Arbeiter(threading.Thread):
    """Owns the LibreOffice instance and works through the queue."""

    def __init__(self, dienst):
        super().__init__(name="arbeiter", daemon=True)
        self.dienst = dienst
        self.schlange = Schlange()
        self.instanz = None
        self.umwandlungen = 0
        self.zeitlimit = zeitlimit_sekunden()
        self.neustart = neustart_nach()
        self.speicher = speicher_grenze_mb()
        self.auffrischen = auffrischen_sekunden()
        self.halt = False
        self.ordner_weg = False
        self.letzte_arbeit = time.monotonic()
        self.erster_start = threading.Event()  # LibreOffice's first start is over
        self.in_arbeit = None

    def run(self):
        try:
            self.instanz_bereit()
        except Unerreichbar as e:
            log(str(e))
        self.erster_start.set()
        while not self.halt:
            umwandlung = self.schlange.naechste(min(1.0, self.auffrischen))
            if umwandlung is None:
                self.pflegen()
            else:
                self.bearbeiten(umwandlung)
                self.verschleiss_pruefen()
                self.letzte_arbeit = time.monotonic()
        if self.instanz is not None:
            # Without its folder LibreOffice would write its profile anew while ending.
            if self.ordner_weg:
                self.instanz.abschiessen()
            else:
                self.instanz.beenden()

    # ------------------------------------------------------------------ the instance

    def mit_wache(self, instanz, arbeit):
        """Runs `arbeit`; kills the instance when it takes longer than the time limit."""
        wache = threading.Timer(self.zeitlimit, self.zeit_ueberschritten, (instanz,))
        wache.daemon = True
        wache.start()
        try:
            return arbeit()
        finally:
            wache.cancel()

    @staticmethod
    def zeit_ueberschritten(instanz):
        instanz.zeit_ueberschritten = True
        instanz.abschiessen()

    def instanz_bereit(self):
        """The running instance, or a fresh one (warmed up while nobody waits)."""
        if self.instanz is not None and self.instanz.lebt():
            return self.instanz
        if self.instanz is not None:
            self.instanz.abschiessen()
            self.instanz = None
        instanz = office_instanz(self.dienst.programm, self.dienst.ordner / "profil",
                                 "bestattung_wandler", sys.stderr)
        instanz.zeit_ueberschritten = False
        beginn = time.monotonic()
        instanz.starten(max(self.zeitlimit, 30))
        log("LibreOffice bereit (Prozess %d) nach %.1f s" % (instanz.pid, time.monotonic() - beginn))
        if self.schlange.laenge() == 0:
            beginn = time.monotonic()
            try:
                self.mit_wache(instanz, lambda: instanz.aufwaermen(self.dienst.ordner / "aufwaermen"))
            except Abgestuerzt as e:
                instanz.abschiessen()
                raise Unerreichbar("LibreOffice ist beim Aufwärmen beendet worden") from e
            log("LibreOffice aufgewärmt in %.1f s" % (time.monotonic() - beginn))
        self.instanz = instanz
        return instanz

    def pflegen(self):
        """Between conversions: an instance that died while idle is replaced at once; one
        idle for a while converts its small form again."""
        instanz = self.instanz
        if instanz is None:
            # Its last start failed: tried again now and then, not only for a document.
            if time.monotonic() - self.letzte_arbeit <= self.auffrischen:
                return
            self.letzte_arbeit = time.monotonic()
        elif not instanz.lebt():
            log("LibreOffice (Prozess %d) ist ohne Auftrag beendet worden; neuer Start"
                % instanz.pid)
        elif time.monotonic() - self.letzte_arbeit > self.auffrischen:
            self.letzte_arbeit = time.monotonic()
            try:
                self.mit_wache(instanz, lambda: instanz.aufwaermen(self.dienst.ordner / "aufwaermen"))
                return
            except Abgestuerzt:
                log("LibreOffice (Prozess %d) antwortet ohne Auftrag nicht mehr; neuer Start"
                    % instanz.pid)
                instanz.abschiessen()
        else:
            return
        try:
            self.instanz_bereit()
        except Unerreichbar as e:
            log(str(e))

    def verschleiss_pruefen(self):
        instanz = self.instanz
        if instanz is None or not instanz.lebt():
            return
        rss = instanz.rss_mb()
        if instanz.umwandlungen >= self.neustart:
            grund = "nach %d Umwandlungen" % instanz.umwandlungen
        elif rss > self.speicher:
            grund = "bei %.0f MB Speicher (Grenze %.0f MB)" % (rss, self.speicher)
        else:
            return
        log("LibreOffice (Prozess %d) wird %s neu gestartet" % (instanz.pid, grund))
        instanz.beenden()
        self.instanz = None
        try:
            self.instanz_bereit()
        except Unerreichbar as e:
            log(str(e))

    # ---------------------------------------------------------------- a conversion

    def bearbeiten(self, umwandlung):
        quelle, ziel = Path(umwandlung.anfrage["quelle"]), Path(umwandlung.anfrage["ziel"])
        umwandlung.beginn = time.monotonic()
        self.in_arbeit = umwandlung
        try:
            self.versuchen(umwandlung, quelle, ziel)
        finally:
            self.in_arbeit = None

    def versuchen(self, umwandlung, quelle, ziel):
        """At most two tries, the second on a fresh instance."""
        anfrage = umwandlung.anfrage
        grund = ""
        for versuch in (1, 2):
            try:
                instanz = self.instanz_bereit()
            except Unerreichbar as e:
                grund = str(e)
                log(grund)
                continue
            beginn = time.monotonic()
            try:
                self.mit_wache(instanz, lambda: instanz.umwandeln(
                    quelle, ziel, anfrage["endung"], anfrage["filter"], anfrage["optionen"],
                    anfrage["importfilter"]))
                self.umwandlungen += 1
                umwandlung.libreoffice += time.monotonic() - beginn
                umwandlung.fertig(FERTIG)
                self.schliessen(instanz)
                return
            except Fehler as e:
                umwandlung.libreoffice += time.monotonic() - beginn
                art, text = str(e)[:2], " ".join(str(e)[2:].split())
                log("%s: %s" % (quelle, text))
                if art == "S ":
                    # Not stored (disk full, folder not writable): LibreOffice's command
                    # line would fare no better.
                    umwandlung.fertig(FEHLGESCHLAGEN, speicherfehler(quelle, ziel))
                else:
                    # Not loaded: LibreOffice's own command line may still manage it.
                    umwandlung.fertig(KALT, "nicht warm umgewandelt (%s), jetzt kalt" % text)
                return
            except Abgestuerzt:
                umwandlung.libreoffice += time.monotonic() - beginn
                if instanz.zeit_ueberschritten:
                    grund = ("LibreOffice hat sie in %g s nicht umgewandelt und wurde beendet"
                             % self.zeitlimit)
                else:
                    grund = "LibreOffice ist dabei beendet worden"
                instanz.abschiessen()
                self.instanz = None
                if versuch == 1:
                    log("%s: %s; neuer Versuch mit einer neuen Instanz" % (quelle, grund))
        text = "%s wurde nicht umgewandelt: %s" % (quelle, grund)
        log(text + " (auch im zweiten Versuch)")
        umwandlung.fertig(FEHLGESCHLAGEN, text)

    def schliessen(self, instanz):
        """Closes the converted document once its caller has the answer; an instance
        that dies or hangs on it is replaced before the next conversion."""
        try:
            self.mit_wache(instanz, instanz.schliessen)
        except Abgestuerzt:
            log("LibreOffice (Prozess %d) ist beim Schließen eines Dokuments hängengeblieben "
                "oder beendet worden; neuer Start" % instanz.pid)
            instanz.abschiessen()

    def status(self):
        instanz = self.instanz
        zeilen = ["Umwandlungen: %d; LibreOffice wird nach %d Umwandlungen oder über %.0f MB "
                  "Speicher neu gestartet." % (self.umwandlungen, self.neustart, self.speicher)]
        if instanz is not None and instanz.lebt():
            zeilen.append("LibreOffice: Prozess %d, %d Umwandlungen, %.0f MB Speicher."
                          % (instanz.pid, instanz.umwandlungen, instanz.rss_mb()))
        else:
            zeilen.append("LibreOffice: läuft noch nicht.")
        in_arbeit = self.in_arbeit
        if in_arbeit is not None:
            zeilen.append("In Arbeit: %s seit %.1f s." % (in_arbeit.anfrage["quelle"],
                                                         time.monotonic() - in_arbeit.beginn))
        zeilen.append("Warteschlange: %d." % self.schlange.laenge())
        return zeilen


def speicherfehler(quelle, ziel):
    """The German line for a target that could not be stored."""
    with contextlib.suppress(OSError):
        platz = os.statvfs(ziel.parent)
        if platz.f_bavail * platz.f_frsize < 1024 * 1024:
            return ("%s nicht umgewandelt: auf dem Datenträger von %s ist kein Platz mehr"
                    % (quelle, ziel.parent))
    return "%s nicht umgewandelt: %s lässt sich nicht schreiben" % (quelle, ziel)


class Sitzung:
    """What the user's session leaves behind when it ends: its runtime folder and its
    display's socket; and the service's own folder, which goes with a test's folder."""

    def __init__(self, ordner):
        self.pfade = []
        self.merke(str(ordner))
        laufzeit = os.environ.get("XDG_RUNTIME_DIR", "")
        if laufzeit:
            self.merke(laufzeit)
        wayland = os.environ.get("WAYLAND_DISPLAY", "")
        if wayland:
            self.merke(wayland if wayland.startswith("/") else os.path.join(laufzeit, wayland))
        x11 = re.fullmatch(r"(?:unix)?:(\d+)(?:\.\d+)?", os.environ.get("DISPLAY", ""))
        if x11:
            self.merke("/tmp/.X11-unix/X" + x11.group(1))

    def merke(self, pfad):
        with contextlib.suppress(OSError):
            st = os.stat(pfad)
            self.pfade.append((pfad, st.st_dev, st.st_ino))

    def vorbei(self):
        """The path that is gone, or None while the session lasts."""
        for pfad, geraet, inode in self.pfade:
            try:
                st = os.stat(pfad)
            except OSError:
                return pfad
            if (st.st_dev, st.st_ino) != (geraet, inode):
                return pfad
        return None


def vom_selben_benutzer(verbindung):
    daten = verbindung.getsockopt(socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i"))
    return struct.unpack("3i", daten)[1] == os.getuid()


class Dienst:
    def __init__(self, programm, ordner):
        self.programm = programm
        self.ordner = ordner
        self.seit = time.time()
        self.leerlauf = leerlauf_sekunden()
        self.sitzung = Sitzung(ordner)
        self.arbeiter = Arbeiter(self)
        self.sperre = threading.Lock()
        self.aktiv = 0
        self.letzte = time.monotonic()
        self.auf_wunsch = False

    def ende_grund(self):
        """Why the service ends now, or None."""
        with self.sperre:
            ruhig = self.aktiv == 0 and self.arbeiter.schlange.laenge() == 0
            if self.auf_wunsch and ruhig:
                return "auf Wunsch beendet"
            if ruhig and time.monotonic() - self.letzte > self.leerlauf:
                return "nach %.0f s ohne Umwandlung beendet" % self.leerlauf
        weg = self.sitzung.vorbei()
        if weg:
            if weg == str(self.ordner):
                self.arbeiter.ordner_weg = True
                return "beendet: sein Ordner ist entfernt worden"
            return "beendet: die Sitzung des Benutzers ist zu Ende (%s fehlt)" % weg
        return None

    def bedienen(self, verbindung):
        with self.sperre:
            self.aktiv += 1
        try:
            with verbindung:
                self.beantworten(verbindung)
        except OSError:
            pass  # the caller has gone; its conversion still arrives
        finally:
            with self.sperre:
                self.aktiv -= 1
                self.letzte = time.monotonic()

    def beantworten(self, verbindung):
        if not vom_selben_benutzer(verbindung):
            return  # another user's process: it may not convert with our rights
        verbindung.settimeout(10)
        zeile = verbindung.makefile("rb").readline()
        if not zeile.strip():
            return  # a caller that only looked whether the service is there
        def senden(text):
            zeile = " ".join(text.split("\n"))
            verbindung.sendall(zeile.encode("utf-8", "surrogateescape") + b"\n")

        # Every answer names the service's version first.
        senden("%s %s" % (ZEILEN["version"], VERSION))
        try:
            anfrage = json.loads(zeile.decode("utf-8", "surrogateescape"))
            frage = anfrage.get("frage")
        except (ValueError, AttributeError):
            senden(MELDUNG + " unverständliche Anfrage")
            senden(ENDE + " %d 0 0" % FEHLGESCHLAGEN)
            return
        if frage not in (FRAGEN["status"], FRAGEN["ende"], FRAGEN["version"]) \
                and anfrage.get("version") != VERSION:
            # Only a caller of our version has anything done: another one ends us and
            # starts its own.
            senden(MELDUNG + " Der Umwandlungsdienst hat die Version %s, der Aufruf %s"
                   % (VERSION, anfrage.get("version") or "keine"))
            senden(ENDE + " %d 0 0" % ANDERE_VERSION)
            return
        if frage == FRAGEN["version"]:
            senden(ENDE + " %d 0 0" % FERTIG)
        elif frage == FRAGEN["status"]:
            for text in self.status():
                senden(ZEILEN["status"] + " " + text)
            senden(ENDE + " %d 0 0" % FERTIG)
        elif frage == FRAGEN["bereit"]:
            while not self.arbeiter.erster_start.wait(LEBENSZEICHEN):
                senden(ZEILEN["warte"])
            bereit = self.arbeiter.instanz is not None
            if not bereit:
                senden(MELDUNG + " LibreOffice startet nicht; siehe %s" % (self.ordner / "dienst.log"))
            senden(ENDE + " %d 0 0" % (FERTIG if bereit else FEHLGESCHLAGEN))
        elif frage == FRAGEN["ende"]:
            self.auf_wunsch = True
            senden(ENDE + " %d 0 0" % FERTIG)
        else:
            self.umwandeln(anfrage, senden)

    def umwandeln(self, anfrage, senden):
        auftrag = Auftrag(anfrage.get(FRAGEN["umwandeln"], []), anfrage.get("ordner"))
        if not auftrag.endung or not auftrag.dateien:
            senden(MELDUNG + " Aufruf: --convert-to ZIEL[:FILTER[:OPTIONEN]] [--outdir ORDNER] DATEI...")
            senden(ENDE + " %d 0 0" % FEHLGESCHLAGEN)
            return
        anfragen, meldungen = auftrag.anfragen()
        umwandlungen = [Umwandlung(a) for a in anfragen]
        for u in umwandlungen:
            self.arbeiter.schlange.hinein(u)
        for u in umwandlungen:
            while not u.erledigt.wait(LEBENSZEICHEN):
                senden(ZEILEN["warte"])
        for text in meldungen + [u.meldung for u in umwandlungen if u.meldung]:
            senden(MELDUNG + " " + text)
        codes = [u.code for u in umwandlungen]
        if KALT in codes:
            code = KALT
        elif meldungen or FEHLGESCHLAGEN in codes:
            code = FEHLGESCHLAGEN
        else:
            code = FERTIG
        senden(ENDE + " %d %.3f %.3f" % (code, sum(u.libreoffice for u in umwandlungen),
                                      sum(u.beginn - u.eingang for u in umwandlungen)))

    def status(self):
        zeilen = ["Der Umwandlungsdienst läuft seit %s (Prozess %d, %.0f MB Speicher)."
                  % (time.strftime("%d.%m.%Y %H:%M:%S", time.localtime(self.seit)), os.getpid(),
                     prozess_rss_mb(os.getpid()))]
        zeilen += self.arbeiter.status()
        zeilen.append("Ende nach %.0f s ohne Umwandlung; Ordner %s." % (self.leerlauf, self.ordner))
        return zeilen


def dienst(programm):
    """Serves until the service ends (see above); returns the exit status."""
    import errno

    ordner = wandler_ordner()
    lauscher = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        lauscher.bind(dienst_adresse(ordner))
    except OSError as e:
        if e.errno == errno.EADDRINUSE:
            return 0  # another service of this folder came first
        raise
    lauscher.listen(64)
    lauscher.settimeout(1.0)
    log("Dienst %d gestartet" % os.getpid())
    reste = reste_beenden(ordner / "profil")
    if reste:
        log("LibreOffice-Prozesse eines früheren Dienstes beendet: %s" % reste)
    arbeit_aufraeumen(ordner)
    pid_datei = ordner / "dienst.pid"
    pid_datei.write_text("%d\n" % os.getpid())
    d = Dienst(programm, ordner)

    def pid_datei_entfernen():
        with contextlib.suppress(OSError):
            if pid_datei.read_text().strip() == str(os.getpid()):
                pid_datei.unlink()

    def sofort_beenden(*_):
        log("Dienst %d beendet (SIGTERM)" % os.getpid())
        # No LibreOffice starts from here on; one that is starting (not yet the
        # worker's instance) is ended with the rest.
        START_SPERRE.acquire(timeout=5)
        if d.arbeiter.instanz is not None:
            d.arbeiter.instanz.abschiessen()
        kinder_beenden()
        pid_datei_entfernen()
        os._exit(0)

    signal.signal(signal.SIGTERM, sofort_beenden)
    d.arbeiter.start()
    grund = None
    try:
        while grund is None:
            try:
                verbindung, _ = lauscher.accept()
            except socket.timeout:
                verbindung = None
            if verbindung is not None:
                with d.sperre:
                    d.letzte = time.monotonic()
                threading.Thread(target=d.bedienen, args=(verbindung,), daemon=True).start()
            grund = d.ende_grund()
    finally:
        # LibreOffice ends before the socket closes: whoever sees the service gone may
        # start the next one on the same profile.
        d.arbeiter.halt = True
        d.arbeiter.join(30)
        START_SPERRE.acquire(timeout=5)
        if d.arbeiter.instanz is not None:
            d.arbeiter.instanz.abschiessen()
        kinder_beenden()
        pid_datei_entfernen()
        lauscher.close()
        log("Dienst %d %s" % (os.getpid(), grund or "beendet"))
    return 0
