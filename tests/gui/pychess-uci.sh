#!/usr/bin/env bash
# Plays pelvorn-uci in pychess as a UCI engine, with pychess's opening book
# on, on a virtual display (pychess-uci.py: a game as white and one as black
# against fairymax, and one against a person who takes back mid-game), then
# checks the games and pychess's record of the dialogue with check-uci.js.
#
#   pychess-uci.sh [options] PELVORN-UCI PELVORN OUTDIR MODULES
#
#   -c SECONDS  each side's clock (default 30; pelvorn-uci's search is fixed)
#   -S SEED     the seed of the person's moves (default 1)
#   -l SECONDS  hard limit for the three games (default 540)
#   -s FILE     save a screenshot of the pychess window to FILE (PNG) in game 1
#   -w          play on the display in $DISPLAY instead of a virtual one
#
# PELVORN is the XBoard program, which plays the dialogue again to show that
# the bestmoves are its moves. MODULES is a node_modules directory that holds
# chess.js (the soak's). OUTDIR receives what pychess-uci.py writes (games.txt,
# games.pgn, takeback.txt, added.txt), pychess's own log (pychess.log), the
# dialogue of each game as pychess logged it (gameN/exchange.txt), the game
# (gameN/game.txt) and the driver's output (driver.out).
# Exit status 0 when the checks pass, 1 when not; 77 when pychess, fairymax,
# Xvfb, xauth, node or chess.js is not installed; 2 for wrong usage.
set -uo pipefail

usage() { sed -n '7,13s/^# \{0,1\}//p' "$0" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
clock=30 seed=1 limit=540 shot="" watch=0
read_options "c:clock S:seed l:limit s:shot w=watch" "$@"
shift $((OPTIND - 1))
[ $# = 4 ] || usage
engine=$1 pelvorn=$2 out=$3 modules=$4
[[ $clock =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ && $limit =~ ^[1-9][0-9]*$ ]] || usage

# Debian puts the games in /usr/games, which root's PATH lacks. pychess runs
# on the system's Python, whatever python3 comes first on PATH.
PATH=$PATH:/usr/games
python=/usr/bin/python3
{ [ -x $python ] && $python -c 'import pychess' 2>/dev/null; } || missing+=(pychess)
need fairymax node
need_display $watch
need_chess_js modules
skip_if_missing pychess-uci

executables pychess-uci engine pelvorn
out_dir out
rm -rf "$out"/game* "$out/engine"
rm -f "$out"/{games.txt,games.pgn,added.txt,takeback.txt,pychess.log,driver.out,match.txt}
# pychess lists an engine under the name of the binary it was given.
mkdir -p "$out/engine"
ln -s "$engine" "$out/engine/pelvorn-uci"

make_scratch pychess-uci
driver_pid=""
# The driver runs in a process group of its own (timeout's), with the engines.
cleanup() { stop_group "$driver_pid"; }

use_display pychess-uci "$scratch" $watch watch
private_home "$scratch"

# pychess's settings (pychess_settings); the opening book keeps pychess's
# default: on, up to ply 13. No automatic flag call: the engine's search
# takes what it takes.
# shellcheck disable=SC2119  # no lines of its own
pychess_settings

# The screenshot once the engine has given eight moves.
eight_moves() {
    [ "$(cat "$XDG_DATA_HOME"/pychess/*.log 2>/dev/null | grep -c "DEBUG: bestmove" || true)" -ge 8 ] 2>/dev/null
}
pychess_driver pychess-uci eight_moves "$here/pychess-uci.py" --engine "$out/engine/pelvorn-uci" --out "$out" \
    --seconds "$clock" --seed "$seed"
cat "$out/driver.out"
echo "driver: status $rc after $seconds s"
[ $over_limit = 1 ] && echo "FAIL: the games passed their limit of $limit s"
"$here/check-pychess-uci.sh" "$out" "$engine" "$pelvorn" "$modules" && [ $over_limit = 0 ]
