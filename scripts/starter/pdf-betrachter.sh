#!/bin/sh
# @TITEL@ at its Windows program path.
# bestattung-starter: written by scripts/install-launchers.sh, which rewrites or removes
# this file. Delete this line to keep changes of your own.
#
# Shows every file named in the arguments in the desktop's PDF viewer and returns;
# Windows switches such as /N are passed over.
#
# To use another viewer, set PROGRAMM (for example PROGRAMM='evince').
PROGRAMM='@PROGRAMM@'

gezeigt=0
for arg in "$@"; do
  if [ -f "$arg" ]; then
    "$PROGRAMM" "$arg" </dev/null >/dev/null 2>&1 &
    gezeigt=1
  fi
done
if [ "$gezeigt" = 0 ]; then
  echo "$0: keine Datei zum Anzeigen in: $*" >&2
  exit 1
fi
exit 0
