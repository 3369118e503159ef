#!/usr/bin/env bash
# pelvorn that gets the third move xboard sends with its squares swapped, so
# that it must refuse it.
n=0
while IFS= read -r line; do
    [[ $line =~ ^[a-h][1-8][a-h][1-8] ]] && ((++n == 3)) && line=${line:2:2}${line:0:2}${line:4}
    printf '%s\n' "$line"
done | "$REAL_PELVORN"
