#!/usr/bin/env bash
# Runs every benchmark of the optimised tree; pass Google Benchmark flags through.
set -euo pipefail
cd "$(dirname "$0")/../build/bench"
for b in ./bench_*; do
  echo "== ${b#./bench_}"
  "$b" "$@"
done
