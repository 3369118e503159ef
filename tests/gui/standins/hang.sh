#!/usr/bin/env bash
# pelvorn stopped (SIGSTOP) once it has sent its sixth move, as if it hung.
"$REAL_PELVORN" 0<&0 &
pid=$!
( while sleep 0.1; do
      [ "$(grep -c '^<- move ' pelvorn.log)" -ge 6 ] && kill -STOP $pid && break
  done ) </dev/null >/dev/null 2>&1 &
wait $pid
