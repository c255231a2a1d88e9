#!/usr/bin/env bash
# Moves files from one folder to another through the two sample
# file-transfer connectors, FTSend and FTReceive, over the embedded queue
# manager, with the console client wubxfer:
#   move_files.sh TREE FOLDER FILE...
# TREE is a build tree or an installed prefix: its bin/ (or the install's
# own program folder) holds yixstart, yixstop, yixstats and wubxfer, and the libraries beside it the plug-in,
# the exits and the directory exit pylldap, which reads the connectors'
# configuration and their messaging entries from one LDIF file;
# FOLDER (a new or empty folder, or one an earlier run made; another is
# refused) receives the queue manager, the configuration, the connectors'
# send/ and receive/ folders and their logs, made afresh. The FILEs, none
# of them in FOLDER, are copied into send/ and moved with one request;
# each must arrive in receive/ with the same SHA-256.
# MESSAGE_LIBRARY names the connectors' message library (the default is
# the connector's own). Exit status: wubxfer's (the results' ReturnCode),
# or 1 when a file did not arrive intact or a connector did not start.
set -euo pipefail
# What the connectors write (their output, which holds traces when tracing
# is on, their queue manager, the received files) is the runner's alone.
umask 077
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../../scripts/help.sh"
answer_help "$0" "$@"
usage="usage: move_files.sh TREE FOLDER FILE..."
case ${1:-} in -?*) echo "move_files.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;; esac
(($# >= 2)) || { echo "$usage" >&2; exit 2; }
[[ -d $1 ]] || { echo "move_files.sh: no folder $1" >&2; exit 2; }
tree=$(cd "$1" && pwd) folder=$2
shift 2
# The programs' folder below TREE; an install writes its own in.
programs=bin
[[ $programs == /* ]] || programs=$tree/$programs
(($# > 0)) || { echo "move_files.sh: no file to move" >&2; exit 2; }
# FOLDER is the script's own: one that holds files of another's (the
# user's own files, say) is refused, and in one it made only what it
# writes is replaced, so that it never deletes a file it did not make.
# (Runs that left no mark are known by holding nothing but what they
# wrote: a folder that merely has a connectors.ldif may hold the user's.)
marker=.move_files
unmarked_run() {
  local entry
  [[ -f $1/etc/connectors.ldif ]] || return 1
  for entry in "$1"/* "$1"/.[!.]* "$1"/..?*; do
    [[ -e $entry || -L $entry ]] || continue
    case ${entry##*/} in send | receive | etc | logs | qmgr | ffdc) ;; *) return 1 ;; esac
  done
  for entry in "$1"/etc/* "$1"/etc/.[!.]* "$1"/etc/..?*; do
    [[ -e $entry || -L $entry ]] || continue
    [[ ${entry##*/} == connectors.ldif* ]] || return 1
  done
}
if [[ -e $folder && ! -e $folder/$marker ]] && ! unmarked_run "$folder" &&
  [[ ! -d $folder || -n $(ls -A -- "$folder") ]]; then
  echo "move_files.sh: $folder exists and was not made by this script; name a new folder" >&2
  exit 2
fi
for file in "$@"; do
  [[ -f $file ]] || { echo "move_files.sh: no file $file" >&2; exit 2; }
  case $(realpath -- "$file") in
    "$(realpath -m -- "$folder")"/*) echo "move_files.sh: $file lies in $folder" >&2; exit 2 ;;
  esac
done
mkdir -p -- "$folder"
folder=$(cd "$folder" && pwd)
: >"$folder/$marker"
rm -rf -- "${folder:?}"/{send,receive,etc,logs,qmgr,ffdc}
mkdir -- "$folder"/{send,receive,etc,logs,qmgr,ffdc}
for file in "$@"; do cp -- "$file" "$folder/send/"; done

root="dc=ftsample,dc=test"
{
  sed -e '/^#/d' -e "s|@ROOT@|$root|g" -e 's|@RDN@|ftsample|g' \
    -e "s|@SENDPATH@|$folder/send|g" -e "s|@RECEIVEPATH@|$folder/receive|g" \
    -e "s|@MESSAGELIBRARY@|${MESSAGE_LIBRARY:-wubmsg}|g" \
    "$here/filetransfer_connectors.ldif" | sed -e '/./,$!d'
  echo
  sed -e '/^#/d' -e "s|@ROOT@|$root|g" "$here/filetransfer_messaging.ldif" | sed -e '/./,$!d'
} >"$folder/etc/connectors.ldif"
export PYLDIR="file://$folder/etc/connectors.ldif/cn=ctx,$root" PYLDIREXITS=pylldap
export PYLNODENAME=QMNODE PYLMQS_QMGRDIR=$folder/qmgr PYLFAILURETRACEDIR=$folder/ffdc
export ORVANE_QUVO_HOME=$folder
export NLS1_LOCALEDIR=/usr/share/locale

started=() starts=()
# yixstop only asks: each yixstart ends once its connector has, and the
# script ends after both, so that a run right behind it in the same folder
# finds the configuration free. A connector that does not take its stop
# (one still starting, or one whose control goes unanswered) is stopped
# by signal, which yixstart passes on to it.
stop_connectors() {
  for i in "${!started[@]}"; do
    "$programs/yixstop" -n "${started[i]}" -w 5000 >>"$folder/logs/stop.out" 2>&1 ||
      kill -TERM "${starts[i]}" 2>/dev/null || true
  done
  for pid in "${starts[@]}"; do wait "$pid" || true; done
}
trap stop_connectors EXIT
for name in FTSend FTReceive; do
  "$programs/yixstart" -n "$name" >"$folder/logs/$name.out" 2>&1 &
  started+=("$name") starts+=($!)
done
# Each connector answers its control service once it runs (at most 60 s);
# one whose yixstart has ended already, refusing its configuration say, is
# not waited for: its log says why.
for i in "${!started[@]}"; do
  name=${started[i]} log=$folder/logs/${started[i]}.out
  for ((try = 0; ; try++)); do
    "$programs/yixstats" -n "$name" -w 2000 >/dev/null 2>&1 && break
    if ! kill -0 "${starts[i]}" 2>/dev/null; then
      ended=0
      wait "${starts[i]}" || ended=$?
      echo "connector $name did not start: yixstart ended with $ended; its log $log:" >&2
      cat -- "$log" >&2
      exit 1
    fi
    ((try < 30)) || { echo "connector $name did not start (see $log)" >&2; exit 1; }
  done
done

status=0
"$programs/wubxfer" -f '*' -s FTSendService -r FTReceiveService -w 300 \
  >"$folder/logs/wubxfer.out" 2>&1 || status=$?
cat "$folder/logs/wubxfer.out"
for file in "$@"; do
  name=$(basename -- "$file")
  want=$(sha256sum <"$file" | cut -d' ' -f1)
  got=$(sha256sum <"$folder/receive/$name" 2>/dev/null | cut -d' ' -f1 || true)
  if [[ $want != "$got" ]]; then
    echo "$name did not arrive intact" >&2
    ((status != 0)) || status=1
  fi
done
((status != 0)) || echo "moved $# files, each identical"
exit "$status"
