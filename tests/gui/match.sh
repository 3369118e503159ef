#!/usr/bin/env bash
# Plays pelvorn against fairymax in xboard's match mode on a virtual display,
# then checks the games and the logs with check-match.sh.
#
#   match.sh [options] PELVORN OUTDIR [-- XBOARD-OPTIONS...]
#
#   -g GAMES    games to play, colours alternating (default 4)
#   -m MOVES    full moves after which xboard ends a game as a draw (default 100)
#   -t MM:SS    the opponent's time per move (default 0:01)
#   -l SECONDS  hard limit for the whole match (default 60 + 90 per game)
#   -s FILE     save a screenshot of the display to FILE (PNG) during game 1
#   -w          play on the display in $DISPLAY instead of a virtual one
#
# OUTDIR receives games.pgn, xboard.debug, pelvorn.log (pelvorn runs there),
# match.txt (how the match ended) and xboard's standard output and error.
# Exit status: that of check-match.sh; 77 when xboard, Xvfb, xauth or fairymax
# is not installed; 2 for wrong usage.
set -uo pipefail

usage() { sed -n '4,18s/^# \{0,1\}//p' "$0" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
games=4 moves=100 movetime=0:01 limit="" shot="" watch=0
read_options "g:games m:moves t:movetime l:limit s:shot w=watch" "$@"
shift $((OPTIND - 1))
[ $# -ge 2 ] || usage
pelvorn=$1 out=$2
shift 2
[ "${1:-}" = "--" ] && shift
[[ $games =~ ^[1-9][0-9]*$ && $moves =~ ^[1-9][0-9]*$ && $limit =~ ^[0-9]*$ ]] || usage
[ -n "$limit" ] || limit=$((60 + 90 * games))

# Debian puts the games in /usr/games, which root's PATH lacks.
PATH=$PATH:/usr/games
need xboard fairymax
need_display $watch
skip_if_missing match
xboard=$(command -v xboard) fairymax=$(command -v fairymax)

executables match pelvorn
# xboard splits its engine commands at blanks.
case "$pelvorn$here" in *[[:space:]]*)
    echo "match: the paths of pelvorn and of $here must not hold blanks" >&2; exit 2 ;;
esac
out_dir out
rm -rf "$out/fairymax"
rm -f "$out"/{games.pgn,xboard.debug,pelvorn.log,match.txt,xboard.out,xboard.err,opponent.status}
mkdir -p "$out/fairymax"

make_scratch match
match_pid=""
# The match runs in a process group of its own (timeout's): what is left of
# it ends before the display.
cleanup() { stop_group "$match_pid"; }

use_display match "$scratch" $watch watch

# A private HOME keeps the user's xboard settings out and ours in.
mkdir -p "$scratch/home"
export HOME=$scratch/home NO_AT_BRIDGE=1
export OPPONENT_STATUS_FILE=$out/opponent.status

args=(
    -fcp "$pelvorn" -fd "$out"
    -scp "$here/fairymax-filter.sh $fairymax" -sd "$out/fairymax"
    -matchMode true -matchGames "$games" -matchPause 1000 -xexit
    # No clock in the engine: xboard must not flag it; the opponent gets a
    # fixed time per move ("st"), which pelvorn ignores.
    -xautoflag -searchTime "$movetime" -xponder
    # The engine claims nothing, so xboard ends games by the rules itself.
    -adjudicateDrawMoves "$moves" -ruleMoves 50 -repeatsToDraw 3
    -checkMates true -materialDraws true -testClaims true
    -saveGameFile "$out/games.pgn" -debug -nameOfDebugFile "$out/xboard.debug"
    -saveSettingsOnExit false -soundProgram true
    "$@"
)

# Stops xboard the way a user's "quit" would: it ends the game in progress,
# saves it, and sends "quit" to the engines. While it waits for an answer from
# an engine it ignores that, so the loop kills the lot a little later.
stopped_at=""
stop_xboard() {
    local pid
    for pid in $(pgrep -P "$match_pid" -x xboard); do kill -TERM "$pid" 2>/dev/null; done
    stopped_at=${stopped_at:-$(date +%s)}
}

start=$(date +%s)
# timeout is only the backstop; the loop below keeps the limit itself.
timeout -k 10 $((limit + 30)) "$xboard" "${args[@]}" >"$out/xboard.out" 2>"$out/xboard.err" &
match_pid=$!
shot_taken=0 opponent_died="" over_limit=0
while kill -0 "$match_pid" 2>/dev/null; do
    if [ -z "$opponent_died" ] && [ -s "$out/opponent.status" ]; then
        status=$(cat "$out/opponent.status")
        if [ "$status" -ge 128 ] 2>/dev/null; then
            # Killed by a signal: xboard would wait for its move until the limit.
            opponent_died=$status
            stop_xboard
        fi
    fi
    if [ $over_limit = 0 ] && [ $(($(date +%s) - start)) -ge "$limit" ]; then
        over_limit=1
        # Who is left, and in what state, tells a hang from a crash.
        ps -eo pid=,pgid=,stat=,args= | awk -v g="$match_pid" '$2 == g' >"$out/processes-at-limit.txt"
        echo "match: the match passed its limit of $limit s" >&2
        stop_xboard
    fi
    if [ -n "$stopped_at" ] && [ $(($(date +%s) - stopped_at)) -ge 5 ]; then
        kill -KILL -- "-$match_pid" 2>/dev/null
    fi
    if [ -n "$shot" ] && [ $shot_taken = 0 ] &&
       [ "$(grep -c '^<- move ' "$out/pelvorn.log" 2>/dev/null || true)" -ge 12 ] 2>/dev/null; then
        shot_taken=1
        screenshot match "$shot"
    fi
    sleep 0.2
done
wait "$match_pid" 2>/dev/null
rc=$?
seconds=$(($(date +%s) - start))

{
    echo "games $games"
    echo "seconds $seconds"
    echo "xboard-status $rc"
    [ $over_limit = 1 ] && echo "time-limit $limit"
    [ -n "$opponent_died" ] && echo "opponent-died $opponent_died"
} >"$out/match.txt"

"$here/check-match.sh" "$out"
