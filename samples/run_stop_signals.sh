#!/usr/bin/env bash
# Stops the sample server with each stop signal while it waits for
# requests, and starts it again at once over the same queue manager:
#   run_stop_signals.sh SERVER FOLDER
# Exit status 0 when every run was ready, ended by the signal within the
# patience with status 0 and its count printed.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
server=$1 folder=$2
rm -rf -- "$folder"
mkdir -p -- "$folder"
export PYLMQS_QMGRDIR=$folder
export PYLFAILURETRACEDIR=$folder/ffdc
mkdir -p -- "$PYLFAILURETRACEDIR"
patience=${PAIR_PATIENCE:-100}
status=0
# Waits (bounded) until the command succeeds.
within() {
  local deadline=$((SECONDS + patience))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
run=0
for signal in TERM INT HUP TERM; do
  # A file of its own for each run: a second run's wait for "ready" must not
  # read the first one's output, and signal a server not yet started.
  run=$((run + 1))
  out=$folder/server-$run-$signal.out
  "$server" -t 2 >"$out" 2>&1 &
  pid=$!
  if ! within grep -q ready "$out"; then
    echo "SIG$signal: the server was not ready" >&2
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" || true
    exit 1
  fi
  kill "-$signal" "$pid"
  if ! within bash -c "! kill -0 $pid 2>/dev/null"; then
    echo "SIG$signal: the server did not end" >&2
    kill -KILL "$pid" 2>/dev/null || true
    status=1
  fi
  code=0
  wait "$pid" || code=$?
  if ((code != 0)) || ! grep -qx "served 0" "$out"; then
    echo "SIG$signal: the server ended with status $code:" >&2
    cat "$out" >&2
    status=1
  fi
done
exit "$status"
