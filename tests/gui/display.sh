# A virtual display of our own for a GUI test, and a throw-away home.
# Sourced by the GUI test scripts:
#
#   start_display SCRATCH [WIDTHxHEIGHT]   exports DISPLAY and XAUTHORITY
#   private_home SCRATCH                   exports HOME and the XDG_* directories
#   stop_display                           ends the X server (also at exit)
#
# Xvfb picks a free display number and writes it once it accepts clients, so
# tests on the same machine never share a display; only holders of the cookie
# may connect.

display_pid=""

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
