#!/usr/bin/env bash
# Copies a folder of test files to a place every user can read, for tests
# that read them under another identity.
#   readable_copy.sh FROM TO
# TO is made afresh; one that is a symbolic link or another user's is
# refused, lest the test read files someone else put there.
set -euo pipefail
from=$1 to=$2
if [[ -L $to ]]; then
  echo "readable_copy.sh: $to is a symbolic link" >&2
  exit 1
fi
if [[ -e $to ]]; then
  if [[ $(stat -c %u "$to") != $(id -u) ]]; then
    echo "readable_copy.sh: $to belongs to another user" >&2
    exit 1
  fi
  rm -rf -- "$to"
fi
mkdir -m 0755 -- "$to"
cp -R -- "$from/." "$to/"
chmod -R u+rwX,go+rX,go-w -- "$to"
