#!/usr/bin/env bash
# Reformats every C++ source of the repository with .clang-format (clang-format 14).
#   bash tools/format.sh           rewrite the files in place
#   bash tools/format.sh --check   change nothing; list the files that are not formatted, fail if any
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
# Version 14 named: another version formats some lines differently.
format=clang-format-14
# The layers check's sample files are read as text by a test: left as they are.
mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/layers/')
if [ "${1:-}" = "--check" ]; then
  "$format" --dry-run --Werror "${files[@]}"
else
  "$format" -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
fi
