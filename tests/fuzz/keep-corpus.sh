#!/usr/bin/env bash
# Keeps what a target's working corpus (build/fuzz/TARGET/corpus) has found
# in tests/fuzz/corpus/TARGET, minimised with libFuzzer's merge: every input
# that reaches code no other reaches, and then, among the short inputs,
# those that add hit counts, so that a few hundred small files stay. The
# named seeds of the session corpus stay as they are, and so do the
# reader's long inputs (below).
#
#   tests/fuzz/keep-corpus.sh TARGET [MAXBYTES]
#
# MAXBYTES is the length up to which an input may stay for its hit counts
# (reader 512, moves 64, session and uci 1024). FUZZ_OUT as for run.sh.
set -euo pipefail
TARGET=${1:?usage: tests/fuzz/keep-corpus.sh reader|moves|session|uci [MAXBYTES]}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
OUT=${FUZZ_OUT:-build/fuzz}
FUZZER=$OUT/$TARGET/fuzzer
KEPT=tests/fuzz/corpus/$TARGET
WORK=$OUT/$TARGET/corpus
case $TARGET in
reader) MAXBYTES=${2:-512} ;;
moves) MAXBYTES=${2:-64} ;;
session | uci) MAXBYTES=${2:-1024} ;;
*) echo "keep-corpus: no target named $TARGET" >&2; exit 2 ;;
esac
[ -x "$FUZZER" ] || { echo "keep-corpus: no $FUZZER; run tests/fuzz/run.sh first" >&2; exit 2; }
mkdir -p "$KEPT" "$WORK"

NEW=$(mktemp -d)
SHORT=$(mktemp -d)
trap 'rm -rf "$NEW" "$SHORT"' EXIT
# Seeds have names; what libFuzzer keeps is named by its hash.
find "$KEPT" -maxdepth 1 -type f -regextype posix-extended ! -regex '.*/[0-9a-f]{40}' -exec cp {} "$NEW/" \;
# The reader's long inputs come from a run at the real text limit
# (FUZZ_READER_LIMIT=4096), which the shrunk build cannot judge: they stay.
if [ "$TARGET" = reader ]; then find "$KEPT" -maxdepth 1 -type f -size +"$MAXBYTES"c -exec cp {} "$NEW/" \;; fi
"$FUZZER" -merge=1 -use_counters=0 -timeout=30 -rss_limit_mb=2048 "$NEW" "$KEPT" "$WORK" 2>&1 | grep MERGE-OUTER | tail -1
find "$KEPT" "$WORK" -maxdepth 1 -type f -size -$((MAXBYTES + 1))c -exec cp {} "$SHORT/" \;
"$FUZZER" -merge=1 -timeout=30 -rss_limit_mb=2048 "$NEW" "$SHORT" 2>&1 | grep MERGE-OUTER | tail -1
rm -f "$KEPT"/*
cp "$NEW"/* "$KEPT/"
echo "keep-corpus: $KEPT holds $(find "$KEPT" -type f | wc -l) inputs"
