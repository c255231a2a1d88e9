#!/usr/bin/env bash
# Runs move_files.sh over a copy of the sample's configuration in which
# FTSend cannot serve the script:
#   run_refused_start.sh TREE FOLDER [refused|unanswered]
# refused (the default): its sending dispatcher is Coupled, which a
# connector with a server refuses at start; unanswered: its control
# requests go to FTReceive's control service, which refuses another
# connector's requests, so that FTSend runs but never answers.
# Exit status 0 when the script fails with 1 and names the connector that
# did not start, showing its log (which tells why) when its start ended,
# and having stopped it when it runs.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../../scripts/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$1 folder=$2 case=${3:-refused}
rm -rf -- "$folder"
# The copy keeps the sample's layout: the script finds help.sh two up.
copy=$folder/copy/samples/filetransfer
mkdir -p -- "$copy" "$folder/copy/scripts"
cp -- "$here/../../scripts/help.sh" "$folder/copy/scripts/"
cp -- "$here/move_files.sh" "$here"/*.ldif "$copy/"
connectors=$copy/filetransfer_connectors.ldif
case $case in
  refused)
    sed -i -e '/^cn: FTSD$/,/^$/s/^entry: OpMode=Synchronous$/entry: OpMode=Coupled/' "$connectors"
    grep -q '^entry: OpMode=Coupled$' "$connectors"
    ;;
  unanswered)
    sed -i -e 's/^entry: CommBS=FTSendControl$/entry: CommBS=FTReceiveControl/' "$connectors"
    (($(grep -c '^entry: CommBS=FTReceiveControl$' "$connectors") == 2))
    ;;
  *) echo "run_refused_start.sh: unknown case $case" >&2; exit 2 ;;
esac
status=0
# A script that never ends is bounded here rather than by the test's own
# limit, so that it is said.
out=$(timeout -k 10 150 bash "$copy/move_files.sh" "$tree" "$folder/run" "$here/README.md" 2>&1) ||
  status=$?
echo "$out"
log=$folder/run/logs/FTSend.out
said=true
if [[ $case == refused ]]; then
  [[ $out == *"connector FTSend did not start: "* && -s $log && $out == *"$(cat -- "$log")"* ]] ||
    said=false
else
  [[ $out == *"connector FTSend did not start (see $log)"* ]] &&
    grep -q '^The Connector has exited\.$' "$log" || said=false
fi
if ((status != 1)) || ! $said; then
  echo "move_files.sh ended with $status, FTSend's start not told as due" >&2
  exit 1
fi
echo "a connector that did not start told and ended"
