#!/usr/bin/env bash
# Takes docs/presentation-1366x768.png: "View large" filling a 1366 x 768
# screen, as on a projector, at elevation 30 with the horizon, the vanishing
# points and their labels shown; under Xvfb, without a window manager.
# Run from the source folder after `make build`.
set -euo pipefail
out="${1:-docs/presentation-1366x768.png}"
xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb build/pexolar_presentation_screenshot "$out"
echo "wrote $out"
