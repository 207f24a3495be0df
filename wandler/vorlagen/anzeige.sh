#!/bin/sh
# @TITEL@ at its Windows program path.
# bestattung-starter: written by scripts/install-launchers.sh, which rewrites or removes
# this file. Delete this line to keep changes of your own.
#
# Shows every file named in the arguments in the desktop's program for @ARTEN@ and
# returns; Windows switches such as /N are passed over. A program that cannot show a
# file (not installed, or ending with an error within a few seconds, as xdg-open does
# when no program is set up for such files) is reported, in a window when there is a
# display, and the launcher ends with status 1.
#
# To use another program, set PROGRAMM (for example PROGRAMM='@BEISPIEL@').
PROGRAMM='@PROGRAMM@'
MELDUNG='@MELDUNG@'
LAUFWERK='@LAUFWERK@'
TITEL='@TITEL@'
ART='@ART@'
ARTEN='@ARTEN@'
PROGRAMMART='@PROGRAMMART@'
HINWEIS='@HINWEIS@'

@MELDEN@

anzahl=0
for arg in "$@"; do
  [ -f "$arg" ] && anzahl=$((anzahl + 1))
done
if [ "$anzahl" = 0 ]; then
  melde "Keine $ART zum Anzeigen in: $(dateien "$@")"
  exit 1
fi
if ! command -v "$PROGRAMM" >/dev/null 2>&1; then
  melde "Das $PROGRAMMART $PROGRAMM ist nicht installiert. $HINWEIS"
  exit 1
fi
fehler=0
for arg in "$@"; do
  [ -f "$arg" ] || continue
  "$PROGRAMM" "$arg" </dev/null >/dev/null 2>&1 &
  # A program that cannot show the file says so at once; one that shows it
  # keeps running (or hands the file to a running one and ends with 0).
  antwort $! 3
  case "$STATUS" in
    "" | 0) ;;
    3 | 4)
      melde "Die $ART $(windows "$arg") lässt sich nicht anzeigen: Für $ARTEN ist kein Programm eingerichtet ($PROGRAMM endete mit $STATUS). $HINWEIS"
      fehler=1
      ;;
    *)
      melde "Die $ART $(windows "$arg") lässt sich nicht anzeigen: $PROGRAMM endete mit dem Fehler $STATUS."
      fehler=1
      ;;
  esac
done
exit "$fehler"
