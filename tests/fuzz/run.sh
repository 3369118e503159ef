#!/usr/bin/env bash
# Fuzzes the places where outside input enters the engine, each with a
# libFuzzer target of its own, for SECONDS seconds per target:
#
#   reader   the command reader alone, from a pipe and from a terminal,
#            held to the reading rules after every text (reader_fuzzer.cpp)
#   moves    move input in force mode with "new" now and then, held to a
#            reference game after every step (move_fuzzer.cpp)
#   session  the whole command loop with its searches (command_fuzzer.cpp)
#   uci      the UCI front end, FEN set-up and searches included
#            (uci_fuzzer.cpp)
#
# Several targets run side by side. Fails on any crash, timeout, leak,
# sanitizer report, range-check exit or failed check; the input that caused
# it is left in build/fuzz/TARGET/artifacts/.
#
#   tests/fuzz/run.sh SECONDS [TARGET...]    all four when none is named
#   FUZZ_WORKERS=N    N processes per target (fork mode)
#   FUZZ_READER_LIMIT=N    the reader target's text limit (below)
#   FUZZ_OUT=DIR      where the targets, corpora and artifacts go (build/fuzz)
set -euo pipefail
SECONDS_TO_RUN=${1:?usage: tests/fuzz/run.sh SECONDS [reader|moves|session|uci]...}
shift
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(reader moves session uci)
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
cd "$ROOT"
OUT=${FUZZ_OUT:-build/fuzz}
CXX=${FUZZ_CXX:-clang++}
# cmake/compat supplies <source_location> for clang 14 with libstdc++.
# pelvorn-uci's table of levels is made from docs/levels.json, as the CMake builds make it.
GENERATED=$(realpath -m "$OUT/generated")
mkdir -p "$GENERATED/protocol"
cmake -DJSON="$ROOT/docs/levels.json" -DOUT="$GENERATED/protocol/levels_table.h" -P cmake/levels.cmake
COMMON="-std=c++20 -O2 -g -fno-omit-frame-pointer -Icmake/compat -Isrc -I$GENERATED -Itests -Wall -Wextra -Wshadow"
# The session target runs the whole engine under AddressSanitizer and
# UndefinedBehaviorSanitizer. The two fast targets keep the checks of
# arithmetic, bounds and values and leave those of pointers and memory to
# the session target (every table of the engine is range-checked anyway),
# and get coverage counters alone, without comparison tracing: together
# that makes them three to four times as fast, and speed is what they are for.
FULL="$COMMON -fsanitize=address,undefined -fno-sanitize-recover=all"
FAST="$COMMON -fno-sanitize-recover=all -fsanitize=signed-integer-overflow,shift,integer-divide-by-zero,bounds,bool,enum"
FAST="$FAST,return,unreachable,vla-bound,float-cast-overflow"
COUNTERS=-fsanitize-coverage=inline-8bit-counters,pc-table
# The reader target shrinks the engine's 4096-character limit on a text, so
# that inputs of a few hundred bytes reach the cut again and again; the
# reader's code is the same for any limit.
READER_LIMIT=${FUZZ_READER_LIMIT:-24}
READER_FLAGS="$FAST -DPELVORN_MAXCOMMAND=$READER_LIMIT"
# Twenty cuts of the shrunk limit fit in an input; two and more of the real one.
READER_MAXLEN=$((READER_LIMIT < 100 ? 512 : 2 * READER_LIMIT + 800))

# Whether $1 is missing or older than a source in the directories after it.
stale() {
    local file=$1
    shift
    [ ! -e "$file" ] || [ -n "$(find "$@" -newer "$file" -type f \
        \( -name '*.cpp' -o -name '*.h' -o -name source_location -o -name run.sh \) | head -1)" ]
}

# The engine with coverage feedback for the moves and session targets: $1
# names the set, $2 holds the flags. The harnesses get no coverage
# feedback, so that the fuzzer is not steered by the oracles' own
# comparisons.
build_engine() {
    local objects=$OUT/obj/$1
    stale "$objects.stamp" src cmake/compat tests/fuzz/run.sh || return 0
    echo "fuzz: building the engine's objects ($1)"
    rm -rf "$objects" && mkdir -p "$objects"
    export CXX FLAGS=$2 OBJECTS=$objects
    # shellcheck disable=SC2016
    find src -name '*.cpp' ! -name '*main.cpp' | sort | xargs -P 4 -I{} sh -c \
        '$CXX $FLAGS -c {} -o "$OBJECTS/$(echo {} | tr / _).o"'
    touch "$objects.stamp"
}

build_target() {
    local target=$1 binary=$OUT/$1/fuzzer
    mkdir -p "$OUT/$target/corpus" "$OUT/$target/artifacts" "$OUT/obj/$target"
    case $target in
    moves) build_engine engine-moves "$FAST $COUNTERS" ;;
    session | uci) build_engine engine-session "$FULL -fsanitize=fuzzer-no-link" ;;
    esac
    # A reader built for another limit is stale too.
    if [ "$target" = reader ] && [ "$(cat "$OUT/reader/limit" 2>/dev/null)" != "$READER_LIMIT" ]; then rm -f "$binary"; fi
    stale "$binary" src tests/fuzz tests/support || return 0
    echo "fuzz: building $binary"
    local obj=$OUT/obj/$target
    # shellcheck disable=SC2086
    case $target in
    reader)
        "$CXX" $READER_FLAGS $COUNTERS -c src/protocol/reader.cpp -o "$obj/reader.o"
        "$CXX" $READER_FLAGS -c tests/fuzz/reader_fuzzer.cpp -o "$obj/reader_fuzzer.o"
        "$CXX" $READER_FLAGS -c tests/fuzz/terminal_stand_in.cpp -o "$obj/terminal_stand_in.o"
        # --wrap lets the terminal stand-in answer isatty() for its stream.
        "$CXX" $READER_FLAGS -fsanitize=fuzzer -Wl,--wrap=isatty,--wrap=fileno "$obj"/*.o -o "$binary.tmp"
        echo "$READER_LIMIT" >"$OUT/reader/limit"
        ;;
    moves | session | uci)
        local harness=move_fuzzer flags=$FAST engine=$target
        [ "$target" = moves ] || { harness=command_fuzzer; flags=$FULL; }
        # The UCI front end runs on the session target's engine objects.
        [ "$target" = uci ] && { harness=uci_fuzzer; engine=session; }
        "$CXX" $flags -c "tests/fuzz/$harness.cpp" -o "$obj/$harness.o"
        # The recounts of what the engine derives from the board, which the
        # move-input target's state check calls.
        local oracle
        for oracle in oracle plain_moves plain_assessment; do
            "$CXX" $flags -c "tests/support/$oracle.cpp" -o "$obj/$oracle.o"
        done
        # --wrap=_Exit lets the harness turn the engine's range-check exit into a crash.
        "$CXX" $flags -fsanitize=fuzzer -Wl,--wrap=_Exit "$OUT/obj/engine-$engine"/*.o "$obj/$harness.o" \
            "$obj/oracle.o" "$obj/plain_moves.o" "$obj/plain_assessment.o" -o "$binary.tmp"
        ;;
    *)
        echo "fuzz: no target named $target (reader, moves, session, uci)" >&2
        exit 2
        ;;
    esac
    mv "$binary.tmp" "$binary"
}

# Per target: the longest input, the time that means a hang, extra options.
# A reader input holds a few hundred bytes (READER_MAXLEN). A moves input is
# a game of up to eighty steps or so, enough for castling, en passant and
# promotions. A session input holds at most 20000 bytes, enough for lines
# past the 4096-character cut, and the harness stops it after a few
# searches, so one input takes well under a second.
options() {
    case $1 in
    reader) echo "-max_len=$READER_MAXLEN -timeout=10 -dict=tests/fuzz/commands.dict" ;;
    moves) echo "-max_len=160 -timeout=10" ;;
    session) echo "-max_len=20000 -timeout=30 -rss_limit_mb=2048 -dict=tests/fuzz/commands.dict" ;;
    uci) echo "-max_len=20000 -timeout=30 -rss_limit_mb=2048 -dict=tests/fuzz/uci.dict" ;;
    esac
}

# The working corpus grows from run to run; the kept corpus and the
# regression inputs are copied in anew each time. The reader also starts
# from the sessions, which are command streams too.
seed() {
    local target=$1 from
    for from in "tests/fuzz/corpus/$target" "tests/fuzz/regressions/$target"; do
        if compgen -G "$from/*" >/dev/null; then cp -f "$from"/* "$OUT/$target/corpus/"; fi
    done
    if [ "$target" = reader ]; then cp -f tests/fuzz/corpus/session/* "$OUT/$target/corpus/"; fi
}

WORKERS=${FUZZ_WORKERS:-1}
FORK=()
if [ "$WORKERS" -gt 1 ]; then FORK=(-fork="$WORKERS" -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0); fi

run_target() {
    local target=$1
    # shellcheck disable=SC2046
    "$OUT/$target/fuzzer" "${FORK[@]}" -max_total_time="$SECONDS_TO_RUN" $(options "$target") \
        -artifact_prefix="$OUT/$target/artifacts/" -print_final_stats=1 "$OUT/$target/corpus"
}

for target in "${TARGETS[@]}"; do
    build_target "$target"
    seed "$target"
done

FAILED=()
if [ ${#TARGETS[@]} -eq 1 ]; then
    set +e
    run_target "${TARGETS[0]}" 2>&1 | tee "$OUT/${TARGETS[0]}/last-run.log"
    [ "${PIPESTATUS[0]}" -eq 0 ] || FAILED+=("${TARGETS[0]}")
    set -e
else
    declare -A PIDS
    for target in "${TARGETS[@]}"; do
        echo "fuzz: $target for $SECONDS_TO_RUN seconds, log in $OUT/$target/last-run.log"
        run_target "$target" >"$OUT/$target/last-run.log" 2>&1 &
        PIDS[$target]=$!
    done
    for target in "${TARGETS[@]}"; do
        wait "${PIDS[$target]}" || FAILED+=("$target")
        # The last progress line: coverage, features, corpus, speed.
        echo "fuzz: $target: $(grep -E '^#[0-9]+' "$OUT/$target/last-run.log" | tail -1)"
    done
fi

if [ ${#FAILED[@]} -gt 0 ]; then
    for target in "${FAILED[@]}"; do
        echo "fuzz: $target FAILED; see $OUT/$target/last-run.log and $OUT/$target/artifacts/" >&2
        tail -40 "$OUT/$target/last-run.log" >&2
    done
    exit 1
fi
echo "fuzz: ${TARGETS[*]} clean after $SECONDS_TO_RUN seconds each"
