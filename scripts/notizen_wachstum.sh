#!/usr/bin/env bash
# How the case's memo file grows with notes: appends 100 notes to demo case
# 1001 (the letter's note, one label each, through the runner) in a fresh
# demo data folder and prints the size of AUFTRAG.DBT after 0, 1, 10, 50 and
# 100 notes.
#   scripts/notizen_wachstum.sh [RUNNER]     default: build/apps/docgen/docgen
set -euo pipefail
cd "$(dirname "$0")/.."
runner="$(realpath "${1:-build/apps/docgen/docgen}")"
[ -x build/demo/demo_tabellen ] || cmake --build --preset default --target demo_tabellen >/dev/null
ordner="$(mktemp -d)"
trap 'rm -rf "$ordner"' EXIT
mkdir -p "$ordner/quelle" "$ordner/c/DERA"
cp demo/data/*.tabelle demo/data/einstellungen.ini "$ordner/quelle/"
build/demo/demo_tabellen "$ordner/quelle" "$ordner/daten"
# An earlier letter: a new one is written over it (creating it waits a second).
echo alt >"$ordner/c/DERA/HTML_Brief.html"
echo "Notizen  AUFTRAG.DBT (Bytes)"
printf '%7d  %d\n' 0 "$(stat -c %s "$ordner/daten/AUFTRAG.DBT")"
for n in $(seq 1 100); do
  "$runner" --drive "C=$ordner/c" --data "$ordner/daten" --case 1001 \
    eval "HTML_Brief_1(REPLICATE('x', 60), , , , , , 'Brief Nummer $n')" >/dev/null 2>&1
  case $n in 1 | 10 | 50 | 100) printf '%7d  %d\n' "$n" "$(stat -c %s "$ordner/daten/AUFTRAG.DBT")" ;; esac
done
"$runner" --drive "C=$ordner/c" --data "$ordner/daten" --case 1001 eval "LEN(notiz)" |
  sed 's/^/Länge der Notiz: /'
