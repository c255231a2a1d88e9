#!/usr/bin/env bash
# Converting your own records (README.md, "Converting your own records"):
# a COBOL copybook and a file of its records, to XML and back, with the
# repository tools over an empty LDIF repository of the run's own.
#   convert_own_records.sh [--lines | --varying] [--record NAME] [--codepage PAGE] [--binary-byteorder ORDER] [--binary-size SIZE] [--synchronized-clause CLAUSE] BIN COPYBOOK RECORDS FOLDER [NAMESPACE]
# --codepage: the code page of the records' texts and zoned numbers (IBM-037
# for records from a mainframe, ISO-8859-1, ...), given to every record
# format of the copybook; without it the native record code page
# (windows-1252). Single-byte pages only.
# --binary-byteorder: big-endian (the default) or native, as the program
# that wrote the records was compiled (GnuCOBOL's -fbinary-byteorder): with
# native, COMP, COMP-4 and BINARY fields are read and written in this
# machine's order, little-endian, as COMP-5 always is. The records do not
# tell: a record of the other order converts to other values.
# --binary-size: 1-2-4-8 (the default), 2-4-8 or 1--8, as the program was
# compiled (GnuCOBOL's -fbinary-size): the bytes of each binary field by
# its digits (samples/fit_binary_layout.sh); a field of 3, 5, 6 or 7 bytes
# has no format and is refused, named with its line.
# --synchronized-clause: ok (the default) or ignore, as the program was
# compiled (GnuCOBOL's -fsynchronized-clause): with ok, the slack bytes
# GnuCOBOL lays before a synchronized binary field are items of the
# format (samples/fit_synchronized.sh), kept as the records hold them; one
# inside a table or a redefined group is refused, named.
# BIN: the folder of the built tools (build-demo/bin after scripts/demo,
# build/bin after scripts/test). COPYBOOK: the record description, in fixed
# format; its first 01 record is converted unless --record names another.
# RECORDS: the records as a COBOL program writes a sequential file of
# fixed-length records, one after the other with no line ends (binary and
# packed fields included); with --lines, one record a line instead (text
# records only; a line shorter than the record, as a line sequential file
# holds a record without its trailing blanks, is read padded with blanks
# to the record's length, or to the length a table's count gives, and
# written back without them); with --varying, records of varying
# length as GnuCOBOL writes a sequential file of them, each after a
# header of 4 bytes: its length in two big-endian bytes, two zero bytes. FOLDER: a new folder, or one an earlier run made; it keeps
# the repository, the definitions, the messages and what each tool said
# (*.out). NAMESPACE: where the definitions go (default demo).
# Exit status 0 when every record came back from XML byte for byte.
set -euo pipefail
# The folder it lies in, also when it is run through a link to it.
here=$(dirname -- "$(realpath -- "${BASH_SOURCE[0]}")")
# shellcheck source=scripts/help.sh
source "$here/../scripts/help.sh"
answer_help "$0" "$@"
usage="usage: convert_own_records.sh [--lines | --varying] [--record NAME] [--codepage PAGE] [--binary-byteorder ORDER] [--binary-size SIZE] [--synchronized-clause CLAUSE] BIN COPYBOOK RECORDS FOLDER [NAMESPACE]"
lines=0 varying=0 record_name='' codepage='' byteorder=big-endian binary_size=1-2-4-8 synchronized=ok
while [[ ${1:-} == --* ]]; do
  case $1 in
    --lines) lines=1 ;;
    --varying) varying=1 ;;
    --record)
      [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
      record_name=$2
      shift
      ;;
    --codepage)
      [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
      codepage=$2
      shift
      ;;
    --binary-byteorder)
      [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
      byteorder=$2
      shift
      [[ $byteorder == native || $byteorder == big-endian ]] ||
        { echo "convert_own_records.sh: the binary byte order is native or big-endian, not $byteorder" >&2; exit 2; }
      ;;
    --binary-size)
      [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
      binary_size=$2
      shift
      [[ $binary_size == 1-2-4-8 || $binary_size == 2-4-8 || $binary_size == 1--8 ]] ||
        { echo "convert_own_records.sh: the binary size is 1-2-4-8, 2-4-8 or 1--8, not $binary_size" >&2; exit 2; }
      ;;
    --synchronized-clause)
      [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }
      synchronized=$2
      shift
      [[ $synchronized == ok || $synchronized == ignore ]] ||
        { echo "convert_own_records.sh: the synchronized clause is ok or ignore, not $synchronized" >&2; exit 2; }
      ;;
    *) echo "convert_own_records.sh: unknown option $1" >&2; echo "$usage" >&2; exit 2 ;;
  esac
  shift
done
[[ $# -eq 4 || $# -eq 5 ]] || { echo "$usage" >&2; exit 2; }
((lines + varying < 2)) || { echo "convert_own_records.sh: --lines and --varying exclude each other" >&2; exit 2; }
# A code page's name: it becomes an XML attribute value.
[[ -z $codepage || $codepage =~ ^[A-Za-z0-9][A-Za-z0-9_.:-]*$ ]] ||
  { echo "convert_own_records.sh: $codepage is no code page name" >&2; exit 2; }
bin=$1 copybook=$2 records=$3 folder=$4 ns=${5:-demo}
[[ -f $copybook ]] || { echo "convert_own_records.sh: no copybook $copybook" >&2; exit 2; }
[[ -f $records ]] || { echo "convert_own_records.sh: no records file $records" >&2; exit 2; }
[[ -x $bin/vobfcbl && -x $bin/zemtest ]] || { echo "convert_own_records.sh: $bin holds no built tools" >&2; exit 2; }
bin=$(cd "$bin" && pwd)
copybook=$(cd "$(dirname "$copybook")" && pwd)/$(basename "$copybook")
records=$(cd "$(dirname "$records")" && pwd)/$(basename "$records")

# The folder is the script's own: a folder it did not make (one that holds
# the user's copybook, say) is refused, and in one it made only what it
# writes is replaced.
marker=.convert_own_records
if [[ -e $folder && ! -e $folder/$marker ]]; then
  echo "convert_own_records.sh: $folder exists and was not made by this script; name a new folder" >&2
  exit 2
fi
mkdir -p -- "$folder"
folder=$(cd "$folder" && pwd)
case $copybook/ in "$folder"/*) echo "convert_own_records.sh: the copybook lies in $folder" >&2; exit 2 ;; esac
case $records/ in "$folder"/*) echo "convert_own_records.sh: the records lie in $folder" >&2; exit 2 ;; esac
cd "$folder"
# The marker holds the name of the schema file an earlier run wrote; the
# other names are fixed.
earlier_schema=$( [[ ! -s $marker ]] || head -n 1 "$marker")
[[ -z $earlier_schema || $earlier_schema == */* ]] || rm -f -- "$earlier_schema"
: >"$marker"
rm -rf -- repository.ldif repository.ldif.txt formats.xml maps.xml records.xml xml.part xml.xml back.xml back.dat in back \
  vobfcbl.out vobimp.out vobschgn.out vobschim.out vobimp_maps.out zemtest_sample.out \
  zemtest_toxml.out zemtest_back.out
mkdir in back
export PYLNODENAME=${PYLNODENAME:-none}
step() { printf '\n== %s\n' "$*"; }
fail() { echo "convert_own_records.sh: $*" >&2; exit 1; }
# Runs a tool with its output in NAME.out, shown indented; a failure ends
# the run and names the file.
tool() {
  local name=$1
  shift
  "$@" >"$name.out" 2>&1 || { sed 's/^/  /' "$name.out"; fail "$name failed (see $folder/$name.out)"; }
  sed 's/^/  /' "$name.out"
}

step "an empty LDIF repository: repository.ldif, context cn=context,o=records"
# The root entry, the context entry (-ctx names it; its "namespace" is the
# default namespace of names without a leading ':') and the two folders
# the repository keeps its entries below.
context=cn=context,o=records
cat >repository.ldif <<EOF
dn: o=records
objectClass: organization
o: records

dn: $context
objectClass: context
cn: context
commonroot: o=records
namespace: $ns
version: 320

dn: dc=Vela,o=records
objectClass: domain
dc: Vela

dn: dc=Context,dc=Vela,o=records
objectClass: domain
dc: Context
EOF
repo=(-ldif repository.ldif -ctx "$context")

step "vobfcbl: the copybook's record formats into $ns, as an import file"
# COPY members are sought beside the copybook (the run works in FOLDER).
tool vobfcbl "$bin/vobfcbl" -i "$copybook" -d "$(dirname "$copybook")" -o formats.xml -ns "$ns"
# Redefined and redefining items are formats of their own beside the
# records: the record is the copybook's first 01 entry (columns 8 to 72;
# comment, debugging and continuation lines left out), or the one --record
# names.
taken="named by --record"
if [[ -z $record_name ]]; then
  taken="the copybook's first 01 record"
  record_name=$(awk '{ sub(/\r$/, ""); indicator = substr($0, 7, 1); if (indicator ~ /[*\/Dd-]/) next
    if (split(substr($0, 8, 65), word) >= 2 && word[1] ~ /^0?1$/) {
      sub(/\.$/, "", word[2]); print word[2]; exit } }' "$copybook")
  [[ -n $record_name ]] || fail "$copybook holds no 01 record"
fi
# A COBOL name: it becomes file names and XML attribute values.
[[ $record_name =~ ^[A-Za-z0-9][A-Za-z0-9_-]*$ ]] || fail "the record name $record_name is no COBOL name"
# COBOL names are the same in any case; formats keep them as written.
groups=$(sed -n 's/^ *<Group name="\([^"]*\)".*/\1/p' formats.xml)
format=$(awk -v want="$record_name" 'toupper($0) == toupper(want) { print; exit }' <<<"$groups")
if [[ -z $format ]]; then
  # An elementary item of that name (an 01 entry without fields, a level 77
  # entry) is a format of its own, which the schema generator does not
  # take: it becomes a group of that one field, under the same name.
  elementary=$(sed -n 's/^    *<\(String\|Number\|Binary\|DateTime\) [^>]*name="\([^"]*\)".*/\2/p' formats.xml |
    awk -v want="$record_name" 'toupper($0) == toupper(want) { print; exit }')
  [[ -n $elementary ]] ||
    fail "formats.xml holds no record format $record_name (its group formats: $(paste -sd ' ' <<<"$groups"))"
  awk -v name="$elementary" '
    function close_group() {
      print lead "    </item>\n" lead "  </items>\n" lead "</Group>"; inside = 0
    }
    !inside && match($0, /^ *<(String|Number|Binary|DateTime) /) && index($0, " name=\"" name "\"") {
      match($0, /^ */); lead = substr($0, 1, RLENGTH)
      kind = $0; sub(/^ *</, "", kind); sub(/ .*/, "", kind)
      print lead "<Group name=\"" name "\" type=\"fixedWidth\">\n" lead "  <items>\n" lead "    <item name=\"" name "\">"
      print lead "      <definition rdf:parseType=\"Inline\">"
      line = $0; sub(" name=\"" name "\"", "", line)
      inside = 1; print "        " line
      if (line ~ /\/>[ \t\r]*$/) { print lead "      </definition>"; close_group() }
      next
    }
    inside {
      print "        " $0
      if ($0 == lead "</" kind ">") { print lead "      </definition>"; close_group() }
      next
    }
    { print }
  ' formats.xml >formats.xml.part
  mv formats.xml.part formats.xml
  format=$elementary
  echo "  $format is one field (an 01 entry without fields or a level 77 entry): its record format is a group of that field, of the same name"
fi
echo "  the record format: :$ns:$format ($taken)"
if [[ -n $codepage ]]; then
  # The formats' own groups (the record and the redefinitions) carry the
  # page; the items inside them read and write in it.
  sed -i "s/^\( *\)<Group name=\"/\1<Group codepage=\"$codepage\" name=\"/" formats.xml
  echo "  its code page: $codepage"
fi
# The binary fields as GnuCOBOL lays them out: their widths by the size
# rule, their byte order.
"$here/fit_binary_layout.sh" formats.xml "$copybook" "$byteorder" "$binary_size" ||
  fail "the formats cannot hold GnuCOBOL's layout of $(basename "$copybook") (--binary-size $binary_size)"
# The slack bytes before synchronized fields, which vobfcbl ignores.
"$here/fit_synchronized.sh" formats.xml "$format" "$synchronized" ||
  fail "the formats cannot hold GnuCOBOL's layout of $(basename "$copybook") (--synchronized-clause $synchronized)"

step "vobimp: the formats into the repository"
tool vobimp "$bin/vobimp" "${repo[@]}" -f formats.xml

step "vobschgn, then vobschim: the record's XML Schema, generated and stored"
echo "$format.xsd" >"$marker"
tool vobschgn "$bin/vobschgn" "${repo[@]}" -mf ":$ns:$format" -f "$format.xsd"
tool vobschim "$bin/vobschim" "${repo[@]}" -xmlschema -ns "$ns" "$format.xsd"

step "vobimp: the XML document format over the schema, and the two maps"
# samples/record_maps.sh writes them (white space kept, maps by name).
"$here/record_maps.sh" "$format" "$ns" >maps.xml ||
  fail "no maps for the format $format in the namespace $ns"
tool vobimp_maps "$bin/vobimp" "${repo[@]}" -f maps.xml

# zemtest finds the repository through PYLDIR: the store and its context.
export PYLDIR="file://$PWD/repository.ldif/$context" PYLFAILURETRACEDIR=$PWD

step "the records, one data file each (in/), as one message list: records.xml"
# A record is data, not text: each goes into a file of its own that the
# list names (fileName=), so no byte of a binary field is read as XML.
# The records' one length: that of a sample record the tools generate. A
# table whose count an item holds (OCCURS DEPENDING ON) makes records of
# many lengths: none then.
length=0
if ! grep -q '<occurs item=' formats.xml; then
  "$bin/zemtest" -q -ns "$ns" -g "$format" -l 1 -od in/sample.dat 2>zemtest_sample.out ||
    { cat zemtest_sample.out >&2; fail "no sample record of $format (see $folder/zemtest_sample.out)"; }
  length=$(stat -c %s in/sample.dat)
  rm in/sample.dat
  ((length > 0)) || fail "the format $format has no length"
fi
size=$(stat -c %s "$records")
# starts[i]: the byte of the records file record i starts at (1 the first);
# cut[i]: the length of a line read padded with blanks.
starts=() cut=()
count=0
# The length of a record of a varying count that a line holds, its
# trailing blanks perhaps dropped: the line alone, padded with blanks, goes
# to XML, and the parse stops where the count ends the record ("Extra
# data" at that position). 0 when it stops for another reason; the line is
# then taken as it is and its conversion names the fault.
varying_line_length() {
  local data=$1 padded=in/probe.dat answer
  { cat "$data"; printf '%*s' 65536 ''; } >"$padded"
  printf '<zemtest>\n<Message formatName="%s" fileName="%s"/>\n</zemtest>\n' "$format" "$padded" >in/probe.xml
  answer=$("$bin/zemtest" -q -ns "$ns" -i in/probe.xml -m "${format}_toXml" -o 2>&1 >/dev/null || true)
  rm -f in/probe.dat in/probe.xml
  if [[ $answer == *"Extra data in message."* && $answer =~ "Current raw format position: '"([0-9]+)"'" ]]; then
    echo "${BASH_REMATCH[1]}"
  else
    echo 0
  fi
}
if ((lines)); then
  at=1
  while IFS= read -r line || [[ -n $line ]]; do
    printf '%s' "$line" >"in/$count.dat"
    starts[count]=$at
    read_length=$(stat -c %s "in/$count.dat")
    at=$((at + read_length + 1))
    # A line sequential file holds a record without its trailing blanks; a
    # COBOL program reads it padded with blanks to the record's length (for
    # a table of a varying count, the length its count gives).
    record_length=$length
    ((length > 0)) || record_length=$(varying_line_length "in/$count.dat")
    if ((read_length < record_length)); then
      printf '%*s' "$((record_length - read_length))" '' >>"in/$count.dat"
      cut[count]=$read_length
    fi
    count=$((count + 1))
  done <"$records"
elif ((varying)); then
  at=0
  while ((at < size)); do
    ((at + 4 <= size)) || fail "$records ends within the header of its record $((count + 1)) (byte $((at + 1)))"
    read -r high low zero1 zero2 < <(od -An -tu1 -j "$at" -N 4 "$records")
    ((zero1 == 0 && zero2 == 0)) ||
      fail "$records holds no record header at byte $((at + 1)) (record $((count + 1))): its bytes 3 and 4 are not zero"
    record_length=$((high * 256 + low))
    ((at + 4 + record_length <= size)) ||
      fail "record $((count + 1)) of $records (byte $((at + 1))) is of $record_length bytes, past the file's end"
    dd if="$records" of="in/$count.dat" iflag=skip_bytes,count_bytes skip=$((at + 4)) \
      count=$record_length bs=65536 status=none
    starts[count]=$((at + 5))
    at=$((at + 4 + record_length))
    count=$((count + 1))
  done
else
  ((length > 0)) ||
    fail "$format has a table of a varying count (OCCURS DEPENDING ON): its records are not of one length" \
      "(a file of them as GnuCOBOL writes it, each after its header, takes --varying)"
  ((size % length == 0)) ||
    fail "$records holds $size bytes, not a whole number of $length-byte records of $format" \
      "($((size / length)) records and $((size % length)) bytes; a file of one record a line takes --lines," \
      "one of records of varying length, each after its header, --varying)"
  count=$((size / length))
  ((count == 0)) || split -b "$length" -a 8 -d "$records" in/part.
  for ((i = 0; i < count; i++)); do
    mv "in/part.$(printf '%08d' "$i")" "in/$i.dat"
    starts[i]=$((i * length + 1))
  done
fi
{
  echo "<zemtest>"
  for ((i = 0; i < count; i++)); do
    printf '<Message formatName="%s" fileName="in/%d.dat"/>\n' "$format" "$i"
  done
  echo "</zemtest>"
} >records.xml
echo "  $count records of format $format"

step "zemtest: to XML (xml.xml), and back (back.xml with back/*.dat, joined in back.dat)"
"$bin/zemtest" -q -ns "$ns" -i records.xml -m "${format}_toXml" -o >xml.part 2>zemtest_toxml.out ||
  { cat zemtest_toxml.out >&2; fail "the conversion to XML failed (see $folder/zemtest_toxml.out)"; }
mv xml.part xml.xml
echo "  $(grep -c "<Message formatName=\"${format}XML\">" xml.xml) XML documents in xml.xml"
"$bin/zemtest" -q -ns "$ns" -i xml.xml -m "${format}_fromXml" -o back/back.xml 2>zemtest_back.out ||
  { cat zemtest_back.out >&2; fail "the conversion back failed (see $folder/zemtest_back.out)"; }
mv back/back.xml back.xml
# The records in their order, as they came: one after the other, or one a
# line, the last with a line end when the records file's last had one.
last_line_end=0
((lines)) && [[ -s $records && $(tail -c 1 "$records" | od -An -tx1) == *0a* ]] && last_line_end=1
: >back.dat
for ((i = 0; i < count; i++)); do
  back=back/back_$i.dat
  if ((varying)); then
    back_length=$(stat -c %s "$back")
    ((back_length < 65536)) || fail "record $((i + 1)) came back with $back_length bytes, more than its header holds"
    printf '%b' "$(printf '\\x%02x\\x%02x\\x00\\x00' $((back_length >> 8)) $((back_length & 255)))" >>back.dat
  fi
  # A line read padded goes back without the blanks it was padded with.
  if [[ -n ${cut[i]:-} ]] && (($(tail -c +$((cut[i] + 1)) "$back" | tr -d ' ' | wc -c) == 0)); then
    head -c "${cut[i]}" "$back" >>back.dat
  else
    cat "$back" >>back.dat
  fi
  if ((lines)) && ((i + 1 < count || last_line_end)); then echo >>back.dat; fi
done

step "compare"
if cmp -s back.dat "$records"; then
  echo "  all $count records came back unchanged"
else
  # The first record that differs, by the first byte that does.
  byte=$(cmp back.dat "$records" 2>&1 | sed -n 's/.* byte \([0-9]*\),.*/\1/p' || true)
  if [[ -z $byte ]]; then
    fail "the records that came back (back.dat) differ from $records in length"
  else
    index=0
    while ((index + 1 < count && starts[index + 1] <= byte)); do index=$((index + 1)); done
    # The field of the record that holds the byte, rows counted from 0.
    field=$("$here/record_field.sh" formats.xml "$format" $((byte - starts[index])) || true)
    fail "record $((index + 1)) came back changed (back/back_$index.dat; byte $byte of $records${field:+, $field})"
  fi
fi
