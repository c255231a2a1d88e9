#!/usr/bin/env bash
# Lays out the binary integers of vobfcbl's formats as GnuCOBOL lays out
# the records, which vobfcbl's 2, 4 or 8 bytes by digits do not always
# match (a PIC S99 COMP-5 is one byte in every GnuCOBOL layout):
#   fit_binary_layout.sh FORMATS COPYBOOK BYTEORDER SIZE
# FORMATS: vobfcbl's import file, rewritten in place. COPYBOOK: the
# copybook it was made from, searched for the line of a field that cannot
# be laid out. BYTEORDER: big-endian or native (GnuCOBOL's
# -fbinary-byteorder): with native, COMP, COMP-4 and BINARY are
# little-endian, as COMP-5 always is. SIZE: 1-2-4-8, 2-4-8 or 1--8
# (GnuCOBOL's -fbinary-size; 1-2-4-8 its default): the bytes of a field by
# its digits and sign, COMP-5 of 1 or 2 digits one byte in all three. A
# field the rule gives 3, 5, 6 or 7 bytes (1--8) has no binary presentation
# of that width: it is named with its line and nothing is rewritten.
# The bytes vobfcbl added after an item that a larger redefinition
# redefines are counted again with these widths (a one-byte binary, or a
# group of them, redefining a text as long takes none); a group
# redefinition within which vobfcbl added such bytes too, and a
# redefinition the widths make longer than its item, are refused by name.
# Says on standard output which fields it changed; exit status 1 with the
# fields named on standard error when a field cannot be laid out.
set -euo pipefail
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../scripts/help.sh"
answer_help "$0" "$@"
usage="usage: fit_binary_layout.sh FORMATS COPYBOOK BYTEORDER SIZE"
[[ $# -eq 4 ]] || { echo "$usage" >&2; exit 2; }
formats=$1 copybook=$2 byteorder=$3 size=$4
[[ $byteorder == native || $byteorder == big-endian ]] ||
  { echo "fit_binary_layout.sh: the binary byte order is native or big-endian, not $byteorder" >&2; exit 2; }
[[ $size == 1-2-4-8 || $size == 2-4-8 || $size == 1--8 ]] ||
  { echo "fit_binary_layout.sh: the binary size is 1-2-4-8, 2-4-8 or 1--8, not $size" >&2; exit 2; }
[[ -f $formats && -f $copybook ]] || { echo "$usage" >&2; exit 2; }

# A binary integer of vobfcbl's: a Number of format binary and an integer
# presentation, its description (an attribute, or for a format of its own
# the next line's element) holding its picture; INDEX and pointers have
# none. Its digits are the picture's 9s (9(n) counting n; P positions take
# no bytes in GnuCOBOL); COMP-5 is the one vobfcbl makes little-endian.
# Each line that changes is reported as "changed NAME WIDTH", each field
# without a width as "unfit LEVEL NAME BYTES", one without a description
# (vobfcbl -dnd) as "unknown NAME".
fitted=$formats.fitted
format_lines=$(<"$here/format_lines.awk")
awk -v rule="$size" -v order="$byteorder" "$format_lines"'
  function bytes(digits, signed, native) {
    if (digits <= 2) return rule == "2-4-8" && !native ? 2 : 1
    if (rule != "1--8") return digits <= 4 ? 2 : digits <= 9 ? 4 : 8
    # The fewest bytes that hold 10^digits - 1 (with a sign bit if signed).
    if (signed) return digits <= 4 ? 2 : digits <= 6 ? 3 : digits <= 9 ? 4 : digits <= 11 ? 5 : digits <= 14 ? 6 : digits <= 16 ? 7 : 8
    return digits <= 4 ? 2 : digits <= 7 ? 3 : digits <= 9 ? 4 : digits <= 12 ? 5 : digits <= 14 ? 6 : digits <= 16 ? 7 : 8
  }
  function binaryint(line) {
    return line ~ /<Number / && line ~ / format="binary"/ && line ~ / presentation="u?int(16|32|64)"/
  }
  # The bytes of a binary integer by its description text; 0 without a picture.
  function fitwidth(line, description,    picture, digits) {
    if (!match(description, / PICTURE IS [^ ]+/)) return 0
    picture = toupper(substr(description, RSTART + 12, RLENGTH - 12)); digits = 0
    while (match(picture, /9(\([0-9]+\))?/)) {
      digits += RLENGTH > 1 ? substr(picture, RSTART + 2, RLENGTH - 3) + 0 : 1
      picture = substr(picture, RSTART + RLENGTH)
    }
    return bytes(digits, line ~ / presentation="int/, line ~ / byteOrder="littleEndian"/)
  }
  # Pass 1 notes a format of its own: its bytes before and after the fit
  # (-1 when unknown), and the item it redefines.
  function note(name, description, old, now,    target) {
    was[name] = old; fitted[name] = now
    target = redefined_format(name, description)
    if (target != "") redefinitions[target] = redefinitions[target] " " name
  }
  # The bytes after redefined item NAME, were (vobfcbl) and are (GnuCOBOL),
  # "WERE ARE", or "" when a width is unknown or nothing changed.
  function extension(name,    list, n, i, wasmost, nowmost, changed) {
    if (!(name in redefinitions) || was[name] < 0) return ""
    wasmost = was[name]; nowmost = fitted[name]; changed = was[name] != fitted[name]
    n = split(redefinitions[name], list, " ")
    for (i = 1; i <= n; i++) {
      if (!(list[i] in was) || was[list[i]] < 0) return ""
      if (was[list[i]] > wasmost) wasmost = was[list[i]]
      if (fitted[list[i]] > nowmost) nowmost = fitted[list[i]]
      changed = changed || was[list[i]] != fitted[list[i]]
    }
    return changed ? (wasmost - was[name]) " " (nowmost - fitted[name]) : ""
  }
  # The Number line fitted by its description text.
  function fit(line, description,    word, signed, width, now) {
    split(description, word, " ")
    width = fitwidth(line, description)
    if (width == 0) return line
    signed = line ~ / presentation="int/
    if (width == 3 || width >= 5 && width <= 7) {
      print "unfit " word[1] " " word[2] " " width > "/dev/stderr"
      return line
    }
    now = (signed ? "int" : "uint") (8 * width)
    if (line !~ (" presentation=\"" now "\"")) {
      sub(/ presentation="u?int[0-9]+"/, " presentation=\"" now "\"", line)
      print "changed " word[2] " " width
    }
    return line
  }
  function emit(line) {
    # COMP, COMP-4 and BINARY are the fields vobfcbl makes big-endian.
    if (order == "native") sub(/ byteOrder="bigEndian" /, " byteOrder=\"littleEndian\" ", line)
    print line > "/dev/fd/3"
  }
  # Bytes of the current item of the open group, before and after the fit.
  function count(old, now) {
    if (old < 0 || now < 0) unknown = 1
    else { wsize[level] += old * occ[level]; fsize[level] += now * occ[level] }
  }
  function elementary(line, description,    old, now) {
    old = format_width(line)
    now = binaryint(line) && fitwidth(line, description) > 0 ? fitwidth(line, description) : old
    if (level == 0) note(attr(line, "name"), description, old, now)
    else count(old, now)
  }
  # Pass 1: the formats of their own, their bytes and what they redefine;
  # a group counts its items (a group description follows its items).
  FNR == NR {
    if (waiting != "") {
      elementary(waiting, match($0, /<description>[^<]*</) ? substr($0, RSTART + 13, RLENGTH - 14) : "")
      waiting = ""; next
    }
    if (/<item /) {
      occ[level] = attr($0, "occurs") ~ /^[0-9]+$/ ? attr($0, "occurs") + 0 : 1
      named = attr($0, "definition")
      if (named != "") count(named in was ? was[named] : -1, named in fitted ? fitted[named] : -1)
    } else if (/<occurs /) {
      unknown = 1  # rows by a count an item holds
    } else if (/<Group /) {
      if (level == 0) { group = attr($0, "name"); unknown = 0; described = ""; match($0, /^ */); indent = RLENGTH }
      level++; wsize[level] = 0; fsize[level] = 0
    } else if (/<\/Group>/) {
      if (--level == 0) note(group, described, unknown ? -1 : wsize[1], unknown ? -1 : fsize[1])
      else count(wsize[level + 1], fsize[level + 1])
    } else if (/<(String|Number|Binary|DateTime) /) {
      # Bytes vobfcbl added within a group are counted again only where
      # the group lies: its own bytes are unknown.
      if (level > 0 && /<Binary / && attr($0, "description") == "") unknown = 1
      if (attr($0, "description") != "" || $0 ~ /\/>[ \t\r]*$/) elementary($0, attr($0, "description"))
      else waiting = $0
    } else if (level == 1 && match($0, /^ *<description>[^<]*</)) {
      split(substr($0, RSTART, RLENGTH), word, /[<>]/)
      if (match($0, /^ */) && RLENGTH == indent + 2) described = word[3]
    }
    next
  }
  # The fillers vobfcbl added after a redefined item, made as many bytes as
  # its redefinitions take beyond it in the layout of GnuCOBOL (none, mostly).
  refit > 0 && /<item name="/ && !/\/>/ { held[++holding] = $0; next }
  holding > 0 {
    held[++holding] = $0
    if ($0 !~ /<\/item>/) next
    filler = -1
    for (i = 1; i <= holding; i++)
      if (held[i] ~ /<Binary / && held[i] !~ / description=/) filler = attr(held[i], "width") + 0
    if (filler <= 0 || filler > refit) {
      for (i = 1; i <= holding; i++) emit(held[i])
      print "lengthened " item > "/dev/stderr"; refit = 0
    } else {
      refit -= filler
      if (refitted > 0) {
        for (i = 1; i <= holding; i++) {
          if (held[i] ~ /<Binary /) sub(/ width="[0-9]+"/, " width=\"" refitted "\"", held[i])
          emit(held[i])
        }
        refitted = 0
      }
    }
    holding = 0; next
  }
  match($0, /<item definition="[^"]*"/) {
    now = extension(substr($0, RSTART + 18, RLENGTH - 19))
    if (now != "") {
      split(now, bytecount, " "); refit = bytecount[1] + 0; refitted = bytecount[2] + 0
      if (refitted > refit) { print "enlarged " attr($0, "name") > "/dev/stderr"; refit = 0 }
      else if (refit > refitted) print "refitted " attr($0, "name") " " refit " " refitted > "/dev/stderr"
    }
  }
  match($0, /<item name="[^"]*"/) { item = substr($0, RSTART + 12, RLENGTH - 13) }
  pending != "" {
    if (match($0, /<description>[^<]*</)) pending = fit(pending, substr($0, RSTART + 13, RLENGTH - 14))
    else print "unknown " item > "/dev/stderr"
    emit(pending); pending = ""
  }
  /<Number / && / format="binary"/ && / presentation="u?int(16|32|64)"/ {
    if (match($0, / name="[^"]*"/)) item = substr($0, RSTART + 7, RLENGTH - 8)
    if (match($0, / description="[^"]*"/)) $0 = fit($0, substr($0, RSTART + 14, RLENGTH - 15))
    else if ($0 !~ /\/>[ \t\r]*$/) { pending = $0; next }
    else print "unknown " item > "/dev/stderr"
  }
  # The bytes vobfcbl adds after a redefined item when a redefinition is
  # larger (an item of a binary without a description), counted with its
  # own widths.
  /<Binary / && !/ description=/ { print "lengthened " item > "/dev/stderr" }
  { emit($0) }
' "$formats" "$formats" 3>"$fitted" 2>"$formats.unfit" >"$formats.changed"

if [[ -s $formats.changed ]] && grep -q '^lengthened ' "$formats.unfit"; then
  echo "fit_binary_layout.sh: vobfcbl lengthened a record after a redefined item by $(sed -n 's/^lengthened //p' "$formats.unfit" | paste -sd ' '), bytes counted with 2-byte binaries, and GnuCOBOL's -fbinary-size=$size layout of $(awk '{ printf "%s%s", (NR > 1 ? " " : ""), $2 }' "$formats.changed") takes fewer: declare the redefinition no larger than the item it redefines" >&2
  rm -f -- "$fitted" "$formats.unfit" "$formats.changed"
  exit 1
fi
sed -i '/^lengthened /d' "$formats.unfit"

if grep -q '^enlarged ' "$formats.unfit"; then
  echo "fit_binary_layout.sh: a redefinition of $(sed -n 's/^enlarged //p' "$formats.unfit" | paste -sd ' ') takes more bytes than the item it redefines in GnuCOBOL's -fbinary-size=$size layout, which the formats do not lengthen the record for: declare the redefinition no larger than the item it redefines" >&2
  rm -f -- "$fitted" "$formats.unfit" "$formats.changed"
  exit 1
fi
refitted=$(sed -n 's/^refitted //p' "$formats.unfit")
sed -i '/^refitted /d' "$formats.unfit"

if grep -q '^unknown ' "$formats.unfit"; then
  echo "fit_binary_layout.sh: the binary fields $(sed -n 's/^unknown //p' "$formats.unfit" | paste -sd ' ') of $formats have no description, which tells their digits (made with vobfcbl -dnd?)" >&2
  rm -f -- "$fitted" "$formats.unfit" "$formats.changed"
  exit 1
fi
if [[ -s $formats.unfit ]]; then
  # The line of a field: the first entry of its level and name in the
  # copybook, or in a member it copies from the copybook's folder (a name a
  # REPLACING made is not found, and the line is not named).
  folder=$(dirname "$copybook")
  members=$(awk '{ sub(/\r$/, ""); line = toupper(substr($0, 8, 65))
      while (match(line, /COPY +"?[A-Z0-9_-]+/)) {
        member = substr(line, RSTART, RLENGTH); sub(/COPY +"?/, "", member); print member
        line = substr(line, RSTART + RLENGTH) } }' "$copybook" | sort -u)
  sources=("$copybook")
  for file in "$folder"/*; do
    base=$(basename "$file")
    base=${base^^}
    grep -qxF -e "$base" -e "${base%.CPY}" <<<"$members" && sources+=("$file")
  done
  while read -r _ level name width; do
    where=
    for file in "${sources[@]}"; do
      line=$(awk -v level="$level" -v name="${name^^}" '{ sub(/\r$/, ""); n = split(toupper(substr($0, 8, 65)), w)
          for (i = 1; i < n; i++) { sub(/\.$/, "", w[i + 1])
            if (w[i] ~ /^[0-9]+$/ && w[i] + 0 == level + 0 && w[i + 1] == name) { print NR; exit } } }' "$file")
      [[ -z $line ]] || { where=" ($(basename "$file") line $line)"; break; }
    done
    echo "fit_binary_layout.sh: the binary field $name$where takes $width bytes in GnuCOBOL's -fbinary-size=$size layout, and a format holds binary integers of 1, 2, 4 or 8 bytes only (compile with -fbinary-size=1-2-4-8 or 2-4-8)" >&2
  done <"$formats.unfit"
  rm -f -- "$fitted" "$formats.unfit" "$formats.changed"
  exit 1
fi
mv -- "$fitted" "$formats"
if [[ -s $formats.changed ]]; then
  echo "  binary fields as GnuCOBOL's -fbinary-size=$size lays them out: $(awk '{ printf "%s%s (%d byte%s)", (NR > 1 ? ", " : ""), $2, $3, ($3 == 1 ? "" : "s") }' "$formats.changed")"
fi
[[ -z $refitted ]] || echo "  bytes vobfcbl added after redefined items, as GnuCOBOL's layout takes them: $(awk '{ printf "%s%s %d instead of %d", (NR > 1 ? ", " : ""), $1, $3, $2 }' <<<"$refitted")"
[[ $byteorder == big-endian ]] || echo "  COMP, COMP-4 and BINARY fields: native byte order (little-endian)"
rm -f -- "$formats.unfit" "$formats.changed"
