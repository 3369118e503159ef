#!/usr/bin/env bash
# The opponent as xboard starts it: fairymax with the "computer" command held
# back, since Debian's fairymax 5.0b crashes now and then after it.
#   fairymax-filter.sh [FAIRYMAX [ARGS...]]
# With OPPONENT_STATUS_FILE set, fairymax's exit status is written there when
# it ends: xboard 4.9.1 does not notice an engine that dies while it waits for
# its move, so the match script watches this file instead.

fairymax=${1:-/usr/games/fairymax}
[ $# -gt 0 ] && shift

# xboard interrupts the engine with SIGINT at every move (fairymax does not
# turn that off); fairymax ignores it, and so must the shell in front of it.
trap '' INT

# The filter's standard error is xboard's pipe from this engine: sent away, so
# that nothing but fairymax holds that pipe open.
"$fairymax" "$@" < <(exec grep --line-buffered -v -x -e computer 2>/dev/null)
status=$?
if [ -n "${OPPONENT_STATUS_FILE:-}" ]; then
    echo "$status" >"$OPPONENT_STATUS_FILE"
fi
exit "$status"
