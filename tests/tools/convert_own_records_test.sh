#!/usr/bin/env bash
# The README's walk-through (samples/convert_own_records.sh) as a user takes
# it, one case a run:
#   convert_own_records_test.sh CASE BIN WORK     (COBC: the GnuCOBOL compiler)
# records: thirty account records a GnuCOBOL program wrote (packed, binary
#   and zoned numbers, a group REDEFINES, a table, texts with blanks in
#   front), to XML and back byte for byte.
# lines: forty text records one a line, some with blanks in front.
# wide: 8-byte binary numbers (a double in the schema) at 0, -1, 2^53+1
#   and the ends of their range come back byte for byte; a value in the XML
#   that no 8-byte field holds, or a fraction, is refused, naming the
#   field; an integer written in exponent form or with a point is written
#   back exactly.
# clauses: separate and folded signs, implied decimals, repeated picture
#   symbols, a filler, a right-justified text, conditions, the largest
#   packed number, a packed number without a sign (a negative value for
#   it refused), tables two deep; usages: blank when zero, P scaling,
#   floats (negative zeros, the smallest subnormals, the largest values and
#   the infinities among them), native and synchronized binaries, a
#   redefined item. Each comes back byte for byte; a float written "-0.0"
#   or "-0E0" is the negative zero's bytes, a long text the float nearest
#   to it, one nearer zero than half the smallest subnormal (COMP-1 and
#   COMP-2) a zero of its sign, one beyond the largest is refused.
# edges: binary (COMP, BINARY, COMP-5, signed and unsigned, 3 to 18
#   digits), packed, zoned, separate-signed and fraction-only numbers
#   (V99, VPP99) and floats at their largest, smallest, zero and -1, as a
#   GnuCOBOL program compiled with its defaults writes them: the XML holds
#   the values the program DISPLAYs, and the records come back byte for byte;
#   so do the same records compiled with -fbinary-byteorder=native (read
#   with --binary-byteorder native, the XML holding the same values), and
#   COMP-5 fields at the ends of their whole binary range, beyond their
#   pictures' digits, with the defaults.
# sizes: binaries of 1 and 2 digits (every binary usage, a group's usage)
#   as GnuCOBOL lays them out with its default binary size and with
#   -fbinary-size=2-4-8, in both byte orders, named to the recipe with
#   --binary-size and --binary-byteorder: byte for byte, the XML holding
#   the same values; -fbinary-size=1--8's 3-byte field refused, named with
#   its line, while fields of 1, 2, 4 and 8 bytes under it fit; values
#   beyond the pictures' digits truncated, with -fnotrunc and with
#   -fno-binary-truncate; USAGE DISPLAY
#   spelled out, VALUE on binary items (COMP-5's beyond its digits) and a
#   pointer, a national text, a table's key and indexes; COMP-X, COMP-6,
#   BINARY-CHAR and its kin, USAGE NATIONAL, 19 digits, a VALUE beyond the
#   digits (beyond the bytes for COMP-5), a group redefinition holding a
#   one-byte binary that redefines a one-byte text (vobfcbl lengthened the
#   group and the record) and a text redefining a one-byte binary and
#   longer than it refused, the item or its line named; one-byte binaries
#   (and a group of them) redefining texts as long, the record no longer
#   than GnuCOBOL's, byte for byte,
#   the texts holding the bytes the binaries were given, also with names
#   in lower case and with _ of their own; a text redefinition longer than
#   its item (-flarger-redefines-ok, lower case and _ in the names) byte
#   for byte, vobfcbl lengthening the record after the item; records that are
#   one field (01 without fields, level 77) byte for byte, the XML holding
#   their values.
# defaults: texts left out of the XML, in IBM-037, ISO-8859-1 and
#   windows-1252 records, written back with their defaults: HIGH-VALUES,
#   LOW-VALUES and hexadecimal literals (a byte windows-1252 lacks among
#   them) the bytes a GnuCOBOL program writes for those VALUE clauses,
#   characters and pads those of the page.
# bytes: binary fields of every usage (COMP, BINARY, COMP-4, COMP-5,
#   POINTER, INDEX) at odd offsets, the 8-byte ones at the ends of their
#   native range (-fnotrunc), then holding all 0x00, all 0xFF, every byte
#   value in turn and the bytes of line ends, EOF, NUL and characters
#   windows-1252 lacks, as a GnuCOBOL program writes them: byte for byte;
#   a value a binary field cannot hold is refused on the way back, naming
#   the field.
# mixed: COMP-4 and COMP-5 (compiled with -fnotrunc: the whole native
#   range, 65535 in a PIC 9(4)) at their ends, separate signs at theirs, a
#   filler, a redefined date and high-values in a text, as a GnuCOBOL
#   program writes them, come back byte for byte, the XML holding the values.
# layouts: separate signs beside packed numbers at odd offsets, P scaling
#   (9V99, PPP9, 9(3)PP, SV9(5)), folded signs, a right-justified text,
#   blank when zero, conditions, floats (negative zero, a subnormal,
#   infinities), a table of groups holding a table, both indexed, and a
#   RENAMES entry (warned), as a GnuCOBOL program writes them; a record of
#   65546 bytes holding a group of 64 KB; signs folded into every digit,
#   in ASCII and (-fsign=EBCDIC, then iconv) in IBM-037: each comes back
#   byte for byte, the XML holding the values; EBCDIC signs in an ASCII
#   page are refused, naming the field. A value the field cannot hold (digits
#   beyond it, a sign an unsigned field lacks, a text too long, a
#   character the page lacks, a binary or float out of range) is refused
#   on the way back, naming the field. A table whose count an item holds,
#   one record a line, comes back at counts 0, 1 and the largest and with
#   its last rows' trailing blanks dropped; a count past the largest is
#   refused, naming the table, and a line longer than its count makes it,
#   naming the offset.
# codepages: records from a mainframe in IBM-037 (texts, folded and
#   separate signs in EBCDIC zones, packed and binary numbers) and records
#   in ISO-8859-1 (a byte windows-1252 leaves undefined among them), named
#   with --codepage, come back byte for byte, the XML holding their
#   characters and values; a character IBM-037 lacks is refused on the way
#   back, naming the field; a multibyte page and a name that is none are
#   refused.
# sources: a copybook as users keep it (sequence numbers and an
#   identification area, CRLF line ends, lower case, comment, page and
#   debugging lines, literals and a number continued over two lines (one
#   from a line shorter than 72 columns, with a comment line between),
#   literals joined by &, a tab, a member copied with REPLACING LEADING
#   that copies another): the records a GnuCOBOL program compiled from the
#   same source wrote come back byte for byte, the XML holds the continued
#   values and the new names, and the joined literals are a default value;
#   so do records of a member copied with replacements inside its pictures.
# varying: records of varying length (tables whose count an item holds)
#   as a GnuCOBOL program writes them to a sequential file, each after its
#   header, read with --varying and written back with their headers, also
#   with the count named in another case than its entry; a count in a
#   header group refused, the table named; a
#   broken header is refused, the byte named; rows of a varying count of
#   synchronized binaries (GnuCOBOL's slack bytes) are refused, the fields
#   named, and come back without slack (-fsynchronized-clause=ignore); line
#   sequential files
#   GnuCOBOL writes (trailing blanks dropped), of fixed records and of
#   records of a varying count, read with --lines.
# synced: synchronized fields of every binary kind after fields of odd
#   lengths, with GnuCOBOL's slack bytes (its default) and without them
#   (-fsynchronized-clause=ignore, named to the recipe): byte for byte, the
#   slack kept and the XML holding the values; so do rows of tables
#   holding synchronized fields (slack in each row, and at its end, as
#   GnuCOBOL lays the rows out) and redefined groups holding them (the
#   bytes vobfcbl added for a longer redefinition taken by the slack); a
#   row whose end slack would move a field of an inner table, or whose
#   item a group of synchronized fields redefines, is refused, named,
#   whatever case or _ the names hold; a group of synchronized fields
#   redefining a text gets GnuCOBOL's slack in its own format, which reads
#   the text's bytes as the values the program stored; one the slack
#   makes longer than the text is refused when the formats are fitted,
#   named, and converts with the slack declared as a FILLER.
# kinds: every binary kind (COMP, BINARY, COMP-4, COMP-5, signed and
#   unsigned, 1 to 18 digits) at the ends of its digits and of its bytes,
#   zero, a negative zero and beyond its digits as TRUNC leaves it, with
#   synchronized, repeated, redefined and floating items, as a GnuCOBOL
#   program writes them with its defaults, native binaries, 2-4-8 sizes,
#   -fnotrunc, without slack and in the IBM dialect: byte for byte, the
#   XML holding what the program DISPLAYs; a value beyond a field's bytes
#   refused on the way back, naming the field; tables of 8-byte binaries
#   that a schema of the user's own holds as lists of doubles come back
#   byte for byte, an item with a point as its integer, a fraction
#   refused.
# readback: values no program wrote (every binary usage at the ends of
#   its digits and of its bytes, packed numbers of odd and even digit
#   counts and of 31 digits, folded and separate signs, negative zeros,
#   fractions rounded, leading zeros, texts of windows-1252's upper half,
#   a table's rows, a redefined date), given in the XML and written back
#   as records, are the values a GnuCOBOL program READs from them, in
#   both binary byte orders.
# refusals: a file that is not a whole number of records, a record the
#   copybook does not describe, records of a varying length, blanks in a
#   signed number (the field named), LOW-VALUES and HIGH-VALUES a
#   GnuCOBOL program moved into zoned, packed and separate-signed numbers
#   (the field and the offset past it named; in a binary and a blank when
#   zero field they come back; HIGH-VALUES in COMP-1 and COMP-2 fields
#   refused on the way to XML, the field and the bits named, LOW-VALUES
#   there coming back; so do tables of COMP-1 and COMP-2 rows that a
#   schema of the user's own holds as lists, HIGH-VALUES in a row refused
#   as in a field, and a COMP-2 row beyond an xs:float list's range; SPACES in a packed field refused like them, in a
#   binary one 8224 and back), a sign half-byte B or D in an unsigned
#   packed field (negative: the way back names the field; so does one a
#   GnuCOBOL program wrote with a signed picture), the signs A, B, E and
#   F of other compilers in a signed packed field (read as their values,
#   the record that came back with C or D named; so are a C in an
#   unsigned one, back as F, and one whose packed filler half-byte is not
#   0, also where a GnuCOBOL program wrote a fifth digit there), a byte
#   windows-1252 leaves undefined
#   (the field, the byte and its offset named), a NUL in a text (the
#   field and its position in the text named), and a folder the script did not make (the user's files
#   in it stay) are refused; a folder of an earlier run is used again.
# edited: numeric-edited items (floating and fixed signs, a currency sign,
#   CR, zero suppression, check protection, a group separator, blank when
#   zero, floating signs written with a repetition, integer parts of
#   suppressed digits only or none) at positive, negative, zero, below one and
#   their largest values, as a GnuCOBOL program writes them: byte for
#   byte, the XML holding the values; a negative value for an item without
#   a sign, and one that rounds beyond the item's digits, are refused on
#   the way back, naming the item; pictures with insertion characters
#   (/, B and 0) and an alphabetic text come back too.
set -euo pipefail
case_name=$1 bin=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
recipe=$here/../../samples/convert_own_records.sh
records=$here/records
rm -rf -- "$work"
mkdir -p -- "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The account records as the COBOL program writes them.
write_accounts() {
  "${COBC:-cobc}" -x -I "$records" -o "$work/write_accounts" "$records/write_accounts.cbl"
  "$work/write_accounts" "$work/accounts.dat"
  [[ $(stat -c %s "$work/accounts.dat") -eq $((30 * 83)) ]] || fail "the program wrote no 30 records of 83 bytes"
}

# Runs the recipe; its output in $work/NAME.log, its exit status in $status.
recipe() {
  local name=$1
  shift
  status=0
  bash "$recipe" "$@" >"$work/$name.log" 2>&1 || status=$?
}

expect_in_log() {
  grep -qF -- "$2" "$work/$1.log" || { cat "$work/$1.log" >&2; fail "$1 does not say: $2"; }
}

# The recipe run NAME with the arguments after MESSAGE must fail (status 1)
# and say MESSAGE.
recipe_refuses() {
  local name=$1 message=$2
  shift 2
  recipe "$name" "$@"
  ((status == 1)) || { cat "$work/$name.log" >&2; fail "$name gave $status"; }
  expect_in_log "$name" "$message"
}

# Records a GnuCOBOL program of records/ writes, converted and compared:
#   cobol_road NAME COPYBOOK COUNT WIDTH [COBC OPTIONS...] [-- RECIPE OPTIONS...]
# runs records/write_NAME.cbl into $work/NAME.dat (what it DISPLAYs in
# $work/NAME.shown), then the recipe into $work/NAME (its output in
# $work/NAME.log); the records must come back byte for byte.
cobol_road() {
  local name=$1 copybook=$2 count=$3 width=$4 program=${program:-}
  shift 4
  local cobc_options=()
  while (($#)) && [[ $1 != -- ]]; do
    cobc_options+=("$1")
    shift
  done
  (($# == 0)) || shift
  "${COBC:-cobc}" -x "${cobc_options[@]}" -I "$records" -o "$work/write_$name" "$records/write_${program:-$name}.cbl"
  "$work/write_$name" "$work/$name.dat" >"$work/$name.shown"
  [[ $(stat -c %s "$work/$name.dat") -eq $((count * width)) ]] ||
    fail "write_$name wrote no $count records of $width bytes"
  recipe "$name" "$@" "$bin" "$records/$copybook" "$work/$name.dat" "$work/$name"
  ((status == 0)) || { cat "$work/$name.log" >&2; fail "the recipe failed on $name ($status)"; }
  expect_in_log "$name" "all $count records came back unchanged"
  cmp "$work/$name/back.dat" "$work/$name.dat"
}

# The XML file holds each TEXT:
#   xml_holds XML TEXT...
xml_holds() {
  local xml=$1 text
  shift
  for text; do grep -qF -- "$text" "$xml" || fail "the XML does not hold $text"; done
}

# Records records/write_NAME.cbl writes into $work/NAME.dat, which the
# recipe must refuse saying MESSAGE, converting nothing:
#   cobol_refused NAME COPYBOOK MESSAGE [RECIPE OPTIONS...]
cobol_refused() {
  local name=$1 copybook=$2 message=$3
  shift 3
  "${COBC:-cobc}" -x -I "$records" -o "$work/write_$name" "$records/write_$name.cbl"
  "$work/write_$name" "$work/$name.dat" >/dev/null
  recipe_refuses "$name" "$message" "$@" "$bin" "$records/$copybook" "$work/$name.dat" "$work/$name"
  [[ ! -e $work/$name/xml.xml ]] || fail "the refused records of $name were converted"
}

# The integers a program of cobol_road DISPLAYed, a line a record and the
# FIELDs in their order, are those the XML of NAME holds, and its slack
# items hold the program's dots:
#   shown_integers NAME FIELD...
shown_integers() {
  python3 - "$work/$1.shown" "$work/$1/xml.xml" "${@:2}" <<'PY' || fail "the XML of $1 does not hold what the program showed"
import re, sys
from decimal import Decimal
fields = sys.argv[3:]
xml = open(sys.argv[2]).read()
found = {f: [Decimal(v) for v in re.findall(rf"&lt;{f}&gt;([^&]*)&lt;", xml)] for f in fields}
shown = [[Decimal(w) for w in line.split()] for line in open(sys.argv[1])]
want = {f: [row[i] for row in shown] for i, f in enumerate(fields)}
slack = set(re.findall(r"&lt;SLACK[0-9]+&gt;([^&]*)&lt;", xml))
sys.exit(0 if found == want and slack <= {"2E" * n for n in range(1, 8)} else f"shown {want}, in the XML {found}, slack {slack}")
PY
}

# The values a program of cobol_road DISPLAYed, a line a record and a
# field a word, are those the XML holds, compared as decimal numbers
# (DISPLAY shows +0099, -.0099, 9999- or 0.0099 where the XML holds 99,
# -0.0099, -9999 or 9.9E-3):
#   shown_in_xml NAME COPYBOOK COUNT PREFIX     (the fields are 05 PREFIX-...)
shown_in_xml() {
  python3 - "$records/$2" "$work/$1.shown" "$work/$1/xml.xml" "$3" "$4" <<'PY' || fail "the XML of $1 does not hold what the program showed"
import re, sys
from decimal import Decimal
names = [l.split()[1] for l in open(sys.argv[1]) if l.split()[:1] == ["05"]]
shown = [l.split() for l in open(sys.argv[2])]
count, prefix = int(sys.argv[4]), re.escape(sys.argv[5])
found = re.findall(rf"&lt;({prefix}-[A-Z0-9-]+)&gt;([^&]*)&lt;", open(sys.argv[3]).read())
if len(shown) != count or len(found) != count * len(names):
    sys.exit(f"{len(shown)} lines shown, {len(found)} values in the XML for {len(names)} fields")
def number(text):
    if text[-1] in "+-" and len(text) > 1:
        text = text[-1] + text[:-1]
    return Decimal(text)
bad = 0
for row, values in enumerate(shown):
    for name, text, (xml_name, xml_text) in zip(names, values, found[row * len(names):]):
        if name != xml_name or number(text) != Decimal(xml_text):
            print(f"record {row + 1}: {name} shown as {text}, in the XML {xml_name} {xml_text}")
            bad += 1
sys.exit(1 if bad else 0)
PY
}

# The items a program of cobol_road DISPLAYed, a line each as "NAME VALUE"
# (NAME(i) for a table's row), are those the XML holds in their order:
# numbers compared as decimal numbers, texts as they stand.
#   shown_items NAME
shown_items() {
  python3 - "$work/$1.shown" "$work/$1/xml.xml" <<'PY' || fail "the XML of $1 does not hold what the program showed"
import re, sys
from decimal import Decimal, InvalidOperation
found, shown = {}, {}
for name, text in re.findall(r"&lt;([A-Z][A-Z0-9-]*)&gt;([^&]*)&lt;/", open(sys.argv[2]).read()):
    found.setdefault(name, []).append(text)
for line in open(sys.argv[1]):
    item, value = line.split()
    shown.setdefault(re.sub(r"\(\d+\)$", "", item), []).append(value)
def same(text, xml):
    try:
        return Decimal(text) == Decimal(xml)
    except InvalidOperation:
        return text == xml
bad = [f"{name}: shown {values}, in the XML {found.get(name)}" for name, values in shown.items()
       if len(values) != len(found.get(name, [])) or not all(map(same, values, found[name]))]
sys.exit("\n".join(bad) if bad or not shown else 0)
PY
}

# Bytes of big-endian binary fields: "WIDTH VALUE" pairs.
binary_record() {
  local hex=
  while (($#)); do
    hex+=$(printf "%0$(($1 * 2))x" "$2" | tail -c $(($1 * 2)))
    shift 2
  done
  printf "$(sed 's/../\\x&/g' <<<"$hex")"
}

# A schema of the user's own (records/NAME.xsd) and its document's maps
# (records/NAME_maps.xml) imported into the recipe's folder $lists.
#   own_schema NAME
own_schema() {
  cp "$records/$1.xsd" "$lists/"
  (cd "$lists" && "$bin/vobschim" -ldif repository.ldif -ctx cn=context,o=records -xmlschema -ns demo \
    "$1.xsd") >"$work/$1_schema.log" 2>&1 || fail "vobschim refused $1.xsd"
  "$bin/vobimp" -ldif "$lists/repository.ldif" -ctx cn=context,o=records -f "$records/$1_maps.xml" \
    >"$work/$1_maps.log" 2>&1 || fail "vobimp refused $1_maps.xml"
}

# zemtest NAME ARGUMENTS... in the recipe's folder $lists: what it writes
# in $work/NAME.out, what it says in $work/NAME.log, its exit status in
# $status.
list_zemtest() {
  local name=$1
  shift
  status=0
  (cd "$lists" && PYLDIR="file://$PWD/repository.ldif/cn=context,o=records" "$bin/zemtest" -q -ns demo "$@") \
    >"$work/$name.out" 2>"$work/$name.log" || status=$?
}

# The way back from the XML of the run in $work/${run_folder:-out} with one
# value of a field changed:
#   back_edited NAME FORMAT FIELD VALUE NEW
# its output in $work/NAME.log, its exit status in $status; a failed run
# writes no output.
back_edited() {
  local name=$1 format=$2 field=$3 run=$work/${run_folder:-out}
  sed "s/&lt;$field&gt;$4&lt;/\\&lt;$field\\&gt;$5\\&lt;/" "$run/xml.xml" >"$work/$name.xml"
  ! cmp -s "$work/$name.xml" "$run/xml.xml" || fail "no value of $field was changed in the XML"
  mkdir "$work/$name"
  status=0
  (cd "$run" && PYLDIR="file://$PWD/repository.ldif/cn=context,o=records" \
    "$bin/zemtest" -q -ns demo -i "$work/$name.xml" -m "${format}_fromXml" -o "$work/$name/back.xml") \
    >"$work/$name.log" 2>&1 || status=$?
  ((status == 0)) || [[ ! -e $work/$name/back.xml ]] || fail "a failed run wrote its output"
}

# The way back from the XML of the run in $work/$run_folder with each row
# of refusals ("FIELD|VALUE|NEW|MESSAGE") edited in, one a run: each ends
# with status 2, says MESSAGE and names the field.
#   refused_back FORMAT
refused_back() {
  local row field value new message
  for row in "${refusals[@]}"; do
    IFS='|' read -r field value new message <<<"$row"
    back_edited "refused$field$new" "$1" "$field" "$value" "$new"
    ((status == 2)) || { cat "$work/refused$field$new.log" >&2; fail "$new for $field gave $status"; }
    expect_in_log "refused$field$new" "$message"
    grep -qE -- "Action Path: '$field'|Target field: $field " "$work/refused$field$new.log" ||
      fail "the refusal of $new does not name $field"
  done
}

case $case_name in
  wide)
    # Each row: the signed and unsigned 8-byte values, the 4-byte value.
    rows=(
      "0 0 0"
      "-1 1 -1"
      "9007199254740993 9007199254740993 2147483647"
      "9223372036854775807 18446744073709551615 -2147483648"
      "-9223372036854775808 0 123456789"
      "-123456789012345678 123456789012345678 -123456789"
    )
    : >"$work/wide.dat"
    for row in "${rows[@]}"; do
      read -r signed unsigned word <<<"$row"
      binary_record 8 "$signed" 8 "$unsigned" 4 "$word" >>"$work/wide.dat"
    done
    [[ $(stat -c %s "$work/wide.dat") -eq $((${#rows[@]} * 20)) ]] || fail "the rows make no records of 20 bytes"
    recipe run "$bin" "$records/wide.cpy" "$work/wide.dat" "$work/out"
    ((status == 0)) || { cat "$work/run.log" >&2; fail "the recipe failed ($status)"; }
    expect_in_log run "all ${#rows[@]} records came back unchanged"
    cmp "$work/out/back.dat" "$work/wide.dat"
    # Beyond 2^53 the XML holds the integer itself, which is also a double's text.
    for text in "&lt;W-SIGNED&gt;9007199254740993&lt;" "&lt;W-UNSIGNED&gt;18446744073709551615&lt;" \
      "&lt;W-SIGNED&gt;-9223372036854775808&lt;" "&lt;W-SIGNED&gt;-123456789012345678&lt;"; do
      grep -qF -- "$text" "$work/out/xml.xml" || fail "the XML does not hold $text"
    done
    # A value that no 8-byte field holds ends the way back with the field named.
    back_edited too_wide WIDE W-UNSIGNED 18446744073709551615 18446744073709551616
    ((status == 2)) || { cat "$work/too_wide.log" >&2; fail "a value beyond UInt64 gave $status"; }
    expect_in_log too_wide "Error in message 4:"
    expect_in_log too_wide "Number 18446744073709551616 does not fit UInt64."
    expect_in_log too_wide "Target field: W-UNSIGNED"
    # A fraction is no integer the field holds, in either form: refused,
    # never rounded to a neighbour.
    refusals=(
      "W-SIGNED|0|1.5|Number 1.5 does not fit Int64."
      "W-SIGNED|0|-0.5|Number -0.5 does not fit Int64."
      "W-SIGNED|0|9007199254740993.5|Number 9007199254740993.5 does not fit Int64."
      "W-UNSIGNED|1.0E0|2.5E0|Number Double(2.5E0) does not fit UInt64."
      "W-SIGNED|0|9.0071992547409925E15|Number 9.0071992547409925E15 does not fit Int64."
    )
    refused_back WIDE
    # An integer in exponent form or with a point is the integer it
    # writes, not the double nearest to it: each row the field, its value
    # in the first record, the new text, the field's bytes in the record
    # written back.
    exponents=(
      "W-SIGNED|0|9.007199254740993E15|0020000000000001"
      "W-SIGNED|0|-9.223372036854775808E18|8000000000000000"
      "W-UNSIGNED|0|1.23456789012345678E17|01b69b4ba630f34e"
      "W-UNSIGNED|0|1.8446744073709551615E19|ffffffffffffffff"
      "W-SIGNED|0|-9007199254740993.0|ffdfffffffffffff"
      "W-UNSIGNED|0|123456789012345678.00|01b69b4ba630f34e"
      "W-UNSIGNED|0|18446744073709551615.0|ffffffffffffffff"
    )
    for row in "${exponents[@]}"; do
      IFS='|' read -r field value new bytes <<<"$row"
      back_edited "exponent$field$new" WIDE "$field" "$value" "$new"
      ((status == 0)) || { cat "$work/exponent$field$new.log" >&2; fail "$new for $field gave $status"; }
      offset=0
      [[ $field == W-UNSIGNED ]] && offset=8
      written=$(od -An -tx1 -j "$offset" -N 8 "$work/exponent$field$new/back_0.dat" | tr -d ' \n')
      [[ $written == "$bytes" ]] || fail "$new for $field was written as $written, not $bytes"
    done
    ;;
  clauses | usages)
    # Each row, one record; bytes as printf takes them.
    if [[ $case_name == clauses ]]; then
      rows=(
        '-00123''00456+''\x712345''12345\x36''AB CD''  ''  abc ''Y''\x00\x00\x01\x00''\x09'"$(printf '\\x99%.0s' {1..8})"'\x9c''\x12\x3c''\x99\x9f''010203ABCD040506EFGH'
        '+00000''00000+''\x300000''00000\x30''     ''  ''      ''N''\xff\xff\xff\xff''\x09'"$(printf '\\x99%.0s' {1..8})"'\x9d''\x99\x9d''\x00\x0f''999999XXYY000000    '
        '+99999''99999-''\x799999''99999\x79''ZZZZZ''  ''     z''Q''\x80\x00\x00\x00''\x00\x00\x00\x00\x00\x00\x00\x00\x00\x1c''\x00\x0c''\x12\x3f''000102    090807    '
      )
      width=75
      texts=("&lt;C-LEAD-SEP&gt;-123&lt;" "&lt;C-LEAD&gt;-12345&lt;" "&lt;C-DEC&gt;1234.56&lt;"
        "&lt;C-PACKED&gt;999999999999999999&lt;" "&lt;C-PACKED&gt;-999999999999999999&lt;"
        "&lt;C-TRAIL-SEP&gt;-99999&lt;" "&lt;C-UNSIGNED&gt;999&lt;" "&lt;C-UNSIGNED&gt;123&lt;" "&lt;C-DEC&gt;-9999.99&lt;" "&lt;C-BIN2&gt;-2147483648&lt;")
    else
      rows=(
        '    ''12''\x00\x00\xc0\x3f''\x00\x00\x00\x00\x00\x00\xf0\xbf''\xfe\xff''\x00\x07''AB12''999'
        '0001''00''\x00\x00\x00\x00''\x18\x2d\x44\x54\xfb\x21\x09\x40''\x00\x80''\xff\xf9''    ''000'
        '0002''00''\x00\x00\x00\x80''\x00\x00\x00\x00\x00\x00\x00\x80''\x00\x00''\x00\x00''    ''000'
        '0003''00''\x01\x00\x00\x00''\xff\xff\xff\xff\xff\xff\xef\x7f''\x00\x00''\x00\x00''    ''000'
        '0004''00''\xff\xff\x7f\x7f''\x01\x00\x00\x00\x00\x00\x00\x00''\x00\x00''\x00\x00''    ''000'
        '0005''00''\x00\x00\x80\x7f''\x00\x00\x00\x00\x00\x00\xf0\xff''\x00\x00''\x00\x00''    ''000'
      )
      width=29
      texts=("&lt;U-BWZ&gt;0&lt;" "&lt;U-SCALED&gt;12000&lt;" "&lt;U-FLOAT&gt;1.5E0&lt;" "&lt;U-DOUBLE&gt;-1.0E0&lt;"
        "&lt;U-DOUBLE&gt;3.141592653589793E0&lt;" "&lt;U-NATIVE&gt;-32768&lt;" "&lt;U-SYNC&gt;-7&lt;"
        "&lt;U-FLOAT&gt;-0&lt;" "&lt;U-DOUBLE&gt;-0&lt;" "&lt;U-FLOAT&gt;1.0E-45&lt;"
        "&lt;U-DOUBLE&gt;1.7976931348623157E308&lt;" "&lt;U-FLOAT&gt;3.4028235E38&lt;"
        "&lt;U-DOUBLE&gt;5.0E-324&lt;" "&lt;U-FLOAT&gt;INF&lt;" "&lt;U-DOUBLE&gt;-INF&lt;")
    fi
    : >"$work/$case_name.dat"
    for row in "${rows[@]}"; do printf -- "$row" >>"$work/$case_name.dat"; done
    [[ $(stat -c %s "$work/$case_name.dat") -eq $((${#rows[@]} * width)) ]] ||
      fail "the rows make no records of $width bytes"
    recipe run "$bin" "$records/$case_name.cpy" "$work/$case_name.dat" "$work/out"
    ((status == 0)) || { cat "$work/run.log" >&2; fail "the recipe failed ($status)"; }
    expect_in_log run "all ${#rows[@]} records came back unchanged"
    cmp "$work/out/back.dat" "$work/$case_name.dat"
    for text in "${texts[@]}"; do
      grep -qF -- "$text" "$work/out/xml.xml" || fail "the XML does not hold $text"
    done
    if [[ $case_name == clauses ]]; then
      # An unsigned packed field holds no negative value.
      back_edited negative CLAUSES C-UNSIGNED 999 -999
      ((status == 2)) || { cat "$work/negative.log" >&2; fail "a negative unsigned value gave $status"; }
      expect_in_log negative "Negative number can not be converted to unsigned Packed or Zoned Decimal."
      expect_in_log negative "Action Path: 'C-UNSIGNED'"
    else
      # A negative zero written otherwise is the same bytes; a float beyond
      # the largest is refused, naming the field.
      for text in -0.0 -0E0; do
        back_edited "zero$text" USAGES U-FLOAT -0 "$text"
        ((status == 0)) || { cat "$work/zero$text.log" >&2; fail "$text for a float gave $status"; }
        cmp "$work/zero$text/back_2.dat" <(dd if="$work/usages.dat" bs=29 skip=2 count=1 2>/dev/null) ||
          fail "the float written $text came back otherwise"
      done
      # A text just above the middle of 1.5 and the next float is that
      # float, rounded once (a double read first holds the middle).
      back_edited nearest USAGES U-FLOAT 1.5E0 1.500000059604644775390625000001
      ((status == 0)) || { cat "$work/nearest.log" >&2; fail "a long float text gave $status"; }
      [[ $(od -An -tx1 -j 6 -N 4 "$work/nearest/back_0.dat" | tr -d ' ') == 0100c03f ]] ||
        fail "the float text came back as $(od -An -tx1 -j 6 -N 4 "$work/nearest/back_0.dat")"
      # A text nearer zero than half the smallest subnormal is the zero of
      # its sign: each row the field, its offset and bytes, the text, the
      # bytes written.
      underflows=(
        "U-DOUBLE|10|8|1.0E-400|0000000000000000"
        "U-DOUBLE|10|8|-1.0E-400|0000000000000080"
        "U-DOUBLE|10|8|2.4703282292062327E-324|0000000000000000"
        "U-FLOAT|6|4|-1.0E-5000|00000080"
      )
      for row in "${underflows[@]}"; do
        IFS='|' read -r field offset size new bytes <<<"$row"
        back_edited "underflow$field$new" USAGES "$field" -0 "$new"
        ((status == 0)) || { cat "$work/underflow$field$new.log" >&2; fail "$new for $field gave $status"; }
        written=$(od -An -tx1 -j "$offset" -N "$size" "$work/underflow$field$new/back_2.dat" | tr -d ' \n')
        [[ $written == "$bytes" ]] || fail "$new for $field was written as $written, not $bytes"
      done
      back_edited too_big USAGES U-FLOAT 3.4028235E38 3.5E38
      ((status == 2)) || { cat "$work/too_big.log" >&2; fail "a float beyond the largest gave $status"; }
      expect_in_log too_big "Number Double(3.5E38) does not fit float."
      expect_in_log too_big "Target field: U-FLOAT"
    fi
    ;;
  edges)
    cobol_road edges edges.cpy 4 133
    shown_in_xml edges edges.cpy 4 E
    # Compiled with -fbinary-byteorder=native the program writes COMP and
    # BINARY little-endian: read with --binary-byteorder native the records
    # come back byte for byte and the XML holds the same values; another
    # order's name is refused.
    "${COBC:-cobc}" -x -fbinary-byteorder=native -I "$records" -o "$work/write_edges_native" "$records/write_edges.cbl"
    "$work/write_edges_native" "$work/edges_native.dat" >/dev/null
    ! cmp -s "$work/edges.dat" "$work/edges_native.dat" || fail "-fbinary-byteorder=native wrote the same bytes"
    recipe edges_native --binary-byteorder native "$bin" "$records/edges.cpy" "$work/edges_native.dat" \
      "$work/edges_native"
    ((status == 0)) || { cat "$work/edges_native.log" >&2; fail "the recipe failed on native binaries ($status)"; }
    expect_in_log edges_native "all 4 records came back unchanged"
    cmp "$work/edges_native/back.dat" "$work/edges_native.dat"
    edge_values() { grep -o '&lt;E-[A-Z0-9-]*&gt;[^&]*&lt;' "$1"; }
    cmp <(edge_values "$work/edges/xml.xml") <(edge_values "$work/edges_native/xml.xml") ||
      fail "the records of native binaries hold other values than the big-endian ones"
    recipe edges_little --binary-byteorder little "$bin" "$records/edges.cpy" "$work/edges_native.dat" \
      "$work/edges_little"
    ((status == 2)) || fail "an order that is none gave $status"
    expect_in_log edges_little "the binary byte order is native or big-endian, not little"
    # COMP-5 keeps its whole binary range with GnuCOBOL's defaults (65535
    # in a PIC 9(4), 2^64-1 in a PIC 9(10)): the XML holds the values the
    # program showed, and the records come back byte for byte.
    cobol_road comp5_range comp5_range.cpy 3 52
    shown_in_xml comp5_range comp5_range.cpy 3 C5
    ;;
  sizes)
    # Binaries of one and two digits as GnuCOBOL lays them out: one byte
    # with its default binary size, COMP-5 also with -fbinary-size=2-4-8,
    # in either byte order, named to the recipe as they were compiled. Each
    # row: the compiler's options, the recipe's, the record's width, the
    # fields of one byte. The XML holds the values of the first row.
    rows=(
      "||14|S-COMP-S1 (1 byte), S-BIN-U2 (1 byte), S-COMP-S2 (1 byte), S-C5-S2 (1 byte), S-C5-U2 (1 byte), S-C4-S2 (1 byte), S-IN-S2 (1 byte)"
      "-fbinary-size=2-4-8|--binary-size 2-4-8|19|S-C5-S2 (1 byte), S-C5-U2 (1 byte)"
      "-fbinary-byteorder=native|--binary-byteorder native|14|S-COMP-S1 (1 byte)"
      "-fbinary-size=2-4-8 -fbinary-byteorder=native|--binary-size 2-4-8 --binary-byteorder native|19|S-C5-S2 (1 byte)"
    )
    small_values() { grep -o '&lt;S-[A-Z0-9-]*&gt;[^&]*&lt;' "$work/$1/xml.xml"; }
    for ((i = 0; i < ${#rows[@]}; i++)); do
      IFS='|' read -r cobc_options recipe_options width ones <<<"${rows[i]}"
      # shellcheck disable=SC2086
      program=small_binary cobol_road "small_$i" small_binary.cpy 3 "$width" $cobc_options -- $recipe_options
      expect_in_log "small_$i" "lays them out: $ones"
      ((i == 0)) || cmp <(small_values small_0) <(small_values "small_$i") ||
        fail "the records of row $i hold other values than those of GnuCOBOL's defaults"
    done
    for text in "&lt;S-COMP-S1&gt;-9&lt;" "&lt;S-BIN-U2&gt;99&lt;" "&lt;S-C5-S2&gt;-99&lt;" "&lt;S-C5-U2&gt;99&lt;" \
      "&lt;S-C4-S2&gt;-1&lt;" "&lt;S-IN-S2&gt;-99&lt;" "&lt;S-IN-U5&gt;99999&lt;" "&lt;S-S4&gt;-9999&lt;"; do
      grep -qF -- "$text" "$work/small_0/xml.xml" || fail "the XML does not hold $text"
    done
    # -fbinary-size=1--8 gives 3 bytes to a PIC 9(5), which no format
    # holds: the field and its line are named, and nothing is converted. A
    # size rule that is none is refused.
    "${COBC:-cobc}" -x -fbinary-size=1--8 -I "$records" -o "$work/write_small_1_8" "$records/write_small_binary.cbl"
    "$work/write_small_1_8" "$work/small_1_8.dat"
    recipe_refuses small_1_8 "the binary field S-IN-U5 (small_binary.cpy line 14) takes 3 bytes in GnuCOBOL's -fbinary-size=1--8 layout" \
      --binary-size 1--8 "$bin" "$records/small_binary.cpy" "$work/small_1_8.dat" "$work/small_1_8"
    [[ ! -e $work/small_1_8/xml.xml ]] || fail "the refused layout was converted"
    recipe small_1_2 --binary-size 1-2 "$bin" "$records/small_binary.cpy" "$work/small_0.dat" "$work/small_1_2"
    ((status == 2)) || fail "a size rule that is none gave $status"
    expect_in_log small_1_2 "the binary size is 1-2-4-8, 2-4-8 or 1--8, not 1-2"
    # Values beyond the pictures' digits: truncated to them as GnuCOBOL
    # does by default, or with -fnotrunc at the ends of the fields' bytes;
    # the XML holds what the program showed either way.
    for truncation in "" -fnotrunc; do
      program=truncation cobol_road "truncation$truncation" truncation.cpy 2 18 $truncation
      python3 - "$work/truncation$truncation.shown" "$work/truncation$truncation/xml.xml" <<'SHOWN' ||
import re, sys
shown = [int(word) for word in open(sys.argv[1]).read().split()]
found = [int(v) for v in re.findall(r"&lt;T-[A-Z0-9]+&gt;([^&]*)&lt;", open(sys.argv[2]).read())]
sys.exit(0 if shown == found and len(found) == 12 else f"shown {shown}, in the XML {found}")
SHOWN
        fail "the XML of truncation$truncation does not hold what the program showed"
    done
    grep -qF "&lt;T-U18&gt;18446744073709551615&lt;" "$work/truncation-fnotrunc/xml.xml" || fail "no 2^64-1 without truncation"
    # -fno-binary-truncate writes the bytes -fnotrunc writes (its DISPLAY
    # shows only the pictures' digits of them): the same values in the XML.
    program=truncation cobol_road truncation_binary truncation.cpy 2 18 -fno-binary-truncate
    cmp "$work/truncation_binary.dat" "$work/truncation-fnotrunc.dat"
    diff <(grep -o '&lt;T-[^/]*/' "$work/truncation_binary/xml.xml") <(grep -o '&lt;T-[^/]*/' "$work/truncation-fnotrunc/xml.xml") ||
      fail "the records of -fno-binary-truncate convert to other values than those of -fnotrunc"
    # -fbinary-size=1--8 gives these fields 1, 2, 4 and 8 bytes: they fit.
    program=truncation cobol_road truncation_1_8 truncation.cpy 2 18 -fbinary-size=1--8 -- --binary-size 1--8
    grep -qF "&lt;T-S2&gt;-28&lt;" "$work/truncation/xml.xml" || fail "no truncated -128"
    # Clauses spelled out (USAGE DISPLAY, VALUE on binary items and a
    # pointer, a national text, a table's key and indexes) come back as
    # they were; the first record holds the VALUE clauses' values.
    cobol_road spelled spelled.cpy 2 38
    for text in "&lt;S-V-S4&gt;-12&lt;" "&lt;S-V-FULL&gt;-32768&lt;" "&lt;S-V-U2&gt;99&lt;" "&lt;S-V-S1&gt;-9&lt;" "&lt;S-PTR&gt;0&lt;" \
      "&lt;S-NAT&gt;78797A202020&lt;" "&lt;S-NUM&gt;123&lt;" "&lt;S-VAL&gt;-9999&lt;" "&lt;S-V-S4&gt;7&lt;"; do
      grep -qF -- "$text" "$work/spelled/xml.xml" || fail "the XML does not hold $text"
    done
    # Usages the formats have no layout for, words the importer does not
    # know, and items that are no record: each refused, the item or its
    # line named. Each row: the entry, what the refusal says.
    rows=(
      "05 U-X PIC 9(3) COMP-X.|(U-X)|Unknown usage is specified."
      "05 U-6 PIC 9(3) COMP-6.|(U-6)|Unknown usage is specified."
      "05 U-C BINARY-CHAR UNSIGNED.|u.cpy\":   3,|found/expected"
      "05 U-L BINARY-LONG SIGNED.|u.cpy\":   3,|found/expected"
      "05 U-N USAGE NATIONAL PIC N(2).|u.cpy\":   3,|found/expected"
      "05 U-E PIC 9(20) COMP.|(U-E)|Binary number should have from 1 to 18 digits."
      "05 U-P PIC S9(32) COMP-3.|(U-P)|Packed or zoned number should have at most 31 digits, P positions included."
      "05 U-Z PIC 9(30)PP.|(U-Z)|Packed or zoned number should have at most 31 digits, P positions included."
      "05 U-V PIC S9(4) COMP-5 VALUE 32768.|(U-V)|VALUE 32768 does not fit the item: 2 bytes, -32768 to 32767."
      "05 U-W PIC S9(4) COMP VALUE 32767.|(U-W)|VALUE 32767 does not fit the item: 4 integer digits."
      "05 U-Y PIC S99 COMP-5 VALUE 200.|(U-Y)|VALUE 200 does not fit the item: 1 byte, -128 to 127."
    )
    printf 'A7' >"$work/u.dat"
    for ((i = 0; i < ${#rows[@]}; i++)); do
      IFS='|' read -r entry where said <<<"${rows[i]}"
      mkdir -p "$work/usage_$i"
      printf '       01 U-REC.\n          05 U-A PIC X.\n          %s\n' "$entry" >"$work/usage_$i/u.cpy"
      recipe_refuses "usage_$i" "$said" "$bin" "$work/usage_$i/u.cpy" "$work/u.dat" "$work/usage_$i/out"
      expect_in_log "usage_$i" "$where"
    done
    # A group redefinition whose own bytes vobfcbl lengthened (a one-byte
    # binary in it redefining a one-byte text) is not counted again where
    # the record holds it; the bytes vobfcbl added in it are.
    printf '       01 U-REC.\n          05 U-A PIC X.\n          05 U-R REDEFINES U-A.\n             10 U-R1 PIC X.\n             10 U-R2 REDEFINES U-R1 PIC S99 COMP-5.\n' \
      >"$work/u_nested.cpy"
    recipe_refuses nested "lengthened a record after a redefined item by FILLER1, bytes counted with 2-byte binaries, and GnuCOBOL's -fbinary-size=1-2-4-8 layout of U-R2 takes fewer" \
      "$bin" "$work/u_nested.cpy" "$work/u.dat" "$work/nested"
    # A redefinition GnuCOBOL makes larger than a binary it redefines
    # (compiled with -flarger-redefines-ok) would lengthen the record where
    # the formats do not.
    printf '       01 U-REC.\n          05 U-A PIC 99 COMP-5.\n          05 U-R REDEFINES U-A PIC XX.\n' >"$work/u_larger.cpy"
    recipe_refuses larger "a redefinition of U-A takes more bytes than the item it redefines in GnuCOBOL's -fbinary-size=1-2-4-8 layout" \
      "$bin" "$work/u_larger.cpy" "$work/u.dat" "$work/larger"
    # One-byte binaries redefining one-byte texts take no more bytes than
    # the texts: the texts hold the bytes the binaries were given.
    cobol_road redefined_byte redefined_byte.cpy 3 7
    expect_in_log redefined_byte "bytes vobfcbl added after redefined items, as GnuCOBOL's layout takes them: R-CHAR 0 instead of 1, R-FLAG 0 instead of 1, R-PAIR 0 instead of 2"
    python3 - "$work/redefined_byte.shown" "$work/redefined_byte/xml.xml" <<'TEXTS' ||
import html, re, sys
shown = [line.split() for line in open(sys.argv[1])]
found = re.findall(r"&lt;R-(CHAR|FLAG|PAIR)&gt;([^&]*)&lt;", open(sys.argv[2], encoding="utf-8").read())
text = lambda *values: bytes(int(v) & 0xFF for v in values).decode("cp1252")
want = [pair for signed, unsigned, high, low, _ in shown
        for pair in (("CHAR", text(signed)), ("FLAG", text(unsigned)), ("PAIR", text(high, low)))]
sys.exit(0 if [(f, html.unescape(t)) for f, t in found] == want else f"wanted {want}, in the XML {found}")
TEXTS
      fail "the texts of redefined_byte do not hold the bytes the program gave their redefinitions"
    # The same with names in lower case and with _ of their own: the
    # redefinitions of each item are found by their entries, not by
    # their names, and vobfcbl's bytes after each item counted again.
    for spelling in lower:r- underscored:R_ both:r_; do
      how=${spelling%:*} prefix=${spelling#*:}
      mkdir -p "$work/respelled_$how.src"
      sed "s/R-/$prefix/g" "$records/redefined_byte.cpy" >"$work/respelled_$how.src/redefined_byte.cpy"
      sed "s/R-/$prefix/g" "$records/write_redefined_byte.cbl" >"$work/respelled_$how.src/write_respelled_$how.cbl"
      records=$work/respelled_$how.src program=respelled_$how cobol_road "respelled_$how" redefined_byte.cpy 3 7
      expect_in_log "respelled_$how" "bytes vobfcbl added after redefined items, as GnuCOBOL's layout takes them: ${prefix}CHAR 0 instead of 1, ${prefix}FLAG 0 instead of 1, ${prefix}PAIR 0 instead of 2"
    done
    # A redefinition longer than its item (-flarger-redefines-ok), the
    # names in lower case and with _: vobfcbl lengthens the record after
    # the item by the bytes beyond it, as GnuCOBOL does.
    cobol_road spelled_redefinition spelled_redefinition.cpy 2 10 -flarger-redefines-ok
    expect_in_log spelled_redefinition "FILLER1 of 2 bytes was added after it."
    expect_in_log spelled_redefinition "FILLER2 of 2 bytes was added after it."
    # A record that is one field (an 01 entry without fields, and a level
    # 77 entry named with --record) is a group of that field.
    cobol_road elementary elementary.cpy 4 2
    expect_in_log elementary "ONE-NUMBER is one field"
    [[ $(sed -n 's/.*&lt;ONE-NUMBER&gt;\([^&]*\)&lt;.*/\1/p' "$work/elementary/xml.xml" | paste -sd ' ') == "1234 -1 0 -9999" ]] ||
      fail "the XML of elementary does not hold 1234 -1 0 -9999"
    printf '       77 U-COUNT PIC S9(4) COMP.\n       01 U-REC.\n          05 U-A PIC X.\n' >"$work/u77.cpy"
    recipe level77 --record U-COUNT "$bin" "$work/u77.cpy" "$work/u.dat" "$work/level77"
    ((status == 0)) || { cat "$work/level77.log" >&2; fail "the level 77 record gave $status"; }
    grep -qF "&lt;U-COUNT&gt;16695&lt;" "$work/level77/xml.xml" || fail "the level 77 record is not 16695 (A7)"
    ;;
  bytes)
    cobol_road bytes bytes.cpy 10 60 -fnotrunc
    # 8-byte fields are doubles in the schema: below 2^53 in a double's
    # form, beyond it the integer itself.
    xml_holds "$work/bytes/xml.xml" "&lt;B-U18&gt;18446744073709551615&lt;" \
      "&lt;B-S18-N&gt;-9223372036854775808&lt;" "&lt;B-S18&gt;-999999999999999999&lt;" \
      "&lt;B-IDX&gt;2147483647&lt;" "&lt;B-S18&gt;-1.0E0&lt;" "&lt;B-U18-N&gt;0&lt;" \
      "&lt;B-PTR&gt;18446744073709551615&lt;"
    # The way back refuses what a binary field cannot hold, naming it:
    # each row the field, its value in the XML, the new value, what the
    # error says.
    refusals=(
      "B-IDX|2147483647|4294967296|Number UInt64(4294967296) does not fit UInt32."
      "B-U4-N|65535|-1|Negative number cannot be converted to an unsigned number."
      "B-S4|32767|1.5|Requested type(s) is not supported by the object"
      "B-S18-N|9223372036854775807|9223372036854775808|Number 9223372036854775808 does not fit Int64."
      "B-S18|999999999999999999|9.3E18|Number Double(9.3E18) does not fit Int64."
      "B-PTR|0|0x10|String contains an invalid number: 0x10."
    )
    run_folder=bytes
    refused_back BYTES-REC
    run_folder=out
    ;;
  mixed)
    cobol_road mixed mixed.cpy 2 55 -fnotrunc
    for text in "&lt;M-C5-U4&gt;65535&lt;" "&lt;M-C5-U9&gt;4294967295&lt;" "&lt;M-C5-S9&gt;-2147483648&lt;" \
      "&lt;M-C4-S18&gt;-999999999999999999&lt;" "&lt;M-SEP-L&gt;-99999&lt;" "&lt;M-SEP-T&gt;-99999&lt;" \
      "&lt;M-HIGH&gt;ÿÿÿ&lt;" "&lt;M-TEXT&gt;  ab&lt;"; do
      grep -qF -- "$text" "$work/mixed/xml.xml" || fail "the XML does not hold $text"
    done
    ;;
  layouts)
    cobol_road layouts layouts.cpy 3 73
    expect_in_log layouts "RENAMES keyword was ignored."
    for text in "&lt;L-LSEP&gt;-123&lt;" "&lt;L-PK1&gt;-9999&lt;" "&lt;L-TSEP&gt;-5&lt;" \
      "&lt;L-PK2&gt;-12345.67&lt;" "&lt;L-V99&gt;9.99&lt;" "&lt;L-PPP9&gt;0.0009&lt;" "&lt;L-9PP&gt;99900&lt;" \
      "&lt;L-9PP&gt;100&lt;" "&lt;L-SV5&gt;-0.12345&lt;" "&lt;L-SV5&gt;0.00001&lt;" "&lt;L-OVER&gt;-123&lt;" \
      "&lt;L-OVER&gt;-1&lt;" "&lt;L-JUST&gt;ab&lt;" "&lt;L-BWZ&gt;0&lt;" "&lt;L-BWZ&gt;123&lt;" \
      "&lt;L-STATUS&gt;O&lt;" "&lt;L-FLOAT&gt;1.5E0&lt;" "&lt;L-FLOAT&gt;-0&lt;" "&lt;L-FLOAT&gt;INF&lt;" \
      "&lt;L-DOUBLE&gt;-2.25E0&lt;" "&lt;L-DOUBLE&gt;5.0E-324&lt;" "&lt;L-DOUBLE&gt;-INF&lt;" \
      "&lt;L-BIN&gt;-1234&lt;" "&lt;L-CV&gt;-200&lt;" "&lt;L-CV&gt;999&lt;" "&lt;L-CT&gt;z&lt;"; do
      grep -qF -- "$text" "$work/layouts/xml.xml" || fail "the XML does not hold $text"
    done
    # The way back refuses what the record cannot hold, naming the field:
    # each row the field, its value in the XML, the new value, what the
    # error says.
    refusals=(
      "L-OVER|-123|-1234|Number is too big to be converted to packed/zoned."
      "L-PK1|-9999|-10000|Number is too big to be converted to packed/zoned."
      "L-9PP|99900|99950|Number is too big to be converted to packed/zoned."
      "L-PPP9|0.0009|0.001|Number is too big to be converted to packed/zoned."
      "L-V99|9.99|9.999|Number is too big to be converted to packed/zoned."
      "L-V99|9.99|-9.99|Negative number can not be converted to unsigned Packed or Zoned Decimal."
      "L-JUST|ab|abcdefg|Value does not meet primitive width. Value width: '7'."
      "L-STATUS|O|OK|Value does not meet primitive width. Value width: '2'."
      "L-JUST|ab|aā|The character U+0101 at offset 35 of the message has no byte in this codepage."
      "L-BIN|-1234|40000|Number Int32(40000) does not fit Int16."
      "L-FLOAT|1.5E0|1.0E39|Number Double(1.0E39) does not fit float."
    )
    run_folder=layouts
    refused_back LAYOUTS
    # A cell of the inner table is named by its place in both tables.
    back_edited refused_cell LAYOUTS L-CV -100 1000
    ((status == 2)) || { cat "$work/refused_cell.log" >&2; fail "1000 for a cell gave $status"; }
    expect_in_log refused_cell "Action Path: 'L-GRID[0].L-CELL[0].L-CV'"
    run_folder=out
    # A group of 64 KB, in a record past it.
    cobol_road big big.cpy 2 65546
    [[ $(grep -o "&lt;B-NUM&gt;" "$work/big/xml.xml" | wc -l) -eq 2048 ]] || fail "the XML holds no 2048 rows"
    for text in "&lt;B-NUM&gt;2046&lt;" "&lt;B-NUM&gt;-99999&lt;" "&lt;B-TAIL&gt;654321&lt;"; do
      grep -qF -- "$text" "$work/big/xml.xml" || fail "the XML of the large records does not hold $text"
    done
    # Signs folded into every digit as GnuCOBOL writes them in ASCII, and
    # with -fsign=EBCDIC turned into IBM-037: the same values in both.
    cobol_road overpunch overpunch.cpy 20 15
    "${COBC:-cobc}" -x -fsign=EBCDIC -I "$records" -o "$work/write_overpunch_ebcdic" "$records/write_overpunch.cbl"
    "$work/write_overpunch_ebcdic" "$work/overpunch_signs.dat" >/dev/null
    iconv -f ASCII -t IBM037 "$work/overpunch_signs.dat" >"$work/overpunch_ebcdic.dat"
    recipe overpunch_ebcdic --codepage IBM-037 "$bin" "$records/overpunch.cpy" "$work/overpunch_ebcdic.dat" \
      "$work/overpunch_ebcdic"
    ((status == 0)) || { cat "$work/overpunch_ebcdic.log" >&2; fail "the recipe failed on IBM-037 signs ($status)"; }
    expect_in_log overpunch_ebcdic "all 20 records came back unchanged"
    values() { grep -o '&lt;O-[A-Z]*&gt;[^&]*&lt;' "$1"; }
    cmp <(values "$work/overpunch/xml.xml") <(values "$work/overpunch_ebcdic/xml.xml") ||
      fail "the IBM-037 records hold other values than the ASCII ones"
    for text in "&lt;O-TRAIL&gt;-129&lt;" "&lt;O-LEAD&gt;-945&lt;" "&lt;O-FRAC&gt;-0.05&lt;" "&lt;O-TRAIL&gt;120&lt;"; do
      grep -qF -- "$text" "$work/overpunch/xml.xml" || fail "the XML of the folded signs does not hold $text"
    done
    # EBCDIC signs in an ASCII page are no digits of it: the field is named.
    recipe overpunch_mixed "$bin" "$records/overpunch.cpy" "$work/overpunch_signs.dat" "$work/overpunch_mixed"
    ((status == 1)) || { cat "$work/overpunch_mixed.log" >&2; fail "EBCDIC signs in windows-1252 gave $status"; }
    expect_in_log overpunch_mixed "Packed or Zoned Decimal contains wrong digit."
    expect_in_log overpunch_mixed "Action Path: 'O-TRAIL'"
    # A table whose count an item holds, one record a line: counts at 0,
    # 1 and the largest come back, and so do lines whose last rows lost
    # their trailing blanks (read padded to the length the count gives);
    # a count past the largest, or a line longer than its count gives, is
    # refused, naming the table or the offset.
    printf '       01 R.\n          05 N PIC 9.\n          05 T OCCURS 0 TO 5 TIMES DEPENDING ON N PIC X(2).\n' \
      >"$work/varying.cpy"
    printf '0\n1AB\n5ABCDEFGHIJ\n3ABCD\n2A\n4\n' >"$work/varying.dat"
    recipe varying --lines "$bin" "$work/varying.cpy" "$work/varying.dat" "$work/varying"
    ((status == 0)) || { cat "$work/varying.log" >&2; fail "the recipe failed on a varying table ($status)"; }
    expect_in_log varying "all 6 records came back unchanged"
    [[ $(grep -o "&lt;T/\?&gt;" "$work/varying/xml.xml" | wc -l) -eq 15 ]] ||
      fail "the XML of the varying table holds no 15 rows: $(grep -o "&lt;T&gt;[^/]*/" "$work/varying/xml.xml")"
    for row in "6ABCDEFGHIJKL|Action Path: 'T'|not within item's cardinality range. Value: '6'." \
      "1ABCD|Current raw format position: '3'|Extra data in message."; do
      IFS='|' read -r record field message <<<"$row"
      printf '%s\n' "$record" >"$work/past.dat"
      recipe_refuses "past$record" "$message" --lines "$bin" "$work/varying.cpy" "$work/past.dat" "$work/past$record"
      expect_in_log "past$record" "$field"
    done
    ;;
  codepages)
    # One record a row: the name, the zoned numbers, the packed and binary
    # ones, the code; texts given in ISO-8859-1 and converted to the page.
    page_record() {
      local page=$1
      printf '%s' "$2" | iconv -f ISO-8859-1 -t "$page"
      printf "$3"
      printf '%s' "$4" | iconv -f ISO-8859-1 -t "$page"
    }
    {
      page_record IBM037 "$(printf 'M\xfcller')" '\xf1\xf2\xd3\x60\xf4\xf5\xf0\xf7\x12\x3d\xff\x85' 'AB'
      page_record IBM037 "$(printf ' caf\xe9 ')" '\xf0\xf0\xc0\x4e\xf9\xf9\xf9\xf9\x99\x9c\x7f\xff' '{}'
    } >"$work/ebcdic.dat"
    recipe ebcdic --codepage IBM-037 "$bin" "$records/codepages.cpy" "$work/ebcdic.dat" "$work/ebcdic"
    ((status == 0)) || { cat "$work/ebcdic.log" >&2; fail "the recipe failed on IBM-037 records ($status)"; }
    expect_in_log ebcdic "its code page: IBM-037"
    expect_in_log ebcdic "all 2 records came back unchanged"
    cmp "$work/ebcdic/back.dat" "$work/ebcdic.dat"
    for text in "&lt;P-NAME&gt;Müller&lt;" "&lt;P-NAME&gt; café&lt;" "&lt;P-ZONED&gt;-123&lt;" \
      "&lt;P-SEP&gt;-45&lt;" "&lt;P-SEP&gt;99&lt;" "&lt;P-UNSIGNED&gt;7&lt;" "&lt;P-PACKED&gt;-123&lt;" \
      "&lt;P-PACKED&gt;999&lt;" "&lt;P-BINARY&gt;-123&lt;" "&lt;P-BINARY&gt;32767&lt;" "&lt;P-CODE&gt;{}&lt;"; do
      grep -qF -- "$text" "$work/ebcdic/xml.xml" || fail "the XML of the IBM-037 records does not hold $text"
    done
    # A character IBM-037 has no byte for is refused on the way back,
    # naming the field and the character, never written as a substitute.
    run_folder=ebcdic
    for row in "M€ller|U+20AC" "Mōller|U+014D"; do
      IFS='|' read -r text code <<<"$row"
      back_edited "ebcdic_$code" PAGES P-NAME Müller "$text"
      ((status == 2)) || { cat "$work/ebcdic_$code.log" >&2; fail "$text in IBM-037 gave $status"; }
      expect_in_log "ebcdic_$code" "The character $code at offset 1 of the message has no byte in this codepage."
      expect_in_log "ebcdic_$code" "Action Path: 'P-NAME'"
    done
    run_folder=out
    # 0x81 and 0x90 are characters in ISO-8859-1, holes in windows-1252.
    printf 'caf\xe9\x81\x90123+45\x30\x37\x12\x3c\x00\x07\xa4\xff' >"$work/latin.dat"
    recipe latin --codepage ISO-8859-1 "$bin" "$records/codepages.cpy" "$work/latin.dat" "$work/latin"
    ((status == 0)) || { cat "$work/latin.log" >&2; fail "the recipe failed on ISO-8859-1 records ($status)"; }
    expect_in_log latin "all 1 records came back unchanged"
    cmp "$work/latin/back.dat" "$work/latin.dat"
    grep -qF -- "&lt;P-CODE&gt;¤ÿ&lt;" "$work/latin/xml.xml" || fail "the XML of the ISO-8859-1 record lost its code"
    # Texts of a multibyte page are not one byte a character.
    recipe utf8 --codepage UTF-8 "$bin" "$records/codepages.cpy" "$work/latin.dat" "$work/utf8"
    ((status == 1)) || { cat "$work/utf8.log" >&2; fail "a multibyte code page gave $status"; }
    expect_in_log utf8 'Multibyte codepages are not supported: "UTF-8".'
    expect_in_log utf8 "WARNING: Multibyte codepages are not supported: \"UTF-8\" in ':demo:PAGES'"
    recipe badname --codepage 'IBM-037" x="' "$bin" "$records/codepages.cpy" "$work/latin.dat" "$work/badname"
    ((status == 2)) || { cat "$work/badname.log" >&2; fail "a code page name with quotes gave $status"; }
    expect_in_log badname "is no code page name"
    ;;
  sources)
    cobol_road sources sources.cpy 3 123
    expect_in_log sources "the record format: :demo:order-rec"
    memo=$(head -n 1 "$work/sources.shown")
    memo=${memo%"${memo##*[! ]}"}
    [[ $memo == "memo$(printf '%24s' '')text" ]] || fail "the program showed the memo as: $memo"
    note=$(sed -n 2p "$work/sources.shown")
    [[ $note == "a note that runs past the end of the line" ]] || fail "the program showed the note as: $note"
    for text in "&lt;ord-note&gt;$note&lt;" "&lt;ord-COUNT&gt;333&lt;" "&lt;ord-TOTAL&gt;-3703.68&lt;" \
      "&lt;ord-FLAG&gt;Y&lt;" "&lt;ord-code&gt;AB&lt;" "&lt;ord-limit&gt;12345&lt;" \
      "&lt;ord-title&gt;abcdef&lt;" "&lt;ord-MEMO&gt;$memo&lt;"; do
      grep -qF -- "$text" "$work/sources/xml.xml" || fail "the XML does not hold $text"
    done
    ! grep -q "ord-debug" "$work/sources/formats.xml" || fail "the debugging line became an item"
    # The literals joined by & are the title's default value.
    grep -qF 'defaultValue="abcdef"' "$work/sources/formats.xml" || fail "the joined VALUE was lost"
    # A literal continued from a short line runs to its column 72.
    grep -qF "defaultValue=\"$memo\"" "$work/sources/formats.xml" || fail "the memo's VALUE is not: $memo"
    # REPLACING inside pictures (9(3) alone in them, (2) anywhere) lays the
    # record out as GnuCOBOL does: byte for byte, the XML holding the values.
    cobol_road replacing_picture replacing_picture.cpy 2 32
    for text in "&lt;PM-WHOLE&gt;12345&lt;" "&lt;PM-PART&gt;12345.67&lt;" "&lt;PM-SIGNED&gt;-123&lt;" \
      "&lt;PM-EDITED&gt;98765&lt;" "&lt;PM-TEXT&gt;wxyz&lt;" "&lt;PM-BINARY&gt;54321&lt;"; do
      grep -qF -- "$text" "$work/replacing_picture/xml.xml" || fail "the XML of the replaced pictures does not hold $text"
    done
    ;;
  varying)
    # Records of varying length as GnuCOBOL writes them to a sequential
    # file, each after its header: tables of 0, 1, 9 and 3 rows.
    "${COBC:-cobc}" -x -fnotrunc -I "$records" -o "$work/write_odo_bytes" "$records/write_odo_bytes.cbl"
    "$work/write_odo_bytes" "$work/odo.dat" >/dev/null
    [[ $(od -An -tx1 -N 4 "$work/odo.dat" | tr -d ' ') == 00030000 ]] || fail "write_odo_bytes wrote no header first"
    recipe odo --varying "$bin" "$records/odo_bytes.cpy" "$work/odo.dat" "$work/odo"
    ((status == 0)) || { cat "$work/odo.log" >&2; fail "the recipe failed on records of varying length ($status)"; }
    expect_in_log odo "all 4 records came back unchanged"
    cmp "$work/odo/back.dat" "$work/odo.dat"
    [[ $(grep -o "&lt;OB-COUNT&gt;[0-9]*&lt;" "$work/odo/xml.xml" | tr -dc '0-9\n' | paste -sd ' ') == "0 1 9 3" ]] ||
      fail "the XML holds other counts: $(grep -o "&lt;OB-COUNT&gt;[0-9]*&lt;" "$work/odo/xml.xml")"
    # Without --varying such a file is refused and the option named.
    recipe_refuses odo_fixed "takes --varying" "$bin" "$records/odo_bytes.cpy" "$work/odo.dat" "$work/odo_fixed"
    # The count named in another case than its entry, as COBOL allows:
    # the rows are counted by it all the same.
    for spelling in "depending on ob-count" "DEPENDING ON Ob-Count"; do
      name=odo_${spelling##* }
      mkdir -p "$work/$name.src"
      sed "s/DEPENDING ON OB-COUNT/$spelling/" "$records/odo_bytes.cpy" >"$work/$name.src/odo_bytes.cpy"
      cp "$records/write_odo_bytes.cbl" "$work/$name.src/"
      "${COBC:-cobc}" -x -fnotrunc -I "$work/$name.src" -o "$work/write_$name" "$work/$name.src/write_odo_bytes.cbl"
      "$work/write_$name" "$work/$name.dat" >/dev/null
      recipe "$name" --varying "$bin" "$work/$name.src/odo_bytes.cpy" "$work/$name.dat" "$work/$name"
      ((status == 0)) || { cat "$work/$name.log" >&2; fail "a table counted $spelling gave $status"; }
      expect_in_log "$name" "all 4 records came back unchanged"
      cmp "$work/$name/back.dat" "$work/$name.dat"
    done
    # A count in a header group before the table: the formats count a
    # table only by an item of its own group, so vobfcbl warns and the
    # records are refused, the table named, never read by another count.
    cobol_refused odo_header odo_header.cpy "Cardinality item is invalid for item 'OH-ROWS'." --varying
    expect_in_log odo_header "for item 'OH-ROWS' does not preceding the array."
    # A header whose bytes 3 and 4 are not zero, one cut short, and a
    # length past the file's end are refused, the byte named; a record cut
    # within a binary field, or one longer than its count makes it, is
    # refused naming the field and the offset; a count past the table's
    # largest (10 of 9, 65535 in a short record) is refused naming the
    # table at the count's end, no row read.
    for row in 'noheader|\x00\x03\x00\x01ABC|no record header at byte 1' \
      'cut|\x00\x03|ends within the header of its record 1 (byte 1)' \
      "past|\\x00\\x09\\x00\\x00ABC|record 1 of $work/past.dat (byte 1) is of 9 bytes, past the file's end" \
      "short|\\x00\\x05\\x00\\x00T\\x01\\x00\\xff\\xff|2 bytes were read, but 4 bytes are expected.|Action Path: 'OB-ROW[0].OB-S9'" \
      "long|\\x00\\x04\\x00\\x00T\\x00\\x00x|Extra data in message.|Current raw format position: '3'" \
      "over|\\x00\\x03\\x00\\x00T\\x0a\\x00|not within item's cardinality range. Value: '10'.|Action Path: 'OB-ROW'" \
      "overmost|\\x00\\x05\\x00\\x00T\\xff\\xffAB|not within item's cardinality range. Value: '65535'.|Current raw format position: '3'"; do
      IFS='|' read -r name bytes message where <<<"$row"
      printf '%b' "$bytes" >"$work/$name.dat"
      recipe_refuses "$name" "$message" --varying "$bin" "$records/odo_bytes.cpy" "$work/$name.dat" "$work/$name"
      [[ -z $where ]] || expect_in_log "$name" "$where"
    done
    # Synchronized binaries of every size in the rows: GnuCOBOL aligns them
    # in a table by rules of its own, so the run is refused naming the
    # fields; compiled with -fsynchronized-clause=ignore, the rows hold no
    # slack and come back byte for byte.
    cobol_refused odo_sync odo_sync.cpy "synchronized fields at OS-S2 OS-U4 OS-S8 OS-U8 lie in a table" --varying
    expect_in_log odo_sync "binary fields as GnuCOBOL's -fbinary-size=1-2-4-8 lays them out: OS-U1 (1 byte)"
    "${COBC:-cobc}" -x -fsynchronized-clause=ignore -I "$records" -o "$work/write_odo_unsynced" "$records/write_odo_sync.cbl"
    "$work/write_odo_unsynced" "$work/odo_unsynced.dat"
    recipe odo_unsynced --varying --synchronized-clause ignore "$bin" "$records/odo_sync.cpy" "$work/odo_unsynced.dat" \
      "$work/odo_unsynced"
    ((status == 0)) || { cat "$work/odo_unsynced.log" >&2; fail "the rows without slack gave $status"; }
    cmp "$work/odo_unsynced/back.dat" "$work/odo_unsynced.dat"
    # A line sequential file GnuCOBOL writes holds each record without its
    # trailing blanks: read padded, written back without them.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_line_sequential" "$records/write_line_sequential.cbl"
    "$work/write_line_sequential" "$work/lines.dat"
    [[ $(head -n 1 "$work/lines.dat") == "ab      0012-x" ]] || fail "the program kept the blanks of its first line"
    recipe lines --lines "$bin" "$records/line_sequential.cpy" "$work/lines.dat" "$work/lines"
    ((status == 0)) || { cat "$work/lines.log" >&2; fail "the recipe failed on a line sequential file ($status)"; }
    expect_in_log lines "all 4 records came back unchanged"
    cmp "$work/lines/back.dat" "$work/lines.dat"
    for text in "&lt;LS-AMOUNT&gt;-12&lt;" "&lt;LS-NAME&gt;  cd&lt;" "&lt;LS-NOTE&gt;z z z&lt;" "&lt;LS-AMOUNT&gt;9999&lt;"; do
      grep -qF -- "$text" "$work/lines/xml.xml" || fail "the XML of the line sequential file does not hold $text"
    done
    # Records of a varying count in a line sequential file: GnuCOBOL writes
    # each as long as its count makes it, without its trailing blanks, and
    # reads it padded with blanks; rows past the count are not written.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_line_sequential_varying" \
      "$records/write_line_sequential_varying.cbl"
    "$work/write_line_sequential_varying" "$work/lines_varying.dat"
    [[ $(sed -n 3p "$work/lines_varying.dat") == "k3 2-001zz-002b" ]] ||
      fail "the program kept the blanks of its third line or wrote rows past the count"
    recipe lines_varying --lines "$bin" "$records/line_sequential_varying.cpy" "$work/lines_varying.dat" \
      "$work/lines_varying"
    ((status == 0)) || { cat "$work/lines_varying.log" >&2; fail "the recipe failed on varying lines ($status)"; }
    expect_in_log lines_varying "all 5 records came back unchanged"
    cmp "$work/lines_varying/back.dat" "$work/lines_varying.dat"
    [[ $(grep -o "&lt;LV-COUNT&gt;[0-9]&lt;" "$work/lines_varying/xml.xml" | tr -dc '0-9\n' | paste -sd ' ') == "1 3 2 0 5" &&
      $(grep -o "&lt;LV-QTY&gt;" "$work/lines_varying/xml.xml" | wc -l) -eq 11 ]] ||
      fail "the XML of the varying lines holds other counts or rows"
    ;;
  records)
    write_accounts
    # Bytes that a record-a-line reader or an inline list would break on.
    [[ $(od -An -tx1 -v "$work/accounts.dat") == *" 0a"* ]] || fail "no 0x0A byte among the records"
    recipe run "$bin" "$records/account.cpy" "$work/accounts.dat" "$work/out"
    ((status == 0)) || { cat "$work/run.log" >&2; fail "the recipe failed ($status)"; }
    expect_in_log run "the record format: :demo:ACCOUNT"
    expect_in_log run "all 30 records came back unchanged"
    grep -q "&lt;ACC-NAME&gt; leading blank&lt;/ACC-NAME&gt;" "$work/out/xml.xml" ||
      fail "the XML lost the blank in front of a name"
    cmp "$work/out/back.dat" "$work/accounts.dat"
    ;;
  lines)
    recipe run --lines "$bin" "$records/customer.cpy" "$records/customer.dat" "$work/out"
    ((status == 0)) || { cat "$work/run.log" >&2; fail "the recipe failed ($status)"; }
    expect_in_log run "the record format: :demo:CUSTOMER"
    expect_in_log run "all 40 records came back unchanged"
    cmp "$work/out/back.dat" "$records/customer.dat"
    ;;
  refusals)
    write_accounts
    # Thirty records and five bytes more.
    cat "$work/accounts.dat" <(printf 'ABCDE') >"$work/uneven.dat"
    recipe uneven "$bin" "$records/account.cpy" "$work/uneven.dat" "$work/out"
    ((status == 1)) || { cat "$work/uneven.log" >&2; fail "a file of 30 records and 5 bytes gave $status"; }
    expect_in_log uneven "holds 2495 bytes, not a whole number of 83-byte records of ACCOUNT (30 records and 5 bytes"
    # A record the copybook does not describe, named by --record.
    recipe unnamed --record NOPE "$bin" "$records/account.cpy" "$work/accounts.dat" "$work/unnamed"
    ((status == 1)) || { cat "$work/unnamed.log" >&2; fail "--record NOPE gave $status"; }
    expect_in_log unnamed "holds no record format NOPE (its group formats: ACCOUNT_ACC-SINCE ACCOUNT)"
    # Records of many lengths (a table whose count an item holds).
    printf '       01 R.\n          05 N PIC 9.\n          05 T OCCURS 1 TO 5 TIMES DEPENDING ON N PIC X(2).\n' \
      >"$work/varying.cpy"
    printf '1AB2ABCD' >"$work/varying.dat"
    recipe varying "$bin" "$work/varying.cpy" "$work/varying.dat" "$work/varying"
    ((status == 1)) || { cat "$work/varying.log" >&2; fail "records of a varying table gave $status"; }
    expect_in_log varying "R has a table of a varying count (OCCURS DEPENDING ON)"
    # Blanks in a signed zoned number without BLANK WHEN ZERO: its sign is
    # wrong, and the error names the field.
    printf '       01 R.\n          05 A PIC X(2).\n          05 FILLER PIC X(3).\n          05 N PIC S9(3).\n' \
      >"$work/blanks.cpy"
    printf 'ABxyz12\x33ABxyz   ' >"$work/blanks.dat"
    recipe blanks "$bin" "$work/blanks.cpy" "$work/blanks.dat" "$work/blanks"
    ((status == 1)) || { cat "$work/blanks.log" >&2; fail "blanks in a number gave $status"; }
    expect_in_log blanks "Error in message 2:"
    expect_in_log blanks "Packed or Zoned Decimal contains wrong sign."
    expect_in_log blanks "Action Path: 'N'"
    # LOW-VALUES and HIGH-VALUES a program moved into a decimal number
    # (the whole record, or one field): refused, the field named with the
    # offset just past its bytes, never read as a number; in a binary
    # field they are the values 0 and -1, and BLANK WHEN ZERO writes
    # blanks for them: those come back.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_low_high" "$records/write_low_high.cbl"
    for row in "low|wrong sign|LH-ZONED|7" "high|wrong sign|LH-ZONED|7" "zoned|wrong sign|LH-ZONED|7" \
      "szoned|wrong sign|LH-SZONED|10" "packed|wrong sign|LH-PACKED|13" "upacked|wrong digit|LH-UPACKED|15" \
      "sep|wrong sign|LH-SEP|19" "spaces|wrong sign|LH-PACKED|13" "bwz" "bin" "spacebin"; do
      IFS='|' read -r which wrong field past <<<"$row"
      "$work/write_low_high" "$work/low_high_$which.dat" "$which"
      if [[ -z $wrong ]]; then
        recipe "low_high_$which" "$bin" "$records/low_high.cpy" "$work/low_high_$which.dat" "$work/low_high_$which"
        ((status == 0)) || { cat "$work/low_high_$which.log" >&2; fail "low_high_$which gave $status"; }
        cmp "$work/low_high_$which/back.dat" "$work/low_high_$which.dat"
        continue
      fi
      recipe_refuses "low_high_$which" "Packed or Zoned Decimal contains $wrong." \
        "$bin" "$records/low_high.cpy" "$work/low_high_$which.dat" "$work/low_high_$which"
      expect_in_log "low_high_$which" "Action Path: '$field'"
      expect_in_log "low_high_$which" "Current raw format position: '$past'"
    done
    grep -qF "&lt;LH-BIN&gt;-1&lt;" "$work/low_high_bin/xml.xml" || fail "HIGH-VALUES in a binary field are not -1"
    grep -qF "&lt;LH-BIN&gt;8224&lt;" "$work/low_high_spacebin/xml.xml" || fail "SPACES in a binary field are not 8224"
    # HIGH-VALUES in a COMP-1 and a COMP-2 field are a not-a-number that
    # XML's one NaN would bring back as other bytes: refused on the way to
    # XML, the field and the bits named; LOW-VALUES there are zeros, which
    # come back.
    for row in "float|LH-FLOAT|Float not-a-number of the bits FFFFFFFF " \
      "double|LH-DOUBLE|Double not-a-number of the bits FFFFFFFFFFFFFFFF "; do
      IFS='|' read -r which field message <<<"$row"
      "$work/write_low_high" "$work/low_high_$which.dat" "$which"
      recipe_refuses "low_high_$which" "${message}has no XML text that reads back as them.  Target field: $field " \
        "$bin" "$records/low_high.cpy" "$work/low_high_$which.dat" "$work/low_high_$which"
      [[ ! -e $work/low_high_$which/xml.xml ]] || fail "HIGH-VALUES in $field were converted"
    done
    "$work/write_low_high" "$work/low_high_floats.dat" floats
    recipe low_high_floats "$bin" "$records/low_high.cpy" "$work/low_high_floats.dat" "$work/low_high_floats"
    ((status == 0)) || { cat "$work/low_high_floats.log" >&2; fail "LOW-VALUES in floating fields gave $status"; }
    cmp "$work/low_high_floats/back.dat" "$work/low_high_floats.dat"
    grep -qF "&lt;LH-FLOAT&gt;0&lt;" "$work/low_high_floats/xml.xml" || fail "LOW-VALUES in a COMP-1 field are not 0"
    # Tables of floats that a schema of the user's own holds as lists
    # (float_lists.xsd): the quiet not-a-number comes back; HIGH-VALUES in
    # a row are refused on the way to XML as in a field, the list and the
    # bits named, and so is a COMP-2 row beyond the range of the list's
    # xs:float items or a not-a-number whose payload they have no room
    # for, the list named.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_float_lists" "$records/write_float_lists.cbl"
    "$work/write_float_lists" "$work/float_lists.dat" none
    recipe float_lists "$bin" "$records/float_lists.cpy" "$work/float_lists.dat" "$work/float_lists"
    ((status == 0)) || { cat "$work/float_lists.log" >&2; fail "the tables of floats gave $status"; }
    lists=$work/float_lists
    own_schema float_lists
    printf '<zemtest>\n<Message formatName="FLOAT-LISTS" fileName="in/0.dat"/>\n</zemtest>\n' >"$lists/lists.xml"
    list_zemtest lists_xml -i lists.xml -m FLOATLIST_toXml -o
    ((status == 0)) || { cat "$work/lists_xml.log" >&2; fail "the tables of floats as lists gave $status"; }
    for text in "&lt;FL-SINGLE&gt;1.5E0 -2.25E0 NaN&lt;" "&lt;FL-WIDE&gt;-5.0E-1 NaN&lt;" \
      "&lt;FL-NARROW&gt;5.0E-1 2.5E0&lt;"; do
      grep -qF -- "$text" "$work/lists_xml.out" || fail "the XML of the lists does not hold $text"
    done
    mkdir "$lists/lists_back"
    cp "$work/lists_xml.out" "$lists/lists_xml.xml"
    list_zemtest lists_back -i lists_xml.xml -m FLOATLIST_fromXml -o lists_back/back.xml
    ((status == 0)) || { cat "$work/lists_back.log" >&2; fail "the lists of floats back gave $status"; }
    cmp "$lists/lists_back/back_0.dat" "$work/float_lists.dat"
    for row in "single|FL-SINGLE|Float not-a-number of the bits FFFFFFFF has no XML text that reads back as them." \
      "wide|FL-WIDE|Double not-a-number of the bits FFFFFFFFFFFFFFFF has no XML text that reads back as them." \
      "narrow|FL-NARROW|Number Double(1.0E39) does not fit float." \
      "payload|FL-NARROW|Number Double(NaN) does not fit float."; do
      IFS='|' read -r which field message <<<"$row"
      "$work/write_float_lists" "$lists/in/$which.dat" "$which"
      printf '<zemtest>\n<Message formatName="FLOAT-LISTS" fileName="in/%s.dat"/>\n</zemtest>\n' "$which" \
        >"$lists/$which.xml"
      list_zemtest "lists_$which" -i "$which.xml" -m FLOATLIST_toXml -o
      ((status == 2)) || { cat "$work/lists_$which.log" >&2; fail "$which in a row of $field gave $status"; }
      expect_in_log "lists_$which" "$message  Target field: $field "
      ! grep -q "&lt;$field&gt;" "$work/lists_$which.out" || fail "$which in a row of $field was converted"
    done
    # A minus sign half-byte (D or B) in an unsigned packed field reads as
    # a negative value, which the field cannot be written back with: the
    # field is named. Each case: NAME|ENTRY|RECORDS|VALUE.
    for row in 'unsigned|05 P PIC 9(3) COMP-3.|AB\x12\x3fAB\x12\x3d|-123' \
      'unsigned_b|05 P PIC 9(3) COMP-3.|AB\x12\x3fAB\x45\x6b|-456'; do
      IFS='|' read -r name entry data value <<<"$row"
      printf "       01 R.\n          05 A PIC X(2).\n          $entry\n" >"$work/$name.cpy"
      printf "$data" >"$work/$name.dat"
      recipe "$name" "$bin" "$work/$name.cpy" "$work/$name.dat" "$work/$name"
      ((status == 1)) || { cat "$work/$name.log" >&2; fail "$name gave $status"; }
      xml_holds "$work/$name/xml.xml" "&lt;P&gt;$value&lt;"
      expect_in_log "$name" "Error in message 2:"
      expect_in_log "$name" "Negative number can not be converted to unsigned Packed or Zoned Decimal."
      expect_in_log "$name" "Action Path: 'P'"
    done
    # The same from a GnuCOBOL program that wrote the packed fields with
    # other pictures of their bytes: five digits where the copybook has
    # four (the first is the filler, not read), a minus where it has no
    # sign (refused on the way back), a signed plus where it has no sign
    # (back as F). Each case: WHICH|FIELD|VALUE|SAID..., nothing said when
    # the record came back.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_packed_views" "$records/write_packed_views.cbl"
    for row in "fit|PV-UNSIGNED|12345" \
      "digit|PV-EVEN|2345|record 1 came back changed (back/back_0.dat; byte 3 of %s, PV-EVEN byte 0)" \
      "minus|PV-UNSIGNED|-123|Negative number can not be converted to unsigned Packed or Zoned Decimal.|Action Path: 'PV-UNSIGNED'" \
      "plus|PV-UNSIGNED|123|record 1 came back changed (back/back_0.dat; byte 8 of %s, PV-UNSIGNED byte 2)"; do
      IFS='|' read -r -a parts <<<"$row"
      which=${parts[0]} said=("${parts[@]:3}")
      "$work/write_packed_views" "$work/views_$which.dat" "$which"
      recipe "views_$which" "$bin" "$records/packed_views.cpy" "$work/views_$which.dat" "$work/views_$which"
      ((status == (${#said[@]} ? 1 : 0))) || { cat "$work/views_$which.log" >&2; fail "views_$which gave $status"; }
      xml_holds "$work/views_$which/xml.xml" "&lt;${parts[1]}&gt;${parts[2]}&lt;"
      for message in "${said[@]}"; do
        expect_in_log "views_$which" "$(printf "$message" "$work/views_$which.dat")"
      done
    done
    # Bytes that read as a value but are not the ones that value is
    # written with come back changed, and the first record that changed
    # is named with its byte and the field that holds it: the signs other
    # compilers write, A, E and F (positive) and B (negative), written back
    # as C and D; C in an unsigned packed field, written back as F; a
    # sign zone on a digit of a folded-sign field that is not the sign's
    # (its sign is the sign byte's), written back plain; the filler
    # half-byte before the digits of an even count, written back as 0.
    # Each case: NAME|COPYBOOK ENTRIES|RECORDS|FIELD|VALUES|NAMED.
    for row in 'signs|05 P PIC S9(3) COMP-3.|A\x12\x3aB\x12\x3bE\x12\x3eF\x12\x3f|P|123 -123 123 123|record 1 came back changed (back/back_0.dat; byte 3 of %s, P byte 1)' \
      'unsigned_c|05 P PIC 9(3) COMP-3.|A\x12\x3fB\x12\x3c|P|123 123|record 2 came back changed (back/back_1.dat; byte 6 of %s, P byte 1)' \
      'zones|05 T OCCURS 2.\n             10 Z PIC S9(3).|A1231p3|Z|123 103|record 1 came back changed (back/back_0.dat; byte 6 of %s, T[1].Z byte 1)' \
      'filler|05 P PIC S9(4) COMP-3.|A\x01\x23\x4cB\x91\x23\x4cC\xa1\x23\x4c|P|1234 1234 1234|record 2 came back changed (back/back_1.dat; byte 6 of %s, P byte 0)' \
      'unsigned_filler|05 P PIC 9(4) COMP-3.|A\x01\x23\x4fB\x10\x00\x0f|P|1234 0|record 2 came back changed (back/back_1.dat; byte 6 of %s, P byte 0)'; do
      IFS='|' read -r name entries data field values named <<<"$row"
      printf "       01 R.\n          05 A PIC X.\n          $entries\n" >"$work/$name.cpy"
      printf "$data" >"$work/$name.dat"
      recipe "$name" "$bin" "$work/$name.cpy" "$work/$name.dat" "$work/$name"
      ((status == 1)) || { cat "$work/$name.log" >&2; fail "$name gave $status"; }
      [[ $(grep -o "&lt;$field&gt;[^&]*" "$work/$name/xml.xml" | sed 's/.*&gt;//' | paste -sd ' ') == "$values" ]] ||
        fail "$name did not read as $values"
      expect_in_log "$name" "$(printf "$named" "$work/$name.dat")"
    done
    # A byte windows-1252 has no character for: the field, the byte and its
    # offset in the record are named.
    printf '       01 R.\n          05 A PIC X(3).\n          05 B PIC X(4).\n' >"$work/holes.cpy"
    printf 'abcdefgabcd\x81xy' >"$work/holes.dat"
    recipe holes "$bin" "$work/holes.cpy" "$work/holes.dat" "$work/holes"
    ((status == 1)) || { cat "$work/holes.log" >&2; fail "an undefined byte gave $status"; }
    expect_in_log holes "Error in message 2:"
    expect_in_log holes "The byte 0x81 at offset 4 of the message has no character in this codepage."
    expect_in_log holes "Action Path: 'B'"
    # A NUL in a text field: XML has no character for it, and the error
    # names the field and the character's position in its text.
    printf 'abcdefgabcde\0g' >"$work/nul.dat"
    recipe nul "$bin" "$work/holes.cpy" "$work/nul.dat" "$work/nul"
    ((status == 1)) || { cat "$work/nul.log" >&2; fail "a NUL in a text gave $status"; }
    expect_in_log nul "Error in message 2:"
    expect_in_log nul "text contains not-allowed characters: Invalid character 0x0 at pos 2..  Target field: B . Source field: B ."
    # A FILLER holding LOW-VALUES is a text field like any other (named
    # FILLER1, the first of its group): refused the same way, naming it.
    printf '       01 R.\n          05 A PIC X(2).\n          05 FILLER PIC X(3).\n          05 N PIC 9(3).\n' \
      >"$work/low_filler.cpy"
    printf 'AB\x00\x00\x00123' >"$work/low_filler.dat"
    recipe low_filler "$bin" "$work/low_filler.cpy" "$work/low_filler.dat" "$work/low_filler"
    ((status == 1)) || { cat "$work/low_filler.log" >&2; fail "LOW-VALUES in a FILLER gave $status"; }
    expect_in_log low_filler "Error in message 1:"
    expect_in_log low_filler "Invalid character 0x0 at pos 0..  Target field: FILLER1 . Source field: FILLER1 ."
    # The user's folder, holding the copybook and the records.
    mkdir "$work/data"
    cp "$records/account.cpy" "$work/accounts.dat" "$work/data/"
    recipe foreign "$bin" "$work/data/account.cpy" "$work/data/accounts.dat" "$work/data"
    ((status == 2)) || { cat "$work/foreign.log" >&2; fail "the user's folder gave $status"; }
    expect_in_log foreign "$work/data exists and was not made by this script"
    cmp "$work/data/account.cpy" "$records/account.cpy"
    cmp "$work/data/accounts.dat" "$work/accounts.dat"
    # A folder the script made (the uneven run's), used again, with a file
    # of the user's in it.
    recipe first "$bin" "$records/account.cpy" "$work/accounts.dat" "$work/out"
    ((status == 0)) || { cat "$work/first.log" >&2; fail "the uneven run's folder was not taken again ($status)"; }
    echo "mine" >"$work/out/notes.txt"
    recipe again "$bin" "$records/account.cpy" "$work/accounts.dat" "$work/out"
    ((status == 0)) || { cat "$work/again.log" >&2; fail "the second run over its own folder gave $status"; }
    expect_in_log again "all 30 records came back unchanged"
    [[ $(cat "$work/out/notes.txt") == mine ]] || fail "the second run removed a file it did not write"
    ;;
  synced)
    # GnuCOBOL's slack bytes before synchronized fields are items of the
    # format (by default), none with -fsynchronized-clause=ignore: each
    # comes back byte for byte, the slack holding the program's dots and
    # the XML the values the program showed.
    cobol_road synced synced.cpy 3 68
    expect_in_log synced "slack bytes GnuCOBOL lays before synchronized fields: 3 before Y-FLOAT, 7 before Y-DOUBLE, 1 before Y-HALF, 2 before Y-WORD, 7 before Y-LONG, 3 before Y-INDEX, 1 before Y-U4"
    program=synced cobol_road unsynced synced.cpy 3 44 -fsynchronized-clause=ignore -- --synchronized-clause ignore
    ! grep -q "slack bytes" "$work/unsynced.log" || fail "slack bytes were added under -fsynchronized-clause=ignore"
    for name in synced unsynced; do
      shown_integers "$name" Y-PACKED Y-HALF Y-WORD Y-LONG Y-BYTE Y-U4
    done
    # Synchronized fields of redefined groups, aligned where the record
    # holds them; the bytes vobfcbl added after one for its longer
    # redefinition go, as the slack fills them.
    cobol_road synced_redefined synced_redefined.cpy 3 25
    expect_in_log synced_redefined "slack bytes GnuCOBOL lays before synchronized fields: 2 before D-P-WORD, 5 before D-S-LONG"
    expect_in_log synced_redefined "bytes vobfcbl added after redefined groups, less the slack GnuCOBOL lays in them: FILLER1 0 instead of 2"
    shown_integers synced_redefined D-P-WORD D-P-HALF D-S-LONG
    # The smallest: a group of a text and a synchronized field, redefined
    # by a text as long as GnuCOBOL lays the group out.
    printf '       01 Y-REC.\n          05 Y-A.\n             10 Y-A1 PIC X.\n             10 Y-A2 PIC S9(4) COMP SYNC.\n          05 Y-R REDEFINES Y-A PIC X(4).\n' \
      >"$work/redefined.cpy"
    printf 'abcd' >"$work/redefined.dat"
    recipe redefined "$bin" "$work/redefined.cpy" "$work/redefined.dat" "$work/redefined"
    ((status == 0)) || { cat "$work/redefined.log" >&2; fail "a synchronized field of a redefined group gave $status"; }
    expect_in_log redefined "slack bytes GnuCOBOL lays before synchronized fields: 1 before Y-A2"
    expect_in_log redefined "FILLER1 0 instead of 1"
    cmp "$work/redefined/back.dat" "$work/redefined.dat"
    # A group of synchronized fields redefining a text: the record holds
    # the text as it is, and the redefinition's own format takes the
    # slack GnuCOBOL lays where the record holds the text, so that the
    # text's bytes read by it give what the program stored.
    cobol_road synced_redefining synced_redefining.cpy 3 13
    expect_in_log synced_redefining "slack bytes GnuCOBOL lays in redefinitions where the record holds the item they redefine: 1 before G-P-HALF in SYNCED-REDEFINING_G-PARTS_REDEFINES_G-TEXT, 2 before G-P-WORD in SYNCED-REDEFINING_G-PARTS_REDEFINES_G-TEXT"
    row=0
    while read -r length half word; do
      dd if="$work/synced_redefining.dat" of="$work/synced_redefining/parts.dat" bs=1 skip=$((13 * row + 2)) count="$length" status=none
      printf '<zemtest>\n<Message formatName="SYNCED-REDEFINING_G-PARTS_REDEFINES_G-TEXT" fileName="parts.dat"/>\n</zemtest>\n' \
        >"$work/synced_redefining/parts.xml"
      (cd "$work/synced_redefining" &&
        PYLDIR="file://$PWD/repository.ldif/cn=context,o=records" "$bin/zemtest" -q -ns demo -i parts.xml -p) \
        >"$work/synced_redefining/parts.out" 2>&1 || { cat "$work/synced_redefining/parts.out" >&2; fail "the redefinition of record $row does not read"; }
      for value in "G-P-HALF $((10#${half#+}))" "G-P-WORD $((10#${word#+}))"; do
        grep -A1 "name=\"${value% *}\"" "$work/synced_redefining/parts.out" | grep -q ">${value#* }<" ||
          { cat "$work/synced_redefining/parts.out" >&2; fail "the redefinition of record $row does not hold $value"; }
      done
      row=$((row + 1))
    done <"$work/synced_redefining.shown"
    ((row == 3)) || fail "write_synced_redefining showed $row records"
    # A group the slack makes longer than the text it redefines: GnuCOBOL
    # (-flarger-redefines-ok) lengthens the record after the text, which
    # the formats do not, so it is refused when the formats are fitted,
    # named with both lengths; declared as a FILLER, the same slack lets
    # vobfcbl lengthen the record, and the records come back byte for byte.
    "${COBC:-cobc}" -x -flarger-redefines-ok -I "$records" -o "$work/write_synced_longer" "$records/write_synced_longer.cbl"
    "$work/write_synced_longer" "$work/synced_longer.dat"
    [[ $(stat -c %s "$work/synced_longer.dat") -eq 30 ]] || fail "write_synced_longer wrote no 3 records of 10 bytes"
    recipe_refuses synced_longer "GnuCOBOL lays out SYNCED-LONGER_L-PARTS_REDEFINES_L-TEXT in 8 bytes, more than the 5 the record holds for L-TEXT" \
      "$bin" "$records/synced_longer.cpy" "$work/synced_longer.dat" "$work/synced_longer"
    [[ ! -e $work/synced_longer/xml.xml ]] || fail "the records of a redefinition longer by its slack were converted"
    recipe synced_longer_filler "$bin" "$records/synced_longer_filler.cpy" "$work/synced_longer.dat" "$work/synced_longer_filler"
    ((status == 0)) || { cat "$work/synced_longer_filler.log" >&2; fail "the slack declared as a FILLER gave $status"; }
    cmp "$work/synced_longer_filler/back.dat" "$work/synced_longer.dat"
    # Synchronized fields in table rows: the first row's fields aligned
    # from the record's start, each row made a multiple of the largest
    # alignment met since a group last began (a redefining group starts it
    # again) by slack before its last elementary field, as GnuCOBOL lays
    # the rows out; the XML holds the values the program showed.
    cobol_road synced_rows synced_rows.cpy 3 163
    expect_in_log synced_rows "slack bytes GnuCOBOL lays before synchronized fields: 2 before R-P-WORD, 2 before R-N-LONG, 2 before R-R-WORD, 1 before R-HALVES, 2 before R-I-FLOAT, 3 before R-A-WORD"
    expect_in_log synced_rows "slack bytes GnuCOBOL lays at the end of table rows: 3 before R-P-NOTE in each row of R-PAIR, 1 before R-T-HALF in each row of R-TAIL, 2 before R-N-NOTE in each row of R-NEST, 1 before R-I-FLOAT in each row of R-O-INNER, 2 before R-O-END in each row of R-OUTER"
    program=synced_rows cobol_road unsynced_rows synced_rows.cpy 3 111 -fsynchronized-clause=ignore -- --synchronized-clause ignore
    for name in synced_rows unsynced_rows; do
      python3 - "$work/$name.shown" "$work/$name/xml.xml" <<'SHOWN' || fail "the XML of $name does not hold what the program showed"
import re, sys
from decimal import Decimal
xml = open(sys.argv[2]).read()
def found(field):
    return [Decimal(v) for v in re.findall(rf"&lt;{field}&gt;([^&]*)&lt;", xml)]
want = {f: [] for f in ["R-P-WORD", "R-T-HALF", "R-N-LONG", "R-R-WORD", "R-A-WORD", "R-HALVES", "R-I-FLOAT"]}
for line in open(sys.argv[1]):
    shown = [Decimal(w) for w in line.split()]
    want["R-P-WORD"] += shown[0:3]
    want["R-T-HALF"] += shown[3:11:4]
    want["R-N-LONG"] += shown[4:11:4]
    want["R-R-WORD"] += shown[5:11:4]
    want["R-A-WORD"] += shown[6:11:4]
    want["R-HALVES"] += shown[11:14]
    # Each float is the record's number (the first word less 1, by 1000)
    # plus 10 a row of the outer table and 1 a row of the inner one.
    start = (shown[0] - 1) / 1000
    want["R-I-FLOAT"] += [start + 10 * i + j for i in (1, 2) for j in (1, 2)]
got = {f: found(f) for f in want}
slack = set(re.findall(r"&lt;SLACK[0-9]+&gt;([^&]*)&lt;", xml))
sys.exit(0 if got == want and slack <= {"2E" * n for n in range(1, 8)} else f"shown {want}, in the XML {got}, slack {slack}")
SHOWN
    done
    # A row whose slack GnuCOBOL puts before a field of a table of its own
    # moves that field over the next row of that table: refused, named.
    printf '       01 Y-REC.\n          05 Y-OUTER OCCURS 2 TIMES.\n             10 Y-MARK PIC X.\n             10 Y-INNER OCCURS 2 TIMES.\n                15 Y-I PIC X.\n                15 Y-F COMP-1 SYNC.\n' \
      >"$work/overlapping.cpy"
    head -c 40 /dev/zero >"$work/overlapping.dat"
    recipe_refuses overlapping "GnuCOBOL ends each row of Y-OUTER with slack before Y-F, which lies in a table of its own" \
      "$bin" "$work/overlapping.cpy" "$work/overlapping.dat" "$work/overlapping"
    # A row whose item a group of synchronized fields redefines ends by
    # that group's alignment in GnuCOBOL's layout: refused, named, found
    # by the entries whatever their names hold (_ of their own, lower
    # case, a name that ends like another's).
    for spelling in "Y-|Y-G" "Y_|Y_G" "y_|y_G" "Y-ROW_X-|Y-ROW_X-G"; do
      prefix=${spelling%|*} named=${spelling#*|}
      sed "s/Y-/$prefix/g" >"$work/redefining_row.cpy" <<'ROW'
       01 Y-REC.
          05 Y-ROW OCCURS 2 TIMES.
             10 Y-C PIC S9(9) COMP SYNC.
             10 Y-G PIC X(4).
             10 Y-H REDEFINES Y-G.
                15 Y-E PIC X(2).
                15 Y-F PIC S9(4) COMP SYNC.
ROW
      recipe_refuses "redefining_row_$prefix" "the groups $named of table rows are redefined by groups that hold synchronized fields" \
        "$bin" "$work/redefining_row.cpy" "$work/overlapping.dat" "$work/redefining_row_$prefix"
    done
    recipe bad_clause --synchronized-clause left "$bin" "$records/synced.cpy" "$work/synced.dat" "$work/bad_clause"
    ((status == 2)) || fail "a synchronized clause that is none gave $status"
    expect_in_log bad_clause "the synchronized clause is ok or ignore, not left"
    ;;
  edited)
    cobol_road edited edited.cpy 6 93
    xml_holds "$work/edited/xml.xml" "&lt;N-FLOAT-MINUS&gt;12&lt;" "&lt;N-FLOAT-MINUS&gt;0&lt;" \
      "&lt;N-FLOAT-DEC&gt;999.99&lt;" "&lt;N-GROUPED&gt;-999&lt;" "&lt;N-CREDIT&gt;-12&lt;" \
      "&lt;N-SUPPRESSED&gt;999.99&lt;" "&lt;N-BLANK-ZERO&gt;0&lt;" "&lt;N-BLANK-ZERO&gt;-999&lt;" \
      "&lt;N-REPEAT-MINUS&gt;12&lt;" "&lt;N-REPEAT-PLUS&gt;-999.99&lt;" \
      "&lt;N-CENTS&gt;0.5&lt;" "&lt;N-FLOAT-CENTS&gt;-99.99&lt;" \
      "&lt;N-FRACTION&gt;-0.99&lt;"
    refusals=(
      "N-SUPPRESSED|12.5|-12.5|Negative number -12.5 cannot be formatted: the pattern shows no sign."
      "N-STARS|999.99|-1.5|Negative number -1.5 cannot be formatted: the pattern shows no sign."
      "N-FLOAT-DEC|999.99|999.995|Number can not be formatted. Width is too small."
      "N-SUPPRESSED|999.99|9999.995|Number can not be formatted. Width is too small."
    )
    run_folder=edited
    refused_back EDITED
    run_folder=out
    # Insertion characters: the XML holds the date and the number without
    # them, the texts with them.
    cobol_road inserted inserted.cpy 2 42
    xml_holds "$work/inserted/xml.xml" "&lt;I-ALPHA&gt;ab cd&lt;" "&lt;I-DATE&gt;123199&lt;" \
      "&lt;I-TEXT&gt;abc de&lt;" "&lt;I-NUMBER&gt;123456&lt;" "&lt;I-ZEROS&gt;123&lt;" \
      "&lt;I-CODE&gt;ab cd/ef&lt;" "&lt;I-DATE&gt;0&lt;" "&lt;I-CODE&gt;     /&lt;"
    ;;
  kinds)
    # Every binary kind (COMP, BINARY, COMP-4 and COMP-5, signed and
    # unsigned, 1 to 18 digits) at its largest and smallest, zero, a
    # negative zero, one, beyond its digits and at the ends of its bytes,
    # then synchronized, repeated, redefined and floating items, as a
    # GnuCOBOL program writes them (tests/tools/binary_kinds.py). A row: the
    # program's options (a mainframe program's dialect among them), the
    # recipe's, the record's width. Byte for byte, the XML holding what the
    # program DISPLAYs.
    rows=(
      "||870"
      "-fbinary-byteorder=native|--binary-byteorder native|870"
      "-fbinary-size=2-4-8|--binary-size 2-4-8|878"
      "-fnotrunc||870"
      "-fsynchronized-clause=ignore|--synchronized-clause ignore|860"
      "-std=ibm -fassign-clause=dynamic|--binary-size 2-4-8|878"
    )
    python3 "$here/binary_kinds.py" "$work/kinds"
    n=0
    for row in "${rows[@]}"; do
      IFS='|' read -r cobc_text recipe_text width <<<"$row"
      read -ra cobc_options <<<"$cobc_text"
      read -ra recipe_options <<<"$recipe_text"
      records=$work/kinds program=binary_kinds cobol_road "kinds$n" binary_kinds.cpy 7 "$width" \
        "${cobc_options[@]}" -- "${recipe_options[@]}"
      shown_items "kinds$n"
      n=$((n + 1))
    done
    # A value beyond a field's bytes is refused on the way back, named.
    refusals=(
      "B-CP-S1|9|128|Number Int16(128) does not fit Int8."
      "B-C5-U2|99|256|Number UInt16(256) does not fit UInt8."
      "B-CP-S4|9999|32768|Number Int32(32768) does not fit Int16."
      "B-BN-U9|999999999|-1|Negative number cannot be converted to an unsigned number."
      "B-C4-U18|999999999999999999|18446744073709551616|Number 18446744073709551616 does not fit UInt64."
      "B-C5-S18|999999999999999999|-9223372036854775809|Number -9223372036854775809 does not fit Int64."
      "B-CP-S10|9.999999999E9|1.5|Number 1.5 does not fit Int64."
    )
    run_folder=kinds0
    refused_back KINDS
    run_folder=out
    # Tables of 8-byte binaries that a schema of the user's own holds as
    # lists (wide_lists.xsd): the rows come back byte for byte, also those
    # a double does not hold; an item written with a point is its
    # integer, a fraction is refused, the list named.
    cobol_road wide_lists wide_lists.cpy 1 52
    lists=$work/wide_lists
    own_schema wide_lists
    printf '<zemtest>\n<Message formatName="WIDE-LISTS" fileName="in/0.dat"/>\n</zemtest>\n' >"$lists/lists.xml"
    list_zemtest wide_xml -i lists.xml -m WIDELIST_toXml -o
    ((status == 0)) || { cat "$work/wide_xml.log" >&2; fail "the tables of binaries as lists gave $status"; }
    wide='123456789012345678 -9007199254740993 5.0E0 -999999999999999999'
    xml_holds "$work/wide_xml.out" "&lt;WL-WIDE&gt;$wide&lt;" "&lt;WL-LONG&gt;0 18446744073709551615&lt;"
    for row in "same|$wide|" "point|123456789012345678.0 -9007199254740993.00 5 -999999999999999999.0|" \
      "fraction|123456789012345678 1.5 5 0|Number 1.5 does not fit Int64."; do
      IFS='|' read -r which items message <<<"$row"
      sed "s/&lt;WL-WIDE&gt;[^&]*&lt;/\&lt;WL-WIDE\&gt;$items\&lt;/" "$work/wide_xml.out" >"$lists/$which.xml"
      mkdir "$lists/$which"
      list_zemtest "wide_$which" -i "$which.xml" -m WIDELIST_fromXml -o "$which/back.xml"
      if [[ -z $message ]]; then
        ((status == 0)) || { cat "$work/wide_$which.log" >&2; fail "the lists ($which) back gave $status"; }
        cmp "$lists/$which/back_0.dat" "$work/wide_lists.dat"
      else
        ((status == 2)) || { cat "$work/wide_$which.log" >&2; fail "the lists ($which) back gave $status"; }
        expect_in_log "wide_$which" "$message  Target field: WL-WIDE "
      fi
    done
    ;;
  readback)
    # Values no program wrote, given in the XML, written back as records
    # and read by a GnuCOBOL program: each row the numbers in the XML's
    # order (the fields, the rows of R-ROW, R-DATE), GIVEN=SEEN where the
    # program sees another text of the value (signs, leading zeros,
    # rounding, exponents), and a text, in windows-1252. Big-endian
    # binaries, then native ones (-fbinary-byteorder=native, named to the
    # recipe).
    rows=(
      "-1 42 -1234 4321 -123456789 987654321 -1.23456789012345678E17=-123456789012345678 9.87654321098765432E17=987654321098765432 -4321 123456789 1234567890123456 -12345 -12.34 1234 -12345678901234567 -1234567890123456789012345678901 -1 12.3 -1 -0.01 123456 1234567890123456789012345.123456 -1 0 1 20270104"
      "-0=0 +7=7 -0=0 0 +0=0 0009=9 -0=0 0 -0=0 0 -0=0 -0=0 -0.004=0 0 -0=0 -0=0 -0=0 -0.04=0 -0=0 -0.004=0 000001=1 -0.0000004=0 -0=0 +0=0 -0.4=0 00000000"
      "9 99 9999 9999 999999999 999999999 999999999999999999 999999999999999999 32767 4294967295 9223372036854775807 99999 1.005=1.01 9999 999999999999999999 9999999999999999999999999999999 99999 999.94=999.9 9999 0.005=0.01 999999 9999999999999999999999999.999999 999 -999 -2 99991231"
      "-9 0 -9999 0 -999999999 0 -999999999999999999 0 -32768 0 -9223372036854775808 -99999 -9999.99 0 -999999999999999999 -9999999999999999999999999999999 -99999 -999.9 -9999 -999.99 0 -9999999999999999999999999.999999 -999 0.4=0 -1.4=-1 00010101"
    )
    texts=("é ÿ x" "" "  ab" "~€Œœ™ ")
    for order in big-endian native; do
      cobc_options=() recipe_options=()
      if [[ $order == native ]]; then
        cobc_options=(-fbinary-byteorder=native)
        recipe_options=(--binary-byteorder native)
      fi
      program=readback cobol_road "readback_$order" readback.cpy 2 160 "${cobc_options[@]}" -- "${recipe_options[@]}"
      "${COBC:-cobc}" -x "${cobc_options[@]}" -I "$records" -o "$work/read_readback_$order" "$records/read_readback.cbl"
      given=$work/readback_$order.given
      python3 "$here/readback_values.py" write "$work/readback_$order/xml.xml" "$given.xml" "${#rows[@]}" \
        "${rows[@]}" "${texts[@]}" || fail "no XML of the given values ($order)"
      mkdir "$given"
      (cd "$work/readback_$order" && PYLDIR="file://$PWD/repository.ldif/cn=context,o=records" \
        "$bin/zemtest" -q -ns demo -i "$given.xml" -m READBACK_fromXml -o "$given/back.xml") \
        >"$given.log" 2>&1 || { cat "$given.log" >&2; fail "the given values did not convert back ($order)"; }
      for ((i = 0; i < ${#rows[@]}; i++)); do
        cat "$given/back_$i.dat"
      done >"$given.dat"
      "$work/read_readback_$order" "$given.dat" >"$given.read" ||
        fail "the program could not read the records written back ($order)"
      python3 "$here/readback_values.py" check "$given.read" "${#rows[@]}" "${rows[@]}" "${texts[@]}" ||
        fail "the program read other values than the XML gave ($order)"
    done
    ;;
  corners)
    # Right-justified texts, blank-when-zero numbers, separate signs,
    # floats at their ends, texts of all-bits bytes a binary redefines and
    # edited pictures, for zeros, negatives and maxima: byte for byte, the
    # XML holding the values GnuCOBOL wrote.
    cobol_road corners corners.cpy 4 83
    xml_holds "$work/corners/xml.xml" "&lt;K-JUST&gt;A B&lt;" "&lt;K-JUST&gt;AB  &lt;" \
      "&lt;K-BWZ&gt;0&lt;" "&lt;K-BWZ-EDIT&gt;999.99&lt;" "&lt;K-SEP-L&gt;-9999&lt;" \
      "&lt;K-SEP-T&gt;-0.001&lt;" "&lt;K-FLOAT&gt;3.4028235E38&lt;" "&lt;K-FLOAT&gt;1.1754944E-38&lt;" \
      "&lt;K-DOUBLE&gt;-2.2250738585072014E-308&lt;" "&lt;K-DOUBLE&gt;1.7976931348623155E308&lt;" \
      "&lt;K-CREDIT&gt;-9999.99&lt;" "&lt;K-DEBIT&gt;-999&lt;" "&lt;K-PLUS&gt;-1&lt;" \
      "&lt;K-PAIR-B&gt;99&lt;"
    ;;
  defaults)
    # Texts the XML leaves out take their defaults on the way back: bytes
    # (HIGH-VALUES, LOW-VALUES, X'..') the very bytes GnuCOBOL writes for
    # those VALUE clauses in every code page, characters and pads those of
    # the record's page. Each row: the code page, as the recipe and as
    # Python name it.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_defaults" "$records/write_defaults.cbl"
    "$work/write_defaults" "$work/defaults_cobol.dat"
    wrong=0
    for row in "IBM-037|cp037" "ISO-8859-1|latin-1" "windows-1252|cp1252"; do
      IFS='|' read -r page codec <<<"$row"
      name=defaults_$page
      python3 -c 'import sys; open(sys.argv[1], "wb").write("K1HHHLLXXEOSSSTTTTTT".encode(sys.argv[2]))' \
        "$work/$name.dat" "$codec"
      recipe "$name" --codepage "$page" "$bin" "$records/defaults.cpy" "$work/$name.dat" "$work/$name"
      ((status == 0)) || { cat "$work/$name.log" >&2; fail "the recipe failed on $page records ($status)"; }
      expect_in_log "$name" "all 1 records came back unchanged"
      sed -E '/&lt;D-KEY&gt;/!{/&lt;D-[A-Z]+&gt;/d}' "$work/$name/xml.xml" >"$work/$name.xml"
      mkdir "$work/$name.back"
      if ! (cd "$work/$name" && PYLDIR="file://$PWD/repository.ldif/cn=context,o=records" \
        "$bin/zemtest" -q -ns demo -i "$work/$name.xml" -m DEFAULTS_fromXml -o "$work/$name.back/back.xml") \
        >"$work/$name.back.log" 2>&1; then
        cat "$work/$name.back.log" >&2
        echo "the defaults did not convert back in $page" >&2
        wrong=1
        continue
      fi
      python3 - "$work/defaults_cobol.dat" "$work/$name.back/back_0.dat" "$codec" "$page" <<'PY' || wrong=1
import sys
# The record's parts in order: bytes as GnuCOBOL wrote them, or characters
# (the copybook's UTF-8 as GnuCOBOL copied it) padded with blanks and
# converted to the page.
parts = [("D-KEY", "text", 2), ("D-HIGH", "bytes", 3), ("D-LOW", "bytes", 2), ("D-HEX", "bytes", 2),
         ("D-EIGHTY", "bytes", 1), ("D-HOLE", "bytes", 1), ("D-SHORT", "bytes", 1),
         ("D-SHORT", "text", 2), ("D-TEXT", "text", 6)]
cobol = open(sys.argv[1], "rb").read()
back = open(sys.argv[2], "rb").read()
codec, page = sys.argv[3], sys.argv[4]
at = 0
bad = 0
for field, kind, width in parts:
    given = cobol[at:at + width]
    want = given if kind == "bytes" else given.decode("utf-8").ljust(width).encode(codec)
    got = back[at:at + width]
    if got != want:
        print(f"{page} {field}: written {got.hex()}, GnuCOBOL's {want.hex()}")
        bad += 1
    at += width
if len(back) != at:
    print(f"{page}: the record has {len(back)} bytes, not {at}")
    bad += 1
sys.exit(1 if bad else 0)
PY
    done
    ((wrong == 0)) || fail "defaults were not written as GnuCOBOL writes them"
    ;;
  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
