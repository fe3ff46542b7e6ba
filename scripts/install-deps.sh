#!/usr/bin/env bash
# Installs what building, testing and running Pexolar needs on Debian 12.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  libpng-dev libgif-dev libcairo2-dev libfontconfig-dev nettle-dev
  librsvg2-bin poppler-utils
  qt6-base-dev libgl-dev
  xvfb xauth
  proj-bin desktop-file-utils groff-base appstream dpkg-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-noto-cjk
  emscripten nodejs chromium python3
  ccache lintian ninja-build
)
# npm comes with some Node.js builds; Debian's own is a package of its own.
if ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
