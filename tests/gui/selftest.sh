#!/usr/bin/env bash
# Shows that the GUI match catches what it is there to catch: plays short
# matches in xboard with stand-ins that break pelvorn in one way each (see
# standins/), and one whose opponent crashes, and checks the verdicts.
#
#   selftest.sh PELVORN OUTDIR
#
# Exit status 0 when every verdict is the expected one, 77 when xboard, Xvfb,
# xauth or fairymax is not installed, 1 otherwise.
set -uo pipefail

[ $# = 2 ] || { echo "usage: selftest.sh PELVORN OUTDIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
REAL_PELVORN=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
export REAL_PELVORN
mkdir -p "$2" && out=$(cd "$2" && pwd) || exit 2

# name, stand-in (or pelvorn itself), expected verdict, text the report must hold
cases=(
    "illegal-move|$here/standins/illegal-move.sh|FAIL|ended by 'Xboard: Forfeit due to invalid move: e2e5"
    "crash|$here/standins/crash.sh|FAIL|first chess program"
    "hang|$here/standins/hang.sh|FAIL|pelvorn did not move before the time limit"
    "garbled-move|$here/standins/garbled-move.sh|FAIL|pelvorn refused a move that xboard sent"
    "stray-line|$here/standins/stray-line.sh|FAIL|read from pelvorn a line that is no protocol line: stray"
    "opponent-crash|$REAL_PELVORN|PASS|the opponent crashed"
)

pids=()
for case in "${cases[@]}"; do
    IFS='|' read -r name engine _ _ <<<"$case"
    path=$PATH
    # The opponent stand-in comes first on PATH, where match.sh looks for fairymax.
    [ "$name" = opponent-crash ] && path=$here/standins/bin:$PATH
    PATH=$path "$here/match.sh" -g 2 -m 30 -l 30 "$engine" "$out/$name" >"$out/$name.txt" 2>&1 &
    pids+=($!)
done
skipped=0
for pid in "${pids[@]}"; do
    wait "$pid"
    [ $? = 77 ] && skipped=1
done
if [ $skipped = 1 ]; then
    cat "$out/illegal-move.txt" >&2
    exit 77
fi

failed=0
for case in "${cases[@]}"; do
    IFS='|' read -r name _ verdict text <<<"$case"
    report=$out/$name.txt
    if grep -qx "$verdict" "$report" 2>/dev/null || grep -q "^$verdict: " "$report" 2>/dev/null; then
        if grep -qF -- "$text" "$report"; then
            echo "ok: $name: $verdict, with \"$text\""
            continue
        fi
    fi
    echo "WRONG: $name: expected $verdict with \"$text\"; the report was:"
    sed 's/^/    /' "$report"
    failed=1
done
exit $failed
