#!/usr/bin/env bash
# Writes the launchers that stand at the Windows program paths inside the drive folder
# (as in a Wine prefix), so that the system starts the Linux programs by the paths it
# knows:
#   C:\Program Files\LibreOffice\program\swriter.exe, sdraw.exe   LibreOffice Writer, Draw
#   the Adobe Reader DC, Acrobat DC, Acrobat 7, Acrobat 11 and
#   Edge paths                                                    the desktop's PDF viewer
#   <data folder>\ThunderbirdPortable\ThunderbirdPortable.exe      the mail composer
#   C:\Windows\notepad.exe                                         the desktop's text editor
# A launcher whose program is not installed is not written, and one written earlier is
# removed, so that the system's own tests for its programs and its messages work as
# written. Files at these paths that this script did not write are left alone, and so
# is a launcher of ours from which the line with "bestattung-starter" was deleted.
#
#   scripts/install-launchers.sh [LAUFWERK [DATENORDNER]]
#
# LAUFWERK: the folder of drive C: (default: what `xrechnung --drive-folder` prints).
# DATENORDNER: the host's data folder (default: the demo data folder build/demo/data).
# The programs: BT_SOFFICE (default soffice), BT_PDF_BETRACHTER (default xdg-open),
# BT_MAILPROGRAMM (default thunderbird, else xdg-email), BT_TEXTEDITOR (default xdg-open). BT_STARTER: the compiled
# LibreOffice launcher (default: build/wandler/office-starter of this project; the
# converter's protocol with the program's version, protokoll.json, is taken from beside
# it, else from the sources); without it the launcher scripts stand at the program paths themselves, and
# every conversion starts a shell and Python. BT_MELDUNG: the message window
# (default: build/apps/meldung/bestattung-meldung), installed as
# "C:\Program Files\Bestattung\bestattung-meldung"; a launcher that cannot do its
# job shows its message in it when there is a display (without a build: only on
# standard error). Idempotent.
set -euo pipefail
shopt -u patsub_replacement 2>/dev/null || true
quelle="$(cd "$(dirname "$0")" && pwd)"
projekt="$(dirname "$quelle")"
# The converter's files: beside this script where the package installed it,
# else in the checkout's wandler/. Installed, the drive gets links to the
# package's programs and converter files instead of copies, so that after an
# update the launchers run the new ones (and the new launcher, meeting a
# service of the old version, ends it and starts the new one).
if [ -f "$quelle/wandler_dienst.py" ]; then
  wandler="$quelle"
  installiert=ja
else
  wandler="$projekt/wandler"
  installiert=nein
fi
vorlagen="$wandler/vorlagen"
MARKE="bestattung-starter"

standard_laufwerk() {
  local exe="$projekt/build/apps/xrechnung/xrechnung"
  if [ -x "$exe" ]; then
    "$exe" --drive-folder
  elif [ -n "${BT_DRIVE_C:-}" ]; then
    echo "$BT_DRIVE_C"
  else
    echo "${XDG_DATA_HOME:-$HOME/.local/share}/bestattung/laufwerk_c"
  fi
}

laufwerk="${1:-$(standard_laufwerk)}"
datenordner="${2:-$projekt/build/demo/data}"
mkdir -p "$laufwerk"
# The launchers name files inside it as the office knows them (C:\...).
laufwerk_abs="$(cd "$laufwerk" && pwd)"

# The host path of a Windows path below a folder, found as the system's path mapping
# finds it: each name matched without regard to case against what exists, else taken
# as written (the folders are then created with exactly that name).
host_pfad() {
  local pfad="$1" teil name kandidat k
  local -a teile
  IFS='\' read -r -a teile <<<"$2"
  for teil in "${teile[@]}"; do
    [ -n "$teil" ] || continue
    name="$teil"
    if [ ! -e "$pfad/$teil" ] && [ -d "$pfad" ]; then
      for kandidat in "$pfad"/* "$pfad"/.[!.]*; do
        k="${kandidat##*/}"
        if [ -e "$kandidat" ] && [ "${k,,}" = "${teil,,}" ]; then
          name="$k"
          break
        fi
      done
    fi
    pfad="$pfad/$name"
  done
  printf '%s\n' "$pfad"
}

# A value for a line VAR='...' of a shell launcher.
sh_wert() { printf '%s' "${1//\'/\'\\\'\'}"; }

# schreibe ZIEL VORLAGE TITEL [SCHLÜSSEL WERT]...: the template with its @SCHLÜSSEL@
# marks filled in, written beside the target and renamed onto it; a file of someone
# else's at the target stays.
schreibe() {
  local ziel="$1" vorlage="$2" inhalt
  if [ -e "$ziel" ] && ! grep -q "$MARKE" "$ziel"; then
    echo "  belassen (eigene Datei): $ziel"
    return
  fi
  inhalt="$(<"$vorlage")"
  inhalt="${inhalt//@TITEL@/$3}"
  shift 3
  while [ $# -ge 2 ]; do
    inhalt="${inhalt//@$1@/$2}"
    shift 2
  done
  mkdir -p "$(dirname "$ziel")"
  printf '%s\n' "$inhalt" >"$ziel.neu.$$"
  chmod 755 "$ziel.neu.$$"
  mv -f "$ziel.neu.$$" "$ziel"
  echo "  geschrieben: $ziel"
}

# lege_hin ZIEL DATEI: the file put at the target through a new name beside it
# renamed onto it (a link to it where the package is installed, else a copy).
lege_hin() {
  mkdir -p "$(dirname "$1")"
  rm -f "$1.neu.$$"
  if [ "$installiert" = ja ]; then
    ln -s "$2" "$1.neu.$$"
  else
    cp "$2" "$1.neu.$$"
    chmod --reference="$2" "$1.neu.$$"
  fi
  mv -Tf "$1.neu.$$" "$1"
}

# kopiere ZIEL PROGRAMM TITEL: a compiled launcher put at the target; a file of
# someone else's at the target stays.
kopiere() {
  local ziel="$1"
  if [ -e "$ziel" ] && ! grep -q "$MARKE" "$ziel"; then
    echo "  belassen (eigene Datei): $ziel"
    return
  fi
  lege_hin "$ziel" "$2"
  echo "  geschrieben: $ziel ($3)"
}

# entferne ZIEL GRUND: removes a launcher written earlier (only one of ours: with
# the mark, or a link into the package's folder or pointing nowhere).
entferne() {
  local ziel=""
  [ ! -L "$1" ] || ziel="$(readlink "$1")"
  if { [ -f "$1" ] && grep -q "$MARKE" "$1"; } ||
    { [ -L "$1" ] && { [ ! -e "$1" ] || [ "${ziel#"$wandler"/}" != "$ziel" ]; }; }; then
    rm -f "$1"
    echo "  entfernt ($2): $1"
  else
    echo "  nicht geschrieben ($2): $1"
  fi
}

echo "Starter im Laufwerk $laufwerk:"

# The message window of the launchers, and the lines every launcher carries to
# say why it cannot do its job (wandler/vorlagen/melden.sh, put into each).
meldung_quelle="${BT_MELDUNG:-$projekt/build/apps/meldung/bestattung-meldung}"
meldung="$(host_pfad "$laufwerk" 'Program Files\Bestattung\bestattung-meldung')"
if [ -x "$meldung_quelle" ]; then
  lege_hin "$meldung" "$meldung_quelle"
  echo "  geschrieben: $meldung (Meldungsfenster)"
else
  echo "  Hinweis: kein Meldungsfenster ($meldung_quelle fehlt): die Starter melden nur auf" \
    "der Standardfehlerausgabe."
  meldung=""
fi
melden="$(<"$vorlagen/melden.sh")"

# LibreOffice Writer and Draw, and the converter beside them. With the compiled
# launcher, swriter.exe is that program and its script is swriter.sh beside it (the
# launcher runs "<its name without .exe>.sh" for all it does not do itself).
soffice="${BT_SOFFICE:-$(command -v soffice || true)}"
registry=""
if [ -n "$soffice" ] && [ -x "$(command -v "$soffice" || true)" ]; then
  registry="$(dirname "$(readlink -f "$(command -v "$soffice")")")/../share/registry"
fi
python=/usr/bin/python3
[ -x "$python" ] || python="$(command -v python3 || echo /usr/bin/python3)"
uno=nein
if "$python" -c 'import uno' 2>/dev/null; then uno=ja; fi
starter="${BT_STARTER:-$projekt/build/wandler/office-starter}"
[ -x "$starter" ] || starter=""
# The protocol as the build wrote it (with the program's version) beside the compiled
# launcher, so that both sides speak the same version.
protokoll="$wandler/protokoll.json"
if [ -n "$starter" ] && [ -f "$(dirname "$starter")/protokoll.json" ]; then
  protokoll="$(dirname "$starter")/protokoll.json"
elif [ -f "$projekt/build/wandler/protokoll.json" ]; then
  protokoll="$projekt/build/wandler/protokoll.json"
fi
programm_ordner="$(host_pfad "$laufwerk" 'Program Files\LibreOffice\program')"
wandler_dateien=(wandler.py wandler_gemeinsam.py wandler_dienst.py wandler_office.py protokoll.json)
libreoffice_da=nein
for eintrag in "swriter.exe writer Writer" "sdraw.exe draw Draw"; do
  read -r datei anwendung titel <<<"$eintrag"
  ziel="$(host_pfad "$laufwerk" "Program Files\\LibreOffice\\program\\$datei")"
  skript="${ziel%.*}.sh"
  if [ -n "$registry" ] && [ -f "$registry/$anwendung.xcd" ]; then
    werte=(PROGRAMM "$(sh_wert "$soffice")" ANWENDUNG "$anwendung" PYTHON "$(sh_wert "$python")"
      UNO "$uno" MELDUNG "$(sh_wert "$meldung")" LAUFWERK "$(sh_wert "$laufwerk_abs")"
      MELDEN "$melden")
    if [ -n "$starter" ]; then
      schreibe "$skript" "$vorlagen/libreoffice.sh" "LibreOffice $titel" "${werte[@]}"
      kopiere "$ziel" "$starter" "Starter für LibreOffice $titel"
    else
      schreibe "$ziel" "$vorlagen/libreoffice.sh" "LibreOffice $titel" "${werte[@]}"
      [ ! -e "$skript" ] || entferne "$skript" "ohne kompilierten Starter"
    fi
    libreoffice_da=ja
  else
    entferne "$ziel" "LibreOffice $titel fehlt"
    [ ! -e "$skript" ] || entferne "$skript" "LibreOffice $titel fehlt"
  fi
done
if [ "$libreoffice_da" = ja ]; then
  for datei in "${wandler_dateien[@]}"; do
    herkunft="$wandler/$datei"
    [ "$datei" != protokoll.json ] || herkunft="$protokoll"
    lege_hin "$programm_ordner/$datei" "$herkunft"
  done
  if [ "$uno" = nein ]; then
    echo "  Hinweis: python3-uno fehlt; LibreOffice wandelt ohne warme Instanz um."
  fi
  if [ -z "$starter" ]; then
    echo "  Hinweis: kein kompilierter Starter ($projekt/build fehlt?); jede Umwandlung" \
      "startet eine Shell und Python."
  fi
else
  for datei in "${wandler_dateien[@]}"; do
    if [ -f "$programm_ordner/$datei" ] || [ -L "$programm_ordner/$datei" ]; then
      entferne "$programm_ordner/$datei" "LibreOffice fehlt"
    fi
  done
  rm -f "$programm_ordner"/__pycache__/wandler*.pyc
  rmdir "$programm_ordner/__pycache__" 2>/dev/null || true
fi

# The PDF viewers of the Adobe chain and Edge.
betrachter="$(command -v "${BT_PDF_BETRACHTER:-xdg-open}" || echo "${BT_PDF_BETRACHTER:-xdg-open}")"
for eintrag in \
  'Adobe Reader DC|Program Files (x86)\Adobe\Acrobat Reader DC\Reader\AcroRd32.exe' \
  'Adobe Acrobat DC|Program Files\Adobe\Acrobat DC\Acrobat\Acrobat.exe' \
  'Adobe Acrobat 7|CS2\Adobe\Acrobat 7.0\Acrobat\Acrobat.exe' \
  'Adobe Acrobat 11|Program Files (x86)\Adobe\Acrobat 11.0\Acrobat\AcroRd32.exe' \
  'Microsoft Edge|Program Files (x86)\Microsoft\Edge\Application\msedge.exe'; do
  titel="${eintrag%%|*}"
  ziel="$(host_pfad "$laufwerk" "${eintrag#*|}")"
  if [ -x "$betrachter" ]; then
    schreibe "$ziel" "$vorlagen/anzeige.sh" "$titel (PDF-Anzeige: ${betrachter##*/})" \
      PROGRAMM "$(sh_wert "$betrachter")" MELDUNG "$(sh_wert "$meldung")" \
      LAUFWERK "$(sh_wert "$laufwerk_abs")" ART PDF-Datei ARTEN PDF-Dateien \
      PROGRAMMART PDF-Programm BEISPIEL evince \
      HINWEIS "Sie können die Datei öffnen, sobald ein PDF-Programm eingerichtet ist; bitte sagen Sie Ihrem Administrator Bescheid. Für den Administrator: sudo apt install evince" \
      MELDEN "$melden"
  else
    entferne "$ziel" "$betrachter fehlt"
  fi
done

# The text editor at Notepad's path: the drivers open an index and a text template in
# it for editing (Alt held at the choice).
# A name (the default xdg-open) is looked up on PATH when the launcher runs.
editor="${BT_TEXTEDITOR:-xdg-open}"
ziel="$(host_pfad "$laufwerk" 'Windows\notepad.exe')"
if command -v "$editor" >/dev/null 2>&1; then
  schreibe "$ziel" "$vorlagen/anzeige.sh" "Editor (Textdateien: ${editor##*/})" \
    PROGRAMM "$(sh_wert "$editor")" MELDUNG "$(sh_wert "$meldung")" \
    LAUFWERK "$(sh_wert "$laufwerk_abs")" ART Textdatei ARTEN Textdateien \
    PROGRAMMART Programm BEISPIEL gedit \
    HINWEIS "Sie können die Datei bearbeiten, sobald ein Texteditor eingerichtet ist; bitte sagen Sie Ihrem Administrator Bescheid. Für den Administrator: sudo apt install gedit" \
    MELDEN "$melden"
else
  entferne "$ziel" "$editor fehlt"
fi

# The mail composer below the data folder.
mailprogramm="${BT_MAILPROGRAMM:-}"
if [ -z "$mailprogramm" ]; then
  if command -v thunderbird >/dev/null 2>&1; then
    mailprogramm=thunderbird
  else
    mailprogramm=xdg-email
  fi
fi
mailprogramm="$(command -v "$mailprogramm" || echo "$mailprogramm")"
if [ -d "$datenordner" ]; then
  ziel="$(host_pfad "$datenordner" 'ThunderbirdPortable\ThunderbirdPortable.exe')"
  if [ -x "$mailprogramm" ] && [ -x "$python" ]; then
    # A Python string literal: backslashes and quotes escaped.
    wert="${mailprogramm//\\/\\\\}"
    meldung_py="${meldung//\\/\\\\}"
    schreibe "$ziel" "$vorlagen/mail.py" "Thunderbird Portable (Mail: ${mailprogramm##*/})" \
      PROGRAMM "${wert//\"/\\\"}" PYTHON "$python" MELDUNG "${meldung_py//\"/\\\"}"
  else
    entferne "$ziel" "$mailprogramm fehlt"
  fi
else
  echo "  kein Datenordner $datenordner: kein Mail-Starter"
fi
