#!/bin/sh
# Runs a Windows program under wine in the build's own wine prefix:
#   wine-run.sh PREFIX PROGRAM [ARGS...]
# The prefix is created on first use (one process does it, the others wait), without
# the optional .NET and HTML engines and without any dialog, so tests and test
# discovery run unattended. WINEDEBUG defaults to silent.
prefix=$1
shift
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$prefix/.pellar-ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.pellar-ready" ]; then
            wineboot --init >/dev/null 2>&1 && wineserver -w && touch "$prefix/.pellar-ready"
        fi
    ) 9>"$prefix.lock"
fi
exec wine "$@"
