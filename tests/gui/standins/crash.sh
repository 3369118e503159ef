#!/usr/bin/env bash
# pelvorn killed by SIGSEGV once it has sent its sixth move.
"$REAL_PELVORN" 0<&0 &
pid=$!
( while sleep 0.1; do
      [ "$(grep -c '^<- move ' pelvorn.log)" -ge 6 ] && kill -SEGV $pid && break
  done ) </dev/null >/dev/null 2>&1 &
wait $pid
