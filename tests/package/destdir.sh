#!/usr/bin/env bash
# make install's layout: installs the component "pelvorn" of BUILD below
# OUT/stage with prefix /usr/local, as "make install DESTDIR=OUT/stage" does,
# and checks that exactly the engine and its files land there.
#
#   destdir.sh BUILD OUT
set -uo pipefail
[ $# -eq 2 ] || { echo "usage: destdir.sh BUILD OUT" >&2; exit 2; }
build=$1 out=$2
stage=$out/stage
rm -rf "$out" && mkdir -p "$out" || exit 1
failures=0
fail() { echo "destdir: FAIL: $*" >&2; failures=$((failures + 1)); }

# The plugins' times must be that of the install, not of the source files.
started=$(date +%s)
DESTDIR=$stage cmake --install "$build" --component pelvorn --prefix /usr/local >"$out/install.log" 2>&1 ||
    { cat "$out/install.log" >&2; fail "cmake --install failed"; exit 1; }

expected="-rwxr-xr-x usr/local/games/pelvorn
-rwxr-xr-x usr/local/games/pelvorn-uci
-rw-r--r-- usr/local/share/doc/pelvorn/changelog.gz
-rw-r--r-- usr/local/share/doc/pelvorn/copyright
-rw-r--r-- usr/local/share/games/plugins/logos/pelvorn-uci.png
-rw-r--r-- usr/local/share/games/plugins/logos/pelvorn.png
-rw-r--r-- usr/local/share/games/plugins/uci/pelvorn-uci.eng
-rw-r--r-- usr/local/share/games/plugins/xboard/pelvorn.eng
-rw-r--r-- usr/local/share/man/man6/pelvorn-uci.6.gz
-rw-r--r-- usr/local/share/man/man6/pelvorn.6.gz"
actual=$(cd "$stage" && find . -type f -printf '%M %P\n' | LC_ALL=C sort -k2)
[ "$actual" = "$expected" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual"))"

# Each plugin file in the directory of its protocol, three lines: the magic
# line, the command and the games it plays; and a logo by the command's name.
for plugin in xboard/pelvorn uci/pelvorn-uci; do
    eng=$stage/usr/local/share/games/plugins/$plugin.eng command=${plugin#*/}
    [ "$(cat "$eng" 2>/dev/null)" = "plugin spec 0.0"$'\n'"$command"$'\n'chess ] ||
        fail "$plugin.eng is not the three-line plugin file: $(cat "$eng" 2>/dev/null)"
    [ "$(stat -c %Y "$eng" 2>/dev/null || echo 0)" -ge "$started" ] ||
        fail "$plugin.eng keeps an older time than the install's, so xboard would not see it as new"
    file -b "$stage/usr/local/share/games/plugins/logos/$command.png" | grep -q '^PNG image data, 100 x 50,' ||
        fail "the logo $command.png is not a PNG of 100 x 50"
done
cmp -s "$stage"/usr/local/share/games/plugins/logos/{pelvorn,pelvorn-uci}.png &&
    fail "the two logos are the same picture"

# The manual pages are whole and render without a complaint from groff.
for page in pelvorn pelvorn-uci; do
    man=$stage/usr/local/share/man/man6/$page.6.gz
    title=$(tr '[:lower:]' '[:upper:]' <<<"$page" | sed 's/-/\\\\-/')
    if gzip -t "$man" 2>/dev/null; then
        zcat "$man" | head -1 | grep -q "^\.TH $title 6 " || fail "$page.6 does not begin with its .TH line"
        warnings=$(zcat "$man" | groff -man -Tutf8 -ww -z 2>&1)
        [ -z "$warnings" ] || fail "groff warns about $page.6: $warnings"
    else
        fail "$page.6.gz is not a whole gzip file"
    fi
done

# pelvorn-uci's manual page gives the levels the engine was built with.
rows=$(sed -n 's/^ *{\([0-9]*\), \([0-9]*\)},$/\1 \2/p' "$build/generated/protocol/levels_table.h")
[ -n "$rows" ] || fail "no levels in $build/generated/protocol/levels_table.h"
page=$(zcat "$stage/usr/local/share/man/man6/pelvorn-uci.6.gz" 2>/dev/null)
while read -r depth rating; do
    grep -q "depth $depth about $rating (" <<<"$page" || fail "pelvorn-uci.6 does not rate depth $depth $rating"
done <<<"$rows"

[ $failures -eq 0 ] && echo "destdir: PASS"
[ $failures -eq 0 ]
