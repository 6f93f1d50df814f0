#!/usr/bin/env bash
# Valgrind memcheck over the end-to-end tests of the native debug build (ci preset): no memory
# error and no block definitely or indirectly lost, in the applet as a host loads it.
#
# The stress cases are left to the ASan step, which runs every test: a thousand loads
# and unloads, the 50 MB payloads, and the 100,000-deep document as the answer to each
# of a session's requests; under memcheck they alone would take most of an hour. The
# time bounds of the hostile-input cases are stretched for memcheck's pace.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages "${PELLAR_BASE_PACKAGES[@]}" valgrind
build_preset ci tests_e2e

say "valgrind memcheck over tests_e2e"
PELLAR_TEST_TIME_SCALE=20 valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=definite,indirect \
    --errors-for-leak-kinds=definite,indirect --num-callers=30 \
    build/ci/tests/tests_e2e --gtest_brief=1 \
    '--gtest_filter=-LoadUnloadCycles.*:*Payload50MB*:*HostileAnswerTest*Nesting100000Deep'
