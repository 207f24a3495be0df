#!/usr/bin/env bash
# Installs what is missing, builds, writes the launchers of the outside programs
# into the drive folder, builds a fresh demo data folder on drive C: and runs the
# main job on demo case 1001:
#   without a display: the document generator makes the demo form (the grave
#     application, a fillable PDF of two pages) and the demo letter (PDF on the
#     office's letterhead), the e-invoice program writes the demo invoice, and
#     the paths of all three are printed, and the invoice's readable PDF and
#     its hybrid (PDF/A-3 with the XML inside) are written beside it;
#   with a display: what the windows need is installed too (install-deps.sh
#     --desktop: LibreOffice Writer and Draw with their windows, a PDF viewer),
#     the document generator opens its list window for the demo case (choose a
#     document; Ctrl for the PDF at once, Shift for the content as a letter,
#     Alt to edit); then the demo invoice is written from its file with its
#     readable PDF and hybrid, their paths are printed, and the invoice window
#     opens for an invoice of your own.
# Idempotent: the drive folders are created only when missing, an existing
# Stammdaten.ini is left alone; the demo data folder C:\Demo\Daten is built
# anew on every run (documents made in it before are gone), the demo invoice
# is rewritten.
#   bash scripts/demo.sh [--drive C=DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
anzeige=""
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || anzeige=ja
if [ -n "$anzeige" ]; then
  bash scripts/install-deps.sh --desktop
else
  bash scripts/install-deps.sh
fi
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

exe=build/apps/xrechnung/xrechnung
docgen=build/apps/docgen/docgen
drive="$("$exe" "$@" --drive-folder)"   # drive C: (BT_DRIVE_C or --drive C=DIR, else the user data folder)
mkdir -p "$drive/Vuvuvira/xR" "$drive/DERA"
echo "Laufwerk C: liegt in $drive"

# The demo office's data folder on drive C:, built from demo/data.
[ -n "$drive" ] || { echo "Laufwerk C: unbekannt"; exit 2; }
daten="$drive/Demo/Daten"
rm -rf "$daten"
bash scripts/demo-data.sh "$daten" >/dev/null
echo "Datenordner C:\\Demo\\Daten liegt in $daten"
# The launchers at the Windows program paths (LibreOffice, PDF viewer, mail composer).
bash scripts/install-launchers.sh "$drive" "$daten"

# One document of the demo index for case 1001; prints the path of its PDF.
dokument() {  # dokument ENTRY [docgen options...]
  local eintrag="$1"
  shift
  "$docgen" "$@" --data "$daten" --case 1001 --choose "$eintrag" --answer no inditext 'F\' \
    2>/dev/null | grep '\.pdf$' || true
}

# The demo invoice from its file, as a PDF a person can read and as hybrid
# (PDF/A-3 with the XML inside), beside it; prints the three paths. Status 1
# when one of them is missing.
rechnung() {
  local xml lesbar hybrid status=0
  xml="$("$exe" "$@" --write apps/xrechnung/demo-rechnung.txt --ersetzen)" || status=$?
  [ -n "$xml" ] || { echo "Die Rechnung fehlt."; return 1; }
  echo "Rechnung:       $xml"
  lesbar="$("$exe" --lesbar "$xml" --aus "${xml%.xml}.pdf")" || status=1
  hybrid="$("$exe" --hybrid "$xml" --aus "${xml%.xml}_hybrid.pdf")" || status=1
  [ -n "$lesbar" ] && echo "Rechnung (PDF): $lesbar"
  [ -n "$hybrid" ] && echo "Hybrid (PDF/A-3): $hybrid"
  return "$status"
}

if [ -z "$anzeige" ]; then
  echo "Kein Bildschirm: Formular, Brief und Rechnung werden ohne Fenster geschrieben."
  formular="$(dokument 2 "$@")"
  brief="$(dokument 1 "$@" --keys ctrl)"
  status=0
  [ -n "$formular" ] && echo "Formular (PDF): $formular" || { echo "Das Formular fehlt."; status=1; }
  [ -n "$brief" ] && echo "Brief (PDF):    $brief" || { echo "Der Brief fehlt."; status=1; }
  rechnung "$@" || status=1
  exit $status
fi

echo "Dokumente für den Demo-Fall 1001: wählen Sie einen Eintrag der Liste."
"$docgen" "$@" --data "$daten" --case 1001 inditext 'F\' || true
echo "Die Demo-Rechnung, geschrieben aus apps/xrechnung/demo-rechnung.txt:"
rechnung "$@" || true
echo "Das Rechnungsfenster öffnet sich für eine eigene Rechnung (Alt+X schreibt sie, Esc schließt)."
exec "$exe" "$@"
