#!/usr/bin/env bash
# Plays one game against pelvorn in gnome-chess on a virtual display, with
# clicks, as a person would (gnome-chess-player.js), then checks the game,
# pelvorn.log and gnome-chess's own record of what it wrote to the engine and
# read from it. With -u, the same against pelvorn-uci, and gnome-chess's
# record of the UCI dialogue goes to check-uci.js.
#
#   gnome-chess-game.sh [options] PELVORN OUTDIR MODULES
#
#   -c COLOUR   the person's colour, white or black (default white)
#   -S SEED     the seed of the person's moves (default 1)
#   -m MOVES    full moves after which the person stops (default 150)
#   -l SECONDS  hard limit for the game (default 300)
#   -s FILE     save a screenshot of the window to FILE (PNG) after move 8
#   -w          play on the display in $DISPLAY instead of a virtual one
#   -u PELVORN  the engine is pelvorn-uci, added with protocol=uci; PELVORN,
#               the XBoard program, plays its dialogue again (check-uci.js)
#   -U PLY      at the person's turn at ply PLY (or the first after it where
#               the person had another move) the person presses Undo, and
#               then plays another move than the one taken back
#
# MODULES is a node_modules directory that holds chess.js (the soak's).
# pelvorn is added through the user's engines file, as the README says:
# $XDG_CONFIG_HOME/gnome-chess/engines.conf in a throw-away home. gnome-chess
# runs in OUTDIR/run, where pelvorn then writes its log. OUTDIR also receives
# game.txt (the game as the person played it), gnome-chess.out (its debug
# output) and engines.conf.
# Exit status 0 when the checks pass, 1 when not; 77 when gnome-chess, Xvfb,
# xauth, xdotool, imagemagick, dbus-daemon, node or chess.js is missing; 2 for
# wrong usage.
set -uo pipefail

usage() { sed -n '8,21s/^# \{0,1\}//p' "$0" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
colour=white seed=1 moves=150 limit=300 shot="" watch=0 replay="" undo_at=""
read_options "c:colour S:seed m:moves l:limit s:shot w=watch u:replay U:undo_at" "$@"
shift $((OPTIND - 1))
[ $# = 3 ] || usage
pelvorn=$1 out=$2 modules=$3
[[ $colour =~ ^(white|black)$ && $seed =~ ^[0-9]+$ && $moves =~ ^[1-9][0-9]*$ && $limit =~ ^[1-9][0-9]*$ &&
   $undo_at =~ ^[0-9]*$ ]] || usage

PATH=$PATH:/usr/games
need gnome-chess xdotool import dbus-daemon node
need_display $watch
need_chess_js modules
skip_if_missing gnome-chess-game

executables gnome-chess-game pelvorn
# The path goes into gnome-chess's engines file, a line of its own.
case $pelvorn in *$'\n'*) echo "gnome-chess-game: the path of pelvorn must not hold a line feed" >&2; exit 2 ;; esac
[ -z "$replay" ] || executables gnome-chess-game replay
out_dir out
rm -rf "$out/run"
rm -f "$out"/{game.txt,gnome-chess.out,engines.conf,player.out,exchange.txt}
mkdir -p "$out/run"

make_scratch gnome-chess
chess_pid="" bus_pid="" player_pid=""
cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    # gnome-chess ends its engine with SIGTERM when it quits.
    if [ -n "$chess_pid" ] && kill -TERM "$chess_pid" 2>/dev/null; then
        wait_until 30 gone "$chess_pid"
        kill -KILL "$chess_pid" 2>/dev/null
    fi
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
}

use_display gnome-chess-game "$scratch" $watch play
private_home "$scratch"

# The user's engines file replaces the system's /etc/gnome-chess/engines.conf:
# pelvorn is then the only engine, and the one a new game plays against.
mkdir -p "$XDG_CONFIG_HOME/gnome-chess"
if [ -n "$replay" ]; then
    printf '[Pelvorn UCI]\nprotocol=uci\nbinary=%s\n' "$pelvorn"
else
    printf '[Pelvorn]\nprotocol=cecp\nbinary=%s\n' "$pelvorn"
fi >"$XDG_CONFIG_HOME/gnome-chess/engines.conf"
cp "$XDG_CONFIG_HOME/gnome-chess/engines.conf" "$out/engines.conf"
# Its settings: the side the person plays. The keyfile backend keeps them in
# the throw-away home, without dconf.
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
printf "[org/gnome/Chess]\nplay-as='%s'\n" "$colour" >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"

# A session bus of our own: gnome-chess is a single-instance application.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$scratch/bus" >/dev/null 2>&1 &
bus_pid=$!
wait_until 50 test -s "$scratch/bus" || { echo "gnome-chess-game: dbus-daemon did not start" >&2; exit 1; }
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$scratch/bus")
export DBUS_SESSION_BUS_ADDRESS

start=$(date +%s)
# Started from a terminal, gnome-chess starts its engine in its own working
# directory. Its debug output has every line to and from the engine.
(cd "$out/run" && exec env G_MESSAGES_DEBUG=gnome-chess gnome-chess) >"$out/gnome-chess.out" 2>&1 &
chess_pid=$!
window=""
chess_window() {
    window=$(xdotool search --onlyvisible --pid "$chess_pid" --name '(to Move|is Thinking)$' 2>/dev/null | head -n 1)
    [ -n "$window" ] || gone "$chess_pid"
}
wait_until 300 chess_window
if [ -z "$window" ]; then
    echo "gnome-chess-game: no gnome-chess window appeared; its output:" >&2
    tail -n 20 "$out/gnome-chess.out" >&2
    exit 1
fi

player=(node "$here/gnome-chess-player.js" --window "$window" --human "$colour"
        --out "$out" --seed "$seed" --moves "$moves" --modules "$modules")
# pelvorn's log, or for pelvorn-uci (which keeps none) gnome-chess's record.
if [ -n "$replay" ]; then player+=(--uci --log "$out/gnome-chess.out"); else player+=(--log "$out/run/pelvorn.log"); fi
[ -n "$shot" ] && player+=(--shot "$shot")
[ -n "$undo_at" ] && player+=(--undo-at "$undo_at")
"${player[@]}" >"$out/player.out" 2>&1 &
player_pid=$!
watch_until_done "$player_pid" "$start" "$limit"
player_pid=""
seconds=$(($(date +%s) - start))
# Quitting as a person would, with Ctrl+Q: gnome-chess then ends its engine.
xdotool key --clearmodifiers ctrl+q 2>/dev/null
if wait_until 50 gone "$chess_pid"; then chess_pid=""; else note "gnome-chess did not quit on Ctrl+Q"; fi
cat "$out/player.out"

# ------------------------------------------------------------------ checks
log=$out/run/pelvorn.log
player_faults "pelvorn's log" "$log"
if [ -n "$replay" ]; then
    # gnome-chess's record of the dialogue, as check-uci.js reads it; the
    # engine's colour, and the Undo that the person pressed.
    sed -n "s/.*Writing line to engine: '\(.*\)'$/> \1/p; s/.*Read from engine: '\(.*\)'$/< \1/p" \
        "$out/gnome-chess.out" >"$out/exchange.txt"
    expect=black
    [ "$colour" = black ] && expect=white
    [ -n "$undo_at" ] && expect+=,takeback
    if [ -n "$undo_at" ] && ! grep -q '^undo ' "$out/game.txt" 2>/dev/null; then
        fault "the person did not press Undo"
    fi
    merge < <(node "$here/check-uci.js" --exchange "$out/exchange.txt" --game "$out/game.txt" --expect "$expect" \
                  --pelvorn "$replay" --pelvorn-uci "$pelvorn" --modules "$modules")
else
    merge < <("$here/check-log.sh" -g gnome-chess "$log")

    # The log is a transcript: what gnome-chess wrote to the engine is what
    # pelvorn read, and what it read from the engine is what pelvorn sent.
    written=$(sed -n "s/.*Writing line to engine: '\(.*\)'$/\1/p" "$out/gnome-chess.out")
    read_in=$(sed -n 's/^-> //p' "$log" 2>/dev/null)
    [ "$written" = "$read_in" ] ||
        fault "the lines gnome-chess wrote ($(grep -c . <<<"$written")) differ from those in pelvorn's log ($(grep -c . <<<"$read_in")): $(diff <(echo "$written") <(echo "$read_in") | grep '^[<>]' | head -n 3 | tr '\n' ' ')"
    got=$(sed -n "s/.*Read from engine: '\(.*\)'$/\1/p" "$out/gnome-chess.out")
    sent=$(sed -n 's/^<- //p' "$log" 2>/dev/null)
    [ "$got" = "$sent" ] ||
        fault "the lines gnome-chess read ($(grep -c . <<<"$got")) differ from those pelvorn sent ($(grep -c . <<<"$sent")): $(diff <(echo "$got") <(echo "$sent") | grep '^[<>]' | head -n 3 | tr '\n' ' ')"
    # And the game in the log is the game on the board.
    played=$(sed -n 's/^moves //p' "$out/game.txt" 2>/dev/null)
    in_log=$(grep -E '^(-> [a-h][1-8][a-h][1-8][a-z]?|<- move .*)$' "$log" 2>/dev/null | awk '{ print $NF }' | tr '\n' ' ')
    [ -z "$played" ] || [ "$played " = "$in_log" ] || [ "$played" = "${in_log% }" ] ||
        fault "the moves in pelvorn's log differ from the game played on the board"
    [ "$(grep -c '^\*\* Pelvorn ' "$log" 2>/dev/null)" = 1 ] || fault "pelvorn's log holds no start or more than one"
fi
# gnome-chess's complaints about its engine.
while IFS= read -r line; do fault "gnome-chess: $line"; done < <(
    grep -hE 'is illegal|did not move|Failed to execute|confused' "$out/gnome-chess.out" | sed 's/^.*: //' | sort -u)

game_summary Undo game human
verdict
