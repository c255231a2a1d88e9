# shellcheck shell=bash
# shellcheck disable=SC2154 # top, build and me are the caller's
# The broker rows' job for the measuring scripts, sourced by them: the
# sample server and its clients over pylmqsc5, or the plain rabbitmq-c
# peers, on a throw-away broker of the run's own. Each process runs through
# the caller's `measured OUT PROGRAM...`, which runs the program in place of
# the calling (sub)shell (exec). The caller sets `top`, `build` and `me`
# (its name in messages) before sourcing; `work` is made here and removed at
# the end with the broker.
for program in samples/pyl_sample_client samples/pyl_sample_server bench/broker_client bench/broker_server; do
  [[ -x $build/$program ]] ||
    { echo "$me: $build/$program is not built (run scripts/bench --only pylmqsc5)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/$(basename "$me").XXXXXX")
broker=$top/tests/rabbitmq/rabbitmq-fixture
trap '"$broker" destroy "$work/rabbitmq" >/dev/null 2>&1 || true; rm -rf -- "$work"' EXIT
"$broker" start "$work/rabbitmq" >/dev/null
set -a
# shellcheck disable=SC1091
. "$work/rabbitmq/rabbitmq.env"
set +a

# The sample configuration with the broker exit as transport, a queue
# manager of the run's own, and without the server's conversion exit (the
# plain peers convert nothing), as the benchmark's rows have it.
home=$work/home
mkdir -p "$home/etc"
sed -e 's/^inlineservice: pylmqs5 zemilsc$/inlineservice: pylmqsc5/' \
  -e 's/^inlineservice: pylmqs5$/inlineservice: pylmqsc5/' -e 's/DEMOQM/BQCG/g' \
  "$top/samples/sample.ldif" >"$home/etc/sample.ldif"
echo "PYLDIR=file://$home/etc/sample.ldif/cn=context,o=demo" >"$home/etc/quvo.conf"
export ORVANE_QUVO_HOME=$home PYLFAILURETRACEDIR=$home PYLDIREXITS=pylldap PYLNODENAME=DEMONODE \
  PYLMQSC_QMGR=BQCG NLS1_LOCALEDIR=/usr/share/locale ORVANE_QUVO_LIBPATH=$build/lib

# with_settings COMMAND...: COMMAND with the road's settings exported (in
# the calling subshell, so a measuring tool sees the program itself).
with_settings() {
  [[ ${#settings[@]} -eq 0 ]] || export "${settings[@]}"
  "$@"
}

# job ROAD CLIENTS REQUESTS: api (the function API), api-no-priorities
# (over queues without broker priorities), plain, plain-confirm (the peers
# with a confirm awaited for every publish), plain-confirm-exit (those with
# the exit's properties too) or plain-exit-ways (those doing at the broker
# all else the exit does, as the benchmark's row), REQUESTS a client. The
# outputs are $work/ROAD-CLIENTS-REQUESTS.{server,client1,...}.
job() {
  local road=$1 clients=$2 n=$3 out=$work/$1-$2-$3 server client ways=() settings=()
  local total=$((clients * n))
  case $road in
    plain-confirm) ways=(-c) ;;
    plain-confirm-exit) ways=(-c -m) ;;
    plain-exit-ways) ways=(-c -m -r 9 -s -M -e) ;;
    api-no-priorities) settings=(PYLMQSC_MAX_PRIORITY=0) ;;
  esac
  if [[ $road == api* ]]; then
    server=("$build/samples/pyl_sample_server" -t "$clients" -n "$total")
    client=("$build/samples/pyl_sample_client" -n "$n" -b 1024)
  else
    server=("$build/bench/broker_server" -P "$PYLMQSC_PORT" -t "$clients" -n "$total" "${ways[@]}")
    client=("$build/bench/broker_client" -P "$PYLMQSC_PORT" -n "$n" -b 1024 "${ways[@]}")
  fi
  (with_settings measured "$out.server" "${server[@]}") >"$out.server.log" 2>"$out.server.err" &
  local pid=$! tries=0 c pids=()
  # The server says "ready" once it reads the request queue.
  until grep -q ready "$out.server.log" 2>/dev/null; do
    if ((++tries > 1200)) || ! kill -0 "$pid" 2>/dev/null; then
      echo "$me: the $road server did not start" >&2
      cat "$out.server.err" >&2
      exit 1
    fi
    sleep 0.1
  done
  for ((c = 1; c <= clients; c++)); do
    (with_settings measured "$out.client$c" "${client[@]}") >"$out.client$c.log" 2>"$out.client$c.err" &
    pids+=($!)
  done
  for ((c = 1; c <= clients; c++)); do
    wait "${pids[c - 1]}" || { cat "$out.client$c.err" >&2; exit 1; }
  done
  wait "$pid" || { cat "$out.server.err" >&2; exit 1; }
}
