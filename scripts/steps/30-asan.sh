#!/usr/bin/env bash
# AddressSanitizer and UndefinedBehaviorSanitizer over every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make gcc g++ pkg-config libxml2-dev libgtest-dev libgmock-dev nlohmann-json3-dev
run_preset asan
