#!/usr/bin/env bash
# Builds the Debian package from this checkout and prints the path of the .deb
# as the last line:
#   bash scripts/paket.sh
# The sources are copied to build-paket/bestattung-VERSION (what is in the
# checkout, committed or not, without build folders), debian/changelog is
# written there with the version of the top CMakeLists.txt (the one place it is
# set), and dpkg-buildpackage builds the binary package from the copy: Release,
# without tests and benchmarks. Missing build dependencies are installed with
# apt-get when run as root, else named.
set -euo pipefail
cd "$(dirname "$0")/.."
projekt="$PWD"

version="$(sed -n 's/^project(bestattung VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "paket.sh: keine Version in CMakeLists.txt (project(... VERSION ...))" >&2; exit 2; }
ausgabe="$projekt/build-paket"
quelle="$ausgabe/bestattung-$version"

mkdir -p "$ausgabe"
rm -rf "$quelle" "$ausgabe"/bestattung_*.deb "$ausgabe"/bestattung-dbgsym_*.deb \
  "$ausgabe"/bestattung_*.changes "$ausgabe"/bestattung_*.buildinfo
mkdir -p "$quelle"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
    tar --null -T - -cf - | tar -C "$quelle" -xf -
  stand="$(git describe --always --dirty 2>/dev/null || echo unbekannt)"
  datum="$(git log -1 --format=%aD 2>/dev/null || date -R)"
else
  tar --exclude='./build*' -cf - . | tar -C "$quelle" -xf -
  stand="ohne Git"
  datum="$(date -R)"
fi

maintainer="$(sed -n 's/^Maintainer: //p' debian/control)"
cat >"$quelle/debian/changelog" <<EOT
bestattung ($version) unstable; urgency=medium

  * Paket aus dem Quellstand $stand.

 -- $maintainer  $datum
EOT

cd "$quelle"
if ! dpkg-checkbuilddeps 2>/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq "$quelle" >&2
  else
    echo "paket.sh: Es fehlen Pakete zum Bauen:" >&2
    dpkg-checkbuilddeps >&2 || true
    echo "  sudo apt-get build-dep $quelle" >&2
    exit 2
  fi
fi
# debhelper gives the build a HOME of its own: a compiler cache keeps its folder.
if command -v ccache >/dev/null 2>&1 && [ -z "${CCACHE_DIR:-}" ]; then
  CCACHE_DIR="$(ccache -k cache_dir 2>/dev/null || true)"
  [ -z "$CCACHE_DIR" ] || export CCACHE_DIR
fi
DEB_BUILD_OPTIONS="noautodbgsym ${DEB_BUILD_OPTIONS:-}" \
  dpkg-buildpackage -b -uc -us -j"$(nproc)" >&2
ls "$ausgabe"/bestattung_"$version"_*.deb
