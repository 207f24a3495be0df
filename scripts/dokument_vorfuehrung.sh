#!/usr/bin/env bash
# Runs the document generator by hand under Xvfb, the way a user would: the list
# window of the demo index for case 1001, the grave application chosen with the
# arrow key and Enter, the mail question answered with No. Takes a screenshot of
# the list window and renders the filled form's first page, both into docs/,
# and checks that the form's PDF is there.
#
#   bash scripts/dokument_vorfuehrung.sh     (needs a build, Xvfb, xdotool, xwd, pdftoppm)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/vorfuehrung_anfang.sh dokument_vorfuehrung 1000x560x24 "$@"

docgen=build/apps/docgen/docgen
[ -x "$docgen" ] || { echo "dokument_vorfuehrung: $docgen fehlt (cmake --build --preset default)"; exit 2; }
laufwerk=$(mktemp -d)
daten="$laufwerk/Daten"
export BT_WANDLER_ORDNER="$laufwerk/wandler"
app=""
aufraeumen() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  # The warm converter of this run, by its process id.
  if [ -s "$BT_WANDLER_ORDNER/dienst.pid" ]; then kill -TERM -"$(cat "$BT_WANDLER_ORDNER/dienst.pid")" 2>/dev/null || true; fi
  rm -rf "$laufwerk"
}
trap aufraeumen EXIT

bash scripts/demo-data.sh "$daten" >/dev/null
# No PDF viewer and no mail composer open on the screen of the demonstration.
BT_PDF_BETRACHTER=/bin/true BT_MAILPROGRAMM=/bin/true bash scripts/install-launchers.sh "$laufwerk" "$daten" >/dev/null

foto() {  # foto WINDOW-ID OUT.png
  local x y w h
  eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^/local_/')"
  xwd -root -silent > "$laufwerk/bild.xwd"
  python3 scripts/xwd_png.py "$laufwerk/bild.xwd" "$2" "$local_X" "$local_Y" "$local_WIDTH" "$local_HEIGHT"
}

QT_QPA_PLATFORM=xcb "$docgen" --drive C="$laufwerk" --data "$daten" --case 1001 inditext 'F\' \
  > "$laufwerk/ausgabe.txt" & app=$!
liste=$(xdotool search --sync --onlyvisible --name "Formularart" | head -1)
sleep 1
foto "$liste" docs/listenfenster.png
xdotool windowfocus --sync "$liste"
xdotool key --delay 150 Down Return
# The form is converted and shown; then the mail question.
frage=$(xdotool search --sync --onlyvisible --name "mailen an" | head -1)
xdotool windowfocus --sync "$frage"
xdotool key --delay 150 Escape  # No
wait "$app"; app=""

pdf=$(grep 'Grabantrag.*\.pdf$' "$laufwerk/ausgabe.txt" || true)
if [ -z "$pdf" ] || [ ! -s "$pdf" ]; then
  echo "FEHLT: das Formular als PDF"; cat "$laufwerk/ausgabe.txt"; exit 1
fi
echo "da: $pdf"
pdftoppm -r 60 -png -f 1 -l 1 -singlefile "$pdf" docs/formular_seite1 2>/dev/null
echo "Bilder: docs/listenfenster.png docs/formular_seite1.png"
