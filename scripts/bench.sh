#!/usr/bin/env bash
# `make bench`: run every benchmark program that was built.
set -euo pipefail
build=${1:-build}
for b in "$build"/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b") =="
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
