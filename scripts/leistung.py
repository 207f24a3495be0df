#!/usr/bin/env python3
"""Writes the figures of docs/leistung.md from the benchmark programs.

Runs the Google Benchmark programs of build/bench (or reads the JSON an earlier
run kept) and replaces, in the page, every block between
    <!-- leistung:NAME -->   and   <!-- /leistung:NAME -->
with freshly made tables: NAME "lauf" gets the machine, date, commit and the
targets; NAME of a benchmark program (bench_rechnung, ...) gets its table (per
benchmark: name, CPU time, wall time, iterations, counters). The prose around
the blocks is left as it is.

    python3 scripts/leistung.py                          run everything (a few minutes)
    python3 scripts/leistung.py --nur bench_layout,expr_bench
    python3 scripts/leistung.py --behalten DIR           keep each program's JSON in DIR
    python3 scripts/leistung.py --json DIR               no run: read DIR/NAME.json
    python3 scripts/leistung.py --wiederholungen 5       medians of 5 repetitions (fast programs)

Only the Python standard library; the benchmark programs are built with
`cmake --build --preset default --target NAME`.
"""
import argparse
import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

WURZEL = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Every benchmark program, in the page's order: (name, path below the build's bench/,
# runs a fixed number of iterations through LibreOffice).
PROGRAMME = [
    ("bench_rechnung", "bench_rechnung", False),
    ("bench_lesbar", "lesbar/bench_lesbar", False),
    ("bench_tabellen", "bench_tabellen", False),
    ("expr_bench", "expr/expr_bench", False),
    ("bench_platzhalter", "platzhalter/bench_platzhalter", False),
    ("bench_layout", "layout/bench_layout", False),
    ("bench_inditext", "inditext/bench_inditext", True),
    ("bench_html_form", "formulare/bench_html_form", True),
    ("bench_html_brief", "wandler/bench_html_brief", True),
    ("bench_brief_umwandeln", "wandler/bench_brief_umwandeln", True),
    ("bench_wandler_dauerlauf", "wandler/bench_wandler_dauerlauf", True),
]

# Keys of a Google Benchmark run that are not counters.
KEINE_ZAEHLER = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time", "cpu_time",
    "time_unit", "aggregate_name", "aggregate_unit", "label", "error_occurred",
    "error_message", "wiederholungen",
}


def zahl(x):
    """A number in three significant digits, without exponent for common sizes."""
    if x == 0:
        return "0"
    if isinstance(x, int) or (float(x).is_integer() and abs(x) < 1e15):
        return f"{int(x):,}".replace(",", " ")
    if abs(x) >= 1000:
        return f"{x:,.0f}".replace(",", " ")
    if abs(x) >= 100:
        return f"{x:.0f}"
    if abs(x) >= 10:
        return f"{x:.1f}"
    if abs(x) >= 1:
        return f"{x:.2f}"
    return f"{x:.3g}"


SEKUNDEN = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def zeit(wert, einheit):
    """A time in the unit that suits its size (µs rather than 45 573 ns)."""
    s = wert * SEKUNDEN.get(einheit, 1e-9)
    for grenze, faktor, name in [(1, 1, "s"), (1e-3, 1e3, "ms"), (1e-6, 1e6, "µs")]:
        if abs(s) >= grenze:
            return f"{zahl(s * faktor)} {name}"
    return f"{zahl(s * 1e9)} ns"


def zaehler_text(schluessel, wert):
    if schluessel == "bytes_per_second":
        return f"{zahl(wert / 1e6)} MB/s"
    if schluessel == "items_per_second":
        return f"{zahl(wert / 1e6)} million/s" if wert >= 1e6 else f"{zahl(wert)}/s"
    return f"{schluessel} {zahl(wert)}"


def iterationen(b):
    if "wiederholungen" not in b:
        return zahl(int(b.get("iterations") or 0))
    n = int(b["wiederholungen"])
    if b.get("iterations") is None:
        return f"median of {n} repetitions"
    return f"{zahl(int(b['iterations']))} (median of {n} repetitions)"


def laeufe(daten):
    """The runs to report: the median aggregate where repetitions ran, else each run."""
    benchmarks = daten.get("benchmarks", [])
    mediane = [b for b in benchmarks if b.get("aggregate_name") == "median"]
    if mediane:
        for b in mediane:
            b["name"] = b.get("run_name", b["name"])
            einzeln = sorted(x.get("iterations", 0) for x in benchmarks
                             if x.get("run_type") == "iteration" and x.get("run_name") == b["name"])
            # An aggregate's iterations are its repetitions; the runs' own count is theirs.
            b["wiederholungen"] = b.get("repetitions", b.get("iterations"))
            b["iterations"] = einzeln[len(einzeln) // 2] if einzeln else None
        return mediane
    return [b for b in benchmarks if b.get("run_type", "iteration") == "iteration"]


def tabelle_aus_stderr(text):
    """A table a program prints on standard error: a header of names followed by rows
    of as many numbers (the wear run's status every 100 conversions)."""
    zeilen = [z.split() for z in text.splitlines()]
    for i, kopf in enumerate(zeilen):
        if len(kopf) < 2 or any(re.fullmatch(r"-?[\d.]+", w) for w in kopf):
            continue
        reihen = []
        for z in zeilen[i + 1:]:
            if len(z) == len(kopf) and all(re.fullmatch(r"-?[\d.]+", w) for w in z):
                reihen.append(z)
            else:
                break
        if reihen:
            return kopf, reihen
    return None


def programm_tabelle(name, daten, stderr_text):
    if daten is None:
        return f"*{name}: not run (not built, or left out with --nur).*"
    zeilen = []
    fehler = []
    kontext = daten.get("context", {})
    zeilen.append("| Benchmark | CPU time | Wall time | Iterations | Counters |")
    zeilen.append("|---|---|---|---|---|")
    for b in laeufe(daten):
        if b.get("error_occurred"):
            fehler.append(f"`{b['name']}`: {b.get('error_message', 'error')}")
            continue
        einheit = b.get("time_unit", "ns")
        zaehler = [zaehler_text(k, v) for k, v in b.items()
                   if k not in KEINE_ZAEHLER and isinstance(v, (int, float))]
        zeilen.append(f"| `{b['name']}` | {zeit(b['cpu_time'], einheit)} | "
                      f"{zeit(b['real_time'], einheit)} | {iterationen(b)} | "
                      f"{', '.join(zaehler)} |")
    last = kontext.get("load_avg")
    text = "\n".join(zeilen)
    if last:
        text += "\n\nLoad average while it ran: " + " / ".join(zahl(x) for x in last) + "."
    if fehler:
        text += "\n\nNot measured: " + "; ".join(fehler) + "."
    eigene = tabelle_aus_stderr(stderr_text or "")
    if eigene:
        kopf, reihen = eigene
        text += ("\n\nWhat the program printed on the way:\n\n| " + " | ".join(kopf) + " |\n|"
                 + "---|" * len(kopf) + "\n"
                 + "\n".join("| " + " | ".join(r) + " |" for r in reihen))
    return text


def finde(alle, programm, name):
    for b in laeufe(alle.get(programm) or {}):
        if b["name"] == name and not b.get("error_occurred"):
            return b
    return None


def ms(b):
    return b["cpu_time"] * SEKUNDEN[b.get("time_unit", "ns")] * 1000


def ziele(alle):
    """The targets the benchmarks state, checked on this run's figures."""
    reihen = []

    def ziel(was, wert, grenze, erfuellt):
        reihen.append(f"| {was} | {wert} | {grenze} | {'yes' if erfuellt else '**no**'} |")

    b = finde(alle, "bench_tabellen", "OeffnenIndexSuchen")
    if b:
        ziel("open a 50 000-record table, build its index, seek (CPU)", f"{zahl(ms(b))} ms",
             "≤ 50 ms", ms(b) <= 50)
    b = finde(alle, "bench_tabellen", "OeffnenNtxSuchen")
    if b:
        ziel("open it with the host's NTX, seek (CPU)", f"{zahl(ms(b))} ms", "≤ 1 ms", ms(b) <= 1)
    for klein, gross, was in [("10000", "100000", "placeholders: 100 KB against 10 KB"),
                              ("100000", "1000000", "placeholders: 1 MB against 100 KB")]:
        a = finde(alle, "bench_platzhalter", f"BM_Linear/{klein}")
        c = finde(alle, "bench_platzhalter", f"BM_Linear/{gross}")
        if a and c:
            v = ms(c) / ms(a)
            ziel(was + " (CPU time ratio)", f"{zahl(v)} ×", "≤ 12 ×", v <= 12)
    b = finde(alle, "bench_platzhalter", "BM_Linear/1000000")
    if b and "bytes_per_second" in b:
        v = b["bytes_per_second"] / 1e6
        ziel("placeholders: throughput on 1 MB", f"{zahl(v)} MB/s", "≥ 10 MB/s", v >= 10)
    b = finde(alle, "bench_layout", "BM_VariPosition/2000")
    if b:
        ziel("layout: 2 000 fields, 20 pages (CPU)", f"{zahl(ms(b))} ms", "< 100 ms", ms(b) < 100)
    for klein, gross in [("200", "2000"), ("2000", "20000")]:
        a = finde(alle, "bench_layout", f"BM_VariPosition/{klein}")
        c = finde(alle, "bench_layout", f"BM_VariPosition/{gross}")
        if a and c:
            v = ms(c) / ms(a)
            ziel(f"layout: {gross} fields against {klein} (CPU time ratio)", f"{zahl(v)} ×",
                 "≤ 12 ×", v <= 12)
    breiten = [b for b in laeufe(alle.get("bench_layout") or {})
               if b["name"].startswith("BM_FontBreite") and "items_per_second" in b]
    if breiten:
        v = min(b["items_per_second"] for b in breiten) / 1e6
        ziel("FontBreite of a face already measured, slowest case", f"{zahl(v)} million/s",
             "≥ 1 million/s", v >= 1)
    b = finde(alle, "bench_lesbar", "BM_LesbaresPdfAusXml4Positionen")
    if b:
        ziel("readable PDF of the 4-line invoice from its XML (CPU)", f"{zahl(ms(b))} ms",
             "≤ 50 ms", ms(b) <= 50)
    for b in laeufe(alle.get("bench_inditext") or {}):
        if b.get("error_occurred"):
            continue
        if "warm_verhaeltnis" in b:
            v = b["warm_verhaeltnis"]
            ziel("list window → fillable PDF, warm, against LibreOffice alone", f"{zahl(v)} ×",
                 "≤ 1.5 ×", v <= 1.5)
        if "kalt_zu_warm" in b:
            v = b["kalt_zu_warm"]
            ziel("the same with no service running, against warm", f"{zahl(v)} ×", "≤ 1.2 ×",
                 v <= 1.2)
    for b in laeufe(alle.get("bench_html_brief") or {}):
        if "verhaeltnis" in b and not b.get("error_occurred"):
            v = b["verhaeltnis"]
            ziel("`HTML_Brief_1` to the PDF, against LibreOffice alone", f"{zahl(v)} ×",
                 "≤ 1.5 ×", v <= 1.5)
    for b in laeufe(alle.get("bench_wandler_dauerlauf") or {}):
        anzahl = re.search(r"/(\d+)", b["name"])
        if "angekommen" in b and anzahl and not b.get("error_occurred"):
            ziel("wear run: PDFs that arrived", zahl(b["angekommen"]), f"all {zahl(int(anzahl.group(1)))}",
                 b["angekommen"] == int(anzahl.group(1)))
    a = finde(alle, "bench_lesbar", "BM_LesbaresPdf/4")
    c = finde(alle, "bench_lesbar", "BM_LesbaresPdf/100")
    d = finde(alle, "bench_lesbar", "BM_LesbaresPdf/1000")
    zusatz = ""
    if a and c and d:
        zusatz = (f"\n\nReadable PDF, each further line: {zahl((ms(c) - ms(a)) / 96)} ms from 4 to 100 "
                  f"lines, {zahl((ms(d) - ms(c)) / 900)} ms from 100 to 1 000 lines (CPU).")
    if not reihen:
        return "No target could be checked in this run." + zusatz
    return ("| Target | This run | Limit | Met |\n|---|---|---|---|\n" + "\n".join(reihen)
            + zusatz)


def git(*args):
    try:
        return subprocess.run(["git", *args], cwd=WURZEL, capture_output=True, text=True,
                              check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def maschine(alle, build, wiederholungen):
    kontext = next((d.get("context", {}) for d in alle.values() if d), {})
    cpu = ""
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for z in f:
                if z.startswith("model name"):
                    cpu = z.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    system = ""
    try:
        with open("/etc/os-release", encoding="utf-8") as f:
            for z in f:
                if z.startswith("PRETTY_NAME="):
                    system = z.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    typ = ""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as f:
            for z in f:
                if z.startswith("CMAKE_BUILD_TYPE:"):
                    typ = z.split("=", 1)[1].strip()
    except OSError:
        pass
    commit = git("rev-parse", "--short", "HEAD")
    if commit and git("status", "--porcelain", "--untracked-files=no"):
        commit += " (with uncommitted changes)"
    datum = kontext.get("date") or datetime.datetime.now(datetime.timezone.utc).isoformat()
    zeilen = [
        f"- Machine: {cpu or 'unknown CPU'}, {kontext.get('num_cpus', os.cpu_count())} CPUs, "
        f"{system or 'unknown system'}",
        f"- Date: {datum}",
        f"- Commit: {commit or 'unknown'}",
        f"- Build: {typ or 'unknown'} (`{os.path.relpath(build, WURZEL)}`); the Google Benchmark "
        f"library says it was built as {kontext.get('library_build_type', 'unknown')}",
        f"- Programs: {', '.join(f'`{n}`' for n in alle)}",
        f"- Fast programs: " + (f"the median of {wiederholungen} repetitions" if wiederholungen > 1
                                else "one repetition") + "; those through LibreOffice: one run, "
        "medians of their iterations as counters",
        f"- Written by `python3 scripts/leistung.py` on "
        f"{datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%d %H:%M UTC')}",
    ]
    return "\n".join(zeilen) + "\n\n" + ziele(alle)


def lauf(pfad, langsam, min_zeit, wiederholungen, zeitlimit):
    """Runs one program; returns (JSON data or None, standard error)."""
    with tempfile.TemporaryDirectory() as tmp:
        aus = os.path.join(tmp, "aus.json")
        befehl = [pfad, f"--benchmark_out={aus}", "--benchmark_out_format=json",
                  f"--benchmark_min_time={min_zeit}"]
        if wiederholungen > 1 and not langsam:
            befehl += [f"--benchmark_repetitions={wiederholungen}",
                       "--benchmark_display_aggregates_only=true"]
        try:
            r = subprocess.run(befehl, capture_output=True, text=True, timeout=zeitlimit,
                               cwd=WURZEL)
        except subprocess.TimeoutExpired:
            print(f"  ended after {zeitlimit} s", file=sys.stderr)
            return None, ""
        if r.returncode != 0:
            print(f"  exit status {r.returncode}: {r.stderr.strip()[-500:]}", file=sys.stderr)
        try:
            with open(aus, encoding="utf-8") as f:
                return json.load(f), r.stderr
        except (OSError, ValueError):
            return None, r.stderr


def ersetze_bloecke(seite, inhalte):
    with open(seite, encoding="utf-8") as f:
        text = f.read()
    ersetzt = []

    def neu(m):
        name = m.group(1)
        if name not in inhalte:
            return m.group(0)
        ersetzt.append(name)
        return f"<!-- leistung:{name} -->\n\n{inhalte[name]}\n\n<!-- /leistung:{name} -->"

    text = re.sub(r"<!-- leistung:([\w.-]+) -->.*?<!-- /leistung:\1 -->", neu, text,
                  flags=re.S)
    tmp = seite + ".neu"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, seite)
    return ersetzt


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(WURZEL, "build"))
    ap.add_argument("--seite", default=os.path.join(WURZEL, "docs", "leistung.md"))
    ap.add_argument("--nur", default="", help="comma-separated program names")
    ap.add_argument("--json", help="read NAME.json (and NAME.stderr) from this folder, run nothing")
    ap.add_argument("--behalten", help="keep NAME.json and NAME.stderr of each run here")
    ap.add_argument("--min-zeit", default="0.05", help="--benchmark_min_time, seconds")
    ap.add_argument("--wiederholungen", type=int, default=1)
    ap.add_argument("--zeitlimit", type=int, default=900, help="seconds per program")
    a = ap.parse_args()
    nur = {n for n in a.nur.split(",") if n}
    unbekannt = nur - {p[0] for p in PROGRAMME}
    if unbekannt:
        ap.error("unknown program: " + ", ".join(sorted(unbekannt)))
    alle, fehler = {}, {}
    for name, pfad, langsam in PROGRAMME:
        if nur and name not in nur:
            continue
        if a.json:
            try:
                with open(os.path.join(a.json, name + ".json"), encoding="utf-8") as f:
                    alle[name] = json.load(f)
            except (OSError, ValueError):
                continue
            try:
                with open(os.path.join(a.json, name + ".stderr"), encoding="utf-8") as f:
                    fehler[name] = f.read()
            except OSError:
                fehler[name] = ""
            continue
        programm = os.path.join(a.build, "bench", pfad)
        if not os.access(programm, os.X_OK):
            print(f"{name}: not built ({programm})", file=sys.stderr)
            continue
        print(f"{name} ...", file=sys.stderr, flush=True)
        alle[name], fehler[name] = lauf(programm, langsam, a.min_zeit, a.wiederholungen,
                                        a.zeitlimit)
        if a.behalten and alle[name] is not None:
            os.makedirs(a.behalten, exist_ok=True)
            with open(os.path.join(a.behalten, name + ".json"), "w", encoding="utf-8") as f:
                json.dump(alle[name], f, indent=1)
            with open(os.path.join(a.behalten, name + ".stderr"), "w", encoding="utf-8") as f:
                f.write(fehler[name] or "")
    if not any(alle.values()):
        sys.exit("no benchmark ran: build them first "
                 "(cmake --build --preset default --target bench_rechnung ...)")
    inhalte = {"lauf": maschine({k: v for k, v in alle.items() if v}, a.build, a.wiederholungen)}
    for name, _, _ in PROGRAMME:
        if name in alle:
            inhalte[name] = programm_tabelle(name, alle[name], fehler.get(name))
    ersetzt = ersetze_bloecke(a.seite, inhalte)
    print(f"{a.seite}: " + ", ".join(ersetzt), file=sys.stderr)


if __name__ == "__main__":
    main()
