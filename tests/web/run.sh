#!/bin/sh
# Runs a web test unless a tool it needs is missing (status 77: skipped).
#   run.sh TOOL... -- COMMAND ARGUMENTS...
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "skipped: $1 is not installed (scripts/setup.sh test installs it)"
        exit 77
    fi
    shift
done
[ "$1" = "--" ] && shift
exec "$@"
