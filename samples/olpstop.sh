#!/bin/sh
# Run by the connector tools, from their own folder, to stop a connector
# of the type fixconnector, with the arguments they were given (the
# configuration id first). Such connectors come with their own control
# program: name it in YIX_FIXCONNECTOR_CONTROL; it is run as
#   $YIX_FIXCONNECTOR_CONTROL stop ARGUMENT...
# Arguments are handed on as they are, never interpreted.
case ${1:-} in
  -h | '-?' | --help)
    sed -n '2,/^[^#]/{/^#/{s/^# \{0,1\}//;p}}' "$0"
    exit 0
    ;;
esac
if [ -z "${YIX_FIXCONNECTOR_CONTROL:-}" ]; then
  echo "olpstop.sh: no fixconnector control program is set (YIX_FIXCONNECTOR_CONTROL)." >&2
  exit 1
fi
exec "$YIX_FIXCONNECTOR_CONTROL" stop "$@"
