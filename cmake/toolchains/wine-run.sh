#!/bin/sh
# Runs a Windows program under wine in the build's own wine prefix:
#   wine-run.sh PREFIX DLLDIR -- PROGRAM [ARGS...]
#   wine-run.sh PREFIX            (only makes sure the prefix exists)
# DLLDIR goes on the DLL search path (WINEPATH), as the build's output folder is on
# PATH for a program that links the applet's DLL.
# The prefix is created on first use (one process does it, the others wait), without
# the optional .NET and HTML engines and without any dialog, so tests and test
# discovery run unattended. WINEDEBUG defaults to silent.
prefix=$1
shift
if [ "$#" -gt 0 ] && [ "$1" != "--" ]; then
    export WINEPATH="$1${WINEPATH:+;$WINEPATH}"
    shift
fi
[ "${1:-}" = "--" ] && shift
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
[ "$#" -eq 0 ] && exit 0
exec wine "$@"
