#!/bin/sh
# Runs a Windows program under wine in the build's own wine prefix:
#   wine-run.sh PREFIX DLLDIR -- PROGRAM [ARGS...]
#   wine-run.sh PREFIX            (only makes sure the prefix and its services run)
# DLLDIR goes on the DLL search path (WINEPATH), as the build's output folder is on
# PATH for a program that links the applet's DLL.
# The prefix is created on first use (one process does it, the others wait), without
# the optional .NET and HTML engines and without any dialog, so tests and test
# discovery run unattended. WINEDEBUG defaults to silent.
#
# Wine's system processes (services.exe and the ones it starts) are started by the
# first program of a wine session and keep that program's standard output and error
# open for as long as they live. A test program started first would never seem to end
# to whoever reads its output (test discovery at build time waits forever), so the
# session is started here by a program whose output goes nowhere, and the wine server
# is kept for PELLAR_WINE_IDLE seconds (default 300) after its last program, so that
# the next test finds the system processes still running.
set -eu

prefix=$1
shift
case "$prefix" in /*) ;; *) prefix="$PWD/$prefix" ;; esac  # wine takes absolute prefixes only
if [ "$#" -gt 0 ] && [ "$1" != "--" ]; then
    export WINEPATH="$1${WINEPATH:+;$WINEPATH}"
    shift
fi
if [ "${1:-}" = "--" ]; then
    shift
fi
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset DISPLAY WAYLAND_DISPLAY

# True when the system processes of a wine session in this prefix are running.
session_running() {
    for pid in $(pgrep -x services.exe 2>/dev/null); do
        if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
            return 0
        fi
    done
    return 1
}

if [ ! -f "$prefix/.pellar-ready" ] || ! session_running; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.pellar-ready" ]; then
            wineboot --init </dev/null >/dev/null 2>&1
            wineserver -w
            touch "$prefix/.pellar-ready"
        fi
        # A wine server may already run for the prefix: a refused start is no failure,
        # and the program below starts the session's system processes either way.
        if ! session_running; then
            wineserver -p"${PELLAR_WINE_IDLE:-300}" </dev/null >/dev/null 2>&1 || true
            wine cmd /c exit </dev/null >/dev/null 2>&1
        fi
    ) 9>"$prefix.lock"
fi
if [ "$#" -eq 0 ]; then
    exit 0
fi
exec wine "$@"
