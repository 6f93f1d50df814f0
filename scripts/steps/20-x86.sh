#!/usr/bin/env bash
# 32-bit Linux build (-m32), the module's binding layout: every test again, with
# GoogleTest compiled from Debian's sources.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make gcc g++ g++-multilib pkg-config googletest libxml2-dev:i386 nlohmann-json3-dev
run_preset x86
# The validator of the 32-bit build on its library (its CTest runs it too), as a user runs it.
build/x86/host/pellview-host validate --format jsonl -o build/x86/validate-report.jsonl
