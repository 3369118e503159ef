#!/usr/bin/env bash
# The strength ladder: pelvorn against Debian's stockfish at several UCI_Elo
# levels and against Debian's other engines at fixed depths, every opening of
# tools/match/openings.txt with both colours. Then the table and the plot.
#   scripts/strength.sh [RESULTS-DIR]      play (or go on with) the ladder, then count and plot
#   scripts/strength.sh --plot FILE DIR    only the table and the plot, from the counts in FILE, into DIR
#                                          (with a copy of FILE)
# RESULTS-DIR (build/strength unless given) keeps one PGN per opponent; a run
# that stops goes on from the games there. The counts land in
# RESULTS-DIR/strength-results.txt, the table in strength.md, the plot in
# strength.png (with strength.dat, what gnuplot reads) beside them; nothing
# under docs/ changes (make strength-docs copies them there).
# CONCURRENCY (default 5) games at once; PELVORN, the engine (build/64/pelvorn).
# SHARDS=N plays each opponent's match as N shards through GNU parallel,
# CONCURRENCY shards at once, each a game at a time (tools/match/sharded.sh);
# SSHLOGINFILE names parallel's hosts for them, which need this checkout,
# build/match's node modules and the engines at the same paths.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v gnuplot >/dev/null || { echo "strength: gnuplot is missing (scripts/setup.sh strength)" >&2; exit 1; }
# The table and the plot from the counts in $1, into the directory $2.
plot() {
    node tools/match/ladder.js report --from "$1" --out "$2"
    gnuplot -e "dir='$2'" tools/match/strength.gp
}
if [ "${1:-}" = --plot ]; then
    [ $# = 3 ] || { echo "usage: scripts/strength.sh --plot FILE DIR" >&2; exit 2; }
    mkdir -p "$3"
    # The counts go beside the figures drawn from them.
    [ "$(realpath "$2")" = "$(realpath "$3")/strength-results.txt" ] || cp "$2" "$3/strength-results.txt"
    plot "$3/strength-results.txt" "$(realpath "$3")"
    exit 0
fi
results=$(realpath -m "${1:-build/strength}")
pelvorn=$(realpath -m "${PELVORN:-build/64/pelvorn}")
concurrency=${CONCURRENCY:-5}
shards=${SHARDS:-1}
modules=build/match

# NAME|RATING ON STOCKFISH'S SCALE (empty: none)|ROUNDS|the opponent's engine settings.
# Two rounds where one leaves the interval wider than ±50 Elo: stockfish's
# games differ from round to round; the engines at fixed depths would
# replay theirs.
opponents=(
    "stockfish-1350|1350|1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=1350 movetime=100"
    "stockfish-1450|1450|1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=1450 movetime=100"
    "stockfish-1550|1550|1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=1550 movetime=100"
    "stockfish-1650|1650|1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=1650 movetime=100"
    "stockfish-1750|1750|1|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=1750 movetime=100"
    "stockfish-1850|1850|2|cmd=/usr/games/stockfish proto=uci option.UCI_LimitStrength=true option.UCI_Elo=1850 movetime=100"
    "fairymax-depth4||1|cmd=/usr/games/fairymax depth=4"
    "hoichess-depth5||1|cmd=/usr/games/hoichess depth=5"
    "sjeng-depth4||1|cmd=/usr/games/sjeng depth=4"
    "glaurung-depth3||1|cmd=/usr/games/glaurung proto=uci depth=3"
    "toga2-depth3||1|cmd=/usr/games/toga2 proto=uci depth=3"
)

[ -x "$pelvorn" ] || { echo "strength: no engine at $pelvorn (make build64)" >&2; exit 1; }
mkdir -p "$results" "$modules"
cmake -DNPM=npm -DSOURCE=tools/match -DDESTINATION="$modules" -P cmake/npm-ci.cmake
# The machine the games were played on, beside them; written when the
# ladder starts and kept when a stopped one goes on.
about=("games at once: $concurrency"
       "pelvorn: $(printf 'xboard\nprotover 2\nquit\n' | (cd "$(mktemp -d)" && "$pelvorn") | sed -n 's/.*myname="\([^"]*\)".*/\1/p')")
[ "$shards" = 1 ] || about+=("shards: $shards, under GNU parallel${SSHLOGINFILE:+ on the hosts of $SSHLOGINFILE}")
[ -f "$results/machine.txt" ] || tools/match/machine.sh "${about[@]}" >"$results/machine.txt"
for entry in "${opponents[@]}"; do
    IFS='|' read -r name _ rounds settings <<<"$entry"
    command=${settings%% *}
    command=${command#cmd=}
    if ! [ -x "$command" ]; then
        echo "strength: $command is missing, $name left out (apt-get install it)" >&2
        continue
    fi
    echo "strength: pelvorn - $name" >&2
    # shellcheck disable=SC2206  # the settings are words without blanks
    args=(--modules "$(realpath "$modules/node_modules")"
          --engine cmd="$pelvorn" name=pelvorn --engine $settings name="$name"
          --openings "$(realpath tools/match/openings.txt)" --rounds "$rounds" --timeout 30000 --event "pelvorn - $name")
    if [ "$shards" = 1 ]; then
        node tools/match/match.js "${args[@]}" --concurrency "$concurrency" --pgn "$results/$name.pgn"
    else
        tools/match/sharded.sh -j "$concurrency" ${SSHLOGINFILE:+-S "$SSHLOGINFILE"} \
            "$shards" "$results/$name.pgn" -- "${args[@]}"
    fi
done

node tools/match/ladder.js collect --results "$results" --machine "$results/machine.txt" \
    --out "$results/strength-results.txt" --opponents "${opponents[@]}"
plot "$results/strength-results.txt" "$results"
