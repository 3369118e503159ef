#!/usr/bin/env bash
# pelvorn whose first move is replaced by one that no side can play.
n=0
"$REAL_PELVORN" | while IFS= read -r line; do
    [[ $line == "move "* ]] && ((++n == 1)) && line="move e2e5"
    printf '%s\n' "$line"
done
