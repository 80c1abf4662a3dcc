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
  echo "No display: starting the program under xvfb-run, on a screen nobody sees." >&2
  echo "It runs until stopped: press Ctrl+C here (or kill $$ from another terminal)." >&2
  exec xvfb-run -a "$program"
fi
exec "$program"
