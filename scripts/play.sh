#!/usr/bin/env bash
# Starts pelvorn against a human: in xboard when it and a display are there,
# otherwise in this terminal (type "new", moves such as e2e4, "go", "quit").
set -euo pipefail
engine=$(realpath "$1")
xboard=$(command -v xboard || true)
[ -n "$xboard" ] || [ ! -x /usr/games/xboard ] || xboard=/usr/games/xboard
if [ -n "$xboard" ] && [ -n "${DISPLAY:-}" ]; then
    # The engine keeps its log in the directory xboard starts it in. It only
    # moves after "go", which xboard sends when the engine is to play white;
    # it has no clock, so xboard must not flag it.
    exec "$xboard" -fcp "$engine" -fd "$(dirname "$engine")" -xautoflag -initialMode MachineWhite
fi
echo "pelvorn: no xboard or no display; talking to the engine here (its log: ./pelvorn.log)" >&2
exec "$engine"
