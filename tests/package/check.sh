#!/usr/bin/env bash
# Checks a Debian package of pelvorn without installing it: its name, its
# control fields, exactly which files it holds and how, and lintian's verdict
# (no error and no warning; the remaining notes are printed).
#
#   check.sh DEB ARCH VERSION
#
# Exit status 0 when every check passes, 1 when one fails, 77 when they pass
# but lintian is not installed.
set -uo pipefail
[ $# -eq 3 ] || { echo "usage: check.sh DEB ARCH VERSION" >&2; exit 2; }
deb=$1 arch=$2 version=$3
failures=0
fail() { echo "check: FAIL: $*" >&2; failures=$((failures + 1)); }

[ -f "$deb" ] || { echo "check: FAIL: no package at $deb" >&2; exit 1; }
[ "$(basename "$deb")" = "pelvorn_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = pelvorn ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[[ $(field Maintainer) =~ ^[^\<\>]+\ \<[^@\<\>\ ]+@[^@\<\>\ ]+\>$ ]] || fail "Maintainer: $(field Maintainer)"
# A synopsis and a long description of more than one line.
description=$(field Description)
[ -n "$(head -1 <<<"$description")" ] && [ "$(wc -l <<<"$description")" -ge 3 ] ||
    fail "Description has no synopsis or no long part: $description"
# Dependencies computed by dpkg-shlibdeps: the libraries of this architecture,
# never the 32-bit libraries of amd64 (lib32*, libc6-i386).
depends=$(field Depends)
for library in libc6 libstdc++6 libgcc-s1; do
    [[ ", $depends," == *", $library ("* ]] || fail "Depends lacks $library: $depends"
done
[[ $depends == *lib32* || $depends == *libc6-i386* ]] && fail "Depends names amd64's 32-bit libraries: $depends"

# Contents: exactly these, with these modes and owners.
expected="drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/games/
-rwxr-xr-x root/root ./usr/games/pelvorn
-rwxr-xr-x root/root ./usr/games/pelvorn-uci
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/pelvorn/
-rw-r--r-- root/root ./usr/share/doc/pelvorn/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/pelvorn/copyright
drwxr-xr-x root/root ./usr/share/games/
drwxr-xr-x root/root ./usr/share/games/plugins/
drwxr-xr-x root/root ./usr/share/games/plugins/logos/
-rw-r--r-- root/root ./usr/share/games/plugins/logos/pelvorn-uci.png
-rw-r--r-- root/root ./usr/share/games/plugins/logos/pelvorn.png
drwxr-xr-x root/root ./usr/share/games/plugins/uci/
-rw-r--r-- root/root ./usr/share/games/plugins/uci/pelvorn-uci.eng
drwxr-xr-x root/root ./usr/share/games/plugins/xboard/
-rw-r--r-- root/root ./usr/share/games/plugins/xboard/pelvorn.eng
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man6/
-rw-r--r-- root/root ./usr/share/man/man6/pelvorn-uci.6.gz
-rw-r--r-- root/root ./usr/share/man/man6/pelvorn.6.gz"
actual=$(dpkg-deb -c "$deb" | awk '{print $1, $2, $NF}' | LC_ALL=C sort -k3)
[ "$actual" = "$expected" ] || fail "the package's files differ from the expected ones:
$(diff <(echo "$expected") <(echo "$actual"))"

# The control archive: the md5sums of every file, and the script that dates
# the plugin files at installation.
control=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-check.XXXXXX") || exit 1
trap 'rm -rf "$control"' EXIT
dpkg-deb -e "$deb" "$control/DEBIAN"
[ "$(awk '{print $2}' "$control/DEBIAN/md5sums" 2>/dev/null | sort)" = \
  "$(grep '^-' <<<"$expected" | awk '{sub(/^\.\//, "", $3); print $3}' | sort)" ] ||
    fail "md5sums does not list exactly the package's files"
for plugin in xboard/pelvorn.eng uci/pelvorn-uci.eng; do
    grep -q "^ *touch .*/usr/share/games/plugins/$plugin\b" "$control/DEBIAN/postinst" 2>/dev/null ||
        fail "postinst does not date the plugin file $plugin"
done

if ! command -v lintian >/dev/null; then
    [ $failures -eq 0 ] || exit 1
    echo "check: lintian is not installed; skipping its part" >&2
    exit 77
fi
# lintian warns when run as root; that line is no finding about the package.
report=$(lintian --display-info --display-experimental --pedantic --fail-on error,warning "$deb" 2>&1)
status=$?
report=$(grep -v '^running with root privileges is not recommended!$' <<<"$report")
[ -n "$report" ] && echo "lintian:"$'\n'"$report"
[ $status -eq 0 ] || fail "lintian reports an error or a warning (status $status)"

[ $failures -eq 0 ] && echo "check: PASS $(basename "$deb")"
[ $failures -eq 0 ]
