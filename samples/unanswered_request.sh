#!/usr/bin/env bash
# Sourced by the put-failure tests: in a fresh FOLDER, the client sends one
# request (with the client options given) that stays unanswered, and
# FOLDER/far_directory.txt is the sample's fixture directory with the server
# on a subnet without a bridge to the client's, so no answer can be put.
#   unanswered_request FOLDER [client option...]
# CLIENT names the client; PYL_FIXTURE_DIRECTORY the sample's directory.
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  # shellcheck source=scripts/help.sh
  source "$(dirname "$0")/../scripts/help.sh"
  answer_help "$0" "$@"
  echo "unanswered_request.sh is sourced by the put-failure tests, not run" >&2
  exit 2
fi
unanswered_request() {
  local folder=$1
  shift
  rm -rf -- "$folder"
  mkdir -p -- "$folder/ffdc"
  export PYLMQS_QMGRDIR=$folder PYLFAILURETRACEDIR=$folder/ffdc
  "$client" -n 1 -b 64 -w 1 "$@" >"$folder/client.out" 2>&1 || true
  cat "$folder/client.out"
  grep -q "sent 1, answered 0, lost 1" "$folder/client.out" ||
    { echo "the client was not left unanswered" >&2; return 1; }
  sed 's/^\(server|DEMOSERVER|DEMO\.REQUESTS@DEMOQM@\)DEMONET@/\1FARNET@/' \
    "$PYL_FIXTURE_DIRECTORY" >"$folder/far_directory.txt"
}
