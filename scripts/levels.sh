#!/usr/bin/env bash
# The levels' ladder: pelvorn-uci at each depth against stockfish's UCI_Elo
# levels near it (100 ms a move), against fairymax and hoichess at low
# depths, and against its neighbour one ply deeper, which chains the levels
# below stockfish's lowest (1350) to the calibrated ones. Each match is the
# first GAMES games of tools/match/openings.txt (both colours of each
# opening) in SHARDS shards; the shards of every match go into one queue that
# GNU parallel runs, CONCURRENCY games at once, the longest first, here or on
# the hosts of an sshlogin file. Then each match's shards are merged and the
# joint fit (tools/match/levels.js) writes RESULTS-DIR/levels.md and
# levels.dat.
#   scripts/levels.sh [RESULTS-DIR]    play (or go on with) the ladder, then fit
# RESULTS-DIR (build/strength/levels unless given) keeps the PGNs; a run that
# stops goes on from the games there. PELVORN_UCI: the engine
# (build/64/pelvorn-uci); CONCURRENCY (default 6) games at once; DEPTHS
# (default "1 2 3 4 5 6 7 8 9") the levels played; SHARDS (default 6) per
# match, which a run that goes on must keep; SSHLOGINS: parallel's
# --sshloginfile, each host with this checkout, build/match and the engines
# at the same paths (each shard's PGN is brought back); ONLY: a pattern of
# the matches to play (depth5-*, say), the others left as they are; TIMES:
# an earlier levels.dat whose times a move are kept, the depths it lacks
# timed again (timing depth 9 takes a quarter of an hour).
set -euo pipefail
cd "$(dirname "$0")/.."

results=$(realpath -m "${1:-build/strength/levels}")
uci=$(realpath -m "${PELVORN_UCI:-build/64/pelvorn-uci}")
jobs=${CONCURRENCY:-6}
shards=${SHARDS:-6}
depths=${DEPTHS:-1 2 3 4 5 6 7 8 9}
modules=build/match
[ -x "$uci" ] || { echo "levels: no engine at $uci (make build64)" >&2; exit 1; }
command -v parallel >/dev/null || { echo "levels: GNU parallel is missing (apt-get install parallel)" >&2; exit 1; }

stockfish() { echo "stockfish-$1|$1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=$1 movetime=100"; }
# DEPTH|GAMES|NAME|RATING (empty: none)|the opponent's settings, for each
# match, by depth: the engines at a fixed depth, then stockfish's levels by
# rating. A match of 254 games plays every opening with both colours.
matches=(
    "1|120|fairymax-depth1||cmd=/usr/games/fairymax depth=1"
    "1|120|hoichess-depth1||cmd=/usr/games/hoichess depth=1"
    "1|60|fairymax-depth2||cmd=/usr/games/fairymax depth=2"
    "1|254|$(stockfish 1350)"
    "1|120|$(stockfish 1450)"
    "2|120|hoichess-depth2||cmd=/usr/games/hoichess depth=2"
    "2|60|fairymax-depth2||cmd=/usr/games/fairymax depth=2"
    "2|60|hoichess-depth1||cmd=/usr/games/hoichess depth=1"
    "2|254|$(stockfish 1350)"
    "2|120|$(stockfish 1400)"
    "2|254|$(stockfish 1450)"
    "3|120|fairymax-depth3||cmd=/usr/games/fairymax depth=3"
    "3|60|hoichess-depth2||cmd=/usr/games/hoichess depth=2"
    "3|254|$(stockfish 1350)"
    "3|120|$(stockfish 1400)"
    "3|254|$(stockfish 1450)"
    "3|120|$(stockfish 1500)"
    "3|254|$(stockfish 1550)"
    "3|120|$(stockfish 1600)"
    "4|60|fairymax-depth3||cmd=/usr/games/fairymax depth=3"
    "4|60|$(stockfish 1550)"
    "4|120|$(stockfish 1600)"
    "4|60|$(stockfish 1650)"
    "5|60|glaurung-depth3||cmd=/usr/games/glaurung proto=uci depth=3"
    "5|254|$(stockfish 1650)"
    "5|120|$(stockfish 1700)"
    "5|254|$(stockfish 1750)"
    "5|120|$(stockfish 1800)"
    "5|254|$(stockfish 1850)"
    "6|60|toga2-depth3||cmd=/usr/games/toga2 proto=uci depth=3"
    "6|254|$(stockfish 1750)"
    "6|120|$(stockfish 1800)"
    "6|254|$(stockfish 1850)"
    "6|120|$(stockfish 1900)"
    "6|254|$(stockfish 1950)"
    "6|60|$(stockfish 2050)"
    "7|60|toga2-depth3||cmd=/usr/games/toga2 proto=uci depth=3"
    "7|120|$(stockfish 1800)"
    "7|120|$(stockfish 1850)"
    "7|120|$(stockfish 1900)"
    "7|60|$(stockfish 1925)"
    "7|200|$(stockfish 1950)"
    "7|120|$(stockfish 2000)"
    "7|200|$(stockfish 2050)"
    "7|60|$(stockfish 2100)"
    "7|60|$(stockfish 2150)"
    "8|60|$(stockfish 1850)"
    "8|60|$(stockfish 1875)"
    "8|60|$(stockfish 1900)"
    "8|60|$(stockfish 1925)"
    "8|60|$(stockfish 1950)"
    "8|40|$(stockfish 1975)"
    "8|40|$(stockfish 2000)"
    "8|40|$(stockfish 2025)"
    "8|20|$(stockfish 2050)"
    "8|40|$(stockfish 2100)"
    "9|18|$(stockfish 1925)"
    "9|18|$(stockfish 1950)"
    "9|18|$(stockfish 1975)"
    "9|18|$(stockfish 2000)"
    "9|18|$(stockfish 2025)"
    "9|18|$(stockfish 2050)"
    "9|18|$(stockfish 2100)"
    "9|18|$(stockfish 2150)"
)
# Each level against the next one down, both at their depths (depths 8 and 9
# are rated against stockfish alone: their games take many minutes).
for depth in $depths; do
    [ "$depth" -gt 1 ] && [ "$depth" -lt 8 ] || continue
    matches+=("$depth|120|pelvorn-uci-depth$((depth - 1))||cmd=$uci proto=uci depth=$((depth - 1))")
done

mkdir -p "$results/queue" "$modules"
cmake -DNPM=npm -DSOURCE=tools/match -DDESTINATION="$modules" -P cmake/npm-ci.cmake
[ -f "$results/machine.txt" ] || tools/match/machine.sh "games at once: $jobs, $shards shards a match, one queue under GNU parallel" \
    >"$results/machine.txt"

# The queue: a line per shard (its PGN, K/N, the file of the match's
# arguments, one a line), the deepest levels first, since they take longest,
# and a depth's matches in turn, shard 1 of each, then shard 2, so that a run
# stopped early has played some games of every match.
queue=$results/queue/jobs-$$.tsv
: >"$queue"
played=()
for entry in "${matches[@]}"; do
    IFS='|' read -r depth games name _ settings <<<"$entry"
    [[ " $depths " == *" $depth "* ]] || continue
    command=${settings%% *}
    command=${command#cmd=}
    [ -x "$command" ] || { echo "levels: $command is missing, $name left out" >&2; continue; }
    match=depth$depth-$name
    # A move's limit guards against a hung engine; depth 8's hardest move
    # takes about a minute here, and depth 9's several.
    timeout=$((depth >= 9 ? 600000 : 60000))
    # shellcheck disable=SC2053  # ONLY is a pattern
    [[ $match == ${ONLY:-*} ]] || continue
    played+=("$match")
    # shellcheck disable=SC2206  # the settings are words without blanks
    args=(--modules "$(realpath "$modules/node_modules")" --quiet
          --engine cmd="$uci" proto=uci depth="$depth" name="pelvorn-uci-depth$depth"
          --engine $settings name="$name"
          --openings "$(realpath tools/match/openings.txt)" --games "$games" --timeout "$timeout"
          --event "pelvorn-uci-depth$depth - $name")
    printf '%s\n' "${args[@]}" >"$results/queue/$match.args"
    mkdir -p "$results/$match.shards"
    for k in $(seq "$shards"); do
        printf '%s\t%s\t%s\t%s\t%s\n' "$depth" "$k" "$results/$match.shards/$k-of-$shards.pgn" "$k/$shards" \
            "$results/queue/$match.args" >>"$queue"
    done
done
sort -t$'\t' -k1,1nr -k2,2n -s "$queue" | cut -f3- >"$queue.sorted"
where=()
[ -z "${SSHLOGINS:-}" ] || where=(--sshloginfile "$SSHLOGINS" --transferfile "{3}" --return "{1}")
# Each job reads its match's arguments from the file, one a line, so that
# they reach match.js as they are, also through ssh.
status=0
PARALLEL_SHELL=/bin/bash parallel --will-cite --colsep '\t' --jobs "$jobs" "${where[@]}" --line-buffer --tagstring "{1/.}" \
    'mapfile -t args <{3} && exec node '"$(realpath tools/match/match.js)"' "${args[@]}" --shard {2} --pgn {1}' \
    <"$queue.sorted" || status=1
for match in "${played[@]}"; do
    files=()
    for k in $(seq "$shards"); do
        [ ! -s "$results/$match.shards/$k-of-$shards.pgn" ] || files+=("$results/$match.shards/$k-of-$shards.pgn")
    done
    [ ${#files[@]} = 0 ] || node tools/match/merge.js --out "$results/$match.pgn" --from "${files[@]}" | sed "s/^/$match: /"
done
[ $status = 0 ] || echo "levels: a shard did not finish; run again to go on (the fit below is of the games so far)" >&2

# The fit, with the strength ladder's games of pelvorn (pelvorn-uci at depth
# 4) against stockfish's levels, and the engine's time a move at each depth.
times=()
[ -z "${TIMES:-}" ] || times=(--times "$(realpath "$TIMES")")
node tools/match/levels.js --results "$results" --out "$results" --ladder docs/strength-results.txt --engine "$uci" "${times[@]}"
# The plot, with the ratings at the calibrated clock (docs/strength-calibrated.md).
gnuplot -e "dir='$results'" -e "calibrated='$(realpath docs/strength-calibrated.dat)'" tools/match/levels.gp
exit $status
