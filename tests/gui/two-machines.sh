#!/usr/bin/env bash
# pelvorn against pelvorn in xboard's Two Machines mode on a virtual display,
# both engines started in one directory, as xboard does by default; then
# checks with check-two-logs.sh that each kept a whole log of its own.
#
#   two-machines.sh [-m MOVES] [-l SECONDS] PELVORN OUTDIR
#
#   -m MOVES    full moves after which xboard ends the game as a draw (default 60)
#   -l SECONDS  hard limit for the game (default 120)
#
# OUTDIR receives engines/ (where both engines ran: pelvorn.log and
# pelvorn-2.log), xboard.debug, games.pgn and xboard's standard output and
# error.
# Exit status: that of check-two-logs.sh; 77 when xboard, Xvfb or xauth is
# not installed; 2 for wrong usage.
set -uo pipefail

usage() { sed -n '6,9s/^# \{0,1\}//p' "$0" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
moves=60 limit=120
read_options "m:moves l:limit" "$@"
shift $((OPTIND - 1))
[ $# = 2 ] || usage
pelvorn=$1 out=$2
[[ $moves =~ ^[1-9][0-9]*$ && $limit =~ ^[1-9][0-9]*$ ]] || usage

# Debian puts the games in /usr/games, which root's PATH lacks.
PATH=$PATH:/usr/games
need xboard Xvfb xauth
skip_if_missing two-machines
xboard=$(command -v xboard)

executables two-machines pelvorn
# xboard splits its engine commands at blanks.
case "$pelvorn" in *[[:space:]]*)
    echo "two-machines: the path of pelvorn must not hold blanks" >&2; exit 2 ;;
esac
out_dir out
rm -rf "$out/engines"
rm -f "$out"/{games.pgn,xboard.debug,xboard.out,xboard.err}
mkdir -p "$out/engines"

make_scratch two-machines
xboard_pid=""
# xboard runs in a process group of its own (timeout's), with its engines.
# shellcheck disable=SC2317  # run at exit (make_scratch)
cleanup() { stop_group "$xboard_pid"; }

start_display "$scratch" || exit 1
private_home "$scratch"

args=(
    -fcp "$pelvorn" -fd "$out/engines" -scp "$pelvorn" -sd "$out/engines"
    -initialMode TwoMachines
    # No clock in the engine: xboard must not flag it.
    -xautoflag -xponder
    # The engine claims nothing, so xboard ends the game by the rules itself.
    -adjudicateDrawMoves "$moves" -ruleMoves 50 -repeatsToDraw 3
    -checkMates true -materialDraws true -testClaims true
    -saveGameFile "$out/games.pgn" -debug -nameOfDebugFile "$out/xboard.debug"
    -saveSettingsOnExit false -soundProgram true
)
debug=$out/xboard.debug

# timeout is only the backstop; the loop below keeps the limit itself.
timeout -k 10 $((limit + 30)) "$xboard" "${args[@]}" >"$out/xboard.out" 2>"$out/xboard.err" &
xboard_pid=$!
start=$(date +%s)
# The game is over when xboard ends it (the GameEnds of its start-up has
# no reason); xboard then sends the result, and the logs have settled once
# they hold all that xboard sent.
ended=0 settled=0
while kill -0 "$xboard_pid" 2>/dev/null && [ $(($(date +%s) - start)) -lt "$limit" ]; do
    if [ $ended = 0 ] && grep -qE '^GameEnds\([0-9]+, [^(]' "$debug" 2>/dev/null; then
        ended=$(date +%s)
    fi
    if [ $ended != 0 ]; then
        if "$here/check-two-logs.sh" "$debug" "$out/engines" >/dev/null 2>&1; then
            settled=1
            break
        fi
        [ $(($(date +%s) - ended)) -ge 10 ] && break
    fi
    sleep 0.2
done
# Stopped as a user's quit would stop it: xboard sends "quit" to both
# engines and waits for them a moment.
for pid in $(pgrep -P "$xboard_pid" -x xboard); do kill -TERM "$pid" 2>/dev/null; done
stopped=1
wait_until 100 gone "$xboard_pid" || stopped=0

if [ $ended = 0 ]; then
    echo "two-machines: the game did not end within $limit s" >&2
else
    grep -m 1 -E '^GameEnds\([0-9]+, [^(]' "$debug"
    echo "the game took $((ended - start)) s"
    [ $settled = 1 ] || echo "two-machines: the logs did not settle within 10 s of the game's end" >&2
fi
[ $stopped = 1 ] || echo "two-machines: xboard did not end within 10 s of its TERM signal" >&2

# The whole dialogue, the last "quit" included, is in the logs.
"$here/check-two-logs.sh" "$debug" "$out/engines"
status=$?
[ $ended != 0 ] && [ $stopped = 1 ] || status=1
[ $status = 0 ] && echo PASS || echo FAIL
exit $status
