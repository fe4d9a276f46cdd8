#!/usr/bin/env bash
# Long libFuzzer runs: every target of build/fuzz for FUZZ_SECONDS (600) each, FUZZ_PARALLEL (4)
# at once, one process each. Every target grows a corpus of its own under build/fuzz/long/,
# seeded with the committed one, and keeps what it finds there. Prints the executions, the corpus
# in use at the end (inputs/bytes, as libFuzzer counts it), the inputs kept on disk and the
# crashes of each target; exits 1 when any target crashed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${FUZZ_SECONDS:-600}"
parallel="${FUZZ_PARALLEL:-4}"
long="$root/build/fuzz/long"

run_one() {
  local target="$1" seconds="$2" root="$3" long="$4"
  local dir="$long/$target"
  mkdir -p "$dir/corpus" "$dir/crashes"
  "$root/build/fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/" "$dir/corpus" "$root/tests/fuzz/corpus/$target" \
    >"$dir/log.txt" 2>&1 || true
}
export -f run_one

targets=()
for src in "$root"/tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
echo "fuzzing ${targets[*]} for ${seconds} s each, ${parallel} at once"
printf '%s\n' "${targets[@]}" |
  xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$long"

failed=0
for target in "${targets[@]}"; do
  dir="$long/$target"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log.txt" | tail -1)
  corpus=$(sed -n 's/.*DONE.* corp: \([^ ]*\).*/\1/p' "$dir/log.txt" | tail -1)
  kept=$(find "$dir/corpus" -type f | wc -l)
  crashes=$(find "$dir/crashes" -type f | wc -l)
  echo "$target: executions=${execs:-?} corpus=${corpus:-?} kept=$kept crashes=$crashes"
  if [ "$crashes" -ne 0 ] || [ -z "$execs" ]; then
    failed=1
    echo "  see $dir/log.txt"
  fi
done
exit "$failed"
