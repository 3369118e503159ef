#!/usr/bin/env bash
# Plays pelvorn against fairymax in pychess on a virtual display, driven by
# pychess's own engine code (pychess-match.py), then checks the games and the
# logs with check-pychess.sh.
#
#   pychess-match.sh [options] PELVORN OUTDIR
#
#   -g GAMES    games to play, colours alternating, pelvorn white first (default 2)
#   -c SECONDS  each side's clock (default 30; pelvorn ignores it)
#   -l SECONDS  hard limit for the whole match (default 60 + 240 per game)
#   -s FILE     save a screenshot of the pychess window to FILE (PNG) during game 1
#   -w          play on the display in $DISPLAY instead of a virtual one
#
# OUTDIR receives what pychess-match.py writes (games.txt, games.pgn,
# added.txt, game1/pelvorn.log, ...), pychess's own log (pychess.log), the
# probes' log (engine/pelvorn.log) and the driver's output (driver.out).
# Exit status: that of check-pychess.sh; 77 when pychess, fairymax, Xvfb or
# xauth is not installed; 2 for wrong usage.
set -uo pipefail

usage() { sed -n '6,13s/^# \{0,1\}//p' "$0" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
games=2 clock=30 limit="" shot="" watch=0
read_options "g:games c:clock l:limit s:shot w=watch" "$@"
shift $((OPTIND - 1))
[ $# = 2 ] || usage
pelvorn=$1 out=$2
[[ $games =~ ^[1-9][0-9]*$ && $clock =~ ^[1-9][0-9]*$ && $limit =~ ^[0-9]*$ ]] || usage
[ -n "$limit" ] || limit=$((60 + 240 * games))

# Debian puts the games in /usr/games, which root's PATH lacks. pychess runs
# on the system's Python, whatever python3 comes first on PATH.
PATH=$PATH:/usr/games
python=/usr/bin/python3
{ [ -x $python ] && $python -c 'import pychess' 2>/dev/null; } || missing+=(pychess)
need fairymax
need_display $watch
skip_if_missing pychess-match

executables pychess-match pelvorn
out_dir out
rm -rf "$out"/game* "$out/engine"
rm -f "$out"/{games.txt,games.pgn,added.txt,pychess.log,driver.out,match.txt}
# The engine manager probes a new engine in the binary's directory, where its
# log then lands: a link keeps that out of the build tree.
mkdir -p "$out/engine"
ln -s "$pelvorn" "$out/engine/pelvorn"

make_scratch pychess
driver_pid=""
# The driver runs in a process group of its own (timeout's), with the engines.
cleanup() { stop_group "$driver_pid"; }

use_display pychess-match "$scratch" $watch watch
private_home "$scratch"

# pychess's settings (pychess_settings) with no book moves for engines
# (Preferences > Hints > Book depth max: 0): pychess plays them on the
# engine's behalf and then tells the engine the position with "edit", which
# pelvorn does not know. No automatic flag call: pelvorn has no clock (as
# xboard's -xautoflag).
pychess_settings 'book_depth_max = 0'

# The screenshot once pelvorn has made 12 moves of game 1.
twelve_moves() {
    [ "$(grep -c '^<- move ' "$out/game1/pelvorn.log" 2>/dev/null || true)" -ge 12 ] 2>/dev/null
}
pychess_driver pychess-match twelve_moves "$here/pychess-match.py" --engine "$out/engine/pelvorn" --out "$out" \
    --games "$games" --seconds "$clock"
{
    echo "games $games"
    echo "seconds $seconds"
    echo "driver-status $rc"
    [ $over_limit = 1 ] && echo "time-limit $limit"
} >"$out/match.txt"

"$here/check-pychess.sh" "$out"
