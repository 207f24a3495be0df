#!/usr/bin/env bash
# The e-invoice MIME types as the desktop sees them: a database compiled from
# the package's definition over the system's types, asked through GIO for files
# whose name does not decide (no extension, as a mail program may save an
# attachment). Each invoice syntax gets its type; other XML stays XML.
#   paket/mime_pruefen.sh DEFINITION QUELLORDNER
set -euo pipefail
definition="$1"
quelle="$2"
for programm in update-mime-database gio; do
  if ! command -v "$programm" >/dev/null; then
    echo "übersprungen: $programm fehlt (shared-mime-info, libglib2.0-bin)"
    exit 77
  fi
done
ordner="$(mktemp -d)"
trap 'rm -rf "$ordner"' EXIT
mkdir -p "$ordner/mime/packages" "$ordner/dateien"
cp "$definition" "$ordner/mime/packages/"
update-mime-database "$ordner/mime" 2>/dev/null
grep -q "CrossIndustryDocument" "$ordner/mime/XMLnamespaces"

fehler=0
pruefe() {  # DATEI ERWARTETER_TYP
  local name typ
  name="$ordner/dateien/$(basename "${1%.*}")"
  cp "$1" "$name"
  typ="$(XDG_DATA_HOME="$ordner" gio info -a standard::content-type "$name" |
    sed -n 's/.*standard::content-type: //p')"
  if [ "$typ" != "$2" ]; then
    echo "FEHLER: $1 ist $typ, erwartet $2"
    fehler=1
  else
    echo "ok: $(basename "$1") -> $typ"
  fi
}
testdaten="$quelle/einvoice/lesen/testdaten"
pruefe "$testdaten/cii_mehrere_saetze.xml" application/x-e-rechnung-cii+xml
pruefe "$testdaten/zugferd1_comfort.xml" application/x-e-rechnung-cii+xml
pruefe "$testdaten/ubl_rechnung.xml" application/x-e-rechnung-ubl+xml
pruefe "$testdaten/ubl_gutschrift.xml" application/x-e-rechnung-ubl+xml
printf '<?xml version="1.0"?>\n<liste xmlns="urn:beispiel"><eintrag/></liste>\n' >"$ordner/anders.xml"
pruefe "$ordner/anders.xml" application/xml
exit "$fehler"
