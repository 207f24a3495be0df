# The start every demonstration under Xvfb shares; sourced by
# scripts/*_vorfuehrung.sh as
#   source scripts/vorfuehrung_anfang.sh NAME BILDSCHIRM "$@"
# (NAME for the messages, BILDSCHIRM as Xvfb's -screen 0 takes it, e.g.
# 1280x900x24). Checks the tools (xvfb-run, xdotool, xwd, python3, pdftoppm)
# and, without a display, runs the calling script again inside xvfb-run.
# VORFUEHRUNG_SPUR=1 traces the script.
vorfuehrung_name="$1"
vorfuehrung_bildschirm="$2"
shift 2
[ -n "${VORFUEHRUNG_SPUR:-}" ] && set -x
for t in xvfb-run xdotool xwd python3 pdftoppm; do
  command -v "$t" >/dev/null || {
    echo "$vorfuehrung_name: $t fehlt (apt-get install xvfb xdotool x11-apps poppler-utils)"
    exit 2
  }
done
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 $vorfuehrung_bildschirm" bash "$0" "$@"
fi
