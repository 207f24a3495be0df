# bestattung-starter: copied beside the LibreOffice launchers by scripts/install-launchers.sh.
"""What the converter's callers and its service share: the settings, the caller's
arguments, where the service lives and how to reach it, and the protocol's lines.

The protocol is defined once, in protokoll.json beside this file (the build adds the
program's version to it; the C++ client gets a header made from the same file). The
service listens on an abstract local socket named after the user and the service folder
(its device and inode), so no socket file can go stale. A caller sends one JSON line,
carrying its version, and reads text lines back until the line "ende":

    {"umwandeln": [ARGUMENTE...], "ordner": CWD, "version": V}
                                                 convert, as LibreOffice's own arguments ask
    {"frage": "status", "version": V}            how the service is doing
    {"frage": "bereit", "version": V}            answers once LibreOffice has started
    {"frage": "ende", "version": V}              end once the queued conversions are done
    {"frage": "version", "version": V}           only the version line

    version V                 always first: the service's version
    meldung TEXT              a German line for the caller's standard error
    status TEXT               a line of the status
    warte                     still working (sent every few seconds)
    ende CODE LO SCHLANGE     CODE 0 done, 1 failed, 2 convert cold, 3 another version
                              (nothing done); the seconds spent in LibreOffice and waiting
                              in the queue

A service converts only for a caller of its own version; a caller that meets a service
of another version (one from before versions names none) ends it and starts its own.
Status and end are asked of any version.
"""

import contextlib
import fcntl
import json
import os
import socket
import time
from pathlib import Path

PROTOKOLL = json.loads((Path(__file__).resolve().parent / "protokoll.json").read_text("utf-8"))
# The protocol's and the installed program's version ("quelle": run from the sources).
VERSION = "%s-%s" % (PROTOKOLL["protokoll"], PROTOKOLL.get("programm", "quelle"))
FRAGEN = PROTOKOLL["fragen"]
ZEILEN = PROTOKOLL["zeilen"]

TEXTFILTER = "HTML (StarWriter)"

# Settings from the environment, with their defaults.
LEERLAUF_STANDARD = 8 * 3600  # an office's working day without a conversion
ZEITLIMIT_STANDARD = 60  # seconds for one conversion (and for LibreOffice's start)
NEUSTART_STANDARD = 200  # conversions before LibreOffice is started afresh
SPEICHER_STANDARD = 1500  # MB of LibreOffice's resident memory before it is started afresh
AUFFRISCHEN_STANDARD = 300  # idle seconds after which LibreOffice converts a small form

# Codes of the "ende" line.
FERTIG = PROTOKOLL["codes"]["fertig"]
FEHLGESCHLAGEN = PROTOKOLL["codes"]["fehlgeschlagen"]
KALT = PROTOKOLL["codes"]["kalt"]
ANDERE_VERSION = PROTOKOLL["codes"]["andere_version"]
# Seconds between two "warte" lines, and how long a caller waits for any line.
LEBENSZEICHEN = PROTOKOLL["lebenszeichen_s"]
ANTWORT_ZEITLIMIT = PROTOKOLL["antwort_zeitlimit_s"]


class Fehler(Exception):
    """A conversion that did not produce its file; the text says why (German)."""


class Unerreichbar(Exception):
    """The converter service or its LibreOffice could not be reached."""


def zahl(name, standard, kleinste):
    """A number setting from the environment; a value that is no number gives the default."""
    try:
        return max(kleinste, float(os.environ.get(name, standard)))
    except ValueError:
        return float(standard)


def leerlauf_sekunden():
    return zahl("BT_WANDLER_LEERLAUF", LEERLAUF_STANDARD, 1)


def zeitlimit_sekunden():
    return zahl("BT_WANDLER_ZEITLIMIT", ZEITLIMIT_STANDARD, 0.1)


def neustart_nach():
    return int(zahl("BT_WANDLER_NEUSTART", NEUSTART_STANDARD, 1))


def speicher_grenze_mb():
    return zahl("BT_WANDLER_SPEICHER", SPEICHER_STANDARD, 1)


def auffrischen_sekunden():
    return zahl("BT_WANDLER_AUFFRISCHEN", AUFFRISCHEN_STANDARD, 0.1)


# ---------------------------------------------------------------- the caller's arguments


class Auftrag:
    """What LibreOffice's conversion arguments ask for; relative paths are the caller's
    (`ordner`, its current folder)."""

    def __init__(self, argumente, ordner=None):
        basis = Path(ordner) if ordner else Path.cwd()
        self.ziel_text = ""  # the --convert-to value as given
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
                    self.ausgabeordner = basis / wert
                else:
                    self.importfilter = wert
            elif not arg.startswith("-"):
                self.dateien.append(basis / arg)
            # Every other option (--headless, --norestore, -env:...) concerns the
            # instance, which the converter starts itself.
        self.endung, _, rest = self.ziel_text.partition(":")
        self.filter, _, self.optionen = rest.partition(":")
        if self.ausgabeordner is None:
            self.ausgabeordner = basis

    def ziel(self, datei):
        return self.ausgabeordner / (datei.stem + "." + self.endung)

    def importfilter_fuer(self, datei):
        """The caller's import filter; for a text document in HTML the text filter;
        else none (LibreOffice's type detection). Opened as a web page, a short
        letter loses its first line and starts on page 2."""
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

    def anfragen(self):
        """One conversion per file, and the German lines for files that cannot be
        converted at all."""
        anfragen, meldungen = [], []
        for datei in self.dateien:
            if not datei.is_file():
                meldungen.append("Datei nicht gefunden: %s" % datei)
                continue
            ziel = self.ziel(datei)
            with contextlib.suppress(OSError):
                ziel.parent.mkdir(parents=True, exist_ok=True)
            if not os.access(ziel.parent, os.W_OK | os.X_OK):
                meldungen.append("In den Ordner %s lässt sich nicht schreiben" % ziel.parent)
                continue
            anfragen.append({
                "quelle": str(datei), "ziel": str(ziel), "endung": self.endung,
                "filter": self.filter, "optionen": self.optionen,
                "importfilter": self.importfilter_fuer(datei),
            })
        return anfragen, meldungen


# ------------------------------------------------------------------- where the service is


def ordner_pfad():
    """The service's folder as absolute path: BT_WANDLER_ORDNER, else $XDG_CACHE_HOME (when
    set and not empty), else the home folder ($HOME when not empty, else the user's entry)
    + "/.cache"; then "bestattung/libreoffice". The C++ client finds the same."""
    ordner = os.environ.get(PROTOKOLL["ordner_variable"])
    if not ordner:
        cache = os.environ.get("XDG_CACHE_HOME")
        if not cache:
            heim = os.environ.get("HOME")
            if not heim:
                import pwd

                heim = pwd.getpwuid(os.getuid()).pw_dir
            cache = heim + "/.cache"
        ordner = cache + "/" + PROTOKOLL["ordner_im_cache"]
    return Path(ordner).absolute()


def wandler_ordner():
    """The service's folder, created when missing. A folder named by BT_WANDLER_ORDNER is
    created only inside a folder that exists: a test's folder that has been removed is
    not brought back by a conversion that arrives late."""
    eltern = not os.environ.get(PROTOKOLL["ordner_variable"])
    pfad = ordner_pfad()
    try:
        pfad.mkdir(parents=eltern, exist_ok=True)
    except OSError as e:
        raise Unerreichbar("der Ordner %s lässt sich nicht anlegen: %s" % (pfad, e.strerror)) from e
    return pfad


def dienst_adresse(ordner):
    """The abstract socket of the service of `ordner`. It has no file permissions: the
    service asks each caller who it is."""
    st = os.stat(ordner)
    return "\0%s-%d-%x-%x" % (PROTOKOLL["adresse"], os.getuid(), st.st_dev, st.st_ino)


def verbinden(ordner, zeitlimit=ANTWORT_ZEITLIMIT):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.settimeout(zeitlimit)
        s.connect(dienst_adresse(ordner))
    except OSError:
        s.close()
        raise
    return s


def dienst_da(ordner):
    try:
        verbinden(ordner, 5).close()
        return True
    except OSError:
        return False


def anfrage(frage):
    """A question to the service (status, bereit, ende, version), with our version."""
    return {"frage": FRAGEN[frage], "version": VERSION}


def fragen(ordner, anfrage, zeile_erhalten=None, version_pruefen=True):
    """Sends one request and reads the answer up to its "ende" line; returns the code,
    LibreOffice's and the queue's seconds. ANDERE_VERSION when the answer does not begin
    with our version (unless `version_pruefen` is false). Raises OSError when the service
    cannot be reached or ends without an answer."""
    with verbinden(ordner) as s:
        s.sendall(json.dumps(anfrage).encode("utf-8", "surrogateescape") + b"\n")
        erste = True
        for roh in s.makefile("rb"):
            zeile = roh.decode("utf-8", "replace").rstrip("\n")
            art, _, rest = zeile.partition(" ")
            if erste and version_pruefen and (art, rest) != (ZEILEN["version"], VERSION):
                # Another version (one from before versions names none): it has done
                # nothing for this request.
                return ANDERE_VERSION, 0.0, 0.0
            erste = False
            if art == ZEILEN["ende"]:
                teile = (rest.split() + ["0", "0", "0"])[:3]
                return int(teile[0]), float(teile[1]), float(teile[2])
            if zeile_erhalten and art not in (ZEILEN["warte"], ZEILEN["version"]):
                zeile_erhalten(art, rest)
    raise ConnectionResetError("der Umwandlungsdienst hat ohne Antwort aufgehört")


def dienst_version(ordner):
    """The version of the service of `ordner`: None when none answers, "" for one that
    names none (from before versions)."""
    try:
        with verbinden(ordner, 5) as s:
            s.sendall(json.dumps(anfrage("version")).encode() + b"\n")
            art, _, rest = s.makefile("rb").readline().decode("utf-8", "replace").strip().partition(" ")
    except OSError:
        return None
    return rest if art == ZEILEN["version"] else ""


def dienst_pid(ordner):
    """The process id in dienst.pid when it names a living converter service."""
    try:
        pid = int((ordner / "dienst.pid").read_text())
        teile = Path("/proc/%d/cmdline" % pid).read_bytes().split(b"\0")
    except (OSError, ValueError):
        return None
    return pid if b"--dienst" in teile else None


def anderen_dienst_beenden(ordner):
    """Ends the service of another version at `ordner`: asked to end (after the
    conversions it holds), else by its process id. Raises Unerreichbar when it stays."""
    import signal

    with contextlib.suppress(OSError):
        fragen(ordner, anfrage("ende"), version_pruefen=False)
    for sekunden, signal_ in ((10, None), (10, signal.SIGTERM)):
        if signal_ is not None:
            pid = dienst_pid(ordner)
            if pid is not None:
                with contextlib.suppress(OSError):
                    os.kill(pid, signal_)
        frist = time.monotonic() + sekunden
        while time.monotonic() < frist:
            if not dienst_da(ordner):
                return
            time.sleep(0.02)
    raise Unerreichbar("der Umwandlungsdienst einer anderen Version endet nicht")


# ------------------------------------------------------------------------ small helpers


@contextlib.contextmanager
def sperre(pfad):
    with open(pfad, "a") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(f, fcntl.LOCK_UN)


def arbeitsordner(ordner, ziel):
    """Where a conversion for `ziel` is written before it is renamed onto it: the work
    folder in the converter's folder `ordner` when both lie on one file system, so that
    no temporary file ever stands in a case folder (not even after a crash), else the
    target's own folder. The rename stays atomic either way."""
    arbeit = ordner / "arbeit"
    try:
        arbeit.mkdir(exist_ok=True)
        if arbeit.stat().st_dev == ziel.parent.stat().st_dev:
            return arbeit
    except OSError:
        pass
    return ziel.parent


def arbeit_aufraeumen(ordner, alter=3600):
    """Removes what conversions of a killed service or launcher left in the work folder
    (older than `alter` seconds, so that a conversion under way keeps its files)."""
    import shutil

    grenze = time.time() - alter
    with contextlib.suppress(OSError):
        for eintrag in (ordner / "arbeit").iterdir():
            with contextlib.suppress(OSError):
                if eintrag.lstat().st_mtime < grenze:
                    if eintrag.is_dir() and not eintrag.is_symlink():
                        shutil.rmtree(eintrag, ignore_errors=True)
                    else:
                        eintrag.unlink()


def zwischenname(ziel, ordner=None):
    """A hidden name for `ziel`, unique to this process, in `ordner` (default: beside
    the target)."""
    name = ".~%s.%d.%d.tmp" % (ziel.name, os.getpid(), time.monotonic_ns())
    return (ordner / name) if ordner is not None else ziel.with_name(name)


def protokoll(ordner):
    """The service's log, started anew when it has grown past 1 MB."""
    pfad = ordner / "dienst.log"
    with contextlib.suppress(OSError):
        if pfad.stat().st_size > 1_000_000:
            pfad.unlink()
    return open(pfad, "ab")


def soffice_bin(programm):
    """The LibreOffice binary itself, so that the process we start is the office (and
    stopping it stops the office); the start script when there is none beside it."""
    import shutil

    pfad = shutil.which(programm) or programm
    echt = Path(os.path.realpath(pfad))
    binaer = echt.with_name("soffice.bin")
    return str(binaer) if binaer.exists() else str(echt)
