#!/usr/bin/env bash
# The ci preset (the native debug build with warnings as errors): every unit,
# end-to-end and C-host test, and pellview-host's sessions with --strict (the default
# session, its diagram, every file of examples/sessions, a record replayed, the build
# compared with itself).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}" nlohmann-json3-dev chromium zlib1g-dev
run_preset ci
