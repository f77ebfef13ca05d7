#!/usr/bin/env bash
# `make test` and CI: the whole suite, then one line for each skipped test with its reason (ctest
# itself says only "(Skipped)"; the reason is in the test's output, which it keeps in its log).
set -uo pipefail
build=${1:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
cd "$build" || exit 1
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs"
status=$?
log=Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  # GoogleTest prints "FILE:LINE: Skipped", the reason's lines, then "[  SKIPPED ] NAME (N ms)".
  awk '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; taking = 0; next }
    /: Skipped$/ { taking = 1; reason = ""; next }
    taking && /^\[  SKIPPED \] / {
      taking = 0
      printf "Skipped %s: %s\n", name, (reason == "" ? "no reason given" : reason)
      next
    }
    taking && NF { reason = (reason == "" ? $0 : reason "; " $0) }
  ' "$log"
fi
exit $status
