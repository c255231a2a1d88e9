# shellcheck shell=bash
# Sourced by the fixture scripts (slapd-fixture, rabbitmq-fixture): what
# they ask of the processes and ports of their servers.

# A process that has ended but is not yet reaped by its new parent counts
# as gone.
alive() {
  local state
  state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# listens PID PORT: the process PID listens on the TCP port PORT.
listens() { ss -Hltnp "sport = :$2" 2>/dev/null | grep -q "pid=$1,"; }

port_in_use() { [ -n "$(ss -Hltn "sport = :$1" 2>/dev/null)" ]; }
