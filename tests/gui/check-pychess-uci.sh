#!/usr/bin/env bash
# Judges the games that pychess-uci.sh played:
#
#   check-pychess-uci.sh OUTDIR PELVORN-UCI PELVORN MODULES
#
# Passes (status 0) when pychess's engine manager took pelvorn-uci as a UCI
# engine; when the three games were played and ended by mate, stalemate or
# one of the draw rules; when the person of game 3 took back; and when each
# game's dialogue, as pychess's log has it, passes check-uci.js against the
# game that pychess kept: pelvorn-uci as white in game 1, as black in games 2
# and 3, and a take-back answered in game 3; the engine's plies without a "go"
# are those that pychess's book gave. Status 1 otherwise.
set -uo pipefail

out=${1:?usage: check-pychess-uci.sh OUTDIR PELVORN-UCI PELVORN MODULES}
engine=${2:?} pelvorn=${3:?} modules=${4:?}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/verdict.sh"
report=()

grep -qx 'uci True' "$out/added.txt" 2>/dev/null ||
    fault "pychess's engine manager did not take pelvorn-uci as a UCI engine: $(tr '\n' ' ' <"$out/added.txt" 2>/dev/null)"

# pychess logs every line it writes to an engine and reads from it, with the
# engine's name and the time of its start, but not the direction: the UCI
# command words tell that. One dialogue a start; the games' are those with a
# position in them, in order (the first start is the engine manager's probe).
awk -v out="$out" '
    BEGIN {
        split("uci debug isready setoption register ucinewgame position go stop ponderhit quit", w, " ")
        for (i in w) gui[w[i]] = 1
        split("id uciok readyok bestmove copyprotection registration info option", w, " ")
        for (i in w) engine[w[i]] = 1
    }
    match($0, /^[0-9:.]+ \(\x27Pelvorn-uci\x27, \x27[^\x27]*\x27\) DEBUG: /) {
        key = substr($0, 1, RLENGTH); sub(/^[0-9:.]+ /, "", key)
        text = substr($0, RLENGTH + 1); sub(/[ \r]+$/, "", text)
        split(text, words, " ")
        if (words[1] in gui) line = "> " text
        else if (words[1] in engine) line = "< " text
        else next
        if (!(key in seen)) { seen[key] = ++starts; order[starts] = key }
        n[key]++; lines[key, n[key]] = line
        if (words[1] == "position") games[key] = 1
    }
    END {
        game = 0
        for (s = 1; s <= starts; s++) {
            key = order[s]
            if (!(key in games)) continue
            game++
            system("mkdir -p \"" out "/game" game "\"")
            file = out "/game" game "/exchange.txt"
            printf "" >file
            for (i = 1; i <= n[key]; i++) print lines[key, i] >>file
            close(file)
        }
    }' "$out/pychess.log"

good_end='^(WON_MATE|DRAW_STALEMATE|DRAW_REPETITION|DRAW_50MOVES|DRAW_INSUFFICIENT)$'
played=0
while IFS=$'\t' read -r game colour other result reason plies in_book moves; do
    [ -n "$game" ] || continue
    played=$((played + 1))
    report+=("game $game: pelvorn-uci $colour against $other, $result {$reason}, $(((plies + 1) / 2)) moves, $in_book of its plies from pychess's book")
    if ! [[ $reason =~ $good_end ]]; then
        if [ "$other" != person ] && { [ "$reason" = "$( [ "$colour" = white ] && echo BLACK || echo WHITE)_ENGINE_DIED" ]; }; then
            note "game $game: the opponent broke the game off ($reason); not pelvorn-uci's fault"
        else
            fault "game $game ended by $reason ($result)"
        fi
    fi
    printf 'start startpos\nmoves %s\n' "$moves" >"$out/game$game/game.txt"
    expect=$colour
    [ "$game" = 3 ] && expect=$colour,takeback
    if [ -s "$out/game$game/exchange.txt" ]; then
        while IFS= read -r line; do
            case $line in
                "fault: "*) fault "game $game: ${line#fault: }" ;;
                "note: "*) note "game $game: ${line#note: }" ;;
                *) report+=("  $line")
                   # The engine's plies without a "go" are the book's, as pychess's book says.
                   if [[ $line =~ ([0-9]+)\ played\ by\ the\ GUI\ from\ its\ book ]] &&
                      [ "${BASH_REMATCH[1]}" != "$in_book" ]; then
                       fault "game $game: ${BASH_REMATCH[1]} of the engine's plies came without a \"go\", but $in_book were book moves"
                   fi ;;
            esac
        done < <(node "$here/check-uci.js" --exchange "$out/game$game/exchange.txt" --game "$out/game$game/game.txt" \
                     --book --expect "$expect" --pelvorn "$pelvorn" --pelvorn-uci "$engine" --modules "$modules")
    else
        fault "game $game: pychess's log holds no dialogue with pelvorn-uci"
    fi
done <"$out/games.txt"
[ "$played" = 3 ] || fault "$played of 3 games were played"

if [ -s "$out/takeback.txt" ]; then
    report+=("game 3: the person took back at ply $(sed -n 's/^ply //p' "$out/takeback.txt") ($(sed -n 's/^taken-back //p' "$out/takeback.txt")) and played $(sed -n 's/^in-place //p' "$out/takeback.txt") instead")
else
    fault "game 3: the person did not take back"
fi
grep -q 'Traceback' "$out/driver.out" 2>/dev/null && note "pychess printed a Python traceback (driver.out)"

[ ${#report[@]} -gt 0 ] && printf '%s\n' "${report[@]}"
verdict
