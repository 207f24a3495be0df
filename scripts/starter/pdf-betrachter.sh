#!/bin/sh
# @TITEL@ at its Windows program path.
# bestattung-starter: written by scripts/install-launchers.sh, which rewrites or removes
# this file. Delete this line to keep changes of your own.
#
# Shows every file named in the arguments in the desktop's PDF viewer and returns;
# Windows switches such as /N are passed over. A viewer that cannot show a file
# (not installed, or ending with an error within a few seconds, as xdg-open does
# when no program is set up for PDF files) is reported, in a window when there is
# a display, and the launcher ends with status 1.
#
# To use another viewer, set PROGRAMM (for example PROGRAMM='evince').
PROGRAMM='@PROGRAMM@'
MELDUNG='@MELDUNG@'
LAUFWERK='@LAUFWERK@'
TITEL='@TITEL@'

@MELDEN@

anzahl=0
for arg in "$@"; do
  [ -f "$arg" ] && anzahl=$((anzahl + 1))
done
if [ "$anzahl" = 0 ]; then
  melde "Keine PDF-Datei zum Anzeigen in: $(dateien "$@")"
  exit 1
fi
if ! command -v "$PROGRAMM" >/dev/null 2>&1; then
  melde "Das PDF-Programm $PROGRAMM ist nicht installiert. Bitte ein PDF-Programm installieren (etwa: sudo apt install evince)."
  exit 1
fi
fehler=0
for arg in "$@"; do
  [ -f "$arg" ] || continue
  "$PROGRAMM" "$arg" </dev/null >/dev/null 2>&1 &
  # A viewer that cannot show the file says so at once; one that shows it
  # keeps running (or hands the file to a running viewer and ends with 0).
  antwort $! 3
  case "$STATUS" in
    "" | 0) ;;
    3 | 4)
      melde "Die PDF-Datei $(windows "$arg") lässt sich nicht anzeigen: Für PDF-Dateien ist kein Programm eingerichtet ($PROGRAMM endete mit $STATUS). Bitte ein PDF-Programm installieren (etwa: sudo apt install evince)."
      fehler=1
      ;;
    *)
      melde "Die PDF-Datei $(windows "$arg") lässt sich nicht anzeigen: $PROGRAMM endete mit dem Fehler $STATUS."
      fehler=1
      ;;
  esac
done
exit "$fehler"
