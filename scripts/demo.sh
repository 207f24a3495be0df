#!/usr/bin/env bash
# The demo from the checkout: installs what is missing, builds the programs
# the demo runs (not the tests) and runs scripts/demo-lauf.sh with them, which
# writes the launchers, builds a fresh demo data folder on drive C: and makes
# the demo form, letter and invoice (with a display: the list window and the
# invoice window). With a display, what the windows need is installed too
# (install-deps.sh --desktop: LibreOffice Writer and Draw with their windows, a
# PDF viewer). The installed package does the same with `docgen demo`.
#   bash scripts/demo.sh [--drive C=DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  bash scripts/install-deps.sh --desktop
else
  bash scripts/install-deps.sh
fi
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" \
  --target xrechnung docgen office-starter bestattung-meldung demo_daten

export BT_XRECHNUNG="$PWD/build/apps/xrechnung/xrechnung" BT_DOCGEN="$PWD/build/apps/docgen/docgen"
export BT_DEMO_DATEN="$PWD/build/demo/data" BT_DEMO_RECHNUNG="$PWD/apps/xrechnung/demo-rechnung.txt"
exec bash scripts/demo-lauf.sh "$@"
