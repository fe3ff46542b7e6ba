#!/usr/bin/env bash
# Takes docs/window-1366x768.png: both windows on a 1366 x 768 screen, under
# Xvfb (no window manager, so the windows show without title bars).
# Run from the source folder after `make build`.
set -euo pipefail
out="${1:-docs/window-1366x768.png}"
xvfb-run -a -s "-screen 0 1366x768x24" env QT_QPA_PLATFORM=xcb build/pexolar_window_screenshot "$out"
echo "wrote $out"
