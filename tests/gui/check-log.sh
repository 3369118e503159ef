#!/usr/bin/env bash
# The checks of pelvorn.log that hold under every GUI:
#
#   check-log.sh [-g GUI] [-p] LOG
#
#   -g GUI   the GUI's name in the messages (default: the GUI)
#   -p       the GUI must have begun with the handshake ("protover")
#
# The log must begin with the banner; every "protover" must be answered at
# once by the feature line and "feature done=1"; no coordinate move may be
# refused (commands that the engine does not know are refused by design and
# only noted); and pelvorn may have sent nothing but protocol lines.
# Prints "fault: ..." and "note: ..." lines; status 1 when there is a fault.
set -uo pipefail

gui="the GUI" need_protover=0
while getopts "g:p" opt; do
    case $opt in
        g) gui=$OPTARG ;;
        p) need_protover=1 ;;
        *) echo "usage: check-log.sh [-g GUI] [-p] LOG" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
log=${1:?usage: check-log.sh [-g GUI] [-p] LOG}
faults=0
fault() { echo "fault: $*"; faults=$((faults + 1)); }
note() { echo "note: $*"; }

if ! [ -s "$log" ]; then
    fault "$log is missing or empty"
    exit 1
fi
head -n 1 "$log" | grep -q '^\*\* Pelvorn ' || fault "the log does not begin with the banner: $(head -n 1 "$log")"

while IFS= read -r line; do
    [ -n "$line" ] && fault "handshake: $line"
done < <(awk -v need="$need_protover" '
    /^-> protover( |$)/ { asked[NR] = 1; n++ }
    { text[NR] = $0 }
    END {
        if (!n && need) print "no protover received"
        for (at in asked) {
            features = text[at + 1]; done = text[at + 2]
            if (features !~ /^<- feature .*myname="/ || features ~ /done=/)
                print "protover (line " at ") was answered by \"" features "\", not by the feature line"
            else if (done != "<- feature done=1")
                print "the feature line (line " at + 1 ") was followed by \"" done "\", not by feature done=1"
        }
    }' "$log")

# A move the engine refuses means the two boards differ; a command it does
# not know ("white", "st 1", "edit", ...) is refused by design.
coordinate='[a-h][1-8][a-h][1-8][a-z]?'
while IFS= read -r line; do
    fault "pelvorn refused a move that $gui sent: ${line#\*\* Illegal move or unknown command: }"
done < <(grep -E "^\*\* Illegal move or unknown command: $coordinate$" "$log")
refused_commands=$(grep '^\*\* Illegal move or unknown command: ' "$log" |
    sed 's/^\*\* Illegal move or unknown command: //' | grep -vE "^$coordinate$" |
    awk '{ print $1 }' | sort | uniq -c |
    awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')
[ -n "$refused_commands" ] && note "commands pelvorn refused by design: $refused_commands"

# Only protocol lines go out: the feature lines, moves and comments.
while IFS= read -r line; do
    fault "pelvorn's log shows a line sent that is no protocol line: ${line#<- }"
done < <(grep '^<- ' "$log" | grep -vE "^<- (feature .*|move $coordinate|#.*)$")

[ $faults = 0 ]
