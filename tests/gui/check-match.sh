#!/usr/bin/env bash
# Judges a match that match.sh played (pelvorn is xboard's first engine):
#
#   check-match.sh OUTDIR
#
# Passes (status 0) when every game ended by mate, stalemate, one of xboard's
# draw rules or the length cap; when pelvorn's log shows the handshake sent
# and answered, every move xboard sent read and none refused, and nothing but
# protocol lines sent; and when pelvorn ran the whole match in one process.
# A game that the opponent broke off (a crash, a false claim, an illegal move
# of its own) is reported and not held against pelvorn. Status 1 otherwise.
set -uo pipefail

out=${1:?usage: check-match.sh OUTDIR}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/verdict.sh"

value() { awk -v k="$1" '$1 == k { print $2 }' "$out/match.txt" 2>/dev/null; }
games=$(value games) seconds=$(value seconds) xboard_status=$(value xboard-status)
time_limit=$(value time-limit) opponent_died=$(value opponent-died)
for file in match.txt xboard.debug pelvorn.log; do
    [ -s "$out/$file" ] || fault "$file is missing or empty"
done
if [ ${#faults[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${faults[@]}"
    exit 1
fi
debug=$out/xboard.debug log=$out/pelvorn.log pgn=$out/games.pgn

[ -n "$opponent_died" ] && note "the opponent was killed by signal $((opponent_died - 128)) (status $opponent_died); xboard was stopped"
[ -n "$time_limit" ] && note "the match passed its time limit of $time_limit s (processes left: $(
    awk '{ printf "%s%s %s", sep, $4, $3; sep = ", " }' "$out/processes-at-limit.txt" 2>/dev/null))"

# The games as xboard's debug log tells them, one row per game, tab-separated:
# number, pelvorn's colour (w or b), result code, the engine xboard waited
# for when the game ended (first, second or none), the time stamps (ms) of
# its start and of its end, and the reason. Result codes: 26 white wins, 27 black
# wins, 28 draw, 29 unfinished. pelvorn is the first engine.
awk '
    function emit() {
        if (row != "") print game "\t" colour "\t" code "\t" waiting "\t" t0 "\t" t1 "\t" reason
        row = ""
    }
    /^New game \([0-9]+\): / {
        emit()
        game = substr($0, 11); sub(/\).*/, "", game)
        colour = substr($0, length($0) - 1, 1)
        ended = 0; t0 = t1 = 0; waiting = "none"
        next
    }
    game == "" { next }
    /^[0-9]+ [<>]/ {
        if (!t0) t0 = $1
        t1 = $1
        if (ended) { emit(); next }
        # A move or "go" sent to an engine, or a move read from it.
        if ($2 ~ /^>/ && ($4 == "go" || $4 ~ /^[a-h][1-8][a-h][1-8][a-z]?$/)) waiting = substr($2, 2)
        else if ($2 ~ /^</ && $4 == "move") waiting = "none"
        next
    }
    !ended && /^GameEnds\(/ && !/^GameEnds\([0-9]+, \(null\),/ {
        code = substr($0, 10); sub(/,.*/, "", code)
        reason = substr($0, 10); sub(/^[0-9]+, /, "", reason); sub(/, [0-9]+\)$/, "", reason)
        sub(/:$/, "", waiting)
        ended = 1; row = 1
    }
    END { emit() }
' "$debug" >"$out/.games.tsv"

# Moves per game and results from the PGN file, by round.
moves_of() { awk -v r="$1" '
    /^\[Round "/ { round = $2; gsub(/[^0-9]/, "", round); next }
    /^\[/ { next }
    round == r {
        for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+\.$/) { m = $i + 0; if (m > max) max = m }
    }
    END { print max + 0 }' "$pgn" 2>/dev/null; }
pgn_result() { awk -v r="$1" '
    /^\[Round "/ { round = $2; gsub(/[^0-9]/, "", round) }
    /^\[Result "/ && round == r { res = $2; gsub(/[]"]/, "", res); print res; exit }' "$pgn" 2>/dev/null; }

# The texts by which a game may end: mates, stalemate, draw rules, the cap.
good_end='^(White mates|Black mates|Xboard adjudication: Checkmate|Stalemate|Xboard adjudication: Stalemate|Draw by repetition|XBoard adjudication: repetition draw|Draw claim: 3-fold repetition|Draw by fifty move rule|Draw claim: 50-move rule|Xboard adjudication: 50-move rule|Draw claim: insufficient mating material|Xboard adjudication: Insufficient mating material|Xboard adjudication: long game)$'

played=0 broken_off=0 durations=() move_counts=()
report=()
while IFS=$'\t' read -r game colour code waiting t0 t1 reason; do
    played=$((played + 1))
    case $code in 26) result=1-0 ;; 27) result=0-1 ;; 28) result=1/2-1/2 ;; *) result='*' ;; esac
    side=white
    [ "$colour" = b ] && side=black
    pelvorn_won=0
    { [ "$side" = white ] && [ "$code" = 26 ]; } || { [ "$side" = black ] && [ "$code" = 27 ]; } && pelvorn_won=1
    moves=$(moves_of "$game")
    secs=$(( (t1 - t0 + 500) / 1000 ))
    report+=("game $game: pelvorn $side, $result {$reason}, $moves moves, $secs s")
    if [[ $reason =~ $good_end ]]; then
        durations+=("$secs") move_counts+=("$moves")
        saved=$(pgn_result "$game")
        [ "$saved" = "$result" ] || fault "game $game: games.pgn holds result '${saved:-none}', xboard ended it $result"
    elif [[ $reason == *"second chess program"* ]] ||
         { [ -n "$opponent_died" ] && [ "$reason" = "xboard exit" ]; }; then
        broken_off=$((broken_off + 1))
        note "game $game: the opponent crashed ($reason); not pelvorn's fault"
    elif [ "$reason" = "xboard exit" ] && [ -n "$time_limit" ] && [ "$waiting" = second ]; then
        broken_off=$((broken_off + 1))
        note "game $game: the opponent did not move before the time limit; not pelvorn's fault"
    elif [ "$reason" = "xboard exit" ] && [ -n "$time_limit" ] && [ "$waiting" = first ]; then
        fault "game $game: pelvorn did not move before the time limit (a hang, or a crash while searching)"
    elif [ $pelvorn_won = 1 ]; then
        # A forfeit or a false claim that xboard scored against the opponent.
        broken_off=$((broken_off + 1))
        note "game $game: the opponent lost by a fault of its own ($reason); not pelvorn's fault"
    else
        fault "game $game ended by '$reason' ($result)"
    fi
done <"$out/.games.tsv"
rm -f "$out/.games.tsv"

started=$(grep -c '^New game ([0-9]*): ' "$debug")
[ "$started" -gt "$played" ] && fault "game $started was started but never ended"
if [ "$played" -lt "${games:-0}" ]; then
    if [ $broken_off -gt 0 ] || [ -n "$opponent_died" ]; then
        note "$played of $games games played: the match stopped where the opponent failed"
    else
        fault "only $played of $games games were played"
    fi
fi

# pelvorn is reused from game to game: a second start means the first died.
first_start=$(grep -m 1 '^StartChildProcess ' "$debug")
starts=$(grep -cxF -e "$first_start" "$debug")
[ "$starts" = 1 ] || fault "xboard started pelvorn $starts times"

# The checks that hold under every GUI: the banner, the handshake, no move
# refused, nothing but protocol lines sent.
while IFS= read -r line; do
    case $line in
        "fault: "*) fault "${line#fault: }" ;;
        "note: "*) note "${line#note: }" ;;
    esac
done < <("$here/check-log.sh" -g xboard -p "$log")

# xboard accepts every feature that pelvorn offers.
handshake=$(awk '
    /^-> protover / && !at { at = NR; next }
    at && NR == at + 1 { features = $0 }
    at && /^-> accepted / { accepted[$3] = 1 }
    at && /^-> rejected / { print "xboard rejected feature " $3 }
    END {
        if (!at) exit
        n = split(substr(features, 12), words, " ")
        for (i = 1; i <= n; i++) if (words[i] ~ /^[a-z]+=/) {
            name = words[i]; sub(/=.*/, "", name)
            if (!(name in accepted)) print "xboard did not accept feature " name
        }
        if (!("done" in accepted)) print "xboard did not accept done"
    }' "$log")
while IFS= read -r line; do [ -n "$line" ] && fault "handshake: $line"; done <<<"$handshake"

# The log is a transcript: the moves xboard sent and read from pelvorn, in
# order, are the moves in pelvorn's log.
coordinate='[a-h][1-8][a-h][1-8][a-z]?'
sent_to=$(grep -E "^[0-9]+ >first : $coordinate$" "$debug" | awk '{ print $4 }' | tr '\n' ' ')
read_by=$(grep -E "^-> $coordinate$" "$log" | awk '{ print $2 }' | tr '\n' ' ')
[ "$sent_to" = "$read_by" ] || fault "the moves xboard sent ($(wc -w <<<"$sent_to")) differ from those in pelvorn's log ($(wc -w <<<"$read_by"))"
sent_by=$(grep -E "^<- move " "$log" | awk '{ print $3 }' | tr '\n' ' ')
got_from=$(grep -E "^[0-9]+ <first : move " "$debug" | awk '{ print $5 }' | tr '\n' ' ')
[ "$sent_by" = "$got_from" ] || fault "the moves in pelvorn's log ($(wc -w <<<"$sent_by")) differ from those xboard received ($(wc -w <<<"$got_from"))"

# Only protocol lines go out: the feature lines, moves and comments. xboard's
# log has all that came from the engine, standard error included.
protocol_line="(feature .*|move $coordinate|#.*)"
while IFS= read -r line; do
    fault "xboard read from pelvorn a line that is no protocol line: ${line#* <first : }"
done < <(grep -E '^[0-9]+ <first : ' "$debug" | grep -vE "^[0-9]+ <first : $protocol_line$" | head -n 5)
while IFS= read -r line; do fault "xboard: $line"; done < <(
    { grep -hE 'from first machine|rejected by first chess program' "$debug"
      grep -h 'first chess program' "$out/xboard.err"; } 2>/dev/null | sort -u)

# pelvorn read the match to its end.
if [ -z "$opponent_died$time_limit" ] && [ $broken_off = 0 ]; then
    [ "$(grep '^-> ' "$log" | tail -n 1)" = "-> quit" ] || fault "pelvorn's log does not end with the quit that xboard sent"
    [ "$xboard_status" = 0 ] || fault "xboard ended with status $xboard_status: $(tail -n 3 "$out/xboard.err" | tr '\n' ' ')"
fi

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { if (NR) print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
[ ${#report[@]} -gt 0 ] && printf '%s\n' "${report[@]}"
[ ${#durations[@]} -gt 0 ] && echo "median of the finished games: $(median "${move_counts[@]}") moves, $(median "${durations[@]}") s"
echo "match: $played games in ${seconds:-?} s"
verdict
