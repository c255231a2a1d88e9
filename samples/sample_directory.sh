#!/usr/bin/env bash
# Puts the sample configuration where the directory exit pylldap reads it
# and prints the PYLDIR value that names it:
#   sample_directory.sh file HOME [TRANSPORT [MONITOR]]   the LDIF file, copied to HOME/etc
#   sample_directory.sh ldap HOME [TRANSPORT [MONITOR]]   a throw-away slapd in HOME/slapd,
#                                   loaded with it (stop it with: tests/slapd/
#                                   slapd-fixture destroy HOME/slapd)
# TRANSPORT names the transport exit in place of the sample's pylmqs5;
# MONITOR, when given, an inline service listed after it (the monitoring
# exit hozspipe), with the elements' performance reports on.
# With SAMPLE_TOOLS naming the folder of the built repository tools, the
# sample's message formats, XML schema and maps are imported too
# (sample_repository.sh).
# What it did goes to stderr; the PYLDIR value alone to stdout.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kind=$1 home=$2 transport=${3:-pylmqs5} monitor=${4:-}
[[ $transport =~ ^[A-Za-z0-9_]+$ ]] || { echo "sample_directory.sh: bad transport name" >&2; exit 2; }
[[ -z $monitor || $monitor =~ ^[A-Za-z0-9_]+$ ]] || { echo "sample_directory.sh: bad monitor name" >&2; exit 2; }
mkdir -p "$home/etc"
# The monitor reports performance records only of elements that ask for them.
sed -e "s/^inlineservice: pylmqs5\b/inlineservice: $transport${monitor:+ $monitor}/" \
  ${monitor:+-e '/^inlineservice: /a perfcontrol: detail'} "$here/sample.ldif" >"$home/etc/sample.ldif"
# With SAMPLE_TOOLS: the sample repository into the directory at KIND WHERE
# CONTEXT-DN (sample_repository.sh's arguments).
import_repository() {
  [[ -z ${SAMPLE_TOOLS:-} ]] ||
    "$here/sample_repository.sh" "$SAMPLE_TOOLS" "$@" 2>"$home/etc/repository.out" || {
    echo "the repository import failed (see $home/etc/repository.out)" >&2
    exit 1
  }
}
case $kind in
  file)
    import_repository file "$home/etc/sample.ldif" cn=context,o=demo
    echo "file://$home/etc/sample.ldif/cn=context,o=demo"
    ;;
  ldap)
    slapd_dir=$home/slapd
    "$here/../tests/slapd/slapd-fixture" start "$slapd_dir" >/dev/null
    # shellcheck source=/dev/null
    source "$slapd_dir/slapd.env"
    # The fixture server's suffix stands in for the sample's root entry.
    sed -e '/^dn: o=demo$/,/^$/d' -e "s/o=demo\$/$SLAPD_BASE_DN/" "$home/etc/sample.ldif" |
      ldapadd -x -H "$SLAPD_URL" -D "$SLAPD_ROOT_DN" -y "$slapd_dir/rootpw" \
        >"$home/etc/ldapadd.out" || {
      echo "slapd refused the sample configuration (see $home/etc/ldapadd.out)" >&2
      exit 1
    }
    echo "loaded $(grep -c '^adding new entry' "$home/etc/ldapadd.out") entries into $SLAPD_URL" >&2
    # The tools log in as the directory's administrator (never on the
    # command line).
    PYLAUTH="\"$SLAPD_ROOT_DN:$SLAPD_ROOT_PW\"" \
      import_repository ldap "$SLAPD_HOST:$SLAPD_PORT" "cn=context,$SLAPD_BASE_DN"
    echo "$SLAPD_URL/cn=context,$SLAPD_BASE_DN"
    ;;
  *)
    echo "usage: sample_directory.sh file|ldap HOME" >&2
    exit 2
    ;;
esac
