#!/usr/bin/env bash
# Builds the fuzz targets (preset fuzz: clang, in build/fuzz) and runs each for a
# bounded time. Each fuzzes a working copy of its kept corpus in
# build/fuzz/corpus-work; new inputs and crash files stay in the build folder.
# An input worth keeping is copied by hand into tests/fuzz/corpus/<target>.
set -euo pipefail
seconds="${1:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$root/build/fuzz"
cd "$root"
cmake --workflow --preset fuzz
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name="$(basename "$target")"
  kept="$here/corpus/${name#fuzz_}"
  work="$build/corpus-work/${name#fuzz_}"
  artifacts="$build/artifacts/${name#fuzz_}"
  mkdir -p "$work" "$artifacts"
  [ -d "$kept" ] && cp -a "$kept"/. "$work"/
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work"
done
