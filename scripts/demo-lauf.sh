#!/usr/bin/env bash
# The demo's run, the same from the checkout (scripts/demo.sh) and from the
# installed package (docgen demo): writes the launchers of the outside
# programs into the drive folder, builds a fresh demo data folder on drive C:
# and runs the main job on demo case 1001:
#   without a display: the document generator makes the demo form (the grave
#     application, a fillable PDF of two pages) and the demo letter (PDF on the
#     office's letterhead), the e-invoice program writes the demo invoice with
#     its readable PDF and its hybrid (PDF/A-3 with the XML inside) beside it,
#     and the five paths are printed;
#   with a display: the document generator opens its list window for the demo
#     case (choose a document; Ctrl for the PDF at once, Shift for the content
#     as a letter, Alt to edit); then the demo invoice is written with its
#     readable PDF and hybrid, their paths are printed, and the invoice window
#     opens for an invoice of your own.
# Idempotent: the drive folders are created only when missing, an existing
# Stammdaten.ini is left alone; the demo data folder C:\Demo\Daten is built
# anew on every run (documents made in it before are gone), the demo invoice
# is rewritten.
#
#   demo-lauf.sh [--drive C=DIR]
# What it runs, from the environment: BT_XRECHNUNG and BT_DOCGEN (the two
# programs), BT_DEMO_DATEN (a built demo data folder, copied to C:\Demo\Daten),
# BT_DEMO_RECHNUNG (the entries of the demo invoice); BT_STARTER and BT_MELDUNG
# go on to install-launchers.sh beside this script.
set -euo pipefail
hier="$(cd "$(dirname "$0")" && pwd)"
exe="${BT_XRECHNUNG:?BT_XRECHNUNG fehlt}"
docgen="${BT_DOCGEN:?BT_DOCGEN fehlt}"
demo_daten="${BT_DEMO_DATEN:?BT_DEMO_DATEN fehlt}"
demo_rechnung="${BT_DEMO_RECHNUNG:?BT_DEMO_RECHNUNG fehlt}"
anzeige=""
[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || anzeige=ja

drive="$("$exe" "$@" --drive-folder)"   # drive C: (BT_DRIVE_C or --drive C=DIR, else the user data folder)
[ -n "$drive" ] || { echo "Laufwerk C: unbekannt"; exit 2; }
mkdir -p "$drive/Vuvuvira/xR" "$drive/DERA"
echo "Laufwerk C: liegt in $drive"

# The demo office's data folder on drive C:, a fresh copy of the built one.
daten="$drive/Demo/Daten"
rm -rf "$daten"
mkdir -p "$(dirname "$daten")"
cp -R "$demo_daten" "$daten"
chmod -R u+w "$daten"
echo "Datenordner C:\\Demo\\Daten liegt in $daten"
# The launchers at the Windows program paths (LibreOffice, PDF viewer, mail composer).
bash "$hier/install-launchers.sh" "$drive" "$daten"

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
  xml="$("$exe" "$@" --write "$demo_rechnung" --ersetzen)" || status=$?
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
echo "Die Demo-Rechnung, geschrieben aus ${demo_rechnung##*/}:"
rechnung "$@" || true
echo "Das Rechnungsfenster öffnet sich für eine eigene Rechnung (Alt+X schreibt sie, Esc schließt)."
exec "$exe" "$@"
