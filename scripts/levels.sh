#!/usr/bin/env bash
# The levels' ladder: pelvorn-uci at each depth against stockfish's UCI_Elo
# levels near it (100 ms a move), against fairymax and hoichess at low
# depths, and against its neighbour one ply deeper, which chains the levels
# below stockfish's lowest (1350) to the calibrated ones. Each match is the
# first GAMES games of tools/match/openings.txt (both colours of each
# opening), played as shards through GNU parallel (tools/match/sharded.sh),
# CONCURRENCY games at once. Then the joint fit (tools/match/levels.js) into
# RESULTS-DIR/levels.md and levels.dat.
#   scripts/levels.sh [RESULTS-DIR]    play (or go on with) the ladder, then fit
# RESULTS-DIR (build/strength/levels unless given) keeps the PGNs; a run that
# stops goes on from the games there. PELVORN_UCI: the engine
# (build/64/pelvorn-uci); CONCURRENCY (default 6) games at once; DEPTHS
# (default "1 2 3 4 5 6 7 8") the levels played; SHARDS (default
# CONCURRENCY) per match.
set -euo pipefail
cd "$(dirname "$0")/.."

results=$(realpath -m "${1:-build/strength/levels}")
uci=$(realpath -m "${PELVORN_UCI:-build/64/pelvorn-uci}")
jobs=${CONCURRENCY:-6}
shards=${SHARDS:-$jobs}
depths=${DEPTHS:-1 2 3 4 5 6 7 8}
modules=build/match
[ -x "$uci" ] || { echo "levels: no engine at $uci (make build64)" >&2; exit 1; }

stockfish() { echo "stockfish-$1|$1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=$1 movetime=100"; }
# DEPTH|GAMES|NAME|RATING (empty: none)|the opponent's settings, for each match.
matches=(
    "1|60|fairymax-depth1||cmd=/usr/games/fairymax depth=1"
    "1|60|fairymax-depth2||cmd=/usr/games/fairymax depth=2"
    "1|60|hoichess-depth1||cmd=/usr/games/hoichess depth=1"
    "2|60|fairymax-depth2||cmd=/usr/games/fairymax depth=2"
    "2|60|hoichess-depth1||cmd=/usr/games/hoichess depth=1"
    "2|60|hoichess-depth2||cmd=/usr/games/hoichess depth=2"
    "2|60|$(stockfish 1350)"
    "3|60|hoichess-depth2||cmd=/usr/games/hoichess depth=2"
    "3|60|fairymax-depth3||cmd=/usr/games/fairymax depth=3"
    "3|60|$(stockfish 1350)"
    "3|60|$(stockfish 1450)"
    "4|60|fairymax-depth3||cmd=/usr/games/fairymax depth=3"
    "4|60|$(stockfish 1550)"
    "4|60|$(stockfish 1650)"
    "5|60|$(stockfish 1650)"
    "5|60|$(stockfish 1750)"
    "5|60|$(stockfish 1850)"
    "6|60|$(stockfish 1850)"
    "6|60|$(stockfish 1950)"
    "6|60|$(stockfish 2050)"
    "7|60|$(stockfish 1950)"
    "7|60|$(stockfish 2050)"
    "7|60|$(stockfish 2150)"
    "8|40|$(stockfish 2050)"
    "8|40|$(stockfish 2250)"
)
# Each level against the next one down, both at their depths.
for depth in $depths; do
    [ "$depth" -gt 1 ] || continue
    matches+=("$depth|60|pelvorn-uci-depth$((depth - 1))||cmd=$uci proto=uci depth=$((depth - 1))")
done

mkdir -p "$results" "$modules"
cmake -DNPM=npm -DSOURCE=tools/match -DDESTINATION="$modules" -P cmake/npm-ci.cmake
[ -f "$results/machine.txt" ] || tools/match/machine.sh "games at once: $jobs, $shards shards a match under GNU parallel" \
    >"$results/machine.txt"
for entry in "${matches[@]}"; do
    IFS='|' read -r depth games name _ settings <<<"$entry"
    [[ " $depths " == *" $depth "* ]] || continue
    command=${settings%% *}
    command=${command#cmd=}
    [ -x "$command" ] || { echo "levels: $command is missing, $name left out" >&2; continue; }
    echo "levels: pelvorn-uci at depth $depth - $name" >&2
    # shellcheck disable=SC2206  # the settings are words without blanks
    args=(--modules "$(realpath "$modules/node_modules")" --quiet
          --engine cmd="$uci" proto=uci depth="$depth" name="pelvorn-uci-depth$depth"
          --engine $settings name="$name"
          --openings "$(realpath tools/match/openings.txt)" --games "$games" --timeout 60000
          --event "pelvorn-uci-depth$depth - $name")
    tools/match/sharded.sh -j "$jobs" "$shards" "$results/depth$depth-$name.pgn" -- "${args[@]}"
done

# The fit, with the strength ladder's games of pelvorn (pelvorn-uci at depth
# 4) against stockfish's levels, and the engine's time a move at each depth.
node tools/match/levels.js --results "$results" --out "$results" --ladder docs/strength-results.txt --engine "$uci"
gnuplot -e "dir='$results'" tools/match/levels.gp
