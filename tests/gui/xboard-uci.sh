#!/usr/bin/env bash
# Plays one game against pelvorn-uci in xboard, which speaks to it through
# Debian's polyglot (-fcp pelvorn-uci -fUCI), on a virtual display: menu
# choices and typed moves as a person makes them (xboard-uci-player.js). Then
# checks the game and polyglot's record of the UCI dialogue with check-uci.js.
#
#   xboard-uci.sh [options] PELVORN-UCI PELVORN OUTDIR MODULES
#
#   -g START    new-black: New Game, in Machine Black (xboard's mode after New),
#               and a take-back (Retract Move) at ply 12; edit-position: Edit Position, Paste
#               Position of the FEN of -f, then Machine White (default new-black)
#   -f FEN      the position of edit-position (default: the middle-game test
#               position of the perft tables, both sides with castling rights)
#   -S SEED     the seed of the person's moves (default 1)
#   -m MOVES    full moves after which the person stops (default 60)
#   -l SECONDS  hard limit for the game (default 240)
#   -s FILE     save a screenshot of the window to FILE (PNG) after move 5
#   -w          play on the display in $DISPLAY instead of a virtual one
#
# PELVORN is the XBoard program, which plays the dialogue again to show that
# the bestmoves are its moves (in pelvorn-uci itself where a FEN came). MODULES
# is a node_modules directory that holds chess.js (the soak's). OUTDIR receives
# polyglot.log (polyglot's log: every line between xboard, polyglot and the
# engine), xboard.debug, exchange.txt (the UCI dialogue), game.txt and the
# driver's output. Exit status 0 when the checks pass, 1 when not; 77 when
# xboard, polyglot, Xvfb, xauth, xdotool, xclip, imagemagick, node or chess.js
# is missing; 2 for wrong usage.
set -uo pipefail

usage() { sed -n '7,19s/^# \{0,1\}//p' "$0" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
start=new-black fen='r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1'
seed=1 moves=60 limit=240 shot="" watch=0
read_options "g:start f:fen S:seed m:moves l:limit s:shot w=watch" "$@"
shift $((OPTIND - 1))
[ $# = 4 ] || usage
engine=$1 pelvorn=$2 out=$3 modules=$4
[[ $start =~ ^(new-black|edit-position)$ && $seed =~ ^[0-9]+$ && $moves =~ ^[1-9][0-9]*$ &&
   $limit =~ ^[1-9][0-9]*$ && $fen =~ ^[1-8pnbrqkPNBRQK/]+\ [wb]\ [KQkq-]+\ [a-h1-8-]+(\ [0-9]+\ [0-9]+)?$ ]] || usage

PATH=$PATH:/usr/games
need xboard polyglot xdotool xclip import node
need_display $watch
need_chess_js modules
skip_if_missing xboard-uci

executables xboard-uci engine pelvorn
out_dir out
# xboard splits its engine and adapter commands at blanks, and puts the
# engine's path in double quotes in polyglot's command line.
case "$engine$out" in *[[:space:]\"\']*)
    echo "xboard-uci: the paths of pelvorn-uci and of OUTDIR must not hold blanks or quotes" >&2; exit 2 ;;
esac
rm -rf "$out/run"
rm -f "$out"/{polyglot.log,xboard.debug,xboard.out,xboard.err,exchange.txt,game.txt,player.out}
mkdir -p "$out/run"

make_scratch xboard-uci
xboard_pid="" player_pid=""
cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    # xboard runs in a process group of its own (timeout's), with polyglot and the engine.
    stop_group "$xboard_pid"
}

use_display xboard-uci "$scratch" $watch play
private_home "$scratch"

# As a user starts it: -fcp pelvorn-uci -fUCI. xboard then runs its
# -adapterCommand, Debian's default here, with polyglot's log turned on.
# The engine has no clock (-xautoflag), no pondering (-xponder).
args=(
    -fcp "$engine" -fd "$out/run" -fUCI
    -adapterCommand "polyglot -noini -ec \"%fcp\" -ed \"%fd\" -pg Log=true -pg LogFile=$out/polyglot.log"
    -xautoflag -xponder -debug -nameOfDebugFile "$out/xboard.debug"
    -saveSettingsOnExit false -soundProgram true -popupMoveErrors false
)
begin=$(date +%s)
timeout -k 10 $((limit + 30)) xboard "${args[@]}" >"$out/xboard.out" 2>"$out/xboard.err" &
xboard_pid=$!
window=""
xboard_ready() {
    window=$(xdotool search --onlyvisible --name '^xboard: ' 2>/dev/null | head -n 1)
    [ -n "$window" ] && grep -q '^[0-9.]* Engine->Adapter: uciok' "$out/polyglot.log" 2>/dev/null
}
wait_until 200 xboard_ready
if [ -z "$window" ]; then
    echo "xboard-uci: no xboard window appeared; its output:" >&2
    tail -n 20 "$out/xboard.err" >&2
    exit 1
fi
sleep 1

player=(node "$here/xboard-uci-player.js" --window "$window" --log "$out/polyglot.log" --out "$out"
        --start "$start" --seed "$seed" --moves "$moves" --modules "$modules")
[ "$start" = new-black ] && player+=(--undo-at 12)
[ "$start" = edit-position ] && player+=(--fen "$fen")
[ -n "$shot" ] && player+=(--shot "$shot")
"${player[@]}" >"$out/player.out" 2>&1 &
player_pid=$!
watch_until_done "$player_pid" "$begin" "$limit"
player_pid=""
seconds=$(($(date +%s) - begin))
# Quitting as a person would (Ctrl+Q): xboard sends "quit" through polyglot.
xdotool key --window "$window" --clearmodifiers ctrl+q 2>/dev/null
wait_until 50 gone "$xboard_pid" || note "xboard did not quit on Ctrl+Q"
cat "$out/player.out"

# ------------------------------------------------------------------ checks
player_faults "polyglot's log" "$out/polyglot.log"
# polyglot's record of its UCI side, as check-uci.js reads it.
sed -n 's/^[0-9.]* Adapter->Engine: />  /p; s/^[0-9.]* Engine->Adapter: /<  /p' "$out/polyglot.log" |
    sed 's/^\([<>]\)  /\1 /' >"$out/exchange.txt"
if [ "$start" = new-black ]; then
    expect=black,takeback
    # Machine Black after New: xboard sends "new", then the person's moves, never "go".
    grep -q '^[0-9.]* GUI->Adapter: new$' "$out/polyglot.log" || fault 'xboard sent no "new"'
    grep -q '^[0-9.]* GUI->Adapter: go$' "$out/polyglot.log" && fault 'xboard sent "go": not the game of Machine Black after New'
    grep -q '^[0-9.]* GUI->Adapter: remove$' "$out/polyglot.log" || fault 'xboard sent no "remove" (Retract Move)'
    grep -q '^undo ' "$out/game.txt" 2>/dev/null || fault "the person did not take back"
else
    expect=white,fen
    grep -q '^[0-9.]* GUI->Adapter: setboard ' "$out/polyglot.log" || fault "xboard sent no \"setboard\" from Edit Position"
    sent=$(sed -n 's/^[0-9.]* Adapter->Engine: position fen \(.*\) moves.*/\1/p; s/^[0-9.]* Adapter->Engine: position fen \(.*\)$/\1/p' \
           "$out/polyglot.log" | head -n 1)
    [ "${sent% * *}" = "${fen% * *}" ] || fault "the first FEN the engine got ($sent) is not the one pasted ($fen)"
fi
if [ -s "$out/exchange.txt" ]; then
    merge < <(node "$here/check-uci.js" --exchange "$out/exchange.txt" --game "$out/game.txt" --expect "$expect" \
                  --pelvorn "$pelvorn" --pelvorn-uci "$engine" --modules "$modules")
else
    fault "polyglot's log holds no dialogue with the engine"
fi
# xboard's and polyglot's complaints.
while IFS= read -r line; do fault "$line"; done < <(
    { grep -hiE 'illegal move|first chess program' "$out/xboard.debug" "$out/xboard.err"
      grep -hE 'POLYGLOT.*(Illegal|illegal|error)' "$out/polyglot.log"; } 2>/dev/null | sort -u | head -n 5)

game_summary "Retract Move" "game ($start)" person
verdict
