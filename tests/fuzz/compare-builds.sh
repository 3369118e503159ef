#!/usr/bin/env bash
# Runs every input of whole fuzz corpora through the 64-bit and the 32-bit
# engine and compares them byte for byte (standard output and error, the log
# but its banner, the exit status), every command of every input. Builds both
# engines and the comparison first.
#
#   tests/fuzz/compare-builds.sh [--jobs N] DIR...            command streams (session, reader)
#   tests/fuzz/compare-builds.sh [--jobs N] --moves DIR...    move-input inputs, as their sessions
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
JOBS=12
KIND=--sessions
DIRS=()
while [ $# -gt 0 ]; do
    case $1 in
    --jobs) JOBS=$2; shift 2 ;;
    --moves) KIND=--moves; shift ;;
    *) DIRS+=("$KIND" "$(cd "$1" && pwd)"); shift ;;
    esac
done
[ ${#DIRS[@]} -gt 0 ] || { echo "usage: tests/fuzz/compare-builds.sh [--jobs N] [--moves] DIR..." >&2; exit 2; }
cd "$ROOT"
make -s build64 build32 >/dev/null
cmake --build build/64 --target pelvorn-compare-builds >/dev/null
exec build/64/tests/fuzz/pelvorn-compare-builds build/64/pelvorn build/32/pelvorn --jobs "$JOBS" "${DIRS[@]}"
