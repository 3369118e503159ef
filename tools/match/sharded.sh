#!/usr/bin/env bash
# One match played in shards by GNU parallel, here or on the hosts of an
# sshlogin file, then the shards' PGNs merged into one.
#
#   tools/match/sharded.sh [-j JOBS] [-S SSHLOGINFILE] SHARDS PGN -- MATCH-ARGUMENTS...
#
#   -j JOBS          shards at once on each host (default 1)
#   -S SSHLOGINFILE  parallel's --sshloginfile: the hosts to run the shards on,
#                    each with this checkout, its node modules and the engines
#                    at the same paths; each shard's PGN is brought back
#
# Shard K's PGN is PGN's name with .shards/K-of-SHARDS.pgn in place of .pgn;
# a shard that stopped goes on from its games when run again. The match's
# arguments are match.js's, without --pgn and --shard. The merged PGN and the
# score are those of one run of the whole match. Exit status 0 when every
# shard finished and the merge holds, 1 when not, 2 for wrong usage.
set -euo pipefail

usage() { sed -n '5,9s/^# \{0,1\}//p' "$0" >&2; exit 2; }

jobs=1 sshlogins=""
while getopts "j:S:h" opt; do
    case $opt in j) jobs=$OPTARG ;; S) sshlogins=$OPTARG ;; *) usage ;; esac
done
shift $((OPTIND - 1))
{ [ $# -ge 3 ] && [ "$3" = -- ]; } || usage
shards=$1 pgn=$(realpath -m "$2")
shift 3
[[ $shards =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]] || usage
command -v parallel >/dev/null || { echo "sharded: GNU parallel is missing (apt-get install parallel)" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

dir=${pgn%.pgn}.shards
mkdir -p "$dir"
files=()
for k in $(seq "$shards"); do files+=("$dir/$k-of-$shards.pgn"); done
where=()
[ -z "$sshlogins" ] || where=(--sshloginfile "$sshlogins" --return "{2}")
# -q: each argument reaches match.js as it is, also through ssh.
parallel --will-cite -q --link --jobs "$jobs" "${where[@]}" --line-buffer --tagstring "shard {1}/$shards" \
    node "$here/match.js" "$@" --shard "{1}/$shards" --pgn "{2}" \
    ::: $(seq "$shards") ::: "${files[@]}" ||
    { echo "sharded: a shard did not finish; run again to go on" >&2; exit 1; }
node "$here/merge.js" --out "$pgn" --from "${files[@]}"
