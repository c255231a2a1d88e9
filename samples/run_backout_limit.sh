#!/usr/bin/env bash
# A request whose answer can never be put does not loop: the server's
# directory, unlike the client's, has it on a subnet with no bridge to the
# client's, so each answer fails and the request is backed out. Once it has
# come back as often as the server's -b allows, the server sends it on to
# the exception service (PYLEMS) and takes it; it then waits on that
# service's queue, as the queue manager's store shows (a persistent
# request, so the store is the SQLite database).
#   run_backout_limit.sh SERVER CLIENT FOLDER
# PYL_FIXTURE_DIRECTORY names the sample's fixture directory.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
server=$1 client=$2 folder=$3
# shellcheck source=unanswered_request.sh
source "$(dirname "${BASH_SOURCE[0]}")/unanswered_request.sh"
unanswered_request "$folder" -p
cat >>"$folder/far_directory.txt" <<'DIRECTORY'
server|DEMOEXCREADER|DEMO.EXCEPTIONS@DEMOQM@FARNET@MQSeries|0|0|0|pylmqs5
service|DEMOEXCEPTIONS|0|1,DEMO.EXCEPTIONS@DEMOQM@FARNET@MQSeries,DEMOEXCREADER,DEMOCOMPONENT
DIRECTORY
export PYL_FIXTURE_DIRECTORY=$folder/far_directory.txt PYLEMS=DEMOEXCEPTIONS
status=0
# Three failed answers, then the fourth get sends the request on: four
# requests claimed, and the server ends. One that loops is ended by the
# time-out and fails the test.
server_status=0
timeout 60 "$server" -n 4 -b 3 >"$folder/server.out" 2>&1 || server_status=$?
# The request counted as failed: status 1 (124 would be the time-out).
((server_status == 1)) || status=1
echo "the server:"
cat "$folder/server.out"
[[ $(grep -c "^put response failed: " "$folder/server.out") -eq 3 ]] || status=1
grep -q "^request backed out 3 times: sent on as an exception message" "$folder/server.out" ||
  status=1
grep -qx "failed 4" "$folder/server.out" || status=1
# The exception messages wait on their service's queue: the three failed
# answers the error profile passed on (the put's warning 26) and the request
# the server sent on; the request is gone from its queue.
waiting() {
  sqlite3 "$folder/DEMOQM.qmgr" "SELECT count(*) FROM messages JOIN queues ON queues.id = \
    messages.queue_id WHERE queues.name = '$1'"
}
echo "waiting on DEMO.EXCEPTIONS: $(waiting DEMO.EXCEPTIONS), on DEMO.REQUESTS: $(waiting DEMO.REQUESTS)"
[[ $(waiting DEMO.EXCEPTIONS) -eq 4 && $(waiting DEMO.REQUESTS) -eq 0 ]] || status=1

# With an exception service the directory does not know the request is
# taken all the same: sending it on fails once, and it does not come back
# to its queue.
directory=$PYL_FIXTURE_DIRECTORY
folder=$folder/no-service
export PYL_FIXTURE_DIRECTORY=$directory
unanswered_request "$folder" -p
export PYL_FIXTURE_DIRECTORY=$folder/far_directory.txt PYLEMS=NOSUCHSERVICE
server_status=0
timeout 60 "$server" -n 4 -b 3 >"$folder/server.out" 2>&1 || server_status=$?
echo "the server, with no exception service:"
cat "$folder/server.out"
((server_status == 1)) || status=1
[[ $(grep -c "^put exception failed: " "$folder/server.out") -eq 1 ]] || status=1
grep -qx "served 4" "$folder/server.out" || status=1
echo "waiting on DEMO.REQUESTS: $(waiting DEMO.REQUESTS)"
[[ $(waiting DEMO.REQUESTS) -eq 0 ]] || status=1
exit "$status"
