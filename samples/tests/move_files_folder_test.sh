#!/usr/bin/env bash
# The sample's move script empties its folder first: a folder of the
# user's own files, or a file to move that lies in that folder, is refused
# before anything is removed, and so is a call without its arguments.
#   move_files_folder_test.sh MOVE_FILES TREE
set -euo pipefail
script=$1 tree=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/move_files_folder.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder of the user's, and one an earlier run made.
mkdir -p "$work/mine/send" "$work/earlier/receive"
echo "the user's notes" >"$work/mine/notes.txt"
echo "a file that came in" >"$work/earlier/receive/arrived.txt"
echo "a file to move" >"$work/outside.txt"

# case | arguments | the refusal's words | the file that must stay
cases=(
  "no arguments||usage: move_files.sh TREE FOLDER FILE...|"
  "no file|$tree $work/new|usage: move_files.sh TREE FOLDER FILE...|"
  "a folder of the user's|$tree $work/mine $work/outside.txt|exists and was not made by this script|$work/mine/notes.txt"
  "a file in the folder|$tree $work/earlier $work/earlier/receive/arrived.txt|which the run empties|$work/earlier/receive/arrived.txt"
  "a missing file|$tree $work/new $work/missing.txt|is not a file|"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name args words kept <<<"$entry"
  status=0
  # shellcheck disable=SC2086 # the arguments are split as written
  out=$(bash "$script" $args 2>&1) || status=$?
  ((status == 2)) || fail "$name: exit status $status, not 2: $out"
  [[ $out == *"$words"* ]] || fail "$name: the refusal does not say \"$words\": $out"
  [[ -z $kept || -s $kept ]] || fail "$name: $kept was removed"
done
[[ ! -e $work/new ]] || fail "a refused run made its folder"
echo "every case refused, nothing removed"
