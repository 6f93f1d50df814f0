#!/usr/bin/env bash
# 32-bit Windows DLL: cross-built with Debian's mingw-w64 i686 compiler, every unit and
# end-to-end test run under wine with its COM XML document service; once as the debug
# build (windows-x86) and once as the DLL one ships (windows-x86-release: optimised,
# no debug information).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make procps googletest g++-mingw-w64-i686 wine wine32:i386

cd "$PELLAR_ROOT"
export WINEDEBUG=-all
# Each build has a wine prefix of its own, made on first use by the first test run
# (building runs nothing under wine); its wine session is ended with the step.
prefixes=()
trap 'for prefix in "${prefixes[@]}"; do WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; done' EXIT

for preset in windows-x86 windows-x86-release; do
    prefixes+=("$PELLAR_ROOT/build/$preset/wineprefix")
    run_preset "$preset"
    # The validator as a Windows user runs it, its JUnit report kept for CI.
    say "pellview-host.exe validate PellarAppBL.dll ($preset, under wine)"
    sh cmake/toolchains/wine-run.sh "build/$preset/wineprefix" "build/$preset" -- \
        "build/$preset/host/pellview-host.exe" validate --format junit -o "build/$preset/validate-report.xml" \
        "build/$preset/PellarAppBL.dll"
done
ls -l build/windows-x86-release/PellarAppBL.dll
