# shellcheck shell=bash disable=SC2317  # the functions are called by the scripts that source this
# A virtual display of our own for a GUI test, a throw-away home, and the
# scaffolding around them. Sourced by the GUI test scripts:
#
#   need TOOL...                           notes each TOOL not on PATH in missing
#   need_display WATCH                     needs Xvfb and xauth unless WATCH is 1
#   skip_if_missing NAME                   exits 77 when anything is in missing
#   start_display SCRATCH [WIDTHxHEIGHT]   exports DISPLAY and XAUTHORITY
#   use_display NAME SCRATCH WATCH VERB    start_display unless WATCH is 1; exits
#                                          1 when it fails, 2 with no DISPLAY
#   private_home SCRATCH                   exports HOME and the XDG_* directories
#   stop_display                           ends the X server (also at exit)
#   stop_group PID                         ends the process group PID leads
#   screenshot NAME FILE                   the screen, trimmed, to FILE (PNG)
#
# Xvfb picks a free display number and writes it once it accepts clients, so
# tests on the same machine never share a display; only holders of the cookie
# may connect.

display_pid=""
missing=()

need() {
    local tool
    for tool; do command -v "$tool" >/dev/null || missing+=("$tool"); done
}

# On the user's own display (WATCH 1) the test needs no X server of its own.
need_display() {
    [ "$1" = 1 ] || need Xvfb xauth
}

skip_if_missing() {
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$1: not installed: ${missing[*]}; skipping" >&2
        exit 77
    fi
}

start_display() {
    local scratch=$1 size=${2:-1024x768} cookie
    export XAUTHORITY=$scratch/Xauthority
    cookie=$(mcookie)
    touch "$XAUTHORITY"
    xauth -q add :0 . "$cookie" 2>/dev/null
    Xvfb -displayfd 3 -nolisten tcp -auth "$XAUTHORITY" -screen 0 "${size}x24" \
        3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
    display_pid=$!
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        kill -0 "$display_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! [ -s "$scratch/display" ]; then
        echo "Xvfb did not start:" >&2
        cat "$scratch/xvfb.log" >&2
        return 1
    fi
    DISPLAY=:$(tr -dc 0-9 <"$scratch/display")
    export DISPLAY
    xauth -q add "$DISPLAY" . "$cookie"
}

use_display() {
    local name=$1 scratch=$2 watch=$3 verb=$4
    if [ "$watch" = 0 ]; then
        start_display "$scratch" 1024x768 || exit 1
    fi
    [ -n "${DISPLAY:-}" ] || { echo "$name: no DISPLAY to $verb on" >&2; exit 2; }
}

stop_display() {
    if [ -n "$display_pid" ]; then
        kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
        display_pid=""
    fi
}

# Everything a GUI keeps (settings, engine lists, saved games, its own logs)
# goes here and nowhere near the real home directory.
private_home() {
    local scratch=$1
    # X's cookie stays where it was, also on the user's own display.
    if [ -z "${XAUTHORITY:-}" ] && [ -f "$HOME/.Xauthority" ]; then
        export XAUTHORITY=$HOME/.Xauthority
    fi
    export HOME=$scratch/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share
    export XDG_CACHE_HOME=$HOME/.cache XDG_STATE_HOME=$HOME/.local/state
    export XDG_RUNTIME_DIR=$scratch/runtime
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # No accessibility bus: nothing here reads the screen but the test.
    export NO_AT_BRIDGE=1 GTK_A11Y=none
    # The tests read the GUIs' titles and messages in English.
    export LC_ALL=C.UTF-8 LANGUAGE=
}

# A GUI run under timeout has a process group of its own, with its engines:
# a moment to end on TERM, then KILL for what is left.
stop_group() {
    if [ -n "$1" ] && kill -TERM -- "-$1" 2>/dev/null; then
        sleep 0.5
        kill -KILL -- "-$1" 2>/dev/null
    fi
}

# The window sits at the top left of an otherwise black screen.
screenshot() {
    if command -v import >/dev/null; then
        import -window root -trim +repage "$2" || echo "$1: screenshot failed" >&2
    else
        echo "$1: no screenshot: imagemagick's import is not installed" >&2
    fi
}
