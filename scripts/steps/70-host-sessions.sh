#!/usr/bin/env bash
# The reference host's sessions: the default session and every session file in
# examples/sessions, each in its own run of pellview-host on a freshly loaded library.
# A session whose expectations the applet does not meet fails the step.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make gcc g++ pkg-config libxml2-dev libgtest-dev libgmock-dev

build_preset ci pellview-host

host="$PELLAR_ROOT/build/ci/host/pellview-host"
passed=0
failed=0
session() {
    if "$host" --quiet "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        say "FAILED: pellview-host $*"
    fi
}
session
# The diagram of the default session must come out too; its outcome goes to stderr.
diagram="$PELLAR_ROOT/build/ci/default-session.mmd"
session --format mermaid --output "$diagram"
if ! head -n 1 "$diagram" | grep -qx sequenceDiagram; then
    failed=$((failed + 1))
    say "FAILED: $diagram is no Mermaid sequence diagram"
fi
for file in examples/sessions/*.session; do
    session "$file"
done
echo "sessions: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
