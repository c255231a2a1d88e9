#!/usr/bin/env bash
# The sample server over the broker exit pylmqsc5 and a broker of its own
# that stops under it and starts again: while the broker is down the
# server's gets fail with "the broker cannot be reached" and it waits
# between them instead of trying again at once (its CPU time during the
# outage stays a small part of the outage); once the broker is back it
# serves again without a restart. Its request queue deleted under it
# afterwards, it waits between its failing gets too, longer each time, and
# a stop ends its wait at once.
#   run_broker_restart.sh SERVER CLIENT FIXTURE FOLDER
# FIXTURE is the tests' rabbitmq-fixture script.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$1 client=$2 fixture=$3 folder=$4
broker=$folder/broker
server_pid=
# shellcheck disable=SC2317  # run by the trap
finish() {
  if [[ -n $server_pid ]]; then kill -TERM "$server_pid" 2>/dev/null || true; fi
  "$fixture" destroy "$broker" >/dev/null 2>&1 || true
}
trap finish EXIT
rm -rf -- "$folder"
mkdir -p -- "$folder"
"$fixture" start "$broker" >/dev/null
# shellcheck source=broker_home.sh
source "$here/broker_home.sh"
broker_home "$folder" "$broker/rabbitmq.env" "RESTART$$"

# Waits (at most two minutes) until FILE holds PATTERN (on COUNT lines).
wait_for() {
  local file=$1 pattern=$2 count=${3:-1} seen _
  for _ in $(seq 1 1200); do
    seen=$(grep -c -- "$pattern" "$file" 2>/dev/null || true)
    ((${seen:-0} >= count)) && return 0
    kill -0 "$server_pid" 2>/dev/null || { echo "the server ended" >&2; return 1; }
    sleep 0.1
  done
  echo "no [$pattern] in $file in time" >&2
  return 1
}
# The server's CPU time, user and system, in clock ticks.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$server_pid/stat"; }
run_client() {
  "$client" -n 20 -b 64 >"$folder/client-$1.out" 2>&1 || true
  cat "$folder/client-$1.out"
  grep -q "sent 20, answered 20," "$folder/client-$1.out"
}

# Runs the command and fails when the server took more than a tenth of
# its time in CPU meanwhile.
status=0
server_quiet_while() {
  local what=$1 before after began ended ticks
  shift
  before=$(cpu_ticks) began=$(date +%s%N)
  "$@" >/dev/null
  after=$(cpu_ticks) ended=$(date +%s%N)
  ticks=$(((ended - began) * $(getconf CLK_TCK) / 1000000000))
  echo "the server's CPU $what: $((after - before)) of $ticks ticks"
  ((10 * (after - before) <= ticks)) || { echo "the server spun $what" >&2; status=1; }
}

"$server" -n 0 >"$folder/server.out" 2>&1 &
server_pid=$!
wait_for "$folder/server.out" "ready"
run_client before
"$fixture" stop "$broker"
wait_for "$folder/server.out" "get request failed"
server_quiet_while "while the broker was down" "$fixture" start "$broker"
run_client after || status=1
# Its request queue deleted under it, the server's gets fail at once.
"$fixture" ctl "$broker" delete_queue "DEMO.REQUESTS@$PYLMQSC_QMGR" >/dev/null
wait_for "$folder/server.out" "PYLRC_Q_DELETED"
server_quiet_while "without its queue" "$fixture" queues "$broker"
# By the fifth failure the pause is the longest, 8 s: the stop ends it at
# once, well before its end (6 s given to a stop the pause would hold 8).
wait_for "$folder/server.out" "PYLRC_Q_DELETED" 5
kill -TERM "$server_pid"
for _ in $(seq 1 60); do
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$server_pid" 2>/dev/null; then
  echo "the stop did not end the server's pause after a failed get" >&2
  status=1
fi
wait "$server_pid" || true
server_pid=
grep -v "^get request failed" "$folder/server.out"
grep -q "^served 40" "$folder/server.out" || status=1
grep -q "the broker" "$folder/server.out" || status=1
exit "$status"
