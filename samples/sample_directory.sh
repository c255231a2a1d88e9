#!/usr/bin/env bash
# Puts the sample configuration where the directory exit pylldap reads it
# and prints the PYLDIR value that names it:
#   sample_directory.sh file HOME   the LDIF file, copied to HOME/etc
#   sample_directory.sh ldap HOME   a throw-away slapd in HOME/slapd, loaded
#                                   with it (stop it with: tests/slapd/
#                                   slapd-fixture destroy HOME/slapd)
# What it did goes to stderr; the PYLDIR value alone to stdout.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kind=$1 home=$2
mkdir -p "$home/etc"
case $kind in
  file)
    cp "$here/sample.ldif" "$home/etc/sample.ldif"
    echo "file://$home/etc/sample.ldif/cn=context,o=demo"
    ;;
  ldap)
    slapd_dir=$home/slapd
    "$here/../tests/slapd/slapd-fixture" start "$slapd_dir" >/dev/null
    # shellcheck source=/dev/null
    source "$slapd_dir/slapd.env"
    # The fixture server's suffix stands in for the sample's root entry.
    sed -e '/^dn: o=demo$/,/^$/d' -e "s/o=demo\$/$SLAPD_BASE_DN/" "$here/sample.ldif" |
      ldapadd -x -H "$SLAPD_URL" -D "$SLAPD_ROOT_DN" -y "$slapd_dir/rootpw" \
        >"$home/etc/ldapadd.out" || {
      echo "slapd refused the sample configuration (see $home/etc/ldapadd.out)" >&2
      exit 1
    }
    echo "loaded $(grep -c '^adding new entry' "$home/etc/ldapadd.out") entries into $SLAPD_URL" >&2
    echo "$SLAPD_URL/cn=context,$SLAPD_BASE_DN"
    ;;
  *)
    echo "usage: sample_directory.sh file|ldap HOME" >&2
    exit 2
    ;;
esac
