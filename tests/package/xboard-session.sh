# xboard as a user would start it, on a virtual display, with a throw-away
# home: sourced by install.sh, which owns $scratch, $xvfb_pid and $user and
# cleans them up.
#
# xboard reads and saves its settings in ~/.xboardrc of the home directory
# that the password database gives (getpwuid), not $HOME. So it runs in a
# mount namespace of its own in which a scratch directory stands over that
# home, and the real settings are neither read nor written. Where namespaces
# are not allowed, it runs as a throw-away user whose home is that directory.
#
# At start-up, with -autoInstall (which Debian's /etc/xboard/xboard.conf sets
# to "ALL"), xboard appends to its engine list the command of every plugin
# file whose time of modification is later than that of the saved settings
# file, unless the list has that command already; without a settings file
# every plugin is new. It saves the list on exit.

xb=$scratch/xboard
xboard_rc=$xb/home/.xboardrc
real_home=$(getent passwd "$(id -u)" | cut -d: -f6)

# The state of the real settings file, to show that it is left alone.
xboard_real_rc_state() {
    local rc=$real_home/.xboardrc
    if [ -e "$rc" ]; then echo "$(stat -c '%s %Y' "$rc") $(md5sum <"$rc")"; else echo absent; fi
}

xboard_setup() {
    mkdir -p "$xb/home" "$xb/work" || return 1
    if [ -n "$real_home" ] && [ -d "$real_home" ] && unshare -m true 2>/dev/null; then
        xboard_mode=namespace
    else
        xboard_mode=user
        user=pelvorn-test-$$
        useradd --system --no-create-home --home-dir "$xb/home" --shell /usr/sbin/nologin "$user" ||
            { echo "install: cannot add a throw-away user" >&2; user=""; return 1; }
        chmod 755 "$scratch"
        chown -R "$user:" "$xb"
    fi
    # A display of our own: Xvfb picks a free number and writes it once it
    # accepts clients; only holders of the cookie may connect.
    export XAUTHORITY=$xb/Xauthority
    local cookie
    cookie=$(mcookie)
    touch "$XAUTHORITY"
    xauth -q add :0 . "$cookie" 2>/dev/null
    Xvfb -displayfd 3 -nolisten tcp -auth "$XAUTHORITY" -screen 0 1024x768x24 \
        3>"$xb/display" >"$xb/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$xb/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! [ -s "$xb/display" ]; then
        echo "install: Xvfb did not start:" >&2; cat "$xb/xvfb.log" >&2; return 1
    fi
    export DISPLAY=:$(tr -dc 0-9 <"$xb/display")
    xauth -q add "$DISPLAY" . "$cookie"
    # xauth writes a new file, so hand it over only now.
    [ "$xboard_mode" = user ] && chown "$user:" "$XAUTHORITY"
    export NO_AT_BRIDGE=1
    echo "install: xboard runs with a throw-away home ($xboard_mode)"
}

# Starts xboard without an engine, waits until its window is up (its start-up
# and auto-install are done), then ends it with SIGTERM, on which it saves
# its settings like a user's Quit. LABEL names its output files.
xboard_session() {
    local label=$1 debug=$xb/xboard-$1.debug pid saved_before
    saved_before=$(stat -c %Y "$xboard_rc" 2>/dev/null || echo none)
    local command=(/usr/games/xboard -ncp -debug -nameOfDebugFile "$debug")
    if [ "$xboard_mode" = namespace ]; then
        unshare -m sh -c 'mount --bind "$1" "$2" && cd "$3" && shift 3 && exec "$@"' \
            sh "$xb/home" "$real_home" "$xb/work" "${command[@]}" >"$xb/xboard-$label.out" 2>&1 &
    else
        (cd "$xb/work" && HOME=$xb/home exec setpriv --reuid="$user" --regid="$user" --clear-groups \
            "${command[@]}") >"$xb/xboard-$label.out" 2>&1 &
    fi
    pid=$!
    # "Reset" is logged by the back end's start, which follows the
    # auto-install; xboard takes SIGTERM as Quit right after it.
    local waited
    for waited in $(seq 300); do
        grep -q '^Reset(' "$debug" 2>/dev/null && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! grep -q '^Reset(' "$debug" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
        echo "install: FAIL: xboard ($label) did not start:" >&2; cat "$xb/xboard-$label.out" >&2
        failures=$((failures + 1))
        return 1
    fi
    sleep 1
    kill -TERM "$pid"
    for waited in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if [ "$(stat -c %Y "$xboard_rc" 2>/dev/null || echo none)" = "$saved_before" ]; then
        echo "install: FAIL: xboard ($label) did not save its settings:" >&2; cat "$xb/xboard-$label.out" >&2
        failures=$((failures + 1))
        return 1
    fi
}

# The commands in the saved engine list, one a line.
xboard_engines() {
    awk '/^-firstChessProgramNames \{/ { listed = 1; sub(/^-firstChessProgramNames \{/, "") }
         listed && /^\}/ { exit }
         listed { print }' "$xboard_rc"
}
