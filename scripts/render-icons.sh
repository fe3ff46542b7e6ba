#!/usr/bin/env bash
# Renders the icon's PNG sizes from app/icons/pexolar.svg. The PNGs are kept
# in the repository; run this again only after changing the SVG. Needs
# rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v rsvg-convert >/dev/null; then
  echo "render-icons.sh: rsvg-convert is missing (apt-get install librsvg2-bin)" >&2
  exit 1
fi
for size in 16 22 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" app/icons/pexolar.svg -o "app/icons/pexolar-$size.png"
  echo "wrote app/icons/pexolar-$size.png"
done
