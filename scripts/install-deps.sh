#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Idempotent:
# packages already present are left alone, and apt is not called at all when
# nothing is missing.
#   bash scripts/install-deps.sh [--desktop]
# --desktop: also what the windows of a desktop need: LibreOffice Writer and
# Draw with their windows (in place of the headless packages, which convert but
# cannot open a document for editing) and a PDF viewer that xdg-open finds
# (evince, registered for PDF files through desktop-file-utils).
set -euo pipefail

desktop=""
for arg in "$@"; do
  case "$arg" in
    --desktop) desktop=ja ;;
    *)
      echo "Aufruf: bash scripts/install-deps.sh [--desktop]" >&2
      exit 2
      ;;
  esac
done

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev xvfb xauth libzip-dev
  libfontconfig-dev libfreetype-dev fonts-liberation2 libcups2-dev
  python3 python3-dbf libdbd-xbase-perl strace
  libxml2-utils libsaxonhe-java default-jre-headless default-jdk-headless
  clang libclang-rt-14-dev
  poppler-utils qpdf python3-pypdf
  libxml2-dev libqpdf-dev libqrencode-dev icc-profiles-free zbar-tools
  xdg-utils universal-ctags ccache shared-mime-info libglib2.0-bin
)

if [ -n "$desktop" ]; then
  packages+=(libreoffice-writer libreoffice-draw evince desktop-file-utils shared-mime-info)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# LibreOffice converts documents to PDF and images. A desktop with the full
# suite keeps it; elsewhere the headless packages are enough (with --desktop the
# full packages above take their place).
if [ -z "$desktop" ] && ! command -v soffice >/dev/null 2>&1 && ! command -v libreoffice >/dev/null 2>&1; then
  missing+=(libreoffice-writer-nogui libreoffice-draw-nogui)
fi
if ! dpkg-query -W -f='${Status}' python3-uno 2>/dev/null | grep -q "install ok installed"; then
  missing+=(python3-uno)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
