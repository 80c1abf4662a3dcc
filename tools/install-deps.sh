#!/usr/bin/env bash
# Installs what is missing (Debian 12) for one of two uses:
#   install-deps.sh run    building and running the program
#   install-deps.sh test   that, and what the tests add: the fuzzing compiler, the
#                          package (lintian) and desktop-file checkers, python3, R with the
#                          survey package (the default)
set -euo pipefail
use="${1:-test}"
run=(build-essential cmake ninja-build pkg-config
     qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6sql6-sqlite libqt6opengl6-dev libgl1-mesa-dev
     libsqlite3-dev sqlite3 libxlsxwriter-dev fonts-liberation xvfb xauth)
test=(clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 dpkg-dev desktop-file-utils appstream lintian python3
      r-base-core r-cran-survey r-cran-rsqlite)
case "$use" in
  run) packages=("${run[@]}") ;;
  test) packages=("${run[@]}" "${test[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
