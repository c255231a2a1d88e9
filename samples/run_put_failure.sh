#!/usr/bin/env bash
# An answer the server cannot put: its directory, unlike the client's, has
# the server on a subnet with no bridge to the client's. The client sends
# one request and ends unanswered; each of two servers run afterwards
# reports the failed put and backs its unit out, so the second one finds
# the request again.
#   run_put_failure.sh SERVER CLIENT FOLDER
# PYL_FIXTURE_DIRECTORY names the sample's fixture directory.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
server=$1 client=$2 folder=$3
# shellcheck source=unanswered_request.sh
source "$(dirname "${BASH_SOURCE[0]}")/unanswered_request.sh"
unanswered_request "$folder"
status=0
for run in first second; do
  # A server that finds no request waits for one: the time-out ends it.
  PYL_FIXTURE_DIRECTORY=$folder/far_directory.txt timeout 30 "$server" -n 1 -x \
    >"$folder/$run.out" 2>&1 && status=1
  echo "the $run server:"
  cat "$folder/$run.out"
  grep -q "^the first request, as it arrived" "$folder/$run.out" || status=1
  grep -q "^put response failed: " "$folder/$run.out" || status=1
done
exit "$status"
