#!/usr/bin/env bash
# The main job, scripts/demo, over the programs of this build while a busy
# loop holds every CPU this process may use: it passes only when every
# request was answered and the monitoring view counted every one of them.
#   demo_beside_busy_loops.sh SOURCE-DIR BUILD-DIR
set -euo pipefail
top=$1 build=$2
loops=()
stop_loops() {
  ((${#loops[@]})) || return 0
  kill "${loops[@]}" 2>/dev/null || true
  wait "${loops[@]}" 2>/dev/null || true
}
trap stop_loops EXIT
for cpu in $(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c }'); do
  taskset -c "$cpu" bash -c 'while :; do :; done' &
  loops+=($!)
done
echo "busy loops on ${#loops[@]} CPUs"
# The sample server's leak check crashes in its scan of dynamic TLS at the
# end when a system-management exit is loaded, as in the pair's tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
"$top/scripts/demo" --no-deps --built "$build"
