# melde TEXT: says why the launcher cannot do its job, on standard error and,
# with a display, in the message window (MELDUNG, the program
# bestattung-meldung), which stays up on its own while the launcher ends.
melde() {
  printf '%s: %s\n' "$0" "$1" >&2
  if [ -n "$MELDUNG" ] && [ -x "$MELDUNG" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    "$MELDUNG" "$TITEL" "$1" </dev/null >/dev/null 2>&1 &
  fi
}

# antwort PID SEKUNDEN: waits up to SEKUNDEN for the program PID started in the
# background; STATUS is then its exit status, or empty when it still runs.
antwort() {
  STATUS=""
  zehntel=0
  while :; do
    # An ended child stays a zombie until it is waited for: its state is Z.
    if [ ! -e "/proc/$1" ] || grep -q '^[0-9]* (.*) Z' "/proc/$1/stat" 2>/dev/null; then
      STATUS=0
      wait "$1" || STATUS=$?
      return 0
    fi
    [ "$zehntel" -lt $(($2 * 10)) ] || return 0
    sleep 0.1
    zehntel=$((zehntel + 1))
  done
}

# windows PFAD: a path inside the drive folder (LAUFWERK) as the office knows it,
# C:\..., others as they are; dateien ARG...: the arguments so, one blank between.
windows() {
  if [ -n "$LAUFWERK" ]; then
    case "$1" in
      "$LAUFWERK"/*)
        printf 'C:\\%s' "$(printf '%s' "${1#"$LAUFWERK"/}" | tr / '\\')"
        return
        ;;
    esac
  fi
  printf '%s' "$1"
}
dateien() {
  trenner=""
  for arg in "$@"; do
    printf '%s%s' "$trenner" "$(windows "$arg")"
    trenner=" "
  done
}
