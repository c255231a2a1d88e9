# shellcheck shell=bash
# Sourced by the fixture scripts (slapd-fixture, rabbitmq-fixture): two test
# runs of one build share its server, so a second run's start must not
# replace the server under the first one's tests, nor its end stop it.
#
# DIR.runs lists the runs using the server of DIR, under the lock DIR.lock
# (descriptor 9: whatever the fixture starts must not keep it, or the next
# run waits for the lock forever). The sourcing script defines
#   die MESSAGE...     print the message and exit 1
#   serving DIR        true when the server of DIR runs and answers; prints
#                      its address
#   start DIR ""       start the server of DIR on a port of its choosing,
#                      print its address
#   destroy DIR        stop the server of DIR and remove DIR
# and gets join_runs DIR [RUN] and leave_runs DIR [RUN]. RUN is a process id,
# by default the fixture script's parent: CTest.

# A run is a process id with its start time, so that a process that got
# the id of an ended run is not taken for it.
run_id() {
  local start
  [[ $1 =~ ^[0-9]+$ ]] || return 1
  start=$(awk '{print $22}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$start" ] && echo "$1:$start"
}

# The runs listed in FILE that still run, less `gone`.
live_runs() {
  local file=$1 gone=${2:-} entry
  [ -f "$file" ] || return 0
  while IFS= read -r entry; do
    [ -n "$entry" ] && [ "$entry" != "$gone" ] && [ "$(run_id "${entry%%:*}")" = "$entry" ] &&
      echo "$entry"
  done < "$file"
  return 0
}

lock_runs() {
  exec 9>"$1.lock"
  flock 9
}

# The server of DIR for RUN: the one there while another live run uses it
# and it answers, else a new one. Runs still listed keep their place even
# when their server had to be replaced: their end must not stop it under RUN.
join_runs() {
  local dir run runs
  dir=$(realpath -m "$1")
  run=$(run_id "${2:-$PPID}") || die "no process ${2:-$PPID} to join the server in $dir for"
  lock_runs "$dir"
  runs=$(live_runs "$dir.runs")
  if [ -z "$runs" ] || ! serving "$dir"; then
    destroy "$dir"
    start "$dir" ""
  fi
  printf '%s\n' "$runs" "$run" | sed '/^$/d' > "$dir.runs"
}

# RUN is done with the server of DIR: it is destroyed once no live run uses
# it.
leave_runs() {
  local dir run runs
  dir=$(realpath -m "$1")
  run=$(run_id "${2:-$PPID}") || run=
  lock_runs "$dir"
  runs=$(live_runs "$dir.runs" "$run")
  if [ -n "$runs" ]; then
    echo "$runs" > "$dir.runs"
    return 0
  fi
  destroy "$dir"
  rm -f -- "$dir.runs"
}
