#!/usr/bin/env bash
# Runs the sample server and the sample client as two processes over the
# embedded queue manager, in a fresh queue-manager folder:
#   run_pair.sh SERVER CLIENT FOLDER REQUESTS BYTES THREADS [client option...]
# With SAMPLE_DIRECTORY=file or ldap, the directory exit pylldap reads the
# sample configuration from its LDIF file or from a throw-away slapd loaded
# with it (sample_directory.sh); otherwise the environment names the exit.
# Exit status 0 when the client saw every request answered and the server
# served exactly that many.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$1 client=$2 folder=$3 requests=$4 bytes=$5 threads=$6
shift 6
rm -rf -- "$folder"
mkdir -p -- "$folder"
export PYLMQS_QMGRDIR=$folder
if [[ -n ${SAMPLE_DIRECTORY:-} ]]; then
  trap '"$here/../tests/slapd/slapd-fixture" destroy "$folder/slapd" >/dev/null 2>&1 || true' EXIT
  PYLDIR=$("$here/sample_directory.sh" "$SAMPLE_DIRECTORY" "$folder")
  export PYLDIR PYLDIREXITS=pylldap
  echo "the directory: $PYLDIR"
fi
"$server" -t "$threads" -n "$requests" >"$folder/server.out" 2>&1 &
server_pid=$!
# The client starts once the server's connections are open.
for _ in $(seq 1 300); do
  grep -q ready "$folder/server.out" && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
status=0
"$client" -n "$requests" -b "$bytes" "$@" || status=$?
wait "$server_pid" || status=$?
cat "$folder/server.out"
grep -qx "served $requests" "$folder/server.out" || status=1
exit "$status"
