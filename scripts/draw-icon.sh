#!/usr/bin/env bash
# Draws the program's 32x32 icon (app/pexolar.png): a grid of straight lines
# imaged on the sphere, so that they bend round a circle, with the red
# fixation mark in the middle. Needs ImageMagick. The PNG is kept in the
# repository; run this again only to change the icon.
set -euo pipefail
cd "$(dirname "$0")/.."

# Every point at distance r from the centre moves out to R*sin(r/R*pi/2):
# a line through the grid bends towards the rim as it leaves the centre.
mapfile -t dots < <(awk 'BEGIN {
  R = 14.5;
  for (k = -2; k <= 2; k++) for (t = -20; t <= 20; t += 0.5) for (o = 0; o < 2; o++) {
    x = (o == 0) ? k * 5 : t; y = (o == 0) ? t : k * 5;
    r = sqrt(x*x + y*y); if (r >= 20) continue;
    s = (r == 0) ? R / 20 * 1.5708 : R * sin(r / 20 * 1.5708) / r;
    printf "-draw\npoint %d,%d\n", int(15.5 + x*s + 0.5), int(15.5 + y*s + 0.5) } }')

convert -size 32x32 xc:none \
  -fill white -stroke black -strokewidth 1 -draw "circle 15.5,15.5 15.5,0.5" \
  -stroke none -fill black "${dots[@]}" \
  -fill red -draw "circle 15.5,15.5 15.5,12.5" \
  -depth 8 app/pexolar.png
echo "wrote app/pexolar.png"
