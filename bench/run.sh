#!/usr/bin/env bash
# The performance bench in one command: builds the preset release (build/release),
# generates surveys of 7,111, 100,000 and 1,000,000 households with their
# local databases, measures each size and prints the table, which is also
# written to bench/results/latest.tsv and a copy named by the date.
#
#   bash bench/run.sh                  # the whole run
#   BENCH_SIZES="7111" BENCH_LARGE="" bash bench/run.sh
#   BENCH_RUNS=9 bash bench/run.sh
#
# BENCH_LARGE (default 10000000) are sizes measured by the engine, the
# session and the fresh programs only (the statements take a minute a run
# there); such a survey needs about 12 GB of disk. The fresh programs (d.answer,
# d.copy, d.held, c.first) run at 1,000,000 and the large sizes, on all cores
# and under "taskset -c 0,1", BENCH_WINDOW_RUNS times each (default 3, 1 at
# the large sizes).
#
# Each figure is the median of BENCH_RUNS runs (default 7; three times as many
# at 7,111 households, twice as many at 100,000) after one warm-up.
# The engine's floor (a) is timed by whole runs of the sqlite3 shell minus an
# empty run of the shell; the sum of the shell's own ".timer" lines is given
# beside it. Generated surveys are kept in the build directory and made again
# only when the generator has been rebuilt (BENCH_DATA: where they are kept).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"
sizes="${BENCH_SIZES:-7111 100000 1000000}"
large="${BENCH_LARGE-10000000}"
runs="${BENCH_RUNS:-7}"
window_runs="${BENCH_WINDOW_RUNS:-3}"
sets="${BENCH_SETS:-1000}"
data="${BENCH_DATA:-$build/bench-data}"
work="$build/bench-work"
results="$root/bench/results"
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$build/bench-runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
fi
started=$(date +%s)

bash "$root/tools/install-deps.sh"

(cd "$root" && cmake --preset release >/dev/null)
(cd "$root" && cmake --build --preset release --target veska_bench mklocal gensurvey)
bench="$build/bench/veska_bench"
gen="$build/tools/gensurvey"
mklocal="$build/tools/mklocal"

# The columnar peer: DuckDB's npm package in a folder of the bench's build,
# installed once (never a part of the program).
duck="$build/bench-duckdb"
if [ ! -d "$duck/node_modules/@duckdb/node-api" ] && command -v npm >/dev/null; then
  mkdir -p "$duck"
  echo "bench: installing DuckDB's npm package into $duck" >&2
  (cd "$duck" && npm install --no-audit --no-fund --silent @duckdb/node-api >/dev/null) \
    || echo "bench: DuckDB could not be installed; its rows are left out" >&2
fi
cp "$root/bench/duckdb_peer.mjs" "$duck/"

mkdir -p "$data" "$results"
rm -rf "$work"
mkdir -p "$work"
raw="$work/raw.tsv"
: >"$raw"

# The program from launch, in fresh processes, on all cores and on two.
windows() {
  local n="$1" survey="$2" local_db="$3" r="$4"
  "$bench" window --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" \
    --runs "$r" --raw "$raw" --label all
  if command -v taskset >/dev/null && [ "$(nproc)" -gt 2 ]; then
    taskset -c 0,1 "$bench" window --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" \
      --runs "$r" --raw "$raw" --label two
  fi
}

for n in $sizes $large; do
  survey="$data/survey-$n.mdb"
  local_db="$data/veskaloc-$n.mdb"
  if [ ! -f "$survey" ] || { [ -x "$gen" ] && [ "$gen" -nt "$survey" ]; }; then
    [ -x "$gen" ] || { echo "bench: no generator to make $survey" >&2; exit 1; }
    echo "bench: generating a survey of $n households" >&2
    t0=$(date +%s)
    "$gen" --out "$survey.tmp" --households "$n"
    mv "$survey.tmp" "$survey"
    echo "bench:   done in $(( $(date +%s) - t0 )) s, $(du -h "$survey" | cut -f1)" >&2
  fi
  if [ ! -f "$local_db" ] || [ "$survey" -nt "$local_db" ] || [ "$mklocal" -nt "$local_db" ]; then
    "$mklocal" --survey "$survey" --out "$local_db"
  fi
  # The memory over a session of clicks, in a fresh process per size.
  "$bench" session --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" --raw "$raw"
  if [[ " $large " == *" $n "* ]]; then
    "$bench" engine --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" \
      --runs 3 --raw "$raw"
    windows "$n" "$survey" "$local_db" 1
    continue
  fi
  if [ "$n" = 1000000 ]; then windows "$n" "$survey" "$local_db" "$window_runs"; fi
  # The sets list is measured once, at the survey's own size.
  extra=()
  if [ "$n" = 7111 ]; then extra=(--sets "$sets"); fi
  # Small surveys are quick and the more exposed to the machine's other work:
  # three times the runs at the survey's own size, twice at 100,000.
  r="$runs"
  if [ "$n" -le 10000 ]; then r=$((runs * 3)); elif [ "$n" -le 100000 ]; then r=$((runs * 2)); fi
  "$bench" measure --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" \
    --runs "$r" --raw "$raw" "${extra[@]}"
  # Peak memory in a fresh process per size.
  "$bench" memory --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" --raw "$raw"
  # The estimation engine on its own.
  "$bench" engine --survey "$survey" --local "$local_db" --households "$n" --work "$work/$n" \
    --runs "$r" --raw "$raw"
  # The same four statements in DuckDB, over a copy of the survey made once per survey.
  if [ -d "$duck/node_modules/@duckdb/node-api" ] && command -v node >/dev/null; then
    ddb="$data/survey-$n.duckdb"
    if [ ! -f "$ddb" ] || [ "$survey" -nt "$ddb" ]; then
      echo "bench: copying the survey of $n households into DuckDB" >&2
      csv="$work/csv-$n"
      mkdir -p "$csv"
      rm -f "$ddb" "$ddb.wal"
      for t in bldchar energy expenses; do
        sqlite3 -readonly -csv -header "$survey" "SELECT * FROM $t" >"$csv/$t.csv"
      done
      node "$duck/duckdb_peer.mjs" import "$ddb" "$csv"
      rm -rf "$csv"
    fi
    "$bench" statements --out "$work/statements.json"
    node "$duck/duckdb_peer.mjs" measure "$ddb" "$work/statements.json" "$n" "$r" "$raw"
  fi
done

day="$(date +%Y-%m-%d)"
meta="$work/meta.txt"
{
  echo "veska95 bench, $(date '+%Y-%m-%d %H:%M %Z')"
  echo "commit $(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo unknown)$(git -C "$root" diff --quiet 2>/dev/null || echo ' (working tree changed)')"
  echo "machine: nproc $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(awk '/MemTotal/ {printf "%.1f GB", $2/1048576}' /proc/meminfo)"
  echo "sqlite3 shell $(sqlite3 --version | cut -d' ' -f1); Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
  echo "median of $runs runs after one warm-up ($((runs * 3)) up to 10,000 households, $((runs * 2)) up to 100,000; see the runs column); times in ms"
  echo "a = whole runs of 'sqlite3 -readonly FILE < statements.sql' minus an empty run; a.timer = sum of the shell's .timer real (1 ms steps)"
  echo "b = the four statements through veska::Database, each on a handle of its own as the query runs do"
  echo "c = click of showblds to the gauge's end; d = startup() to the end of the load; e = drawgraph(); f = sortsets(i), dostore, with $sets sets"
  echo "g = VmHWM of a fresh process after start-up, three clicks and six charts"
  echo "h = the estimation engine alone: load of the copy, clause, one pass (pass1 on one thread), replicate sums (se), live count, distribution charts"
  echo "i = DuckDB $(node -e "console.log(require('$duck/node_modules/@duckdb/node-api/package.json').version)" 2>/dev/null || echo '?') through its npm package, the four statements on a copy of the same survey, $(nproc) threads"
  echo "d = fresh programs: launch to the window's first event (answer), to the copy held (copy), the longest hold of the window's thread meanwhile (held), the first click at once (c.first); .all on all cores, .two under taskset -c 0,1"
  echo "h.bandwidth = a plain read of the copy's blocks on all usable cores; h.limit = the bytes a pass must touch over it"
  for n in $sizes $large; do
    echo "survey $n households: $(du -h "$data/survey-$n.mdb" | cut -f1)"
  done
} >"$meta"

status=0
"$bench" report --raw "$raw" --meta "$meta" --out "$results/latest.tsv" || status=$?
cp "$results/latest.tsv" "$results/$day.tsv"
cp "$results/latest.md" "$results/$day.md"
echo "bench: written $results/latest.tsv (.md) and $results/$day.tsv (.md) in $(( $(date +%s) - started )) s" >&2
exit $status
