#!/bin/sh
# Runs a test that needs an OpenGL context. Without a display it goes through
# Xvfb when xvfb-run is installed; otherwise SDL falls back to its offscreen
# EGL driver, which needs no display at all.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
fi
exec "$@"
