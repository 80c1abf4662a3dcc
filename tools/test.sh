#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the workflow presets dev (a normal build, warnings as errors) and asan
# (AddressSanitizer with leak checking, UndefinedBehaviorSanitizer), each in its
# own folder under build/, then the fuzz targets for a bounded time.
#   VESKA_JOBS=n        parallel builds and tests (default: the number of cores)
#   VESKA_FUZZ_SECONDS  seconds per fuzz target (default 60)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
export QT_QPA_PLATFORM=offscreen
export CMAKE_BUILD_PARALLEL_LEVEL="${VESKA_JOBS:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"
cd "$root"

cmake --workflow --preset dev
cmake --workflow --preset asan
bash "$root/tests/fuzz/run.sh" "${VESKA_FUZZ_SECONDS:-60}"
