#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test; then lists the tests
# that skipped, each with its reason. With --ci a skip that
# .ci/uebersprungen-erlaubt.txt does not name fails the run.
set -euo pipefail
streng=()
[[ "${1:-}" == --ci ]] && streng=(--streng)
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
. scripts/compilercache.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
status=0
ctest --preset default -j "$(nproc)" --output-junit "$PWD/build/ctest-ergebnis.xml" || status=$?
python3 scripts/uebersprungen.py "${streng[@]}" build/ctest-ergebnis.xml || status=1
exit "$status"
