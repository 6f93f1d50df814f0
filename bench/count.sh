#!/usr/bin/env bash
# Instructions per run of one benchmark row, counted by callgrind (repeatable where wall
# times on a shared machine are not): only the row's own work is counted, not the set-up.
#   bench/count.sh ROW [RUNS] [BENCH]
# ROW as pellar_bench --count takes it: Message/UI.search, Floor/UI.search,
# LooseFloor/UI.search, Scaling/UserContextData/entries:100000, ...
# BENCH defaults to build/release/bench/pellar_bench. The profile is left in
# callgrind.out.count.<row> (the row's "/" and ":" as "_") for callgrind_annotate.
#
# Two counts of a row on one build give the same figure: the program fixes what would
# move it (bench/Counting.h), and the count runs with a fixed environment and a
# temporary folder of its own whose name is always as long (the applet keeps paths
# below it, and a longer path shifts the heap).
set -euo pipefail
row="$1"
runs="${2:-200}"
bench="${3:-build/release/bench/pellar_bench}"
out="callgrind.out.count.$(tr '/:' '__' <<<"$row")"
folder="$(mktemp -d /tmp/pellar-count.XXXXXXXX)"
trap 'rm -rf "$folder"' EXIT
env -i PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$folder" \
    valgrind --tool=callgrind --toggle-collect='pellar::bench::countedRuns*' --callgrind-out-file="$out" \
    "$bench" --count="$row" --runs="$runs" >/dev/null 2>"$out.log" || { cat "$out.log" >&2; exit 1; }
total=$(awk '/^summary:/ { print $2 }' "$out")
echo "$row: $((total / runs)) instructions per run ($runs runs)"
