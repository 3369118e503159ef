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

games=2 clock=30 limit="" shot="" watch=0
while getopts "g:c:l:s:wh" opt; do
    case $opt in
        g) games=$OPTARG ;;
        c) clock=$OPTARG ;;
        l) limit=$OPTARG ;;
        s) shot=$OPTARG ;;
        w) watch=1 ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# = 2 ] || usage
pelvorn=$1 out=$2
[[ $games =~ ^[1-9][0-9]*$ && $clock =~ ^[1-9][0-9]*$ && $limit =~ ^[0-9]*$ ]] || usage
[ -n "$limit" ] || limit=$((60 + 240 * games))

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
# Debian puts the games in /usr/games, which root's PATH lacks. pychess runs
# on the system's Python, whatever python3 comes first on PATH.
PATH=$PATH:/usr/games
python=/usr/bin/python3
{ [ -x $python ] && $python -c 'import pychess' 2>/dev/null; } || missing+=(pychess)
need fairymax
need_display $watch
skip_if_missing pychess-match

[ -x "$pelvorn" ] || { echo "pychess-match: no engine at $pelvorn" >&2; exit 2; }
pelvorn=$(cd "$(dirname "$pelvorn")" && pwd)/$(basename "$pelvorn")
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)
rm -rf "$out"/game* "$out/engine"
rm -f "$out"/{games.txt,games.pgn,added.txt,pychess.log,driver.out,match.txt}
# The engine manager probes a new engine in the binary's directory, where its
# log then lands: a link keeps that out of the build tree.
mkdir -p "$out/engine"
ln -s "$pelvorn" "$out/engine/pelvorn"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-pychess.XXXXXX") || exit 1
driver_pid=""
cleanup() {
    # The driver runs in a process group of its own (timeout's), with the engines.
    stop_group "$driver_pid"
    stop_display
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

use_display pychess-match "$scratch" $watch watch
private_home "$scratch"

# pychess's settings (its "config" file), as the preferences dialog saves them:
# - no book moves for engines (Preferences > Hints > Book depth max: 0).
#   pychess plays them on the engine's behalf and then tells the engine the
#   position with "edit", which pelvorn does not know;
# - no automatic flag call: pelvorn has no clock (as xboard's -xautoflag);
# - no analysing engines beside the game, no start-up dialogs;
# - a window that fills the screen, for the screenshot.
mkdir -p "$XDG_CONFIG_HOME/pychess"
cat >"$XDG_CONFIG_HOME/pychess/config" <<'EOF'
[General]
mainwindow_x = 0
mainwindow_y = 0
mainwindow_width = 1000
mainwindow_height = 740
book_depth_max = 0
autoCallFlag = False
analyzer_check = False
inv_analyzer_check = False
dont_show_externals_at_startup = True
show_tip_at_startup = False
EOF

start=$(date +%s)
# timeout is only the backstop; the loop below keeps the limit itself.
timeout -k 10 $((limit + 30)) $python "$here/pychess-match.py" --engine "$out/engine/pelvorn" --out "$out" \
    --games "$games" --seconds "$clock" >"$out/driver.out" 2>&1 &
driver_pid=$!
shot_taken=0 over_limit=0
while kill -0 "$driver_pid" 2>/dev/null; do
    if [ $over_limit = 0 ] && [ $(($(date +%s) - start)) -ge "$limit" ]; then
        over_limit=1
        ps -eo pid=,pgid=,stat=,args= | awk -v g="$driver_pid" '$2 == g' >"$out/processes-at-limit.txt"
        echo "pychess-match: the match passed its limit of $limit s" >&2
        kill -TERM -- "-$driver_pid" 2>/dev/null
    fi
    if [ -n "$shot" ] && [ $shot_taken = 0 ] &&
       [ "$(grep -c '^<- move ' "$out/game1/pelvorn.log" 2>/dev/null || true)" -ge 12 ] 2>/dev/null; then
        shot_taken=1
        screenshot pychess-match "$shot"
    fi
    sleep 0.2
done
wait "$driver_pid" 2>/dev/null
rc=$?
driver_pid=""
seconds=$(($(date +%s) - start))

# pychess's own log: every line it wrote to the engines and read from them.
cat "$XDG_DATA_HOME"/pychess/*.log >"$out/pychess.log" 2>/dev/null
{
    echo "games $games"
    echo "seconds $seconds"
    echo "driver-status $rc"
    [ $over_limit = 1 ] && echo "time-limit $limit"
} >"$out/match.txt"

"$here/check-pychess.sh" "$out"
