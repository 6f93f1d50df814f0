#!/usr/bin/env bash
# AddressSanitizer and UndefinedBehaviorSanitizer over every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}" nlohmann-json3-dev chromium zlib1g-dev
run_preset asan
