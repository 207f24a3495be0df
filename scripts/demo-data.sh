#!/usr/bin/env bash
# Builds the demo data folder into a folder: the DBF/DBT tables and settings
# from demo/data, the form folder F with its page images drawn from
# demo/formulare/seiten and its ODT templates packed from demo/formulare/odt.
#   scripts/demo-data.sh [ZIEL]      default: build/demo/data
set -euo pipefail
cd "$(dirname "$0")/.."
ziel="${1:-build/demo/data}"
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build --preset default --target demo_tabellen formular_zeichnen -j2 >/dev/null
build/demo/demo_tabellen demo/data "$ziel"
build/demo/formular_zeichnen demo/formulare/seiten "$ziel/F"
python3 demo/formulare/odt_packen.py demo/formulare/odt "$ziel/F"
echo "$ziel"
