#!/usr/bin/env bash
# Installs what building, running and testing the program needs (Debian 12).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-charts-dev qt6-svg-dev libqt6sql6-sqlite libqt6opengl6-dev libgl1-mesa-dev
          libsqlite3-dev sqlite3 libxlsxwriter-dev fonts-liberation xvfb xauth clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14
          dpkg-dev desktop-file-utils appstream python3
          r-base-core r-cran-survey r-cran-rsqlite)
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
