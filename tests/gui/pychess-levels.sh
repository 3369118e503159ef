#!/usr/bin/env bash
# pychess's strength slider against pelvorn-uci on a virtual display
# (pychess-levels.py): the slider at 2, where pychess sends "go depth 2", and
# at 20, where it sends the clocks and pelvorn-uci searches its default
# depth, 4. Each level's first search must go exactly that deep.
#
#   pychess-levels.sh PELVORN-UCI OUTDIR
#
# OUTDIR receives levels.txt (per level pychess's "go", the info depths and
# the bestmove), pychess's own log (pychess.log) and the driver's output
# (driver.out). Exit status 0 when the checks pass, 1 when not; 77 when
# pychess, Xvfb or xauth is not installed; 2 for wrong usage.
set -uo pipefail

[ $# = 2 ] || { sed -n '7s/^# //p' "$0" >&2; exit 2; }
engine=$1 out=$2
here=$(cd "$(dirname "$0")" && pwd)
. "$here/display.sh"
# pychess runs on the system's Python, whatever python3 comes first on PATH.
python=/usr/bin/python3
{ [ -x $python ] && $python -c 'import pychess' 2>/dev/null; } || missing+=(pychess)
need_display 0
skip_if_missing pychess-levels

[ -x "$engine" ] || { echo "pychess-levels: no engine at $engine" >&2; exit 2; }
mkdir -p "$out" || exit 2
out=$(cd "$out" && pwd)
rm -rf "$out/engine" && rm -f "$out"/{levels.txt,pychess.log,driver.out}
# pychess lists an engine under the name of the binary it was given.
mkdir -p "$out/engine"
ln -s "$(cd "$(dirname "$engine")" && pwd)/$(basename "$engine")" "$out/engine/pelvorn-uci"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/pelvorn-pychess-levels.XXXXXX") || exit 1
trap 'stop_display; rm -rf "$scratch"' EXIT
trap 'exit 1' INT TERM HUP
use_display pychess-levels "$scratch" 0 play
private_home "$scratch"

# In the foreground: timeout ends the driver and its engines at the limit.
timeout -k 10 240 $python "$here/pychess-levels.py" --engine "$out/engine/pelvorn-uci" --out "$out" \
    --level 2:2 --level 20:4 >"$out/driver.out" 2>&1
rc=$?
cat "$XDG_DATA_HOME"/pychess/*.log >"$out/pychess.log" 2>/dev/null
grep -E '^(level|strength|pychess-levels)' "$out/driver.out"
if [ $rc = 0 ] && [ "$(grep -c . "$out/levels.txt" 2>/dev/null)" = 2 ]; then
    echo PASS
    exit 0
fi
echo "FAIL: the driver ended with status $rc; its output ends with:"
tail -n 5 "$out/driver.out"
exit 1
