#!/usr/bin/env bash
# Stores the sample's message formats, XML schema and maps in the
# repository of a sample directory, with the repository's own tools:
# vobschim imports the XML schemas order.xsd and yix_control.xsd (the
# connector control documents), vobimp the formats and maps of
# orders.xml (both into the namespace "demo"):
#   sample_repository.sh BIN file LDIF CONTEXT-DN
#   sample_repository.sh BIN ldap HOST:PORT CONTEXT-DN   (PYLAUTH gives the login)
# BIN is the folder of the built tools; LDIF a copy of sample.ldif (the
# one beside the script is refused). What the tools said goes to stderr.
set -euo pipefail
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../scripts/help.sh"
answer_help "$0" "$@"
[[ $# -eq 4 ]] || { echo "usage: sample_repository.sh BIN file|ldap LDIF|HOST:PORT CONTEXT-DN" >&2; exit 2; }
bin=$1 kind=$2 where=$3 context=$4
case $kind in
  file)
    # The sample directory beside the script is what every run copies from.
    [[ ! $where -ef $here/sample.ldif ]] ||
      { echo "sample_repository.sh: store into a copy of $here/sample.ldif, not into it" >&2; exit 2; }
    store=(-ldif "$where")
    ;;
  ldap) store=(-h "${where%:*}" -p "${where##*:}") ;;
  *) echo "sample_repository.sh: file or ldap, not $kind" >&2; exit 2 ;;
esac
export PYLNODENAME=${PYLNODENAME:-none}
"$bin/vobschim" "${store[@]}" -ctx "$context" -xmlschema -ns demo "$here/order.xsd" >&2
"$bin/vobschim" "${store[@]}" -ctx "$context" -xmlschema -ns demo "$here/yix_control.xsd" >&2
"$bin/vobimp" "${store[@]}" -ctx "$context" -f "$here/orders.xml" >&2
