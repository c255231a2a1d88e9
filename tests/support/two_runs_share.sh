#!/bin/bash
# Two test runs of one build at once share its fixture server: the second
# run's start keeps the server, and the data, the first one's tests use,
# and the first run's end leaves it answering for the second. A run that
# ended without saying so keeps it for nobody; the last run's end removes
# its folder.
#   two_runs_share.sh slapd|rabbitmq FIXTURE_SCRIPT
set -euo pipefail
kind=$1 fixture=$2
work=$(mktemp -d)
dir=$work/server
runs=()
cleanup() {
  for run in "${runs[@]}"; do kill "$run" 2>/dev/null || true; done
  "$fixture" destroy "$dir" || true
  rm -rf -- "$work"
}
trap cleanup EXIT
fail() { echo "$*"; exit 1; }
# A stand-in for a test run (CTest): a process that lives until killed.
new_run() { sleep 600 & runs+=($!); }

# What each fixture's server is: its process id file, whether it answers,
# and a mark left in its data.
# shellcheck disable=SC1091
case $kind in
  slapd)
    pid_file=slapd.pid
    search() { (. "$dir/slapd.env"; ldapsearch -x -LLL -H "$SLAPD_URL" -b "$1" -s base dn); }
    answers() { search dc=test >/dev/null; }
    mark() {
      (. "$dir/slapd.env"
       printf 'dn: cn=mark,dc=test\nobjectClass: organizationalRole\ncn: mark\n' |
         ldapadd -x -H "$SLAPD_URL" -D "$SLAPD_ROOT_DN" -y "$dir/rootpw" >/dev/null)
    }
    marked() { search cn=mark,dc=test 2>/dev/null | grep -q '^dn: cn=mark'; }
    ;;
  rabbitmq)
    pid_file=server.pid
    answers() { "$fixture" ready "$(. "$dir/rabbitmq.env"; echo "$PYLMQSC_PORT")"; }
    mark() { "$fixture" ctl "$dir" add_vhost mark >/dev/null; }
    marked() { "$fixture" ctl "$dir" list_vhosts --quiet --no-table-headers | grep -qx mark; }
    ;;
  *) fail "unknown fixture $kind" ;;
esac
server() { cat "$dir/$pid_file"; }

new_run
first=${runs[0]}
"$fixture" join "$dir" "$first" >/dev/null
original=$(server)
mark
new_run
second=${runs[1]}
"$fixture" join "$dir" "$second" >/dev/null
[ "$(server)" = "$original" ] || fail "the second run's start replaced the server"
marked || fail "the second run's start lost the first one's data"
"$fixture" leave "$dir" "$first"
answers || fail "the first run's end stopped the server the second one uses"
marked || fail "the first run's end lost the data the second one uses"

kill "$second"
wait "$second" || true
new_run
third=${runs[2]}
"$fixture" join "$dir" "$third" >/dev/null
[ "$(server)" != "$original" ] || fail "a run that ended kept the server for a new one"
answers || fail "the new run's server does not answer"
! marked || fail "the new run's server has the ended runs' data"
"$fixture" leave "$dir" "$third"
[ ! -e "$dir" ] || fail "the last run's end left the server's folder"
echo "two runs shared one $kind server; the last run's end removed it"
