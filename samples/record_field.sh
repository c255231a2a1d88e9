#!/usr/bin/env bash
# Names the field of a record that holds a byte, by the record's format in
# a vobfcbl import file:
#   record_field.sh FORMATS RECORD OFFSET
# FORMATS: the import file (as the recipe laid it out). RECORD: the name of
# the record's group format. OFFSET: the byte's offset in the record, 0 for
# its first. Prints the field's path (groups and rows, "ACC-MOVES[1].
# MOVE-COUNT") and the byte's offset in the field; a table whose count an
# item holds is counted with its largest count. Prints nothing, with exit
# status 1, when the format or the offset is not there.
set -euo pipefail
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../scripts/help.sh"
answer_help "$0" "$@"
usage="usage: record_field.sh FORMATS RECORD OFFSET"
[[ $# -eq 3 && -f $1 && $3 =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }
format_lines=$(<"$here/format_lines.awk")
# The formats become a tree: a node for each format of its own and each
# item, its bytes (an elementary one's, or the sum of its children's) and
# its rows; an item naming a format of its own points to that node.
awk -v record="$2" -v wanted="$3" "$format_lines"'
  function node(name, kind) { nodes++; label[nodes] = name; rows[nodes] = 1; bytes[nodes] = -1; return nodes }
  function child(parent, n) { children[parent, ++count[parent]] = n }
  # The bytes of node N, one row.
  function size(n,    i, total) {
    if (n in target) return size(target[n])
    if (count[n] == 0) return bytes[n]
    total = 0
    for (i = 1; i <= count[n]; i++) {
      if (size(children[n, i]) < 0) return -1
      total += size(children[n, i]) * rows[children[n, i]]
    }
    return total
  }
  # The path within node N of the byte at AT.
  function find(n, at,    i, c, one, path) {
    if (n in target) return find(target[n], at)
    if (count[n] == 0) return at < bytes[n] ? "@" at : ""
    for (i = 1; i <= count[n]; i++) {
      c = children[n, i]; one = size(c)
      if (one < 0) return ""
      if (at < one * rows[c]) {
        path = find(c, at % one)
        if (path == "") return ""
        return label[c] (rows[c] > 1 ? "[" int(at / one) "]" : "") (substr(path, 1, 1) == "@" ? " " path : "." path)
      }
      at -= one * rows[c]
    }
    return ""
  }
  /<item / {
    item = node(attr($0, "name")); child(open[depth], item); itemat[depth] = item
    if (attr($0, "occurs") ~ /^[0-9]+$/) rows[item] = attr($0, "occurs") + 0
    if (attr($0, "definition") != "") named[item] = attr($0, "definition")
    next
  }
  /<occurs / { if (attr($0, "max") ~ /^[0-9]+$/) rows[itemat[depth]] = attr($0, "max") + 0; next }
  /<Group / {
    n = depth == 0 ? node(attr($0, "name")) : itemat[depth]
    if (depth == 0) top[attr($0, "name")] = n
    open[++depth] = n
    next
  }
  /<\/Group>/ { depth--; next }
  /<(String|Number|Binary|DateTime) / {
    if (depth == 0) { n = node(attr($0, "name")); top[attr($0, "name")] = n } else n = itemat[depth]
    bytes[n] = format_width($0)
  }
  END {
    for (n in named) if (named[n] in top) target[n] = top[named[n]]
    if (!(record in top)) exit 1
    path = find(top[record], wanted + 0)
    if (path == "") exit 1
    sub(/@/, "byte ", path)
    print path
  }
' "$1"
