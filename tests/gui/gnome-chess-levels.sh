#!/usr/bin/env bash
# gnome-chess's difficulty levels against pelvorn-uci: for each level, a new
# game in which pelvorn-uci plays white, with an engines.conf entry that
# gives each level a depth as Debian's entries for UCI engines do
# (uci-go-option-easy-0=depth 1 and so on). gnome-chess's record of the
# dialogue must show, for the level's first move, the "go" with the level's
# depth, pelvorn-uci's "info depth" lines from 1 up to exactly that depth,
# and a bestmove.
#
#   gnome-chess-levels.sh PELVORN-UCI OUTDIR
#
# OUTDIR receives engines.conf and per level LEVEL.out (gnome-chess's debug
# output) and LEVEL.dialogue (the UCI lines). Exit status 0 when the checks
# pass, 1 when not; 77 when gnome-chess, Xvfb, xauth, xdotool or
# dbus-daemon is missing; 2 for wrong usage.
set -uo pipefail

[ $# = 2 ] || { sed -n '10s/^# //p' "$0" >&2; exit 2; }
engine=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
PATH=$PATH:/usr/games
need gnome-chess xdotool dbus-daemon
need_display 0
skip_if_missing gnome-chess-levels

[ -x "$engine" ] || { echo "gnome-chess-levels: no engine at $engine" >&2; exit 2; }
engine=$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")
case $engine in *$'\n'*) echo "gnome-chess-levels: the engine's path must not hold a line feed" >&2; exit 2 ;; esac
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)

# The level names gnome-chess keeps in its settings, and the depth each gets.
levels=(easy normal hard)
declare -A depth_of=([easy]=1 [normal]=4 [hard]=7)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-gnome-chess-levels.XXXXXX") || exit 1
chess_pid="" bus_pid=""
end_chess() {
    if [ -n "$chess_pid" ]; then
        kill -TERM "$chess_pid" 2>/dev/null
        for _ in $(seq 30); do kill -0 "$chess_pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$chess_pid" 2>/dev/null
        wait "$chess_pid" 2>/dev/null
        chess_pid=""
    fi
}
cleanup() {
    end_chess
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    stop_display
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

use_display gnome-chess-levels "$scratch" 0 play
private_home "$scratch"
mkdir -p "$XDG_CONFIG_HOME/gnome-chess" "$XDG_CONFIG_HOME/glib-2.0/settings"
{
    printf '[Pelvorn UCI]\nprotocol=uci\nbinary=%s\n' "$engine"
    for level in "${levels[@]}"; do printf 'uci-go-option-%s-0=depth %s\n' "$level" "${depth_of[$level]}"; done
} >"$XDG_CONFIG_HOME/gnome-chess/engines.conf"
cp "$XDG_CONFIG_HOME/gnome-chess/engines.conf" "$out/engines.conf"
export GSETTINGS_BACKEND=keyfile

# gnome-chess is a single-instance application: a session bus of our own,
# which tells its address and its process on its first two lines.
{ read -r DBUS_SESSION_BUS_ADDRESS && read -r bus_pid; } < <(
    dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null)
[ -n "$bus_pid" ] || { echo "gnome-chess-levels: dbus-daemon did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS

faults=()
fault() { faults+=("$*"); echo "FAIL: $*"; }
for level in "${levels[@]}"; do
    depth=${depth_of[$level]}
    # The person plays black, so the engine moves first, at the level set.
    printf "[org/gnome/Chess]\nplay-as='black'\ndifficulty='%s'\n" "$level" \
        >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
    rm -rf "$scratch/run" && mkdir -p "$scratch/run"
    (cd "$scratch/run" && exec env G_MESSAGES_DEBUG=gnome-chess gnome-chess) >"$out/$level.out" 2>&1 &
    chess_pid=$!
    for _ in $(seq 600); do
        grep -q "Read from engine: 'bestmove " "$out/$level.out" && break
        kill -0 "$chess_pid" 2>/dev/null || break
        sleep 0.1
    done
    end_chess
    sed -n "s/.*Writing line to engine: '\(.*\)'$/> \1/p; s/.*Read from engine: '\(.*\)'$/< \1/p" \
        "$out/$level.out" >"$out/$level.dialogue"
    # The first search: from the first "go" to its bestmove.
    search=$(sed -n '/^> go/,/^< bestmove /p' "$out/$level.dialogue")
    go=$(head -n 1 <<<"$search")
    info=$(sed -n 's/^< info depth \([0-9]*\) .*/\1/p' <<<"$search" | tr '\n' ' ')
    expected=$(seq -s ' ' 1 "$depth")
    if ! grep -q '^< bestmove [a-h][1-8][a-h][1-8]' <<<"$search"; then
        fault "$level: no bestmove for the first move; gnome-chess's output ends with: $(tail -n 3 "$out/$level.out" | tr '\n' ' ')"
    elif ! [[ $go =~ ^\>\ go(\ .*)?\ depth\ $depth(\ |$) ]]; then
        fault "$level: gnome-chess sent \"${go#> }\", not a go with depth $depth"
    elif [ "$info" != "$expected " ]; then
        fault "$level: pelvorn-uci's info lines have the depths ${info:-none}, not $expected"
    else
        echo "$level: ${go#> }; info depth ${info% }; $(sed -n 's/^< //p' <<<"$search" | grep '^bestmove ')"
    fi
done
[ ${#faults[@]} -gt 0 ] && exit 1
echo PASS
