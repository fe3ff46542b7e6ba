#!/usr/bin/env bash
# Takes docs/window-1366x768.png: both windows on a 1366 x 768 screen, under
# Xvfb (no window manager, so the windows show without title bars); with
# --geometry, docs/window-geometry.png: the window at elevation 30 with the
# horizon and the vanishing points shown and the readout naming one; with
# --lesson, docs/window-lesson.png: the window showing a lesson and its answer;
# with --presentation, docs/presentation-1366x768.png: View large filling the
# screen, as on a projector, with the same geometry shown; with --turn,
# docs/window-turn.png: the gaze turned in the "View…" panel beside the window;
# with --room, docs/window-room.png: a corridor chosen in that panel, with the
# plan view of its walls, on a screen of 1440 x 900 that holds all three.
# Run from the source folder after `make build`.
set -euo pipefail
mode=()
default=
case "${1:-}" in
  --geometry) default=docs/window-geometry.png ;;
  --lesson) default=docs/window-lesson.png ;;
  --turn) default=docs/window-turn.png ;;
  --room) default=docs/window-room.png ;;
  --presentation) default=docs/presentation-1366x768.png ;;
esac
if [ -n "$default" ]; then
  mode=("$1")
  shift
else
  default=docs/window-1366x768.png
fi
out="${1:-$default}"
screen=1366x768x24
if [ "${mode[*]:-}" = --room ]; then screen=1440x900x24; fi
xvfb-run -a -s "-screen 0 $screen" env QT_QPA_PLATFORM=xcb build/pexolar_window_screenshot "${mode[@]}" "$out"
echo "wrote $out"
