#!/usr/bin/env bash
# The instruction budget: what each Message/ row and the 100,000-entry user context may
# cost, counted by callgrind (bench/count.sh), which the load of a shared machine does
# not move. The figures live in bench/budget.txt.
#
#   bench/budget.sh            counts every budgeted row; fails when one counts more than
#                              3% above its budget, or when a row has no budget
#   bench/budget.sh --update   counts every row and rewrites bench/budget.txt with the
#                              figures (commit it with the change that moved them)
#
# BENCH (default build/release/bench/pellar_bench, from the release preset) is the
# program to count; PELLAR_BUDGET_FILE another budget file. Run from the repository's
# root or anywhere: paths are taken from the script's place.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
budget="${PELLAR_BUDGET_FILE:-$root/bench/budget.txt}"
bench="$(realpath "${BENCH:-$root/build/release/bench/pellar_bench}")"
count="$root/bench/count.sh"
tolerance_percent=3

# Runs per count: enough for a message's figure to be its steady cost; the
# 100,000-entry context takes about ten seconds a run under callgrind.
runs_of() {
    case "$1" in
        Scaling/*) echo 1 ;;
        *) echo 200 ;;
    esac
}

budgeted_rows() {
    "$bench" --benchmark_list_tests | grep -E '^Message/|^Scaling/UserContextData/entries:100000$'
}

# What the counts depend on besides the applet: a budget measured with another
# compiler, libxml2, C library or valgrind is not comparable row by row.
measured_with() {
    local compiler arch
    arch="$(dpkg --print-architecture 2>/dev/null || true)"
    compiler="$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$(dirname "$bench")/../CMakeCache.txt" 2>/dev/null || true)"
    printf '%s; libxml2 %s; libc6 %s; %s\n' \
        "$("${compiler:-c++}" --version | head -n 1)" \
        "$(dpkg-query -W -f='${Version}' "libxml2:$arch" 2>/dev/null || echo '?')" \
        "$(dpkg-query -W -f='${Version}' "libc6:$arch" 2>/dev/null || echo '?')" \
        "$(valgrind --version)"
}

# Instructions per run of one row.
count_row() {
    "$count" "$1" "$(runs_of "$1")" "$bench" </dev/null | awk '{ print $2 }'
}

rows="$(budgeted_rows)"
work="$(mktemp -d /tmp/pellar-budget.XXXXXXXX)"
trap 'rm -rf "$work"' EXIT
cd "$work"

if [ "${1:-}" = "--update" ]; then
    {
        echo "# Instructions per run of each row (bench/count.sh ROW RUNS, release preset)."
        echo "# Written by bench/budget.sh --update; bench/budget.sh fails when a row counts"
        echo "# more than ${tolerance_percent}% above its figure here. Measured with:"
        echo "# $(measured_with)"
        echo "# row runs instructions"
        while read -r row; do
            counted="$(count_row "$row")"
            [ -n "$counted" ] || { echo "$row: no count" >&2; exit 1; }
            printf '%s %s %s\n' "$row" "$(runs_of "$row")" "$counted"
        done <<<"$rows"
    } >"$work/budget.txt"
    cp "$work/budget.txt" "$budget"
    cat "$budget"
    exit 0
fi

[ -e "$budget" ] || { echo "no budget file $budget: run bench/budget.sh --update" >&2; exit 1; }
expected_with="$(sed -n '4s/^# //p' "$budget")"
actual_with="$(measured_with)"
if [ "$expected_with" != "$actual_with" ]; then
    echo "note: the budget was measured with: $expected_with"
    echo "      this count runs with:          $actual_with"
fi

failed=0
printf '%-42s %12s %12s %8s\n' row budget count change
while read -r row; do
    line="$(awk -v row="$row" '$1 == row' "$budget")"
    if [ -z "$line" ]; then
        printf '%-42s no budget: run bench/budget.sh --update\n' "$row"
        failed=1
        continue
    fi
    read -r _ runs allowed <<<"$line"
    counted="$("$count" "$row" "$runs" "$bench" </dev/null | awk '{ print $2 }')"
    [ -n "$counted" ] || { echo "$row: no count" >&2; exit 1; }
    change="$(awk -v counted="$counted" -v allowed="$allowed" 'BEGIN { printf "%+.2f%%", (counted - allowed) * 100 / allowed }')"
    verdict=""
    if [ $((counted * 100)) -gt $((allowed * (100 + tolerance_percent))) ]; then
        verdict="  over budget"
        failed=1
    elif [ $((counted * 100)) -lt $((allowed * (100 - tolerance_percent))) ]; then
        verdict="  below budget: lower it (bench/budget.sh --update)"
    fi
    printf '%-42s %12s %12s %8s%s\n' "$row" "$allowed" "$counted" "$change" "$verdict"
done <<<"$rows"

while read -r row _; do
    case "$row" in '#'* | '') continue ;; esac
    if ! grep -qxF "$row" <<<"$rows"; then
        echo "$row: budgeted, but the program has no such row: run bench/budget.sh --update"
        failed=1
    fi
done <"$budget"

if [ "$failed" -ne 0 ]; then
    echo "the instruction budget is exceeded (more than ${tolerance_percent}% over a row's figure) or out of date"
    exit 1
fi
echo "every row within ${tolerance_percent}% of its budget"
