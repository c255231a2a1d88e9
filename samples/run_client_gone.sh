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
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$1 client=$2 folder=$3
rm -rf -- "$folder"
mkdir -p -- "$folder/etc" "$folder/ffdc"
set -a
# shellcheck disable=SC1090
. "$RABBITMQ_ENV_FILE"
set +a
qmgr=GONE$$
sed -e 's/^inlineservice: pylmqs5.*$/inlineservice: pylmqsc5/' -e "s/DEMOQM/$qmgr/g" \
  "$here/sample.ldif" >"$folder/etc/sample.ldif"
echo "PYLDIR=file://$folder/etc/sample.ldif/cn=context,o=demo" >"$folder/etc/quvo.conf"
export ORVANE_QUVO_HOME=$folder PYLDIREXITS=pylldap PYLNODENAME=DEMONODE PYLMQSC_QMGR=$qmgr
export PYLFAILURETRACEDIR=$folder/ffdc NLS1_LOCALEDIR=/usr/share/locale
"$client" -n 1 -b 64 -w 1 >"$folder/client.out" 2>&1 || true
cat "$folder/client.out"
grep -q "sent 1, answered 0, lost 1" "$folder/client.out" || { echo "the client was not left unanswered" >&2; exit 1; }
status=0
"$server" -n 1 >"$folder/server.out" 2>&1 || status=$?
cat "$folder/server.out"
grep -q "^client gone: " "$folder/server.out" || status=1
grep -qx "served 1" "$folder/server.out" || status=1
exit "$status"
