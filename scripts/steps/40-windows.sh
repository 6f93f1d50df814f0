#!/usr/bin/env bash
# 32-bit Windows DLL: cross-built with Debian's mingw-w64 i686 compiler, every unit and
# end-to-end test run under wine with its COM XML document service.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make procps googletest g++-mingw-w64-i686 wine wine32:i386

cd "$PELLAR_ROOT"
prefix="$PELLAR_ROOT/build/windows-x86/wineprefix"
export WINEDEBUG=-all
# The build's own wine prefix and its wine session, started before anything runs in
# it (test discovery at build time does); the session is ended with the step.
say "wine prefix $prefix"
sh cmake/toolchains/wine-run.sh "$prefix"
trap 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true' EXIT

run_preset windows-x86
