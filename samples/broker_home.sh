#!/usr/bin/env bash
# Sourced by the sample runs over the broker exit pylmqsc5: makes FOLDER
# the home of the sample programs, with the sample directory's transport
# changed to pylmqsc5 and its queues on queue manager QMGR, and takes the
# broker's settings from ENV_FILE (a rabbitmq-fixture broker's
# rabbitmq.env) into the environment.
#   broker_home FOLDER ENV_FILE QMGR
if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
  # shellcheck source=scripts/help.sh
  source "$(dirname "$0")/../scripts/help.sh"
  answer_help "$0" "$@"
  echo "broker_home.sh is sourced by the sample runs over the broker, not run" >&2
  exit 2
fi
broker_home() {
  local folder=$1 env_file=$2 qmgr=$3 samples
  samples=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  mkdir -p -- "$folder/etc" "$folder/ffdc"
  set -a
  # shellcheck disable=SC1090
  . "$env_file"
  set +a
  sed -e 's/^inlineservice: pylmqs5.*$/inlineservice: pylmqsc5/' -e "s/DEMOQM/$qmgr/g" \
    "$samples/sample.ldif" >"$folder/etc/sample.ldif"
  echo "PYLDIR=file://$folder/etc/sample.ldif/cn=context,o=demo" >"$folder/etc/quvo.conf"
  export ORVANE_QUVO_HOME=$folder PYLDIREXITS=pylldap PYLNODENAME=DEMONODE PYLMQSC_QMGR=$qmgr
  export PYLFAILURETRACEDIR=$folder/ffdc NLS1_LOCALEDIR=/usr/share/locale
}
