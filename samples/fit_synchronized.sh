#!/usr/bin/env bash
# Puts the slack bytes GnuCOBOL lays before a SYNCHRONIZED binary field
# into a record format of vobfcbl's, which ignores the clause:
#   fit_synchronized.sh FORMATS RECORD CLAUSE
# FORMATS: vobfcbl's import file, its binary widths already fitted
# (samples/fit_binary_layout.sh), rewritten in place. RECORD: the name of
# the record's group format. CLAUSE: ok or ignore, as the program was
# compiled (GnuCOBOL's -fsynchronized-clause; ok its default): with ok, a
# synchronized binary, float, pointer or index field of 2, 4 or 8 bytes
# starts at a multiple of its bytes from the record's start, the bytes
# before it a Binary item SLACKn that keeps whatever the record holds
# there; packed, zoned and text fields take no slack. With ignore nothing
# changes. In a table of a fixed count GnuCOBOL 3.1 aligns the fields of
# its first row so, and makes every row a multiple of the largest such
# field met since the last group began (in the row, or in the group of it
# that began last; a group that redefines an item begins too) by slack
# before the row's last elementary field; the rows after the first keep
# that layout, aligned or not. A row whose item a group of synchronized
# fields redefines is refused by name. A redefined group (a format of its
# own the record names) is laid out where the record holds it, and the
# bytes vobfcbl added after it for a longer redefinition shrink by its
# slack, or go. A synchronized field of the record in a table of a varying
# count or after one is refused by name: GnuCOBOL aligns those by the
# offsets of the rows. A group of synchronized fields that redefines an
# item of the record gets, in its own format, the slack GnuCOBOL lays
# where the record holds that item; one the slack makes longer than the
# record holds for the item (GnuCOBOL then lengthens the record) is
# refused by name. A redefinition is told by its entry
# (its level and the item its REDEFINES names), never by its format's
# name. Says on standard output which slack it added.
set -euo pipefail
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../scripts/help.sh"
answer_help "$0" "$@"
usage="usage: fit_synchronized.sh FORMATS RECORD CLAUSE"
[[ $# -eq 3 ]] || { echo "$usage" >&2; exit 2; }
formats=$1 record=$2 clause=$3
[[ $clause == ok || $clause == ignore ]] ||
  { echo "fit_synchronized.sh: the synchronized clause is ok or ignore, not $clause" >&2; exit 2; }
[[ -f $formats ]] || { echo "$usage" >&2; exit 2; }
[[ $clause == ok ]] || exit 0

# Pass 1 walks the formats with a stack of open groups (each its bytes so
# far) and notes, by the line of its item, the slack each synchronized
# field of the record needs; pass 2 writes a slack item before those lines.
# Every format a record item names comes before the record, so its bytes,
# and the steps of a group's walk, are known when it is met.
fitted=$formats.synced
format_lines=$(<"$here/format_lines.awk")
awk -v record="$record" "$format_lines"'
  # The alignment of a field: its bytes when it is a synchronized binary.
  function alignment(line, description) {
    if (description !~ / SYNCHRONIZED/) return 1
    return line ~ /<Number / && attr(line, "format") == "binary" && attr(line, "presentation") != "packedDecimal" ? format_width(line) : 1
  }
  # The record offset here: the bytes so far of the open groups.
  function offset(    i, sum) {
    for (i = 1; i <= depth; i++) sum += size[i]
    return sum
  }
  # A field of ALIGN met at the current point, before its bytes are added:
  # slack before its item when it needs some. In a table the point is
  # that of the first row.
  function place(name, align, counted,    pad) {
    if (align <= 1) return
    # A redefined group the record names is refused where it is named.
    if (top != record) { synced[top] = 1; return }
    if (unknown || counted || varying[depth]) {
      print "elsewhere " name > "/dev/stderr"
      return
    }
    if (align > recent) recent = align
    pad = (align - offset() % align) % align
    if (pad == 0) return
    slack[itemline] = pad; size[depth] += pad
    if (owner != "") print "own " name " " pad " " owner
    else print "slack " name " " pad
  }
  # The end of a row of a table of ROWS rows: slack before its last
  # elementary field that makes it a multiple of the largest alignment met
  # since the last group began, as GnuCOBOL lays out the rows.
  function end_row(count,    pad) {
    if (count <= 1 || recent <= 1 || top != record || unknown || varying[depth] || lastline == 0) return
    pad = (recent - size[depth] % recent) % recent
    if (pad == 0) return
    # Moved in a table of its own, the field would overlap its next row.
    if (lastrow > depth) { print "overlap " lastname " " rowname[depth] > "/dev/stderr"; return }
    slack[lastline] += pad; size[depth] += pad
    print "row " lastname " " pad " " rowname[depth]
  }
  # Bytes of the current item, times its occurrences.
  function add(count) {
    if (count < 0) unknown = 1
    else size[depth] += count * occurs[depth]
  }
  # The last elementary field met, and the depth of the table row it lies in.
  function last_field(name,    k) {
    lastline = itemline; lastname = name; lastrow = 0
    for (k = depth; k > 0 && !lastrow; k--) if (rows[k] > 1) lastrow = k
  }
  # The walk over a format, step by step. Inside a group format other
  # than the record (a redefined group) each step is kept too, so that the
  # record lays the group out again where it holds it (replay).
  function keep(step) {
    if (top != record && !replaying) steps[top, ++stepcount[top]] = step
  }
  function on_item(line, name, count, named,    redefiners, start) {
    keep("I\t" line "\t" name "\t" count "\t" named)
    itemline = line; itemname = name; occurs[depth] = count
    # The bytes vobfcbl added after a redefined group that slack made longer.
    if (grown > 0 && name ~ /^FILLER[0-9]*$/) { fillerline = line; fillercut = grown }
    grown = 0
    if (named == "") return
    # GnuCOBOL lays out a group format as a group, which starts its
    # largest alignment again, and then each group that redefines the
    # item; one of those that holds a synchronized field is refused where
    # the record holds it in a table, whose rows end by that alignment.
    redefiners = redefining_groups(named)
    if (redefiners == 2 && top == record && in_rows()) print "redefinition " name > "/dev/stderr"
    if (named in stepcount) recent = 1
    start = size[depth]
    if (named in stepcount && top == record && named in synced) replay(named)
    else {
      place(name, align[named]); start = size[depth]; add(named in bytes ? bytes[named] : -1)
      last_field(name)
    }
    if (redefiners == 2 && top == record && !in_rows()) lay_out_redefinitions(named, start)
    if (redefiners) recent = 1
  }
  # The groups of synchronized fields that redefine the item of format
  # NAME, laid out where the record holds that item (START in the open
  # group), so that their own formats take GnuCOBOL'"'"'s slack as well; the
  # walk of the record then goes on where it was. One that the slack makes
  # longer than the record holds for the item (the item, or the longest
  # redefinition vobfcbl lengthened the record for) is noted: GnuCOBOL
  # lengthens the record there.
  function lay_out_redefinitions(name, start,    list, n, i, was, room) {
    room = size[depth] - start
    was["size"] = size[depth]; was["recent"] = recent; was["lastline"] = lastline; was["lastname"] = lastname
    was["lastrow"] = lastrow; was["unknown"] = unknown; was["grown"] = grown; was["itemline"] = itemline
    was["itemname"] = itemname; was["fillerline"] = fillerline; was["fillercut"] = fillercut; was["owner"] = owner
    n = split(redefiners[name], list, " ")
    for (i = 1; i <= n; i++) if (list[i] in bytes && bytes[list[i]] > room) room = bytes[list[i]]
    for (i = 1; i <= n; i++) {
      if (!(list[i] in stepcount) || !(list[i] in synced)) continue
      size[depth] = start; recent = 1; owner = list[i]
      replay(list[i])
      if (!unknown && size[depth] - start > room)
        print "longer " list[i] " " (size[depth] - start) " " room " " was["itemname"] > "/dev/stderr"
    }
    size[depth] = was["size"]; recent = was["recent"]; lastline = was["lastline"]; lastname = was["lastname"]
    lastrow = was["lastrow"]; unknown = was["unknown"]; grown = was["grown"]; itemline = was["itemline"]
    itemname = was["itemname"]; fillerline = was["fillerline"]; fillercut = was["fillercut"]; owner = was["owner"]
  }
  # Whether a table row is open.
  function in_rows(    k) {
    for (k = depth; k > 0; k--) if (rows[k] > 1) return 1
    return 0
  }
  # The groups that redefine the item of format NAME: 0 none, 1 some, 2
  # one that holds a synchronized field.
  function redefining_groups(name,    list, n, i, found) {
    n = split(redefiners[name], list, " ")
    for (i = 1; i <= n; i++)
      if (list[i] in stepcount) found = list[i] in synced ? 2 : found > 1 ? found : 1
    return found + 0
  }
  # A format of its own NAME, described by DESCRIPTION, noted among the
  # redefinitions of the format it redefines.
  function own_format_met(name, description,    target) {
    target = redefined_format(name, description)
    if (target != "") redefiners[target] = redefiners[target] " " name
  }
  function on_group(line, counted) {
    keep("G\t" line "\t" counted)
    # GnuCOBOL keeps one largest alignment, started again by every group.
    recent = 1
    rows[depth + 1] = depth > 0 ? occurs[depth] : 1; rowname[depth + 1] = itemname
    # Rows by a count an item holds: the <occurs> of the item follows.
    varying[depth + 1] = depth > 0 && (varying[depth] || counted)
    depth++; size[depth] = 0; lastline = 0
  }
  function on_close() {
    keep("C")
    end_row(rows[depth])
    depth--
    if (depth == 0) { bytes[top] = unknown ? -1 : size[1]; if (!replaying) own_format_met(top, described) }
    else add(size[depth + 1])
  }
  function on_occurs() {
    keep("O")
    # A count an item holds: the bytes after the table vary.
    unknown = 1
  }
  # An elementary field of ALIGN and WIDTH on line LINE; COUNTED when a
  # count an item holds gives its occurrences, PLAIN for a Binary without
  # a description (bytes vobfcbl added).
  function on_field(line, align, width, counted, plain,    cut) {
    keep("E\t" line "\t" align "\t" width "\t" counted "\t" plain)
    if (itemline == fillerline && fillercut > 0 && plain) {
      cut = fillercut < width ? fillercut : width
      fillercut = 0
      print "filler " itemname " " width " " (width - cut)
      width -= cut
      if (width == 0) dropped[itemline] = 1
      else rewidth[line] = width
    }
    place(itemname, align, counted); add(width)
    last_field(itemname)
  }
  # A redefined group NAME laid out where the record holds it: its fields
  # aligned from the record start there, its length grown by that slack.
  function replay(name,    i, step, was) {
    if (replaying >= 16) { print "elsewhere " itemname > "/dev/stderr"; return }
    was = size[depth]; replaying++
    for (i = 1; i <= stepcount[name]; i++) {
      split(steps[name, i], step, "\t")
      if (step[1] == "I") on_item(step[2], step[3], step[4] + 0, step[5])
      else if (step[1] == "G") on_group(step[2], step[3] + 0)
      else if (step[1] == "C") on_close()
      else if (step[1] == "O") on_occurs()
      else on_field(step[2], step[3] + 0, step[4] + 0, step[5] + 0, step[6] + 0)
    }
    replaying--
    if (bytes[name] >= 0 && !unknown) grown = size[depth] - was - bytes[name] * occurs[depth]
  }
  # An elementary format with its description: of its own at depth 0, else
  # the definition of the current item.
  function elementary(line, description) {
    if (depth == 0) {
      bytes[attr(line, "name")] = format_width(line); align[attr(line, "name")] = alignment(line, description)
      own_format_met(attr(line, "name"), description)
      return
    }
    on_field(FNR, alignment(line, description), format_width(line), description ~ / DEPENDING ON /,
      line ~ /<Binary / && attr(line, "description") == "")
  }
  FNR == NR {
    if (waiting != "") {
      elementary(waiting, match($0, /<description>[^<]*</) ? substr($0, RSTART + 13, RLENGTH - 14) : "")
      waiting = ""
    }
    if (/<item /) {
      on_item(FNR, attr($0, "name"), attr($0, "occurs") ~ /^[0-9]+$/ ? attr($0, "occurs") + 0 : 1, attr($0, "definition"))
    } else if (/<occurs /) {
      on_occurs()
    } else if (/<Group /) {
      if (depth == 0) { top = attr($0, "name"); unknown = 0; described = ""; match($0, /^ */); indent = RLENGTH }
      on_group(FNR, attr($0, "description") ~ / DEPENDING ON /)
    } else if (/<\/Group>/) {
      on_close()
    } else if (/<(String|Number|Binary|DateTime) /) {
      if (attr($0, "description") != "" || $0 ~ /\/>[ \t\r]*$/) elementary($0, attr($0, "description"))
      else waiting = $0
    } else if (depth == 1 && match($0, /^ *<description>[^<]*</)) {
      # A group format'"'"'s own description follows its items.
      split(substr($0, RSTART, RLENGTH), word, /[<>]/)
      if (match($0, /^ */) && RLENGTH == indent + 2) described = word[3]
    }
    next
  }
  FNR in slack {
    match($0, /^ */); lead = substr($0, 1, RLENGTH)
    print lead "<item name=\"SLACK" ++slacks "\">" > "/dev/fd/3"
    print lead "  <definition rdf:parseType=\"Inline\">" > "/dev/fd/3"
    print lead "    <Binary format=\"binary\" width=\"" slack[FNR] "\"/>" > "/dev/fd/3"
    print lead "  </definition>" > "/dev/fd/3"
    print lead "</item>" > "/dev/fd/3"
  }
  # A filler the slack took the place of goes; one it shortened shrinks.
  FNR in dropped { dropping = 1 }
  dropping { if (/<\/item>/) dropping = 0; next }
  FNR in rewidth { sub(/ width="[0-9]+"/, " width=\"" rewidth[FNR] "\"") }
  { print > "/dev/fd/3" }
' "$formats" "$formats" 3>"$fitted" 2>"$formats.elsewhere" >"$formats.slack"

if grep -q '^redefinition ' "$formats.elsewhere"; then
  echo "fit_synchronized.sh: the groups $(awk '$1 == "redefinition" { printf "%s%s", (n++ ? " " : ""), $2 }' "$formats.elsewhere") of table rows are redefined by groups that hold synchronized fields, whose alignment GnuCOBOL carries to the end of the row, which the formats do not follow: declare their slack bytes as FILLER items and drop SYNCHRONIZED, or compile with -fsynchronized-clause=ignore" >&2
  rm -f -- "$fitted" "$formats.elsewhere" "$formats.slack"
  exit 1
fi
if grep -q '^longer ' "$formats.elsewhere"; then
  echo "fit_synchronized.sh: with the slack before their synchronized fields GnuCOBOL lays out $(awk '$1 == "longer" { printf "%s%s in %d bytes, more than the %d the record holds for %s", (n++ ? ", " : ""), $2, $3, $4, $5 }' "$formats.elsewhere"), which it redefines, and lengthens the record after the item, where the formats do not: declare the slack bytes as FILLER items and drop SYNCHRONIZED, or compile with -fsynchronized-clause=ignore" >&2
  rm -f -- "$fitted" "$formats.elsewhere" "$formats.slack"
  exit 1
fi
if grep -q '^overlap ' "$formats.elsewhere"; then
  echo "fit_synchronized.sh: GnuCOBOL ends each row of $(awk '$1 == "overlap" { printf "%s%s", (n++ ? ", " : ""), $3 }' "$formats.elsewhere") with slack before $(awk '$1 == "overlap" { printf "%s%s", (n++ ? ", " : ""), $2 }' "$formats.elsewhere"), which lies in a table of its own, so that the field overlaps the next row of that table, which no format holds: end the row with a field outside that table, declare the slack bytes as FILLER items and drop SYNCHRONIZED, or compile with -fsynchronized-clause=ignore" >&2
  rm -f -- "$fitted" "$formats.elsewhere" "$formats.slack"
  exit 1
fi
if [[ -s $formats.elsewhere ]]; then
  echo "fit_synchronized.sh: synchronized fields at $(sed -n 's/^elsewhere //p' "$formats.elsewhere" | paste -sd ' ') lie in a table of a varying count or after one, where GnuCOBOL aligns them by the offsets of the rows: declare their slack bytes as FILLER items and drop SYNCHRONIZED, or compile with -fsynchronized-clause=ignore" >&2
  rm -f -- "$fitted" "$formats.elsewhere" "$formats.slack"
  exit 1
fi
mv -- "$fitted" "$formats"
if grep -q '^slack ' "$formats.slack"; then
  echo "  slack bytes GnuCOBOL lays before synchronized fields: $(awk '$1 == "slack" { printf "%s%d before %s", (n++ ? ", " : ""), $3, $2 }' "$formats.slack")"
fi
if grep -q '^own ' "$formats.slack"; then
  echo "  slack bytes GnuCOBOL lays in redefinitions where the record holds the item they redefine: $(awk '$1 == "own" { printf "%s%d before %s in %s", (n++ ? ", " : ""), $3, $2, $4 }' "$formats.slack")"
fi
if grep -q '^filler ' "$formats.slack"; then
  echo "  bytes vobfcbl added after redefined groups, less the slack GnuCOBOL lays in them: $(awk '$1 == "filler" { printf "%s%s %d instead of %d", (n++ ? ", " : ""), $2, $4, $3 }' "$formats.slack")"
fi
if grep -q '^row ' "$formats.slack"; then
  echo "  slack bytes GnuCOBOL lays at the end of table rows: $(awk '$1 == "row" { printf "%s%d before %s in each row of %s", (n++ ? ", " : ""), $3, $2, $4 }' "$formats.slack")"
fi
rm -f -- "$formats.elsewhere" "$formats.slack"
