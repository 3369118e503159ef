#!/usr/bin/env bash
# Judges the logs of two pelvorn engines that xboard ran side by side in one
# directory (two-machines.sh):
#
#   check-two-logs.sh DEBUG DIR
#
# DIR must hold exactly two logs, pelvorn.log of xboard's first engine and
# pelvorn-2.log of its second, and each must be whole: the banner, then
# exactly the dialogue that xboard's debug log DEBUG shows with that engine:
# every line that xboard sent it as a received line ("-> ") and every line
# it sent as a sent line ("<- "), each in their order, and nothing of the
# other engine's. The checks of check-log.sh hold for each too.
# Prints "fault: ..." lines; status 1 when there is a fault.
set -uo pipefail

debug=${1:?usage: check-two-logs.sh DEBUG DIR}
dir=${2:?usage: check-two-logs.sh DEBUG DIR}
here=$(cd "$(dirname "$0")" && pwd)
faults=0
fault() { echo "fault: $*"; faults=$((faults + 1)); }

names=$(cd "$dir" && ls -1 -- pelvorn*.log 2>/dev/null | sort | tr '\n' ' ')
[ "$names" = "pelvorn-2.log pelvorn.log " ] || fault "the logs in $dir are '${names% }', not pelvorn.log and pelvorn-2.log"

# The dialogue with one engine as xboard's debug log tells it: "-> LINE" for
# a line sent to it, "<- LINE" for one read from it. xboard sends some
# commands together ("xboard" and "protover 2", "new" and "random"); their
# later lines stand alone, without a time stamp, in the debug log, as do
# xboard's remarks of its own ("book hit = ..."). So a line without a time
# stamp right after a line sent is marked "?": the engine may have read it.
dialogue() {
    awk -v who="$1" '
        /^[0-9]+ [<>]/ {
            follows = 0
            if (index($0, " >" who) > 0 && match($0, /^[0-9]+ >[a-z]+ *: /)) {
                print "-> " substr($0, RLENGTH + 1); follows = 1
            } else if (index($0, " <" who) > 0 && match($0, /^[0-9]+ <[a-z]+ *: /)) {
                print "<- " substr($0, RLENGTH + 1)
            }
            next
        }
        follows { print "?-> " $0; next }
        { follows = 0 }' "$debug"
}

for pair in "first pelvorn.log" "second pelvorn-2.log"; do
    read -r who name <<<"$pair"
    log=$dir/$name
    [ -s "$log" ] || { fault "$name is missing or empty"; continue; }
    if [ "$(tr -d '\000' <"$log" | wc -c)" != "$(wc -c <"$log")" ]; then
        fault "$name holds NUL bytes"
    fi
    while IFS= read -r line; do fault "$name: $line"; done < <(
        awk 'NR > 1 && !/^(-> |<- |\*\* )/ { print "line " NR " is no log line: " $0 }' "$log" | head -n 5)
    # The lines received and the lines sent, each in their order, held
    # against the dialogue (the two may interleave otherwise in xboard's
    # debug log than in the engine's), the marked lines where they were read.
    for prefix in "-> " "<- "; do
        while IFS= read -r line; do fault "$name: $line"; done < <(
            awk -v prefix="$prefix" '
                FNR == NR { if (index($0, prefix) == 1 || index($0, "?" prefix) == 1) want[++n] = $0; next }
                index($0, prefix) != 1 { next }
                {
                    while (i < n && substr(want[i + 1], 1, 1) == "?" && want[i + 1] != "?" $0) i++
                    if (i < n && (want[i + 1] == $0 || want[i + 1] == "?" $0)) { i++; next }
                    print "line " FNR " is \"" $0 "\", where xboard'"'"'s dialogue has \"" (i < n ? want[i + 1] : "nothing more") "\""
                    bad = 1; exit
                }
                END {
                    if (bad) exit
                    while (i < n && substr(want[i + 1], 1, 1) == "?") i++
                    if (i < n) print "ends before \"" want[i + 1] "\" of xboard'"'"'s dialogue"
                }' <(dialogue "$who") "$log")
    done
    while IFS= read -r line; do
        case $line in "fault: "*) fault "$name: ${line#fault: }" ;; esac
    done < <("$here/check-log.sh" -g xboard -p "$log")
done

[ $faults = 0 ]
