#!/usr/bin/env bash
# Release build with the benchmarks (warnings as errors), then every benchmark once with
# a short minimum time and a short memory session: a smoke test that they build and
# run to the end without an error, not a timed assertion. Timed figures: bench/README.md.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}" libbenchmark-dev

build_preset release

say "run every benchmark once"
results="${PELLAR_STATE_DIR:-/tmp}/bench-smoke.json"
PELLAR_BENCH_MESSAGES=5000 build/release/bench/pellar_bench \
    --benchmark_min_time=0.01 --benchmark_repetitions=1 \
    --benchmark_out="$results" --benchmark_out_format=json
# A benchmark that could not do its work reports an error but does not fail the program.
if grep -q '"error_occurred": true' "$results"; then
    say "a benchmark reported an error"
    grep -B3 '"error_message"' "$results"
    exit 1
fi
