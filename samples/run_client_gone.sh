#!/usr/bin/env bash
# A client that has gone before the server answers, over the broker exit
# pylmqsc5 and the tests' throw-away broker (RABBITMQ_ENV_FILE names it):
# the client sends one request, stops waiting for its answer and ends, its
# reply queue going with it. The server started afterwards commits its
# answer, which the broker finds no queue for (return code 30): no failure
# of the server's, which says so and ends well.
#   run_client_gone.sh SERVER CLIENT FOLDER
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
server=$1 client=$2 folder=$3
# shellcheck source=broker_home.sh
source "$(dirname "${BASH_SOURCE[0]}")/broker_home.sh"
rm -rf -- "$folder"
broker_home "$folder" "$RABBITMQ_ENV_FILE" "GONE$$"
"$client" -n 1 -b 64 -w 1 >"$folder/client.out" 2>&1 || true
cat "$folder/client.out"
grep -q "sent 1, answered 0, lost 1" "$folder/client.out" || { echo "the client was not left unanswered" >&2; exit 1; }
status=0
"$server" -n 1 >"$folder/server.out" 2>&1 || status=$?
cat "$folder/server.out"
grep -q "^client gone: " "$folder/server.out" || status=1
grep -qx "served 1" "$folder/server.out" || status=1
exit "$status"
