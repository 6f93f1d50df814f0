#!/usr/bin/env bash
# The libFuzzer targets (clang 14, ASan + UBSan): builds the fuzz preset and runs each
# target from its seed corpus and dictionary for a bounded time (PELLAR_FUZZ_SECONDS,
# default 60; all at once when PELLAR_JOBS allows). Any finding fails the step: a
# crash, a sanitizer report, a leak, an input slower than 10 s or one that needs more
# than 2 GB, a broken check of a target, and any output of the applet on stdout.
# Inputs that found something are kept in build/fuzz/findings/; fuzz/README.md says how
# to replay them and how to fuzz longer.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make clang-14 libclang-rt-14-dev pkg-config libxml2-dev
build_preset fuzz

seconds="${PELLAR_FUZZ_SECONDS:-60}"
findings="$PELLAR_ROOT/build/fuzz/findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

# fuzz NAME MAX_LENGTH: one target; its exit status, its output in $work/NAME.*.
fuzz() {
    mkdir -p "$work/$1"
    "build/fuzz/fuzz/fuzz_$1" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$2" \
        -dict="fuzz/$1.dict" -artifact_prefix="$findings/$1-" -print_final_stats=1 \
        "$work/$1" "fuzz/corpus/$1" >"$work/$1.stdout" 2>"$work/$1.log"
}

# report NAME STATUS: what the run of one target found.
report() {
    if [ "$2" -ne 0 ]; then
        say "fuzz $1: FINDING (the input is in $findings)"
        grep -v '^#[0-9]' "$work/$1.log" | tail -n 80
        return 1
    fi
    if [ -s "$work/$1.stdout" ]; then
        say "fuzz $1: the applet wrote to stdout"
        head -c 2000 "$work/$1.stdout"
        echo
        return 1
    fi
    say "fuzz $1: clean"
    grep -E '^#[0-9]+.*DONE' "$work/$1.log" | tail -n 1 || true
    grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$work/$1.log" || true
}

# The targets and the longest input each takes.
targets=(boundary xml prescan)
declare -A maxLength=([boundary]=8192 [xml]=4096 [prescan]=4096)
declare -A targetStatus=()

status=0
say "fuzz ${targets[*]} for ${seconds}s each"
if [ "$PELLAR_JOBS" -ge 2 ]; then
    declare -A pids=()
    for target in "${targets[@]}"; do
        fuzz "$target" "${maxLength[$target]}" &
        pids[$target]=$!
    done
    for target in "${targets[@]}"; do
        targetStatus[$target]=0
        wait "${pids[$target]}" || targetStatus[$target]=$?
    done
else
    for target in "${targets[@]}"; do
        targetStatus[$target]=0
        fuzz "$target" "${maxLength[$target]}" || targetStatus[$target]=$?
    done
fi
for target in "${targets[@]}"; do
    report "$target" "${targetStatus[$target]}" || status=1
done
exit "$status"
