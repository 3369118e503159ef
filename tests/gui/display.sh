# shellcheck shell=bash disable=SC2317,SC2034,SC2154  # the functions are called by the scripts that source this
# What the GUI test scripts share: their options, a virtual display of their
# own, a throw-away home, the waits and limits around the GUI, and the
# report of their checks. Sourced by the GUI test scripts:
#
#   read_options TABLE ARGS...             getopts by TABLE: "x:NAME" sets NAME to
#                                          -x's value, "x=NAME" sets NAME to 1;
#                                          anything else calls the script's usage
#   executables NAME VAR...                each VAR names an executable file (exit
#                                          2 if not); made absolute
#   out_dir VAR                            makes the directory VAR names, absolute
#   need TOOL...                           notes each TOOL not on PATH in missing
#   need_display WATCH                     needs Xvfb and xauth unless WATCH is 1
#   need_chess_js VAR                      chess.js in the node_modules VAR names
#   skip_if_missing NAME                   exits 77 when anything is in missing
#   make_scratch NAME                      a scratch directory in $scratch; at exit
#                                          the script's cleanup (if any) runs, then
#                                          the display stops and scratch goes
#   start_display SCRATCH [WIDTHxHEIGHT]   exports DISPLAY and XAUTHORITY
#   use_display NAME SCRATCH WATCH VERB    start_display unless WATCH is 1; exits
#                                          1 when it fails, 2 with no DISPLAY
#   private_home SCRATCH                   exports HOME and the XDG_* directories
#   pychess_settings LINE...               pychess's settings file, with LINEs
#   pychess_driver NAME READY DRIVER ARGS... a pychess driver script under $limit
#   stop_display                           ends the X server (also at exit)
#   stop_group PID                         ends the process group PID leads
#   wait_until TENTHS COMMAND...           runs COMMAND every tenth of a second
#                                          until it succeeds; fails after TENTHS
#   gone PID                               PID has ended
#   watch_until_done PID START LIMIT [EACH]
#                                          waits for PID, running EACH every 0.2 s;
#                                          past LIMIT s since START it runs
#                                          at_limit (the script's, if any), ends
#                                          PID and sets over_limit=1; PID's exit
#                                          status lands in status
#   screenshot NAME FILE                   the screen, trimmed, to FILE (PNG)
#   fault TEXT / note TEXT                 a fault or a note of the checks (verdict.sh)
#   merge                                  the "fault: " and "note: " lines of a
#                                          check's output (stdin) as its own, the
#                                          rest printed
#   player_faults WHAT FILE                faults of a person's game not finished
#   game_summary TAKEBACK LABEL KEY        the person's game and take-backs
#   verdict                                notes, then FAIL lines and exit 1, or PASS
#
# Xvfb picks a free display number and writes it once it accepts clients, so
# tests on the same machine never share a display; only holders of the cookie
# may connect.

display_pid=""
missing=()

read_options() {
    local table=$1 letters="" word opt
    shift
    for word in $table; do
        letters+=${word:0:1}
        [ "${word:1:1}" = : ] && letters+=:
    done
    OPTIND=1
    while getopts "${letters}h" opt; do
        for word in $table; do
            [ "${word:0:1}" = "$opt" ] || continue
            if [ "${word:1:1}" = : ]; then printf -v "${word:2}" '%s' "$OPTARG"; else printf -v "${word:2}" 1; fi
            continue 2
        done
        usage
    done
}

executables() {
    local name=$1 var
    shift
    for var; do
        [ -x "${!var}" ] || { echo "$name: no engine at ${!var}" >&2; exit 2; }
        printf -v "$var" '%s' "$(cd "$(dirname "${!var}")" && pwd)/$(basename "${!var}")"
    done
}

out_dir() {
    mkdir -p "${!1}" || exit 2
    printf -v "$1" '%s' "$(cd "${!1}" && pwd)"
}

need() {
    local tool
    for tool; do command -v "$tool" >/dev/null || missing+=("$tool"); done
}

# On the user's own display (WATCH 1) the test needs no X server of its own.
need_display() {
    [ "$1" = 1 ] || need Xvfb xauth
}

# chess.js in the node_modules directory that VAR names, which is made
# absolute; noted in missing when it is not there.
need_chess_js() {
    if [ -f "${!1}/chess.js/package.json" ]; then
        printf -v "$1" '%s' "$(cd "${!1}" && pwd)"
    else
        missing+=("chess.js in ${!1}")
    fi
}

skip_if_missing() {
    if [ ${#missing[@]} -gt 0 ]; then
        echo "$1: not installed: ${missing[*]}; skipping" >&2
        exit 77
    fi
}

make_scratch() {
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-$1.XXXXXX") || exit 1
    trap at_exit EXIT
    trap 'exit 1' INT TERM HUP
}

at_exit() {
    if declare -F cleanup >/dev/null; then cleanup; fi
    stop_display
    rm -rf "$scratch"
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

# pychess's settings in the throw-away home (its "config" file, as the
# preferences dialog saves it): a window that fills the screen, for the
# screenshot; no automatic flag call, no analysing engines beside the game,
# no start-up dialogs; and the LINEs ("name = value").
pychess_settings() {
    mkdir -p "$XDG_CONFIG_HOME/pychess"
    {
        printf '%s\n' '[General]' 'mainwindow_x = 0' 'mainwindow_y = 0' 'mainwindow_width = 1000' \
            'mainwindow_height = 740' "$@" 'autoCallFlag = False' 'analyzer_check = False' \
            'inv_analyzer_check = False' 'dont_show_externals_at_startup = True' 'show_tip_at_startup = False'
    } >"$XDG_CONFIG_HOME/pychess/config"
}

# pychess_driver NAME READY DRIVER ARGS...: runs $python DRIVER ARGS, its
# output in $out/driver.out, in a process group of its own (timeout's; its
# pid in driver_pid) with a limit of $limit seconds: past that, the group's
# processes are listed in $out/processes-at-limit.txt and the group ends.
# The screenshot $shot, if asked for, is taken once the command READY
# succeeds. Sets rc (the driver's status), seconds and over_limit; pychess's
# own log (every line to and from the engines) lands in $out/pychess.log.
pychess_driver() {
    local name=$1 ready=$2 start shot_taken=0
    shift 2
    start=$(date +%s)
    # timeout is only the backstop; watch_until_done keeps the limit itself.
    timeout -k 10 $((limit + 30)) "$python" "$@" >"$out/driver.out" 2>&1 &
    driver_pid=$!
    at_limit() {
        ps -eo pid=,pgid=,stat=,args= | awk -v g="$driver_pid" '$2 == g' >"$out/processes-at-limit.txt"
        echo "$name: the games passed their limit of $limit s" >&2
        kill -TERM -- "-$driver_pid" 2>/dev/null
    }
    shoot() {
        if [ -n "$shot" ] && [ "$shot_taken" = 0 ] && "$ready"; then
            shot_taken=1
            screenshot "$name" "$shot"
        fi
    }
    watch_until_done "$driver_pid" "$start" "$limit" shoot
    rc=$status
    driver_pid=""
    seconds=$(($(date +%s) - start))
    cat "$XDG_DATA_HOME"/pychess/*.log >"$out/pychess.log" 2>/dev/null
}

# A GUI run under timeout has a process group of its own, with its engines:
# a moment to end on TERM, then KILL for what is left.
stop_group() {
    if [ -n "$1" ] && kill -TERM -- "-$1" 2>/dev/null; then
        sleep 0.5
        kill -KILL -- "-$1" 2>/dev/null
    fi
}

wait_until() {
    local tries=$1
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

gone() {
    ! kill -0 "$1" 2>/dev/null
}

watch_until_done() {
    local pid=$1 start=$2 limit=$3 each=${4:-}
    over_limit=0
    while kill -0 "$pid" 2>/dev/null; do
        if [ $(($(date +%s) - start)) -ge "$limit" ]; then
            over_limit=1
            if declare -F at_limit >/dev/null; then at_limit; fi
            kill -TERM "$pid" 2>/dev/null
            break
        fi
        [ -z "$each" ] || "$each"
        sleep 0.2
    done
    wait "$pid" 2>/dev/null
    status=$?
}

. "${BASH_SOURCE[0]%/*}/verdict.sh"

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

# The game in $out/game.txt that the person's player (watched by
# watch_until_done) did not finish: past $limit, WHAT (the log FILE, whose
# last line says where it stood), or stopped early.
player_faults() {
    [ "$over_limit" = 1 ] && fault "the game passed its limit of $limit s; $1 ends with: $(tail -n 1 "$2" 2>/dev/null)"
    if [ "$status" != 0 ] && [ "$over_limit" = 0 ]; then
        fault "the game was not played to its end: $(sed -n 's/^fault //p' "$out/game.txt" 2>/dev/null)"
    fi
}

# The person's take-backs (named TAKEBACK in the GUI) and the game, headed
# LABEL, from $out/game.txt, where the person's colour is on the line KEY.
game_summary() {
    local game=$out/game.txt
    [ -s "$game" ] && ! grep -q '^fault ' "$game" || return 0
    grep '^undo ' "$game" |
        awk -v what="$1" '{ print what " at ply " $2 ", taking back " $4 " " $5 "; the person played " $7 " instead" }'
    echo "$2: the person $(sed -n "s/^$3 //p" "$game"), $(sed -n 's/^result //p' "$game")" \
        "{$(sed -n 's/^reason //p' "$game")}, $(( ($(sed -n 's/^plies //p' "$game") + 1) / 2 )) moves, $seconds s"
}

# The window sits at the top left of an otherwise black screen.
screenshot() {
    if command -v import >/dev/null; then
        import -window root -trim +repage "$2" || echo "$1: screenshot failed" >&2
    else
        echo "$1: no screenshot: imagemagick's import is not installed" >&2
    fi
}
