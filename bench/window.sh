#!/usr/bin/env bash
# The window's figures on a virtual display (Xvfb), a normal launch with the data folder's cache
# already filled: the time of the main menu's first frame (the main scene's second: its first
# wakes the objects, the menu shows up when they start) and of the slowest frame after it (the
# game logs them at quit), and the peak of the game's own (anonymous) resident memory, sampled
# from /proc while it runs.
# Medians of RUNS runs of FRAMES frames; with BASE=another/pipsaw the two run in turn, each with a
# data folder of its own, so both are measured on the same machine at the same time. Built into
# the optimised tree as bench_window; other arguments (Google Benchmark flags from run.sh) are
# ignored.
#   PIPSAW=path/to/pipsaw [BASE=path/to/other/pipsaw] RUNS=5 FRAMES=300 bench/window.sh
set -euo pipefail
game=${PIPSAW:-$(cd "$(dirname "$0")" && pwd)/../bin/pipsaw}
runs=${RUNS:-5}
frames=${FRAMES:-300}
[[ -x "$game" ]] || { echo "no game at $game (set PIPSAW=...)" >&2; exit 1; }
command -v Xvfb > /dev/null || { echo "window: skipped, no Xvfb (scripts/deps.sh installs it)"; exit 0; }

work=$(mktemp -d)
xvfb=
cleanup() {
    [[ -n "$xvfb" ]] && kill "$xvfb" 2> /dev/null && wait "$xvfb" 2> /dev/null
    rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
for ((i = 0; i < 50; i++)); do
    [[ -s "$work/display" ]] && break
    sleep 0.1
done
[[ -s "$work/display" ]] || { echo "window: skipped, Xvfb did not start"; exit 0; }
export DISPLAY=:$(head -n 1 "$work/display")

median() {
    sort -g | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'
}

games=("$game")
[[ -n "${BASE:-}" ]] && games+=("$BASE")
declare -A first slowest anon
for ((g = 0; g < ${#games[@]}; g++)); do
    # The first launch copies the built-in pictures into the cache.
    "${games[g]}" --frames 120 --data-dir "$work/data$g" > /dev/null 2>&1
done
for ((r = 1; r <= runs; r++)); do
    for ((g = 0; g < ${#games[@]}; g++)); do
        "${games[g]}" --frames "$frames" --data-dir "$work/data$g" --log 2> "$work/log" > /dev/null &
        pid=$!
        peak=0
        while kill -0 "$pid" 2> /dev/null; do
            kb=$(awk '/^RssAnon:/ {print $2}' "/proc/$pid/status" 2> /dev/null || true)
            [[ -n "$kb" && "$kb" -gt "$peak" ]] && peak=$kb
            sleep 0.02
        done
        wait "$pid"
        line=$(grep "Frames of MainScene" "$work/log" || true)
        first[$g]+="$(sed -n 's/.*its second \([0-9.]*\) ms.*/\1/p' <<< "$line") "
        slowest[$g]+="$(sed -n 's/.*after them \([0-9.]*\) ms.*/\1/p' <<< "$line") "
        anon[$g]+="$(awk -v kb="$peak" 'BEGIN {printf "%.1f", kb / 1024}') "
    done
done
for ((g = 0; g < ${#games[@]}; g++)); do
    echo "${games[g]}, $frames frames in the window, $runs runs:"
    echo "  the menu's first frame: median" \
         "$(tr ' ' '\n' <<< "${first[$g]}" | grep . | median) ms (${first[$g]% })"
    echo "  slowest frame after the menu's first: median" \
         "$(tr ' ' '\n' <<< "${slowest[$g]}" | grep . | median) ms (${slowest[$g]% })"
    echo "  peak anonymous memory: median $(tr ' ' '\n' <<< "${anon[$g]}" | grep . | median) MB" \
         "(${anon[$g]% })"
done
