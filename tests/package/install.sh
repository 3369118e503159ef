#!/usr/bin/env bash
# Installs the package on this machine with dpkg, as a user would, and checks
# what the user gets: the engines answer in /usr/games, man finds their
# pages, and xboard adds both to its engine list through the plugin files.
# Then removes and purges the package and checks that nothing of it is left.
#
#   install.sh DEB NAME      (NAME: the engine's name, "Pelvorn Velkarune 0.0.1")
#
# Needs root, for dpkg. Exit status 0 when every check passes, 1 when one
# fails, 77 when it cannot run here (not root, pelvorn already installed) or
# when the checks pass but man or xboard with Xvfb and xauth is missing.
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: install.sh DEB NAME" >&2; exit 2; }
deb=$1 name=$2
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "install: $*; skipping" >&2; exit 77; }

[ "$(id -u)" -eq 0 ] || skip "not root (dpkg -i needs root)"
[ -f "$deb" ] || { echo "install: FAIL: no package at $deb" >&2; exit 1; }
# Never replace or remove a pelvorn that someone installed on purpose.
if dpkg-query -W -f='${Status}' pelvorn 2>/dev/null | grep -qv 'not-installed'; then
    skip "a pelvorn package is installed on this machine (dpkg -P pelvorn removes it)"
fi
# xboard would list pelvorn from there as well, and prove nothing about ours.
[ -e /usr/local/share/games/plugins/xboard/pelvorn.eng ] ||
    [ -e /usr/local/share/games/plugins/uci/pelvorn-uci.eng ] &&
    skip "pelvorn is installed under /usr/local (make install)"

PATH=$PATH:/usr/games:/usr/sbin:/sbin
missing=()
command -v man >/dev/null || missing+=(man)
for tool in xboard Xvfb xauth; do command -v $tool >/dev/null || missing+=($tool); done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-install.XXXXXX") || exit 1
installed=0 xvfb_pid="" user=""
failures=0
fail() { echo "install: FAIL: $*" >&2; failures=$((failures + 1)); }

# dpkg waits for no lock; others may be installing packages right now.
dpkg_locked() {
    local try output status
    for try in $(seq 120); do
        output=$(dpkg "$@" 2>&1) && { echo "$output"; return 0; }
        status=$?
        grep -q 'locked' <<<"$output" || { echo "$output" >&2; return $status; }
        sleep 5
    done
    echo "$output" >&2
    return $status
}

cleanup() {
    [ $installed = 1 ] && dpkg_locked -P pelvorn >/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    [ -n "$user" ] && userdel "$user" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# Every path in the package, with what stands there now: the same list after
# the removal means nothing was left behind (and nothing taken away).
paths=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\.##; s#/$##' | grep .)
snapshot() {
    local path
    for path in $paths; do
        if [ -L "$path" ]; then echo "link $path"
        elif [ -d "$path" ]; then echo "directory $path"
        elif [ -e "$path" ]; then echo "file $path"
        else echo "absent $path"
        fi
    done
}
before=$(snapshot)
dpkg_records() { find /var/lib/dpkg/info -maxdepth 1 -name 'pelvorn[.:]*' | sort; }
records_before=$(dpkg_records)

source "$here/xboard-session.sh"
xboard_ok=0
if [ ${#missing[@]} -eq 0 ]; then
    xboard_setup && xboard_ok=1
fi
real_rc_before=$(xboard_real_rc_state)

# A user who has used xboard since the package was made: settings saved
# later than the time the plugin file has in the package, but earlier than
# the installation (xboard compares whole seconds). So xboard sees the plugin
# as new only if the installation dates it.
if [ $xboard_ok = 1 ]; then
    if xboard_session before; then
        engines=$(xboard_engines)
        grep -E '^pelvorn(-uci)?( |$)' <<<"$engines" && fail "xboard lists pelvorn before the installation"
        dpkg-deb -x "$deb" "$scratch/unpacked"
        packed=$(stat -c %Y "$scratch/unpacked/usr/share/games/plugins/xboard/pelvorn.eng" \
            "$scratch/unpacked/usr/share/games/plugins/uci/pelvorn-uci.eng" | sort -n | tail -1)
        while [ "$(date +%s)" -lt $((packed + 2)) ]; do sleep 0.2; done
        touch -d "@$(($(date +%s) - 1))" "$xboard_rc"
    else
        xboard_ok=0
    fi
fi

# The installation. --path-include keeps the manual page and the copyright
# even where dpkg is set to leave out /usr/share/man or /usr/share/doc (as in
# slim container images).
dpkg_locked --path-include=/usr/share/man/man6/pelvorn.6.gz --path-include=/usr/share/man/man6/pelvorn-uci.6.gz --path-include='/usr/share/doc/pelvorn/*' \
    -i "$deb" >"$scratch/dpkg-install.out" || { fail "dpkg -i failed"; exit 1; }
installed=1

# The engine answers the handshake in a directory of its own and writes its
# log there.
mkdir "$scratch/engine"
(cd "$scratch/engine" && printf 'xboard\nprotover 2\nquit\n' | /usr/games/pelvorn >out 2>err)
status=$?
[ $status -eq 0 ] || fail "/usr/games/pelvorn ended with status $status"
features="feature ping=0 setboard=0 usermove=0 memory=0 sigint=0 sigterm=0 myname=\"$name\""
[ "$(cat "$scratch/engine/out")" = "$features"$'\n'"feature done=1" ] ||
    fail "/usr/games/pelvorn answered: $(cat "$scratch/engine/out")"
[ -s "$scratch/engine/err" ] && fail "/usr/games/pelvorn wrote to standard error: $(cat "$scratch/engine/err")"
head -1 "$scratch/engine/pelvorn.log" 2>/dev/null | grep -q "^\*\* $name Linux 64-bit " ||
    fail "pelvorn.log does not begin with the banner: $(head -1 "$scratch/engine/pelvorn.log" 2>/dev/null)"

# The UCI program answers its handshake and writes no file.
mkdir "$scratch/uci"
(cd "$scratch/uci" && printf 'uci\nquit\n' | /usr/games/pelvorn-uci >out 2>err) ||
    fail "/usr/games/pelvorn-uci ended with status $?"
grep -qx "id name $name" "$scratch/uci/out" && grep -qx uciok "$scratch/uci/out" ||
    fail "/usr/games/pelvorn-uci answered: $(cat "$scratch/uci/out")"
[ -s "$scratch/uci/err" ] && fail "/usr/games/pelvorn-uci wrote to standard error: $(cat "$scratch/uci/err")"
[ "$(ls "$scratch/uci")" = "$(printf 'err\nout')" ] || fail "/usr/games/pelvorn-uci wrote a file: $(ls "$scratch/uci")"

if command -v man >/dev/null; then
    page=$(man -w pelvorn 2>&1) || fail "man -w pelvorn finds no page: $page"
    man -aw pelvorn 2>/dev/null | grep -qx /usr/share/man/man6/pelvorn.6.gz ||
        fail "man does not find /usr/share/man/man6/pelvorn.6.gz: $page"
    man -aw pelvorn-uci 2>/dev/null | grep -qx /usr/share/man/man6/pelvorn-uci.6.gz ||
        fail "man does not find /usr/share/man/man6/pelvorn-uci.6.gz"
fi

# xboard started once more by the same user adds the new plugins' engines to
# its list and saves it on exit: pelvorn from plugins/xboard/, pelvorn-uci
# from plugins/uci/ with the flag that has xboard start it as a UCI engine.
xboard_entries=(pelvorn "pelvorn-uci -fUCI")
if [ $xboard_ok = 1 ]; then
    if xboard_session after; then
        engines=$(xboard_engines)
        for entry in "${xboard_entries[@]}"; do
            grep -qxF -- "$entry" <<<"$engines" ||
                fail "xboard did not add \"$entry\" to its engine list; the list is:"$'\n'"$engines"
        done
    else
        xboard_ok=0
    fi
fi

# Removal leaves none of the package's files, purging none of its records.
dpkg_locked -r pelvorn >"$scratch/dpkg-remove.out" || fail "dpkg -r failed"
after=$(snapshot)
[ "$after" = "$before" ] || fail "after dpkg -r the package's paths are not as before:
$(diff <(echo "$before") <(echo "$after"))"
dpkg_locked -P pelvorn >"$scratch/dpkg-purge.out" || fail "dpkg -P failed"
installed=0
[ "$(dpkg_records)" = "$records_before" ] || fail "dpkg keeps records of pelvorn after the purge: $(dpkg_records)"
dpkg-query -W -f='${Status}' pelvorn 2>/dev/null | grep -qv 'not-installed' &&
    fail "dpkg still knows pelvorn: $(dpkg-query -W -f='${Status}' pelvorn)"

[ "$(xboard_real_rc_state)" = "$real_rc_before" ] || fail "the real ~/.xboardrc has changed"

if [ $failures -gt 0 ]; then exit 1; fi
if [ ${#missing[@]} -gt 0 ]; then
    skip "the other checks passed, but ${missing[*]} is missing for the rest"
fi
[ $xboard_ok = 1 ] || { echo "install: FAIL: xboard could not be run" >&2; exit 1; }
echo "install: PASS"
