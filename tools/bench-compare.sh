#!/usr/bin/env bash
# Times two builds of pelvorn-bench side by side on the same machine at the
# same time: runs them alternately, A B A B ..., checks that both sign the
# search alike (same total nodes), and prints the median speed of each and
# the median of the pairwise speed ratios A/B. Each speed is that of the
# median round of one bench run.
#
#   tools/bench-compare.sh [-n PAIRS] [-r ROUNDS] BENCH_A BENCH_B
#
# BENCH_A and BENCH_B are pelvorn-bench binaries, for example
# build/64/tools/pelvorn-bench and an older tree's. ROUNDS is passed to the
# bench (each position decided that many times, its median time counted).
set -euo pipefail

pairs=11
rounds=5
while getopts "n:r:" option; do
    case $option in
        n) pairs=$OPTARG ;;
        r) rounds=$OPTARG ;;
        *) echo "usage: $0 [-n PAIRS] [-r ROUNDS] BENCH_A BENCH_B" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -ne 2 ] || ! [[ $pairs =~ ^[1-9][0-9]*$ && $rounds =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [-n PAIRS] [-r ROUNDS] BENCH_A BENCH_B" >&2
    exit 2
fi
benches=("$1" "$2")
for bench in "${benches[@]}"; do
    [ -x "$bench" ] || { echo "$0: $bench is not an executable" >&2; exit 2; }
done

# The bench's last line: "signature N nodes per round; median round S s,
# R nodes per second; K rounds", or from a bench older than that wording,
# "total N nodes in S s, R nodes per second", so that a tree from before
# can still be compared.
run() {
    local line
    line=$("$1" "$rounds" | tail -n 1)
    [[ $line =~ ^signature\ ([0-9]+)\ nodes\ per\ round\;\ median\ round\ .*,\ ([0-9]+)\ nodes\ per\ second\;\ [0-9]+\ rounds?$ ||
        $line =~ ^total\ ([0-9]+)\ nodes\ in\ .*,\ ([0-9]+)\ nodes\ per\ second$ ]] ||
        { echo "$0: unexpected output from $1: $line" >&2; exit 1; }
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]}"
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.10g\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

speeds_a=() speeds_b=() ratios=()
for ((pair = 1; pair <= pairs; pair++)); do
    read -r nodes_a speed_a < <(run "${benches[0]}")
    read -r nodes_b speed_b < <(run "${benches[1]}")
    if [ "$nodes_a" != "$nodes_b" ]; then
        echo "$0: the builds search differently: $nodes_a against $nodes_b nodes" >&2
        exit 1
    fi
    speeds_a+=("$speed_a") speeds_b+=("$speed_b")
    ratios+=("$(awk -v a="$speed_a" -v b="$speed_b" 'BEGIN { printf "%.4f", a / b }')")
done

echo "signature: $nodes_a nodes per round in both"
echo "A: ${benches[0]}: median $(printf '%s\n' "${speeds_a[@]}" | median) nodes per second"
echo "B: ${benches[1]}: median $(printf '%s\n' "${speeds_b[@]}" | median) nodes per second"
sorted=$(printf '%s\n' "${ratios[@]}" | sort -g)
echo "A/B: median $(echo "$sorted" | median) over $pairs pairs (lowest $(echo "$sorted" | head -n 1), highest $(echo "$sorted" | tail -n 1))"
