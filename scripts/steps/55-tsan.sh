#!/usr/bin/env bash
# ThreadSanitizer over the one step of the applet that threads may share: eight
# threads arriving at once at the creation of the processor of a fresh library copy.
# (The applet starts no threads and the host calls it from one at a time otherwise.)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}"
build_preset tsan tests_e2e
say "processor creation race under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" \
    build/tsan/tests/tests_e2e --gtest_brief=1 '--gtest_filter=ProcessorCreationRace.*'
