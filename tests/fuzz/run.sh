#!/usr/bin/env bash
# Fuzzes the command reader and the command loop for SECONDS seconds.
# Builds the libFuzzer target with clang, then runs it on a working copy of
# the seed corpus and the regression inputs, with the command dictionary.
# Fails on any crash, timeout, leak, sanitizer report or range-check exit;
# the input that caused it is left in build/fuzz/artifacts/.
#
#   tests/fuzz/run.sh SECONDS      (FUZZ_WORKERS=N runs N processes in fork mode)
set -euo pipefail
SECONDS_TO_RUN=${1:?usage: tests/fuzz/run.sh SECONDS}
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
OUT=build/fuzz
TARGET=$OUT/command_fuzzer
mkdir -p "$OUT/corpus" "$OUT/artifacts"

CXX=${FUZZ_CXX:-clang++}
SOURCES=$(find src -name '*.cpp' ! -name main.cpp | sort)
# Rebuild when any source or the harness is newer than the target.
if [ ! -x "$TARGET" ] || [ -n "$(find src tests/fuzz -newer "$TARGET" -type f \( -name '*.cpp' -o -name '*.h' -o -name source_location \) | head -1)" ]; then
    echo "fuzz: building $TARGET"
    # tests/fuzz/compat supplies <source_location> for clang 14 with libstdc++.
    FLAGS="-std=c++20 -O2 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
        -Itests/fuzz/compat -Isrc -Wall -Wextra"
    rm -rf "$OUT/obj" && mkdir -p "$OUT/obj"
    # The engine gets coverage feedback; the harness does not, so that the
    # fuzzer is not steered by the oracle's own comparisons.
    export CXX FLAGS OUT
    # shellcheck disable=SC2016
    echo "$SOURCES" | xargs -P 4 -I{} sh -c \
        '$CXX $FLAGS -fsanitize=fuzzer-no-link -c {} -o "$OUT/obj/$(echo {} | tr / _).o"'
    # shellcheck disable=SC2086
    "$CXX" $FLAGS -c tests/fuzz/command_fuzzer.cpp -o "$OUT/obj/command_fuzzer.o"
    # --wrap=_Exit lets the harness turn the engine's range-check exit into a crash.
    # shellcheck disable=SC2086
    "$CXX" $FLAGS -fsanitize=fuzzer -Wl,--wrap=_Exit "$OUT"/obj/*.o -o "$TARGET.tmp"
    mv "$TARGET.tmp" "$TARGET"
fi

# The working corpus grows from run to run; the seeds and the regression
# inputs are copied in anew each time.
cp -f tests/fuzz/corpus/* "$OUT/corpus/"
if compgen -G 'tests/fuzz/regressions/*' >/dev/null; then cp -f tests/fuzz/regressions/* "$OUT/corpus/"; fi

WORKERS=${FUZZ_WORKERS:-1}
FORK=()
if [ "$WORKERS" -gt 1 ]; then FORK=(-fork="$WORKERS" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0); fi

# An input holds at most 20000 bytes, enough for lines past the 4096-character
# cut, and the harness stops it after a few searches, so one input takes well
# under a second; 30 seconds means a hang.
set +e
"$TARGET" "${FORK[@]}" -max_total_time="$SECONDS_TO_RUN" -max_len=20000 -timeout=30 -rss_limit_mb=2048 \
    -dict=tests/fuzz/commands.dict -artifact_prefix="$OUT/artifacts/" -print_final_stats=1 \
    "$OUT/corpus" 2>&1 | tee "$OUT/last-run.log"
STATUS=${PIPESTATUS[0]}
set -e
if [ "$STATUS" -ne 0 ]; then
    echo "fuzz: FAILED (status $STATUS); see $OUT/last-run.log and $OUT/artifacts/" >&2
    exit 1
fi
echo "fuzz: clean after $SECONDS_TO_RUN seconds"
