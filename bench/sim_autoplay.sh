#!/usr/bin/env bash
# The simulator's autoplay figures: the speed-up of game time over wall time on one core (the
# median of several runs) and the resident memory of a 1000-game run after its first and its last
# hundred games, with its peak. Built into the optimised tree as bench_sim_autoplay; other
# arguments (Google Benchmark flags from run.sh) are ignored.
#   SIM=path/to/pipsaw-sim RUNS=5 GAMES=100 LONG=1000 POLICY=greedy bench/sim_autoplay.sh
set -euo pipefail
sim=${SIM:-$(cd "$(dirname "$0")" && pwd)/../bin/pipsaw-sim}
runs=${RUNS:-5}
games=${GAMES:-100}
long=${LONG:-1000}
policy=${POLICY:-greedy}
[[ -x "$sim" ]] || { echo "no simulator at $sim (set SIM=...)" >&2; exit 1; }
pin=()
command -v taskset > /dev/null && pin=(taskset -c 0)

field() {  # field NAME < summary
    sed -n "s/^  \"$1\": \\(.*\\),\\?$/\\1/p" | sed 's/,$//'
}

speedups=()
for ((i = 1; i <= runs; i++)); do
    s=$("${pin[@]}" "$sim" autoplay --games "$games" --seed "$i" --policy "$policy" | field speedup)
    speedups+=("$s")
done
median=$(printf '%s\n' "${speedups[@]}" | sort -g | awk '{v[NR] = $1} END {
    print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}')
echo "autoplay speed-up, $policy, $games games on one core: median ${median}x of $runs runs" \
     "(${speedups[*]})"

summary=$("${pin[@]}" "$sim" autoplay --games "$long" --seed 1 --policy "$policy")
rss=$(echo "$summary" | tr -d ' \n' | sed -n 's/.*"residentMbByHundred":\[\([^]]*\)\].*/\1/p')
first=${rss%%,*}
last=${rss##*,}
peak=$(echo "$summary" | field peakResidentMb)
echo "autoplay memory, $long games: ${first} MB after the first hundred, ${last} MB after the" \
     "last, peak ${peak} MB"
