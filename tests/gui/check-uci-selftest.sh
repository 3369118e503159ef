#!/usr/bin/env bash
# The judge of the GUI games of pelvorn-uci (check-uci.js) against dialogues
# with known faults: it must pass the true dialogue and fail each broken one
# for its reason.
#
#   check-uci-selftest.sh PELVORN-UCI PELVORN MODULES
#
# The true dialogues are pelvorn-uci's own answers to a short game with a
# take-back, from the start position and from a FEN; each case then breaks one
# thing in a copy. Exit status 0 when every verdict is the expected one, 1
# when not; 77 when node or chess.js is missing.
set -uo pipefail

engine=${1:?usage: check-uci-selftest.sh PELVORN-UCI PELVORN MODULES}
pelvorn=${2:?} modules=${3:?}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v node >/dev/null || ! [ -f "$modules/chess.js/package.json" ]; then
    echo "check-uci-selftest: node or chess.js in $modules is missing; skipping" >&2
    exit 77
fi
for binary in "$engine" "$pelvorn"; do
    [ -x "$binary" ] || { echo "check-uci-selftest: no engine at $binary" >&2; exit 2; }
done
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
pelvorn=$(cd "$(dirname "$pelvorn")" && pwd)/$(basename "$pelvorn")
modules=$(cd "$modules" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-check-uci.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT

# Writes the dialogue of the positions given (one a line) with pelvorn-uci's
# answers to "go" after each, as a GUI records it, and the bestmoves.
dialogue() {
    local out=$1 line n=0
    shift
    # One process for the whole dialogue, as in a GUI.
    {
        echo uci
        for line in "$@"; do echo "$line"; echo "go wtime 30000 btime 30000"; done
        echo quit
    } | (cd "$scratch" && "$engine") >"$scratch/answers"
    {
        echo "> uci"
        sed -n '/^id \|^option \|^uciok$/s/^/< /p' "$scratch/answers"
        while IFS= read -r line; do
            n=$((n + 1))
            echo "> ${!n}"
            echo "> go wtime 30000 btime 30000"
            echo "< $line"
        done < <(grep '^bestmove ' "$scratch/answers")
    } >"$out"
}

# The game from the start: 1. e4 (bestmove) 2. d4 (bestmove), then a
# take-back of 2. d4 and 2. Nf3 in its place (bestmove).
first=$(printf 'uci\nposition startpos moves e2e4\ngo\nquit\n' | (cd "$scratch" && "$engine") | sed -n 's/^bestmove \([^ ]*\).*/\1/p')
dialogue "$scratch/start.txt" "position startpos moves e2e4" "position startpos moves e2e4 $first d2d4" \
    "position startpos moves e2e4 $first g1f3"
third=$(sed -n 's/^< bestmove \([^ ]*\).*/\1/p' "$scratch/start.txt" | tail -n 1)
printf 'start startpos\nmoves e2e4 %s g1f3 %s\n' "$first" "$third" >"$scratch/start-game.txt"
# The same game from a FEN after 1. e4, as a GUI with a book sends it.
fen='rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1'
dialogue "$scratch/fen.txt" "position fen $fen" "position fen $fen moves $first d2d4"
printf 'start startpos\nmoves e2e4 %s d2d4 %s\n' "$first" "$(sed -n 's/^< bestmove \([^ ]*\).*/\1/p' "$scratch/fen.txt" | tail -n 1)" \
    >"$scratch/fen-game.txt"

# A move of black that is legal after 1. e4 but is not the engine's.
other=e7e5
[ "$first" = e7e5 ] && other=c7c5

failures=0
# case NAME EXPECTED-VERDICT TEXT-IN-THE-OUTPUT EXCHANGE GAME EXPECT [SED-SCRIPT-ON-THE-EXCHANGE]
case_() {
    local name=$1 verdict=$2 text=$3 exchange=$4 game=$5 expect=$6 edit=${7:-}
    local file=$scratch/$name.txt output status
    sed -e "$edit" "$exchange" >"$file"
    output=$(node "$here/check-uci.js" --exchange "$file" --game "$game" --expect "$expect" \
                 --pelvorn "$pelvorn" --pelvorn-uci "$engine" --modules "$modules" 2>&1)
    status=$?
    if { [ "$verdict" = pass ] && [ $status = 0 ]; } ||
       { [ "$verdict" = fail ] && [ $status = 1 ] && grep -qF -- "$text" <<<"$output"; }; then
        echo "ok: $name"
    else
        echo "FAIL: $name: expected $verdict${text:+ with \"$text\"}, got status $status:"
        sed 's/^/    /' <<<"$output"
        failures=$((failures + 1))
    fi
}

case_ true-start pass "" "$scratch/start.txt" "$scratch/start-game.txt" black,takeback
case_ true-fen pass "" "$scratch/fen.txt" "$scratch/fen-game.txt" black,fen
case_ not-pelvorns fail "pelvorn played again plays $first" "$scratch/start.txt" "$scratch/start-game.txt" black \
    "0,/^< bestmove /s/^< bestmove [^ ]*/< bestmove $other/"
case_ not-pelvorn-ucis fail "pelvorn-uci played again plays $first" "$scratch/fen.txt" "$scratch/fen-game.txt" black \
    "0,/^< bestmove /s/^< bestmove [^ ]*/< bestmove $other/"
case_ illegal-bestmove fail "bestmove e2e5 is not legal for black" "$scratch/start.txt" "$scratch/start-game.txt" black \
    "0,/^< bestmove /s/^< bestmove [^ ]*/< bestmove e2e5/"
case_ illegal-position fail "move 2, e2e4, is not legal" "$scratch/start.txt" "$scratch/start-game.txt" black \
    "s/^> position startpos moves e2e4$/> position startpos moves e2e4 e2e4/"
case_ no-answer fail '"go"s got no bestmove' "$scratch/start.txt" "$scratch/start-game.txt" black '/^< bestmove /d'
case_ no-takeback fail "no take-back" "$scratch/start.txt" "$scratch/start-game.txt" black,takeback \
    '/g1f3$/,$d'
case_ no-fen fail "no search from a FEN position" "$scratch/start.txt" "$scratch/start-game.txt" fen
case_ not-pelvorn fail 'did not answer "uci" with "id name Pelvorn' "$scratch/start.txt" "$scratch/start-game.txt" black \
    's/^< id name Pelvorn.*/< id name Other/'
# The GUI's game does not hold the engine's last answer.
printf 'start startpos\nmoves e2e4 %s g1f3 %s\n' "$first" "$([ "$third" = b8c6 ] && echo g8f6 || echo b8c6)" >"$scratch/wrong-game.txt"
case_ game-not-the-dialogue fail "the engine's last answer there was $third" "$scratch/start.txt" "$scratch/wrong-game.txt" black

[ $failures = 0 ] && echo PASS || { echo "FAIL: $failures cases"; exit 1; }
