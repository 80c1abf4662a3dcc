#!/usr/bin/env bash
# Installs what is missing, builds the program (preset release, in build/release)
# and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh" run
cd "$root"
cmake --preset release
cmake --build --preset release --target veska95
program="$root/build/release/bin/veska95"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program on a screen of its own (Xvfb) that nobody sees." >&2
  echo "It runs until stopped: press Ctrl+C here." >&2
  # The screen runs in a session of its own, so that Ctrl+C reaches the
  # program alone: it ends cleanly, then the screen is stopped.
  number="$(mktemp)"
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  screen=$!
  trap 'kill "$screen" 2>/dev/null || true; rm -f "$number"' EXIT
  for _ in $(seq 100); do
    [ -s "$number" ] && break
    sleep 0.1
  done
  [ -s "$number" ] || { echo "Xvfb did not start." >&2; exit 1; }
  export DISPLAY=":$(head -n1 "$number")"
  # Ctrl+C ends the program (it quits as File, Exit does); the script then
  # stops the screen and ends with the program's status.
  status=0
  "$program" || status=$?
  exit "$status"
fi
exec "$program"
