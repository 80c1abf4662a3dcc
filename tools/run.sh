#!/usr/bin/env bash
# Installs what is missing, builds the program (preset release, in build/release)
# and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
cd "$root"
cmake --preset release
cmake --build --preset release --target veska95
program="$root/build/release/bin/veska95"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting under xvfb-run." >&2
  exec xvfb-run -a "$program"
fi
exec "$program"
