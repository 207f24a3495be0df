#!/bin/sh
# @TITEL@ at its Windows program path.
# bestattung-starter: written by scripts/install-launchers.sh, which rewrites or removes
# this file. Delete this line to keep changes of your own.
#
# With --convert-to the files are converted by wandler.py beside this file (a warm
# LibreOffice that stays running, else a cold one); --wandler start|stop|status
# starts, ends or shows that warm converter. Otherwise the files are opened in the
# desktop program for editing, and the launcher returns when they are closed again,
# so that a caller that waits for it waits for the user.
#
# Where the compiled launcher stands at the program path, it hands conversions to a
# running converter itself and calls this script for everything else.
#
# What cannot be opened for editing (no display, LibreOffice without its windows,
# LibreOffice ending with an error) is reported, in a window when there is a
# display, and the launcher ends with status 1.
#
# To use another LibreOffice, set PROGRAMM to its soffice start script.
PROGRAMM='@PROGRAMM@'
ANWENDUNG='@ANWENDUNG@'
PYTHON='@PYTHON@'
UNO='@UNO@'
MELDUNG='@MELDUNG@'
LAUFWERK='@LAUFWERK@'
TITEL='@TITEL@'

@MELDEN@

# The converter is imported as a module, so that Python keeps it compiled, and Python
# starts without its site packages (-S), which only the converter service needs: every
# conversion is quicker to start.
wandler='import sys; sys.path[:0] = [sys.argv[1]]; import wandler; sys.exit(wandler.main(sys.argv[2:]))'
ohne_uno=""
[ "$UNO" = ja ] || ohne_uno=--ohne-uno
if [ "${1:-}" = --wandler ]; then
  exec "$PYTHON" -S -c "$wandler" "${0%/*}" --programm "$PROGRAMM" $ohne_uno "$@"
fi
for arg in "$@"; do
  case "$arg" in
    --convert-to | --convert-to=* | -convert-to | -convert-to=*)
      exec "$PYTHON" -S -c "$wandler" "${0%/*}" --programm "$PROGRAMM" $ohne_uno -- "$@"
      ;;
  esac
done

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  melde "Ohne Bildschirm kann LibreOffice nichts zum Bearbeiten öffnen: $(dateien "$@")"
  exit 1
fi
if ! command -v "$PROGRAMM" >/dev/null 2>&1; then
  melde "LibreOffice ist nicht installiert ($PROGRAMM fehlt): $(dateien "$@") lässt sich nicht öffnen."
  exit 1
fi
programmordner=$(dirname "$(readlink -f "$(command -v "$PROGRAMM")")")
if ! ls "$programmordner"/libvclplug_* >/dev/null 2>&1; then
  melde "$(dateien "$@") lässt sich auf diesem Rechner nicht zum Bearbeiten öffnen: LibreOffice ist hier nur ohne Fenster eingerichtet. Bitte sagen Sie Ihrem Administrator Bescheid. Für den Administrator: sudo apt install libreoffice-writer libreoffice-draw"
  exit 1
fi

# LibreOffice hands the files to an instance that is already running and returns at
# once; the lock file that it keeps beside an open document (".~lock.NAME#") shows how
# long the document stays open.
sperren=""
for arg in "$@"; do
  if [ -f "$arg" ]; then
    sperren="$sperren$(dirname "$arg")/.~lock.$(basename "$arg")#
"
  fi
done
"$PROGRAMM" "--$ANWENDUNG" "$@" </dev/null >/dev/null 2>&1 &
office=$!
if [ -z "$sperren" ]; then
  status=0
  wait "$office" || status=$?
  [ "$status" = 0 ] || melde "LibreOffice konnte $(dateien "$@") nicht öffnen (Fehler $status)."
  exit "$status"
fi

offen() {  # true while one of the documents is held open
  echo "$sperren" | while IFS= read -r sperre; do
    if [ -n "$sperre" ] && [ -e "$sperre" ]; then echo ja; fi
  done | grep -q ja
}
gesehen=nein
ohne_sperre=0
while :; do
  if offen; then
    gesehen=ja
  elif [ "$gesehen" = ja ]; then
    break
  elif [ -n "$office" ]; then
    # LibreOffice that ends before the document is open has handed it to a
    # running instance (status 0) or could not open it.
    antwort "$office" 0
    if [ -n "$STATUS" ]; then
      office=""
      if [ "$STATUS" != 0 ]; then
        melde "LibreOffice konnte $(dateien "$@") nicht öffnen (Fehler $STATUS)."
        exit 1
      fi
    fi
  else
    # Handed over and not (yet) open: give the running instance time to open it.
    ohne_sperre=$((ohne_sperre + 1))
    [ "$ohne_sperre" -lt 60 ] || break
  fi
  sleep 0.5
done
exit 0
