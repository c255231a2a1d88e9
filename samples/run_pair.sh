#!/usr/bin/env bash
# Runs the sample server and the sample client as two processes over the
# embedded queue manager, in a fresh queue-manager folder:
#   run_pair.sh SERVER CLIENT FOLDER REQUESTS BYTES THREADS [client option...]
# REQUESTS may be a list such as 5+1: one client process after the other,
# each with its count, against the same server. BYTES may be such a list
# too: each client process sends its own size (the last one for the
# processes beyond the list).
# With SAMPLE_DIRECTORY=file or ldap, the directory exit pylldap reads the
# sample configuration from its LDIF file or from a throw-away slapd loaded
# with it (sample_directory.sh; SAMPLE_TOOLS adds the sample repository);
# otherwise the environment names the exit. SERVER_OPTIONS are added to the
# server's command line. PAIR_CLIENTS=N starts N client processes at once
# for each count (default 1), each sending that many requests.
# Exit status 0 when the client saw every request answered, the server
# served exactly that many and neither wrote a failure-trace dump (into
# FOLDER/ffdc).
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$1 client=$2 folder=$3 runs=$4 bytes=$5 threads=$6
shift 6
IFS=+ read -ra counts <<<"$runs"
IFS=+ read -ra sizes <<<"$bytes"
clients=${PAIR_CLIENTS:-1}
requests=0
for count in "${counts[@]}"; do requests=$((requests + count * clients)); done
rm -rf -- "$folder"
mkdir -p -- "$folder"
export PYLMQS_QMGRDIR=$folder
export PYLFAILURETRACEDIR=$folder/ffdc
mkdir -p -- "$PYLFAILURETRACEDIR"
if [[ -n ${SAMPLE_DIRECTORY:-} ]]; then
  trap '"$here/../tests/slapd/slapd-fixture" destroy "$folder/slapd" >/dev/null 2>&1 || true' EXIT
  PYLDIR=$("$here/sample_directory.sh" "$SAMPLE_DIRECTORY" "$folder")
  export PYLDIR PYLDIREXITS=pylldap
  echo "the directory: $PYLDIR"
fi
# shellcheck disable=SC2086
"$server" -t "$threads" -n "$requests" ${SERVER_OPTIONS:-} >"$folder/server.out" 2>&1 &
server_pid=$!
# Each wait below ends at its deadline, measured in seconds and not in
# turns of the loop: on a busy machine the server's start and end (its
# directory look-ups through slapd among them) take many times as long.
patience=${PAIR_PATIENCE:-100}
status=0
# The client starts once the server's connections are open.
deadline=$((SECONDS + patience))
until grep -q ready "$folder/server.out"; do
  if ! kill -0 "$server_pid" 2>/dev/null; then
    # A server that ended before it was ready serves no client.
    grep -q ready "$folder/server.out" && break
    echo "the server ended before it was ready" >&2
    status=1
    break
  fi
  if ((SECONDS >= deadline)); then
    echo "the server was not ready within $patience s" >&2
    status=1
    break
  fi
  sleep 0.1
done
if ((status == 0)); then
  for run in "${!counts[@]}"; do
    count=${counts[run]}
    bytes=${sizes[run]:-${sizes[-1]}}
    if ((clients == 1)); then
      "$client" -n "$count" -b "$bytes" "$@" || status=$?
      continue
    fi
    pids=()
    for ((c = 1; c <= clients; ++c)); do
      "$client" -n "$count" -b "$bytes" "$@" >"$folder/client-$c.out" 2>&1 &
      pids+=($!)
    done
    for ((c = 1; c <= clients; ++c)); do
      wait "${pids[c - 1]}" || status=$?
      cat "$folder/client-$c.out"
    done
  done
fi
# The server stops once it has served them all; one that hangs is stopped.
deadline=$((SECONDS + patience))
while kill -0 "$server_pid" 2>/dev/null && ((SECONDS < deadline)); do
  sleep 0.1
done
if kill -0 "$server_pid" 2>/dev/null; then
  echo "the server did not stop after $requests requests" >&2
  kill -TERM "$server_pid" 2>/dev/null || true
  status=1
fi
wait "$server_pid" || status=$?
cat "$folder/server.out"
grep -qx "served $requests" "$folder/server.out" || status=1
# A successful exchange is no failure: it leaves no dump behind.
dumps=$(find "$PYLFAILURETRACEDIR" -name '*.FDC')
if [[ -n $dumps ]]; then
  echo "failure-trace dumps written: $dumps" >&2
  status=1
fi
exit "$status"
