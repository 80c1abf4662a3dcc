#!/usr/bin/env bash
# Runs clang-tidy (the checks of .clang-tidy) over every source file the preset dev
# compiles; fails when it reports anything. Not part of tools/test.sh (about three
# minutes of a machine's cores).
#   bash tools/tidy.sh [file regex]    e.g. bash tools/tidy.sh 'sets/'
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
build="$root/build/dev"
[ -f "$build/compile_commands.json" ] || cmake --preset dev >/dev/null
# The generated moc and resource files are the build's; the checks cover ours.
# Every target's (the tests include their own moc files).
mapfile -t autogen < <(ninja -C "$build" -t targets all | sed -n 's/^\([A-Za-z0-9_]*_autogen\): phony$/\1/p')
cmake --build --preset dev --target "${autogen[@]}" >/dev/null
log="$build/clang-tidy.log"
# The tests are built with g++'s precompiled headers, which clang cannot read: it
# would stop at each test's first line and check nothing. The checks read a copy
# of the compile commands without them (every test includes what it uses).
db="$build/tidy"
mkdir -p "$db"
sed -E 's# -Winvalid-pch -include [^ "]*cmake_pch\.hxx##g' "$build/compile_commands.json" >"$db/compile_commands.json"
# g++ 12 builds C++17 without naming it; clang-tidy's own default is older. -w: the
# compiler's warnings are g++'s to give (the builds have -Werror); these are the checks'.
run-clang-tidy-14 -p "$db" -j "${VESKA_JOBS:-$(nproc)}" -quiet -extra-arg=-std=gnu++17 -extra-arg=-w \
  "^$root/(?!build/)${1:-}" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' >"$log" || true
if grep -E ': (warning|error): |^error: ' "$log"; then
  echo "tidy: findings above (whole output in $log)" >&2
  exit 1
fi
echo "tidy: clean"
