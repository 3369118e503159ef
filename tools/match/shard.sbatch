#!/usr/bin/env bash
# One shard of a match as a task of a Slurm array job: task K of N plays
# shard K/N into the PGN that tools/match/sharded.sh would name, and merge.js
# joins them when all are done.
#
#   sbatch --array=1-N [--output=DIR/%A_%a.out] tools/match/shard.sbatch PGN -- MATCH-ARGUMENTS...
#                      (from the checkout's top)
#   node tools/match/merge.js --out PGN --from PGN-WITHOUT-.pgn.shards/*-of-N.pgn
#
# The match's arguments are match.js's, without --pgn and --shard, with paths
# every node sees (a shared file system). A task that stops goes on from its
# games when the array is submitted again.
#SBATCH --job-name=pelvorn-match
# The two engines of a game, one thinking at a time, and the runner.
#SBATCH --cpus-per-task=1
set -euo pipefail

{ [ $# -ge 2 ] && [ "$2" = -- ]; } || { sed -n '5,7s/^# \{0,1\}//p' "$0" >&2; exit 2; }
: "${SLURM_ARRAY_TASK_ID:?submit it as an array job: sbatch --array=1-N}"
pgn=$(realpath -m "$1")
shift 2
k=$SLURM_ARRAY_TASK_ID n=$SLURM_ARRAY_TASK_COUNT
mkdir -p "${pgn%.pgn}.shards"
# sbatch runs a copy of this script: match.js is found from where it was submitted.
exec node "${SLURM_SUBMIT_DIR:-.}/tools/match/match.js" "$@" --shard "$k/$n" --pgn "${pgn%.pgn}.shards/$k-of-$n.pgn"
