# shellcheck shell=bash
# shellcheck disable=SC2154 # top, build and me are the caller's
# The monitoring rows' job for the measuring scripts, sourced by them: the
# sample server and one client (and for the exit the test agent), each run
# through the caller's `measured OUT PROGRAM...`, which runs the program in
# place of the calling (sub)shell (exec), so that a process started in the
# background is the one its id names. The caller sets `top`, `build` and
# `me` (its name in messages) before sourcing; `work` is made here and
# removed at the end with the jobs' named objects.
for program in samples/pyl_sample_client samples/pyl_sample_server tests/hoz_test_agent; do
  [[ -x $build/$program ]] ||
    { echo "$me: $build/$program is not built (run scripts/bench --only monitoring)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$me").XXXXXX")
agent=
# The named objects of the jobs' instances outlive their processes.
cleanup() {
  [[ -n $agent ]] && { kill "$agent" && wait "$agent"; } 2>/dev/null
  rm -f -- /dev/shm/WYNAVOC$$*
  rm -rf -- "$work"
}
trap cleanup EXIT

# wait_for FILE PID: until FILE says "ready", while PID runs.
wait_for() {
  local tries=0
  until grep -q ready "$1" 2>/dev/null; do
    if ((++tries > 1200)) || ! kill -0 "$2" 2>/dev/null; then
      echo "$me: $(basename "$1" .log) did not start" >&2
      exit 1
    fi
    sleep 0.1
  done
}

# job MODE REQUESTS: exit, noagent (the exit loaded and no agent running) or
# floor; the directory is the sample one with the exit on both elements
# unless the floor is asked and performance in detail either way, as the
# benchmark has it. The outputs are $work/MODE-REQUESTS.{client,server,agent}.
job() {
  local mode=$1 n=$2 out=$work/$1-$2
  local dir=$out.run
  mkdir -p "$dir"
  awk -v mode="$mode" '{
      line = $0
      if (mode != "floor" && index($0, "inlineservice: pylmqs5") == 1) line = line " hozspipe"
      print line
      if (index($0, "inlineservice: ") == 1) print "perfcontrol: detail"
    }' "$top/samples/sample.ldif" >"$dir/monitoring.ldif"
  export PYLNODENAME=DEMONODE PYLMQS_QMGR=DEMOQM PYLMQS_QMGRDIR=$dir NLS1_LOCALEDIR=/usr/share/locale \
    ORVANE_QUVO_LIBPATH=$build/lib PYLDIREXITS=pylldap PYLFAILURETRACEDIR=$dir \
    PYLDIR=file://$dir/monitoring.ldif/cn=context,o=demo HOZINSTANCE=C$$${mode}$n
  if [[ $mode == exit ]]; then
    (measured "$out.agent" "$build/tests/hoz_test_agent") >"$dir/agent.log" 2>"$dir/agent.err" &
    agent=$!
    wait_for "$dir/agent.log" "$agent"
  fi
  (measured "$out.server" "$build/samples/pyl_sample_server" -t 1 -n "$n") >"$dir/server.log" \
    2>"$dir/server.err" &
  local server=$!
  wait_for "$dir/server.log" "$server"
  (measured "$out.client" "$build/samples/pyl_sample_client" -n "$n" -b 1024) >"$dir/client.log" \
    2>"$dir/client.err" ||
    { cat "$dir/client.err" >&2; exit 1; }
  wait "$server" || { cat "$dir/server.err" >&2; exit 1; }
  if [[ -n $agent ]]; then
    stop_agent "$agent"
    wait "$agent" || true
    agent=
  fi
}

# The agent ends on SIGINT. A caller whose tool does not pass the signal on
# to the program it runs defines its own stop_agent after sourcing.
stop_agent() { kill -INT "$1"; }
