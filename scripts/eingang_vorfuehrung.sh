#!/usr/bin/env bash
# Runs the xrechnung window under Xvfb as a clerk would with an incoming
# invoice: opens it with Ctrl+O through the file dialog; the status line names
# the verdict of the check. Takes the screenshot docs/eingang_status.png (the
# window's last invoice line, the formats line and the status line) and
# renders the first page of the readable PDF the window handed to the viewer
# (a stand-in xdg-open keeps it) to /tmp/eingang_vorfuehrung_seite.png, and
# prints its verdict line. (Qt's popup menus stay black in a screenshot of an
# Xvfb without a window manager; docs/eingang_fenster.png with the menu open is
# grabbed by Qt itself, see docs/entwicklung.md.)
#
#   bash scripts/eingang_vorfuehrung.sh [INVOICE] [RULES-FOLDER]
#     INVOICE       default: ../shared/xrechnung/samples/variant-b2-negative-price-on-a.xml
#     RULES-FOLDER  default: $BT_XRECHNUNG_REGELN, else ../shared/xrechnung
#   (needs a build, Xvfb, xdotool, xwd, pdftoppm)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/vorfuehrung_anfang.sh eingang_vorfuehrung 1280x900x24 "$@"

rechnung=$(realpath "${1:-../shared/xrechnung/samples/variant-b2-negative-price-on-a.xml}")
export BT_XRECHNUNG_REGELN=$(realpath "${2:-${BT_XRECHNUNG_REGELN:-../shared/xrechnung}}")
exe=build/apps/xrechnung/xrechnung
[ -x "$exe" ] || { echo "eingang_vorfuehrung: $exe fehlt (cmake --build --preset default)"; exit 2; }
arbeit=$(mktemp -d)
mkdir -p "$arbeit/Vuvuvira/xR" "$arbeit/bin"
app=""
aufraeumen() { [ -n "$app" ] && kill "$app" 2>/dev/null; rm -rf "$arbeit"; }
trap aufraeumen EXIT

# The viewer: keeps the PDF it is given.
cat > "$arbeit/bin/xdg-open" <<SKRIPT
#!/bin/sh
cp "\$1" "$arbeit/gezeigt.pdf"
SKRIPT
chmod +x "$arbeit/bin/xdg-open"
export PATH="$arbeit/bin:$PATH" XDG_CACHE_HOME="$arbeit/cache"

foto_unten() {  # foto_unten WINDOW-ID HEIGHT OUT.png: the window's lowest HEIGHT pixels
  eval "$(xdotool getwindowgeometry --shell "$1" | sed 's/^/local_/')"
  xwd -root -silent > "$arbeit/bild.xwd"
  python3 scripts/xwd_png.py "$arbeit/bild.xwd" "$3" "$local_X" \
    "$((local_Y + local_HEIGHT - $2))" "$local_WIDTH" "$2"
}
tippe() { xdotool type --delay 20 "$1"; }
taste() { xdotool key --delay 60 "$@"; }

QT_QPA_PLATFORM=xcb "$exe" --drive C="$arbeit" & app=$!
haupt=$(xdotool search --sync --onlyvisible --name "Programm zur xRechnung" | head -1)
sleep 1
xdotool windowfocus --sync "$haupt"
tippe "17"; taste Tab; tippe "20261211"

taste ctrl+o
dialog=$(xdotool search --sync --onlyvisible --name "Eingangsrechnung anzeigen" | head -1)
sleep 1
xdotool windowfocus --sync "$dialog"
tippe "$rechnung"; taste Return
for _ in $(seq 60); do [ -s "$arbeit/gezeigt.pdf" ] && break; sleep 0.5; done
sleep 1
foto_unten "$haupt" 80 docs/eingang_status.png
xdotool windowfocus --sync "$haupt"
taste Escape
wait "$app"; app=""

[ -s "$arbeit/gezeigt.pdf" ] || { echo "eingang_vorfuehrung: keine PDF an den Betrachter gegeben"; exit 1; }
pdftoppm -r 60 -f 1 -l 1 -png -singlefile "$arbeit/gezeigt.pdf" /tmp/eingang_vorfuehrung_seite
pdftotext -l 1 "$arbeit/gezeigt.pdf" - | grep -m1 "nach XRechnung" || true
