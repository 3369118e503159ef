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

clock=30 seed=1 limit=540 shot="" watch=0
while getopts "c:S:l:s:wh" opt; do
    case $opt in
        c) clock=$OPTARG ;;
        S) seed=$OPTARG ;;
        l) limit=$OPTARG ;;
        s) shot=$OPTARG ;;
        w) watch=1 ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# = 4 ] || usage
engine=$1 pelvorn=$2 out=$3 modules=$4
[[ $clock =~ ^[1-9][0-9]*$ && $seed =~ ^[0-9]+$ && $limit =~ ^[1-9][0-9]*$ ]] || usage

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
# Debian puts the games in /usr/games, which root's PATH lacks. pychess runs
# on the system's Python, whatever python3 comes first on PATH.
PATH=$PATH:/usr/games
python=/usr/bin/python3
{ [ -x $python ] && $python -c 'import pychess' 2>/dev/null; } || missing+=(pychess)
need fairymax node
need_display $watch
[ -f "$modules/chess.js/package.json" ] || missing+=("chess.js in $modules")
skip_if_missing pychess-uci

for binary in "$engine" "$pelvorn"; do
    [ -x "$binary" ] || { echo "pychess-uci: no engine at $binary" >&2; exit 2; }
done
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
pelvorn=$(cd "$(dirname "$pelvorn")" && pwd)/$(basename "$pelvorn")
modules=$(cd "$modules" && pwd)
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)
rm -rf "$out"/game* "$out/engine"
rm -f "$out"/{games.txt,games.pgn,added.txt,takeback.txt,pychess.log,driver.out,match.txt}
# pychess lists an engine under the name of the binary it was given.
mkdir -p "$out/engine"
ln -s "$engine" "$out/engine/pelvorn-uci"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-pychess-uci.XXXXXX") || exit 1
driver_pid=""
cleanup() {
    # The driver runs in a process group of its own (timeout's), with the engines.
    stop_group "$driver_pid"
    stop_display
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

use_display pychess-uci "$scratch" $watch watch
private_home "$scratch"

# pychess's settings (its "config" file), as the preferences dialog saves them.
# The opening book keeps pychess's default: on, up to ply 13. No automatic
# flag call (the engine's search takes what it takes), no analysing engines
# beside the game, no start-up dialogs, and a window that fills the screen,
# for the screenshot.
mkdir -p "$XDG_CONFIG_HOME/pychess"
cat >"$XDG_CONFIG_HOME/pychess/config" <<'CONFIG'
[General]
mainwindow_x = 0
mainwindow_y = 0
mainwindow_width = 1000
mainwindow_height = 740
autoCallFlag = False
analyzer_check = False
inv_analyzer_check = False
dont_show_externals_at_startup = True
show_tip_at_startup = False
CONFIG

start=$(date +%s)
# timeout is only the backstop; the loop below keeps the limit itself.
timeout -k 10 $((limit + 30)) $python "$here/pychess-uci.py" --engine "$out/engine/pelvorn-uci" --out "$out" \
    --seconds "$clock" --seed "$seed" >"$out/driver.out" 2>&1 &
driver_pid=$!
shot_taken=0 over_limit=0
while kill -0 "$driver_pid" 2>/dev/null; do
    if [ $over_limit = 0 ] && [ $(($(date +%s) - start)) -ge "$limit" ]; then
        over_limit=1
        echo "pychess-uci: the games passed their limit of $limit s" >&2
        kill -TERM -- "-$driver_pid" 2>/dev/null
    fi
    if [ -n "$shot" ] && [ $shot_taken = 0 ] &&
       [ "$(cat "$XDG_DATA_HOME"/pychess/*.log 2>/dev/null | grep -c "DEBUG: bestmove" || true)" -ge 8 ] 2>/dev/null; then
        shot_taken=1
        screenshot pychess-uci "$shot"
    fi
    sleep 0.2
done
wait "$driver_pid" 2>/dev/null
rc=$?
driver_pid=""
seconds=$(($(date +%s) - start))

# pychess's own log: every line it wrote to the engines and read from them.
cat "$XDG_DATA_HOME"/pychess/*.log >"$out/pychess.log" 2>/dev/null
cat "$out/driver.out"
echo "driver: status $rc after $seconds s"
[ $over_limit = 1 ] && echo "FAIL: the games passed their limit of $limit s"
"$here/check-pychess-uci.sh" "$out" "$engine" "$pelvorn" "$modules" && [ $over_limit = 0 ]
