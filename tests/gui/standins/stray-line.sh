#!/usr/bin/env bash
# pelvorn that writes a line outside the protocol after its third move, as a
# diagnostic on standard error would.
n=0
"$REAL_PELVORN" | while IFS= read -r line; do
    printf '%s\n' "$line"
    [[ $line == "move "* ]] && ((++n == 3)) && echo "stray: no protocol line"
done
