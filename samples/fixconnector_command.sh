#!/bin/sh
# The command files the connector tools run, from their own folder, for a
# connector of the type fixconnector: installed beside them as olp.sh
# (start), olpstop.sh (stop) and olpstats.sh (status), with the arguments
# the tools give (the configuration id first). Such connectors come with
# their own control program: name it in YIX_FIXCONNECTOR_CONTROL; it is
# run as
#   $YIX_FIXCONNECTOR_CONTROL start|stop|status ARGUMENT...
# Arguments are handed on as they are, never interpreted.
case ${1:-} in
  -h | '-?' | --help)
    sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
    exit 0
    ;;
esac
name=${0##*/}
case $name in
  olp.sh) word=start ;;
  olpstop.sh) word=stop ;;
  olpstats.sh) word=status ;;
  *)
    echo "$name: run as olp.sh, olpstop.sh or olpstats.sh" >&2
    exit 1
    ;;
esac
if [ -z "${YIX_FIXCONNECTOR_CONTROL:-}" ]; then
  echo "$name: no fixconnector control program is set (YIX_FIXCONNECTOR_CONTROL)." >&2
  exit 1
fi
exec "$YIX_FIXCONNECTOR_CONTROL" "$word" "$@"
