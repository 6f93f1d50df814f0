#!/usr/bin/env bash
# The repository's own rules, enforced: every C and C++ source formatted by the root
# .clang-format (include/ has its own column limit), clang-tidy with the root
# .clang-tidy over the sources of the library, the reference host and the host-side kit
# (the Linux backends: the Windows ones are compiled by the Windows step; one member
# naming style across the three), and no include in src, the host or the kit that points
# to a higher layer (the check itself shown to fail a planted one).
# Any finding fails the step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}" clang-format clang-tidy
cd "$PELLAR_ROOT"

status=0
say "include layers"
bash scripts/check-layers || status=1
bash tests/host/PlantedLayerInclude.sh "$PELLAR_ROOT" >/dev/null || status=1
say "architecture map"
bash scripts/check-map || status=1

say "clang-format"
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror || status=1

# clang-tidy reads the compile commands of the ci build (configured, not built); the
# g++ options it does not know are no finding.
say "configure ci"
cmake --preset ci -DPELLAR_WERROR=ON >/dev/null
say "clang-tidy over src, host and kit"
tidy_log="$(mktemp)"
trap 'rm -f "$tidy_log"' EXIT
git ls-files -z 'src/*.cpp' 'host/*.cpp' 'kit/*.cpp' ':!:**/windows/*' |
    xargs -0 -n 4 -P "$PELLAR_JOBS" clang-tidy -p build/ci --quiet --warnings-as-errors='*' --extra-arg=-Wno-unknown-warning-option >"$tidy_log" 2>&1 ||
    status=1
# clang-tidy names the number of warnings it suppressed on stderr even when clean.
grep -vE '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
    "$tidy_log" || true
exit "$status"
