#!/usr/bin/env bash
# The reference host's sessions: the default session and every session file in
# examples/sessions, each in its own run of pellview-host on a freshly loaded library,
# with --strict (a warning of the host fails it as an unmet expectation does). Then the
# integrator's checks: the default session recorded and replayed, and the build
# compared with itself.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
need_packages cmake make gcc g++ pkg-config libxml2-dev libgtest-dev libgmock-dev

build_preset ci pellview-host

host="$PELLAR_ROOT/build/ci/host/pellview-host"
passed=0
failed=0
session() {
    if "$host" --quiet --strict "$@"; then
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
# A record of the default session passes on the build that made it.
record="$PELLAR_ROOT/build/ci/default-session.recorded"
session --record "$record"
session "$record"
if "$host" --quiet --compare "$PELLAR_ROOT/build/ci/libPellarAppBL.so"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    say "FAILED: the build compared with itself differs"
fi
echo "sessions: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
