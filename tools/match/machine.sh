#!/usr/bin/env bash
# The machine a ladder plays on, a "name: value" line each, for the ladder's
# results: the date, the processor, its cores and load, stockfish's version,
# then the lines given as arguments.
#   tools/match/machine.sh [LINE...]
set -euo pipefail
echo "date: $(date -u '+%Y-%m-%d %H:%M UTC')"
echo "cpu: $(lscpu | sed -n 's/^Model name: *//p' | head -1)"
echo "cores: $(nproc)"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "stockfish: $(printf 'uci\nquit\n' | /usr/games/stockfish | sed -n 's/^id name //p')"
[ $# = 0 ] || printf '%s\n' "$@"
