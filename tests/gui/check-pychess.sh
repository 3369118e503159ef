#!/usr/bin/env bash
# Judges a match that pychess-match.sh played:
#
#   check-pychess.sh OUTDIR
#
# Passes (status 0) when pychess's engine manager took pelvorn as an xboard
# engine; when every game ended by mate, stalemate or one of the draw rules;
# and when each game's pelvorn.log passes check-log.sh and is
# a transcript of the game: the moves pelvorn sent are pelvorn's moves in
# pychess's record of the game, and the moves it read are the opponent's. A
# game that the opponent broke off (it died or played an illegal move) is
# reported and not held against pelvorn. Status 1 otherwise.
set -uo pipefail

out=${1:?usage: check-pychess.sh OUTDIR}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/verdict.sh"
report=()
merge() {  # the output of check-log.sh, with a prefix for the messages
    local prefix=$1 line
    while IFS= read -r line; do
        case $line in
            "fault: "*) fault "$prefix${line#fault: }" ;;
            "note: "*) note "$prefix${line#note: }" ;;
        esac
    done
}

value() { awk -v k="$1" '$1 == k { print $2 }' "$out/match.txt" 2>/dev/null; }
games=$(value games) seconds=$(value seconds) driver_status=$(value driver-status) time_limit=$(value time-limit)
[ -s "$out/match.txt" ] || fault "match.txt is missing or empty"

grep -qx 'xboard True' "$out/added.txt" 2>/dev/null ||
    fault "pychess's engine manager did not take pelvorn as an xboard engine: $(tr '\n' ' ' <"$out/added.txt" 2>/dev/null)"
# The probe that pychess runs on every engine at start-up, in the binary's directory.
merge "pychess's probe: " < <("$here/check-log.sh" -g pychess -p "$out/engine/pelvorn.log")

# The ways a game may end: mate, stalemate, the draw rules.
good_end='^(WON_MATE|DRAW_STALEMATE|DRAW_REPETITION|DRAW_50MOVES|DRAW_INSUFFICIENT)$'
played=0
while IFS=$'\t' read -r game colour start result reason plies moves; do
    [ -n "$game" ] || continue
    played=$((played + 1))
    report+=("game $game ($start): pelvorn $colour, $result {$reason}, $(((plies + 1) / 2)) moves")
    # The opponent's colour and result, as pychess names them.
    if [ "$colour" = white ]; then won=1-0 other=BLACK; else won=0-1 other=WHITE; fi
    if [[ $reason =~ $good_end ]]; then
        :
    elif [ "$reason" = "${other}_ENGINE_DIED" ] || { [ "$reason" = WON_ADJUDICATION ] && [ "$result" = "$won" ]; }; then
        note "game $game: the opponent broke the game off ($reason); not pelvorn's fault"
    else
        fault "game $game ended by $reason ($result)"
    fi

    log=$out/game$game/pelvorn.log
    merge "game $game: " < <("$here/check-log.sh" -g pychess -p "$log")
    [ -s "$log" ] || continue
    # White's moves are the even plies of the record, black's the odd ones.
    first=0
    [ "$colour" = black ] && first=1
    own=$(tr ' ' '\n' <<<"$moves" | awk -v f=$first 'NF && (NR - 1) % 2 == f' | tr '\n' ' ')
    theirs=$(tr ' ' '\n' <<<"$moves" | awk -v f=$first 'NF && (NR - 1) % 2 != f' | tr '\n' ' ')
    sent=$(grep -E '^<- move ' "$log" | awk '{ print $3 }' | tr '\n' ' ')
    read_in=$(grep -E '^-> [a-h][1-8][a-h][1-8][a-z]?$' "$log" | awk '{ print $2 }' | tr '\n' ' ')
    [ "$sent" = "$own" ] ||
        fault "game $game: the moves in pelvorn's log ($(wc -w <<<"$sent")) differ from pelvorn's moves in pychess's record ($(wc -w <<<"$own"))"
    # A move of the opponent that ends the game is not sent to pelvorn.
    last_ply_theirs=$(( (plies - 1) % 2 != first ))
    [ "$read_in" = "$theirs" ] ||
        { [ $last_ply_theirs = 1 ] && [ "$read_in" = "$(sed 's/[^ ]* $//' <<<"$theirs")" ]; } ||
        fault "game $game: the moves pelvorn read ($(wc -w <<<"$read_in")) differ from the opponent's moves in pychess's record ($(wc -w <<<"$theirs"))"
    # pychess starts an engine for each game: one start, no restart.
    [ "$(grep -c '^\*\* Pelvorn ' "$log")" = 1 ] || fault "game $game: pelvorn's log holds more than one start"
done <"$out/games.txt"

[ "$played" -lt "${games:-0}" ] && fault "only $played of $games games were played"
if [ -n "$time_limit" ]; then
    # The last line of the last log tells who was to move.
    last=$(ls -d "$out"/game* 2>/dev/null | sort -V | tail -n 1)
    fault "the match passed its time limit of $time_limit s; pelvorn's log ends with: $(tail -n 1 "$last/pelvorn.log" 2>/dev/null)"
fi
[ "${driver_status:-1}" = 0 ] || [ -n "$time_limit" ] ||
    fault "pychess-match.py ended with status ${driver_status:-?}: $(tail -n 3 "$out/driver.out" 2>/dev/null | tr '\n' ' ')"
grep -q 'Traceback' "$out/driver.out" 2>/dev/null && note "pychess printed a Python traceback (driver.out)"

[ ${#report[@]} -gt 0 ] && printf '%s\n' "${report[@]}"
echo "match: $played games in ${seconds:-?} s"
verdict
