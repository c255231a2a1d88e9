#!/usr/bin/env bash
# Runs move_files.sh over a copy of the sample's configuration whose sending
# dispatcher is Coupled, which a connector with a server refuses at start:
#   run_refused_start.sh TREE FOLDER
# Exit status 0 when the script fails with 1, names the connector that did
# not start and shows that connector's log, which tells why.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../../scripts/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$1 folder=$2
rm -rf -- "$folder"
# The copy keeps the sample's layout: the script finds help.sh two up.
copy=$folder/copy/samples/filetransfer
mkdir -p -- "$copy" "$folder/copy/scripts"
cp -- "$here/../../scripts/help.sh" "$folder/copy/scripts/"
cp -- "$here/move_files.sh" "$here"/*.ldif "$copy/"
sed -i -e '/^cn: FTSD$/,/^$/s/^entry: OpMode=Synchronous$/entry: OpMode=Coupled/' \
  "$copy/filetransfer_connectors.ldif"
grep -q '^entry: OpMode=Coupled$' "$copy/filetransfer_connectors.ldif"
status=0
out=$(bash "$copy/move_files.sh" "$tree" "$folder/run" "$here/README.md" 2>&1) || status=$?
echo "$out"
log=$folder/run/logs/FTSend.out
if ((status != 1)) || [[ $out != *"connector FTSend did not start"* ]] ||
  [[ ! -s $log || $out != *"$(cat -- "$log")"* ]]; then
  echo "move_files.sh ended with $status without FTSend's log" >&2
  exit 1
fi
echo "a refused start shown with its log"
