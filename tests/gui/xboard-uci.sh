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

start=new-black fen='r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1'
seed=1 moves=60 limit=240 shot="" watch=0
while getopts "g:f:S:m:l:s:wh" opt; do
    case $opt in
        g) start=$OPTARG ;;
        f) fen=$OPTARG ;;
        S) seed=$OPTARG ;;
        m) moves=$OPTARG ;;
        l) limit=$OPTARG ;;
        s) shot=$OPTARG ;;
        w) watch=1 ;;
        *) usage ;;
    esac
done
shift $((OPTIND - 1))
[ $# = 4 ] || usage
engine=$1 pelvorn=$2 out=$3 modules=$4
[[ $start =~ ^(new-black|edit-position)$ && $seed =~ ^[0-9]+$ && $moves =~ ^[1-9][0-9]*$ &&
   $limit =~ ^[1-9][0-9]*$ && $fen =~ ^[1-8pnbrqkPNBRQK/]+\ [wb]\ [KQkq-]+\ [a-h1-8-]+(\ [0-9]+\ [0-9]+)?$ ]] || usage

here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
PATH=$PATH:/usr/games
need xboard polyglot xdotool xclip import node
need_display $watch
[ -f "$modules/chess.js/package.json" ] || missing+=("chess.js in $modules")
skip_if_missing xboard-uci

for binary in "$engine" "$pelvorn"; do
    [ -x "$binary" ] || { echo "xboard-uci: no engine at $binary" >&2; exit 2; }
done
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
pelvorn=$(cd "$(dirname "$pelvorn")" && pwd)/$(basename "$pelvorn")
modules=$(cd "$modules" && pwd)
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)
# xboard splits its engine and adapter commands at blanks, and puts the
# engine's path in double quotes in polyglot's command line.
case "$engine$out" in *[[:space:]\"\']*)
    echo "xboard-uci: the paths of pelvorn-uci and of OUTDIR must not hold blanks or quotes" >&2; exit 2 ;;
esac
rm -rf "$out/run"
rm -f "$out"/{polyglot.log,xboard.debug,xboard.out,xboard.err,exchange.txt,game.txt,player.out}
mkdir -p "$out/run"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-xboard-uci.XXXXXX") || exit 1
xboard_pid="" player_pid=""
cleanup() {
    [ -n "$player_pid" ] && kill "$player_pid" 2>/dev/null
    # xboard runs in a process group of its own (timeout's), with polyglot and the engine.
    stop_group "$xboard_pid"
    stop_display
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

use_display xboard-uci "$scratch" $watch play
private_home "$scratch"

faults=() notes=()
fault() { faults+=("$*"); }
note() { notes+=("$*"); }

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
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^xboard: ' 2>/dev/null | head -n 1)
    [ -n "$window" ] && grep -q '^[0-9.]* Engine->Adapter: uciok' "$out/polyglot.log" 2>/dev/null && break
    sleep 0.1
done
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
over_limit=0
while kill -0 "$player_pid" 2>/dev/null; do
    if [ $(($(date +%s) - begin)) -ge "$limit" ]; then
        over_limit=1
        kill "$player_pid" 2>/dev/null
        break
    fi
    sleep 0.5
done
wait "$player_pid" 2>/dev/null
player_status=$?
player_pid=""
seconds=$(($(date +%s) - begin))
# Quitting as a person would (Ctrl+Q): xboard sends "quit" through polyglot.
xdotool key --window "$window" --clearmodifiers ctrl+q 2>/dev/null
for _ in $(seq 50); do kill -0 "$xboard_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$xboard_pid" 2>/dev/null && note "xboard did not quit on Ctrl+Q"
cat "$out/player.out"

# ------------------------------------------------------------------ checks
[ $over_limit = 1 ] && fault "the game passed its limit of $limit s; polyglot's log ends with: $(tail -n 1 "$out/polyglot.log" 2>/dev/null)"
if [ "$player_status" != 0 ] && [ $over_limit = 0 ]; then
    fault "the game was not played to its end: $(sed -n 's/^fault //p' "$out/game.txt" 2>/dev/null)"
fi
# polyglot's record of its UCI side, as check-uci.js reads it.
sed -n 's/^[0-9.]* Adapter->Engine: />  /p; s/^[0-9.]* Engine->Adapter: /<  /p' "$out/polyglot.log" |
    sed 's/^\([<>]\)  /\1 /' >"$out/exchange.txt"
merge() {
    local line
    while IFS= read -r line; do
        case $line in
            "fault: "*) fault "${line#fault: }" ;;
            "note: "*) note "${line#note: }" ;;
            *) echo "$line" ;;
        esac
    done
}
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

if [ -s "$out/game.txt" ] && ! grep -q '^fault ' "$out/game.txt"; then
    grep '^undo ' "$out/game.txt" | awk '{ print "Retract Move at ply " $2 ", taking back " $4 " " $5 "; the person played " $7 " instead" }'
    echo "game ($start): the person $(sed -n 's/^person //p' "$out/game.txt"), $(sed -n 's/^result //p' "$out/game.txt") {$(sed -n 's/^reason //p' "$out/game.txt")}, $(( ($(sed -n 's/^plies //p' "$out/game.txt") + 1) / 2 )) moves, $seconds s"
fi
[ ${#notes[@]} -gt 0 ] && printf 'note: %s\n' "${notes[@]}"
if [ ${#faults[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${faults[@]}"
    exit 1
fi
echo PASS
