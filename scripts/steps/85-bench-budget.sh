#!/usr/bin/env bash
# The instruction budget: every Message/ benchmark row and the 100,000-entry user context
# counted by callgrind on the release build, against bench/budget.txt; fails when a row
# costs more than 3% above its figure there (bench/README.md says how to update it).
# Instruction counts do not move with the machine's load; about half a minute.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}" libbenchmark-dev valgrind

build_preset release pellar_bench

say "instruction budget"
bash bench/budget.sh
