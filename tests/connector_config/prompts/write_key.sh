#!/bin/sh
# A key prompt for the tests: writes the key kept in the file named by its
# argument on standard error, in one write, as an operator's prompt would.
exec 1>/dev/null
key=$(cat "$1") || exit 1
printf '%s' "$key" >&2
