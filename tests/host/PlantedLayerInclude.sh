#!/usr/bin/env bash
# scripts/check-layers on a copy of the tree with one upward include planted at a time:
# each must fail and name the file, the line and the two layers; the copy as it is must
# pass (so a failure is the planted line's, not the copy's).
#
#   tests/host/PlantedLayerInclude.sh SOURCE_ROOT
set -eu

root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs"
cp -r "$root/src" "$root/host" "$root/kit" "$work/"
cp "$root/docs/ARCHITECTURE.md" "$work/docs/"

if ! bash "$root/scripts/check-layers" "$work" >"$work/clean.log" 2>&1; then
    echo "the unplanted copy fails:"; cat "$work/clean.log"; exit 1
fi

status=0
# file to plant into | include planted | what the check must say
while IFS='|' read -r file include expected; do
    [ -n "$file" ] || continue
    cp "$work/host/$file" "$work/saved"
    printf '#include "%s"\n' "$include" >>"$work/host/$file"
    line="$(wc -l <"$work/host/$file")"
    if bash "$root/scripts/check-layers" "$work" >"$work/planted.log" 2>&1; then
        echo "FAIL: $file including $include passed the check"; status=1
    elif ! grep -qF "host/$file:$line: $expected" "$work/planted.log"; then
        echo "FAIL: $file including $include: expected \"host/$file:$line: $expected\", got:"
        cat "$work/planted.log"; status=1
    else
        echo "ok: $(head -n 1 "$work/planted.log")"
    fi
    cp "$work/saved" "$work/host/$file"
done <<'PLANTS'
model/Session.h|run/SessionRunner.h|model may not include run
model/Observations.h|peers/Peer.h|model may not include peers
trace/Trace.h|trace/formats/TraceFormats.h|trace may not include trace/formats
peers/Peer.h|session/ExpectationChecker.h|peers may not include session
session/ExpectationChecker.cpp|run/SessionRunner.h|session may not include run
run/SessionRunner.cpp|validate/ValidateCommand.h|run may not include validate
PLANTS

# The kit lies below every host folder.
cp "$work/kit/OwnedRecord.h" "$work/saved"
printf '#include "model/HostMessage.h"\n' >>"$work/kit/OwnedRecord.h"
if bash "$root/scripts/check-layers" "$work" >"$work/planted.log" 2>&1 ||
    ! grep -qF "kit/OwnedRecord.h:$(wc -l <"$work/kit/OwnedRecord.h"): kit may not include model" "$work/planted.log"; then
    echo "FAIL: the kit including model:"; cat "$work/planted.log"; status=1
else
    echo "ok: $(head -n 1 "$work/planted.log")"
fi
exit "$status"
