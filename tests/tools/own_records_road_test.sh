#!/usr/bin/env bash
# A user's own copybook and the records a GnuCOBOL program wrote, sent
# through the messaging road as scripts/demo sends its orders: the
# copybook imported into the sample directory with the repository tools,
# the maps made, the client and the server element listing the record
# and its XML document; the sample client sends the records, the server
# insists on the XML, and every reply record comes back byte for byte.
#   own_records_road_test.sh CASE BUILD WORK      (COBC: the GnuCOBOL compiler)
# edges: binary, packed, zoned, separate-signed and floating numbers at
#   their largest, smallest, zero and -1, negative zeros of the float and
#   the double, texts with CR, LF, 0xFF and UTF-8.
# ldap: the same with the directory in a throw-away slapd.
# answer: a record whose XML cannot become the answer record again (an
#   unsigned packed field with the minus half-byte) fails its answer three
#   times, then goes to the exception service; nothing loops.
# odo: records of a varying length (a table whose count an item holds),
#   each a message of its own length, which the records-file recipe refuses.
# layouts: the records of the records recipe's layouts case (scaled and
#   folded-sign numbers, floats' special values, indexed tables) and
#   records of 65546 bytes, and numeric-edited items (floating signs,
#   blank when zero), as GnuCOBOL writes them, each a message.
# broker: the same over a RabbitMQ broker (pylmqsc5; RABBITMQ_ENV_FILE).
# bytes: records whose binary fields (every binary usage, at odd offsets)
#   hold every byte value, runs of 0x00 and 0xFF, the bytes of line ends,
#   EOF and NUL and bytes windows-1252 has no character for, and 8-byte
#   binaries at the ends of their native range, and records of a varying
#   length whose table rows hold binary fields at odd offsets, as GnuCOBOL
#   writes them: each a message, the server seeing the XML zemtest writes
#   to a file for it, each answered byte for byte; broker_bytes: the same
#   over the broker.
# native: the records of bytes compiled with -fbinary-byteorder=native and
#   records of one-byte binaries (GnuCOBOL's default binary size), their
#   formats fitted by samples/fit_binary_layout.sh as the records recipe
#   fits them, and records with GnuCOBOL's slack bytes before synchronized
#   fields (samples/fit_synchronized.sh): each answered byte for byte, the
#   server seeing the values of the big-endian records; broker_native: the
#   same over the broker.
# ebcdic: records of a mainframe's page (IBM-037 texts, zoned and
#   separate-signed numbers) with big-endian and native binaries, packed
#   fields of odd and even digits and floats beside them, binary bytes that
#   read as EBCDIC blanks and line ends, and a table whose count an item
#   holds at none, one and its most rows: each answered byte for byte, the
#   server seeing the texts as characters, also while records of both
#   pages go at once; bad ones refused, naming the field and its offset.
# sender: the client's own inline services convert (the conversion exit
#   beside its transport, the server running none): the XML goes on the
#   queue and the client converts the XML answer back, byte for byte; a
#   bad record's put is refused, the client reading the error that names
#   the field and where the record went wrong, and nothing reaches the
#   server; an answer whose XML is longer than the client's first room for
#   it comes back whole at the second get; broker_sender: the same over the
#   broker.
# refusals: a record a byte short, a byte long, with a bad packed digit and
#   with a NUL in a text: the server's get fails once for each, naming what
#   is wrong, the record waits whole on the exception service's queue, the
#   client waits in vain, and a good record after them is answered.
# extremes: the records a GnuCOBOL program writes of binaries at the ends
#   of their digits (one-byte binaries laid out as GnuCOBOL lays them),
#   signed display numbers of every sign kind, packed numbers of odd, even
#   and 31 digits, high-values and a binary in a redefined text, and texts
#   of every byte a windows-1252 text holds: each answered byte for byte,
#   the XML holding the values the program DISPLAYs; so are records of a
#   table whose count an item holds at none, some and its 20000 rows.
# pages: a client of windows-1252 and a server element of EBCDIC 500, both
#   at a level whose messages the core converts between code pages: the
#   records of bytes come back byte for byte whether the server's inline
#   services convert them or the client's own, while a plain text goes
#   into the server's page and back into the client's.
set -euo pipefail
case_name=$1 build=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
samples=$here/../../samples
records=$here/records
bin=$build/bin
rm -rf -- "$work"
mkdir -p -- "$work"
work=$(cd "$work" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
export PYLNODENAME=DEMONODE PYLMQS_QMGR=DEMOQM NLS1_LOCALEDIR=/usr/share/locale
export PYLFAILURETRACEDIR=$work/ffdc
mkdir -p "$PYLFAILURETRACEDIR"

"${COBC:-cobc}" -x -I "$records" -o "$work/write_road" "$records/write_road.cbl"
"$work/write_road" "$work/road.dat"
width=61
[[ $(stat -c %s "$work/road.dat") -eq $((4 * width)) ]] || fail "write_road wrote no 4 records of $width bytes"
# A fifth record: the third's zeros with the sign bits of the float and the
# double set, negative zeros that GnuCOBOL does not write.
python3 - "$work/road.dat" "$width" <<'NEGATIVE_ZEROS'
import sys
path, width = sys.argv[1], int(sys.argv[2])
data = open(path, "rb").read()
record = bytearray(data[2 * width:3 * width])
if record[41:53] != bytes(12):
    sys.exit("the third record holds no zero float and double")
record[44] = record[52] = 0x80
open(path, "ab").write(bytes(record))
NEGATIVE_ZEROS

# The sample directory with the sample's repository (in a throw-away slapd
# for the ldap case), then the copybook's record, its schema and the maps
# both ways, as the README's steps make them.
kind="file"
[[ $case_name != ldap ]] || kind=ldap
server_pid=
cleanup() {
  [[ -z $server_pid ]] || kill "$server_pid" 2>/dev/null || true
  [[ $kind != ldap ]] || "$samples/../tests/slapd/slapd-fixture" destroy "$work/slapd" >/dev/null 2>&1 || true
}
trap cleanup EXIT
transport=pylmqs5
[[ $case_name != broker* ]] || transport=pylmqsc5
PYLDIR=$(SAMPLE_TOOLS=$bin "$samples/sample_directory.sh" "$kind" "$work" "$transport")
if [[ $kind == ldap ]]; then
  # shellcheck source=/dev/null
  source "$work/slapd/slapd.env"
  base=$SLAPD_BASE_DN
  repo=(-h "$SLAPD_HOST" -p "$SLAPD_PORT" -ctx "cn=context,$base")
  export PYLAUTH="\"$SLAPD_ROOT_DN:$SLAPD_ROOT_PW\""
else
  base=o=demo
  repo=(-ldif "$work/etc/sample.ldif" -ctx "cn=context,o=demo")
fi
tool() { "$@" >>"$work/tools.out" 2>&1 || { cat "$work/tools.out" >&2; fail "$1 failed"; }; }
# The record NAME of COPYBOOK into the repository with its XML document
# NAMEXML and the maps both ways; the client lists the record, the server's
# component its document. The native cases' formats are laid out as
# GnuCOBOL writes native binaries with its default binary size.
byteorder=big-endian
[[ $case_name != *native ]] || byteorder=native
import_record() {
  local copybook=$1 name=$2 codepage=${3:-}
  tool "$bin/vobfcbl" -i "$records/$copybook" -d "$records" -o "$work/$name.formats.xml" -ns demo
  [[ -z $codepage ]] ||
    sed -i "s/^\( *\)<Group name=\"/\1<Group codepage=\"$codepage\" name=\"/" "$work/$name.formats.xml"
  if [[ $byteorder == native ]]; then
    tool "$samples/fit_binary_layout.sh" "$work/$name.formats.xml" "$records/$copybook" native 1-2-4-8
    tool "$samples/fit_synchronized.sh" "$work/$name.formats.xml" "$name" ok
  elif [[ $case_name == extremes ]]; then
    tool "$samples/fit_binary_layout.sh" "$work/$name.formats.xml" "$records/$copybook" big-endian 1-2-4-8
  fi
  tool "$bin/vobimp" "${repo[@]}" -f "$work/$name.formats.xml"
  tool "$bin/vobschgn" "${repo[@]}" -mf ":demo:$name" -f "$work/$name.xsd"
  (cd "$work" && tool "$bin/vobschim" "${repo[@]}" -xmlschema -ns demo "$name.xsd")
  "$samples/record_maps.sh" "$name" demo >"$work/$name.maps.xml"
  tool "$bin/vobimp" "${repo[@]}" -f "$work/$name.maps.xml"
  local listed="dn: cn=DEMOCLIENT,dc=Client,dc=Vela,$base
changetype: modify
add: messagelist
messagelist: $name

dn: cn=DEMOCOMPONENT,dc=BusinessComponent,dc=Vela,$base
changetype: modify
add: messagelist
messagelist: ${name}XML"
  if [[ $kind == ldap ]]; then
    ldapmodify -x -H "$SLAPD_URL" -D "$SLAPD_ROOT_DN" -y "$work/slapd/rootpw" <<<"$listed" \
      >>"$work/tools.out" || fail "slapd refused the message lists"
  else
    sed -i -e "/^dn: cn=DEMOCLIENT,/,/^\$/{/^messagelist: DEMOORDER\$/a messagelist: $name
}" -e "/^dn: cn=DEMOCOMPONENT,/,/^\$/{/^messagelist: ORDERXML\$/a messagelist: ${name}XML
}" "$work/etc/sample.ldif"
    grep -q "^messagelist: ${name}XML\$" "$work/etc/sample.ldif" || fail "the component lists no ${name}XML"
  fi
}
import_record road.cpy ROADREC
[[ $case_name != odo ]] || import_record odo_road.cpy ODOREC
[[ $case_name != *sender ]] || import_record long_answer.cpy LONGANSWER
[[ $case_name != ebcdic ]] || import_record ebcdic_road.cpy EBCROAD IBM-037
if [[ $case_name == extremes ]]; then
  import_record extremes.cpy EXTREMES
  import_record many_rows.cpy MANY-ROWS
fi
if [[ $case_name == *bytes || $case_name == *native || $case_name == pages ]]; then
  import_record bytes.cpy BYTES-REC
  import_record odo_bytes.cpy ODOBYTES
fi
if [[ $case_name == *native ]]; then
  import_record small_binary.cpy SMALL-BINARY
  import_record synced.cpy SYNCED
fi
if [[ $case_name == layouts ]]; then
  import_record layouts.cpy LAYOUTS
  import_record big.cpy BIG
  import_record edited.cpy EDITED
fi
export PYLDIR PYLDIREXITS=pylldap
if [[ $transport == pylmqsc5 ]]; then
  # The shared throw-away broker (RABBITMQ_ENV_FILE names it), under a
  # queue manager name of this run's own.
  set -a
  # shellcheck disable=SC1090
  . "$RABBITMQ_ENV_FILE"
  set +a
  export PYLMQSC_QMGR=ROAD$$
  sed -i "s/DEMOQM/$PYLMQSC_QMGR/g" "$work/etc/sample.ldif"
fi

# A file's bytes as the server shows a request (other bytes than text as
# \xNN).
shown() {
  python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
sys.stdout.write("".join(chr(b) if b == 10 or 32 <= b < 127 else "\\x%02x" % b for b in data))' "$1"
}

# What zemtest makes of the records: the XML the server must see.
(
  cd "$work"
  mkdir -p in xml
  split -b "$width" -a 1 -d road.dat in/
  {
    echo "<zemtest>"
    for i in 0 1 2 3 4; do printf '<Message formatName="ROADREC" fileName="in/%d"/>\n' "$i"; done
    echo "</zemtest>"
  } >records.xml
  "$bin/zemtest" -q -ns demo -i records.xml -m ROADREC_toXml -o xml/xml.xml 2>zemtest.out ||
    { cat zemtest.out >&2; fail "zemtest cannot convert the records"; }
  shown xml/xml_0.dat >expected.shown
)

# Runs the pair over records FILE (of BYTES each) in a queue-manager folder
# of its own: pair NAME FILE BYTES REQUESTS; the output in $work/NAME.out.
pair() {
  local name=$1 file=$2 bytes=$3 requests=$4
  status=0
  SERVER_OPTIONS="-f ROADRECXML -x" PAIR_PATIENCE=120 bash "$samples/run_pair.sh" \
    "$build/samples/pyl_sample_server" "$build/samples/pyl_sample_client" "$work/qmgr-$name" \
    "$requests" "$bytes" 1 -r "$file" -f ROADREC -x -w 20000 >"$work/$name.out" 2>&1 || status=$?
}

# Starts the sample server with OPTIONS (one thread), its output in
# $work/server.out, and waits until it is ready.
start_server() {
  mkdir -p "$PYLMQS_QMGRDIR"
  "$build/samples/pyl_sample_server" -t 1 "$@" >"$work/server.out" 2>&1 &
  server_pid=$!
  local deadline=$((SECONDS + 120))
  until grep -q ready "$work/server.out"; do
    kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.out" >&2; fail "the server did not start"; }
    ((SECONDS < deadline)) || fail "the server was not ready within 120 s"
    sleep 0.1
  done
}

# Waits until the server has served its count and stopped.
server_stops() {
  local deadline=$((SECONDS + 120))
  while kill -0 "$server_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { cat "$work/server.out" >&2; fail "the server did not stop"; }
    sleep 0.1
  done
  wait "$server_pid" || true
  server_pid=
}

# Bad records made from the first good one: a byte short, a byte long, a
# packed digit above 9, a zoned digit that is no digit, a separate sign
# that is no sign and a NUL in the text ($work/NAME.dat).
bad_records() {
  python3 - "$work" "$width" <<'BAD'
import sys
work, width = sys.argv[1], int(sys.argv[2])
good = open(work + "/road.dat", "rb").read()[:width]
def patch(at, byte):
    record = bytearray(good)
    record[at] = byte
    return bytes(record)
cases = {"short": good[:-1], "long": good + b"X", "packed": patch(24, 0xAB), "zoned": patch(33, 0x3A),
         "sign": patch(37, 0x31), "nul": patch(55, 0)}
for name, record in cases.items():
    open("%s/%s.dat" % (work, name), "wb").write(record)
BAD
}

case $case_name in
  edges | ldap | broker)
    pair edges "$work/road.dat" "$width" 10
    ((status == 0)) || { cat "$work/edges.out" >&2; fail "the pair failed ($status)"; }
    grep -q "sent 10, answered 10, lost 0, refused 0, failed 0" "$work/edges.out" ||
      { cat "$work/edges.out" >&2; fail "not every record came back byte for byte"; }
    # The first record as the server received it: the XML zemtest makes.
    sed -n '/^the first request/,/^<\/ROADREC>/p' "$work/edges.out" | sed 1d >"$work/first.shown"
    # Compared line by line up to the root's end tag (the server ends what
    # it shows with a line end).
    diff <(awk '{ print } /^<\/ROADREC>/ { exit }' "$work/expected.shown") "$work/first.shown" >&2 ||
      fail "the server saw other XML"
    grep -q "format ROADRECXML" "$work/edges.out" || fail "the server got no ROADRECXML"
    ;;
  refusals)
    bad_records
    # One server for them all; the sample node names the exception
    # service (no PYLEMS): each bad record is refused once, naming what is
    # wrong, and sent on to DEMO.EXCEPTIONS; the good record after them is
    # answered, and the server stops.
    export PYLMQS_QMGRDIR=$work/qmgr-refusals
    start_server -n 1 -f ROADRECXML
    client() { "$build/samples/pyl_sample_client" -n 1 -p -f ROADREC "$@"; }
    for bad in short long packed nul; do
      # The client waits for an answer that cannot come, briefly.
      client -r "$work/$bad.dat" -b "$(stat -c %s "$work/$bad.dat")" -w 1500 >"$work/$bad.out" 2>&1 || true
      grep -q "sent 1, answered 0, lost 1, refused 0, failed 0" "$work/$bad.out" ||
        { cat "$work/$bad.out" >&2; fail "the $bad record was answered or refused at the put"; }
    done
    head -c "$width" "$work/road.dat" >"$work/good.dat"
    client -r "$work/good.dat" -b "$width" -w 20000 >"$work/good.out" 2>&1 ||
      { cat "$work/good.out" "$work/server.out" >&2; fail "the good record after them was not answered"; }
    server_stops
    grep -qx "served 1" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 1"; }
    for said in "Only 60 bytes are left|smaller than specified" "Extra data in message" \
      "Packed or Zoned Decimal contains wrong digit.*|Action Path: 'R-PACK-S'" "not-allowed characters"; do
      grep -Eq "$said" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server does not say: $said"; }
    done
    [[ $(grep -c "^get request failed: " "$work/server.out") -eq 4 ]] ||
      { cat "$work/server.out" >&2; fail "not one failed get for each bad record"; }
    # The exception-message server shows each refused record waiting on
    # DEMO.EXCEPTIONS, its bytes whole (60, 62 and 61 bytes long).
    timeout 120 "$build/bin/pylems" -a d >"$work/pylems.out" 2>&1 ||
      { cat "$work/pylems.out" >&2; fail "pylems failed"; }
    [[ $(grep -c 'Operation : \[pylGetRequest\]' "$work/pylems.out") -eq 4 ]] ||
      { cat "$work/pylems.out" >&2; fail "not four refused records on DEMO.EXCEPTIONS"; }
    for length in 0000003c 0000003e 0000003d; do
      grep -q "MsgLen      $length" "$work/pylems.out" || fail "no exception message of length 0x$length"
    done
    ;;
  odo)
    # Records of three lengths, each its own message: the table five
    # times, not at all, once.
    python3 - "$work" <<'ODO'
import sys
item = bytes([0x12, 0x34, 0x5C]) + b"\r\n"
for count, name in ((5, "odo5"), (0, "odo0"), (1, "odo1")):
    open("%s/%s.dat" % (sys.argv[1], name), "wb").write(bytes([0, count]) + item * count)
ODO
    export PYLMQS_QMGRDIR=$work/qmgr-odo
    start_server -n 3 -f ODORECXML -x
    for record in odo5 odo0 odo1; do
      "$build/samples/pyl_sample_client" -n 1 -f ODOREC -r "$work/$record.dat" \
        -b "$(stat -c %s "$work/$record.dat")" >"$work/$record.out" 2>&1 ||
        { cat "$work/$record.out" "$work/server.out" >&2; fail "$record did not come back byte for byte"; }
    done
    server_stops
    grep -qx "served 3" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 3"; }
    [[ $(grep -c "<O-AMOUNT>12345</O-AMOUNT>" "$work/server.out") -eq 5 ]] ||
      { cat "$work/server.out" >&2; fail "the server saw no table of five"; }
    ;;
  layouts)
    # The layouts the records recipe tries, as GnuCOBOL writes them, each
    # record a message: three of 73 bytes, two of 65546 bytes, then six
    # of numeric-edited items.
    export PYLMQS_QMGRDIR=$work/qmgr-layouts
    for layout in "layouts LAYOUTS 73 3" "big BIG 65546 2" "edited EDITED 93 6"; do
      read -r name format length count <<<"$layout"
      "${COBC:-cobc}" -x -I "$records" -o "$work/write_$name" "$records/write_$name.cbl"
      "$work/write_$name" "$work/$name.dat" >/dev/null
      [[ $(stat -c %s "$work/$name.dat") -eq $((count * length)) ]] ||
        fail "write_$name wrote no $count records of $length bytes"
      split -b "$length" -a 1 -d "$work/$name.dat" "$work/$name."
      start_server -n "$count" -f "${format}XML" -x
      for ((i = 0; i < count; i++)); do
        "$build/samples/pyl_sample_client" -n 1 -f "$format" -r "$work/$name.$i" -b "$length" \
          >"$work/$name.$i.out" 2>&1 ||
          { cat "$work/$name.$i.out" "$work/server.out" >&2; fail "$format record $i did not come back byte for byte"; }
      done
      server_stops
      grep -qx "served $count" "$work/server.out" ||
        { cat "$work/server.out" >&2; fail "the server served other than $count $format records"; }
    done
    ;;
  bytes | broker_bytes | native | broker_native)
    # The fixed records, split by their length, and the records of a
    # varying length, each after GnuCOBOL's header (its length in two
    # big-endian bytes, then two zero bytes); for the native cases also
    # the one-byte binaries, and every binary in this machine's order.
    programs=(bytes odo_bytes)
    roads=("bytes BYTES-REC 10" "odo_bytes ODOBYTES 4")
    order_option=()
    if [[ $byteorder == native ]]; then
      programs+=(small_binary synced)
      roads+=("small_binary SMALL-BINARY 3" "synced SYNCED 3")
      order_option=(-fbinary-byteorder=native)
    fi
    for program in "${programs[@]}"; do
      "${COBC:-cobc}" -x -fnotrunc "${order_option[@]}" -I "$records" -o "$work/write_$program" \
        "$records/write_$program.cbl"
      "$work/write_$program" "$work/$program.dat" >/dev/null
      mkdir -p "$work/$program"
    done
    [[ $(stat -c %s "$work/bytes.dat") -eq 600 ]] || fail "write_bytes wrote no 10 records of 60 bytes"
    split -b 60 -a 1 -d "$work/bytes.dat" "$work/bytes/"
    if [[ $byteorder == native ]]; then
      [[ $(stat -c %s "$work/small_binary.dat") -eq 42 ]] || fail "write_small_binary wrote no 3 records of 14 bytes"
      split -b 14 -a 1 -d "$work/small_binary.dat" "$work/small_binary/"
      # GnuCOBOL's slack bytes before the synchronized fields, in the record.
      [[ $(stat -c %s "$work/synced.dat") -eq 204 ]] || fail "write_synced wrote no 3 records of 68 bytes"
      split -b 68 -a 1 -d "$work/synced.dat" "$work/synced/"
      # Native bytes indeed: the first record's S-S4, 9999, little-endian.
      [[ $(od -An -tx1 -j 7 -N 2 "$work/small_binary/0" | tr -d ' ') == 0f27 ]] ||
        fail "write_small_binary wrote no native S-S4: $(od -An -tx1 "$work/small_binary/0")"
    fi
    python3 - "$work/odo_bytes.dat" "$work/odo_bytes" <<'HEADERS' || fail "write_odo_bytes wrote other records"
import sys
data, at, lengths = open(sys.argv[1], "rb").read(), 0, []
while at < len(data):
    length = int.from_bytes(data[at:at + 2], "big")
    if data[at + 2:at + 4] != bytes(2) or at + 4 + length > len(data):
        sys.exit("no record header at byte %d" % at)
    open("%s/%d" % (sys.argv[2], len(lengths)), "wb").write(data[at + 4:at + 4 + length])
    lengths.append(length)
    at += 4 + length
if lengths != [3, 18, 138, 48]:
    sys.exit("records of %s bytes" % lengths)
HEADERS
    # Each record a message to a server of its own, which shows the XML it
    # got: the XML zemtest writes to a file for the record, byte for byte.
    export PYLMQS_QMGRDIR=$work/qmgr-bytes
    for road in "${roads[@]}"; do
      read -r folder format count <<<"$road"
      (
        cd "$work/$folder"
        {
          echo "<zemtest>"
          for ((i = 0; i < count; i++)); do printf '<Message formatName="%s" fileName="%d"/>\n' "$format" "$i"; done
          echo "</zemtest>"
        } >records.xml
        "$bin/zemtest" -q -ns demo -i records.xml -m "${format}_toXml" -o xml.xml 2>zemtest.out ||
          { cat zemtest.out >&2; fail "zemtest cannot convert the $format records"; }
      )
      for ((i = 0; i < count; i++)); do
        start_server -n 1 -f "${format}XML" -x
        "$build/samples/pyl_sample_client" -n 1 -f "$format" -r "$work/$folder/$i" \
          -b "$(stat -c %s "$work/$folder/$i")" -w 20000 >"$work/$folder/$i.out" 2>&1 ||
          { cat "$work/$folder/$i.out" "$work/server.out" >&2; fail "$format record $i did not come back byte for byte"; }
        server_stops
        sed -n "/^the first request/,/^<\/$format>/p" "$work/server.out" | sed 1d >"$work/$folder/$i.shown"
        diff <(shown "$work/$folder/xml_$i.dat" | awk "{ print } /^<\\/$format>/ { exit }") "$work/$folder/$i.shown" >&2 ||
          fail "the server saw other XML for $format record $i than zemtest wrote"
      done
    done
    for said in "bytes/xml_0.dat <B-U18-N>18446744073709551615</B-U18-N>" \
      "bytes/xml_1.dat <B-S18-N>-9223372036854775808</B-S18-N>" "odo_bytes/xml_2.dat <OB-S4>-32768</OB-S4>" \
      "odo_bytes/xml_1.dat <OB-U18>724263703001007489</OB-U18>"; do
      read -r file text <<<"$said"
      grep -qF -- "$text" "$work/$file" || fail "$file does not hold $text"
    done
    [[ $(grep -c "<OB-S9>" "$work/odo_bytes/xml_2.dat") -eq 9 ]] || fail "the XML of 9 rows holds other than 9"
    if [[ $byteorder == native ]]; then
      for said in "bytes/xml_0.dat <B-S18>999999999999999999</B-S18>" "bytes/xml_1.dat <B-S9>-2147483648</B-S9>" \
        "small_binary/xml_0.dat <S-S4>9999</S-S4>" "small_binary/xml_1.dat <S-C4-S2>-99</S-C4-S2>" \
        "small_binary/xml_1.dat <S-COMP-S1>-9</S-COMP-S1>" "small_binary/xml_0.dat <S-IN-U5>99999</S-IN-U5>" \
        "synced/xml_0.dat <Y-WORD>12345</Y-WORD>" "synced/xml_1.dat <Y-HALF>0</Y-HALF>" \
        "synced/xml_0.dat <SLACK2>2E2E2E2E2E2E2E</SLACK2>" "synced/xml_1.dat <Y-LONG>-1.0E6</Y-LONG>"; do
        read -r file text <<<"$said"
        grep -qF -- "$text" "$work/$file" || fail "$file does not hold $text"
      done
    fi
    ;;
  extremes)
    # Each record a message, one server answering them all; the XML of the
    # first is what zemtest writes for it.
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_extremes" "$records/write_extremes.cbl"
    "$work/write_extremes" "$work/extremes.dat" >"$work/extremes.shown"
    [[ $(stat -c %s "$work/extremes.dat") -eq $((14 * 154)) ]] || fail "write_extremes wrote no 14 records of 154 bytes"
    mkdir -p "$work/extremes"
    split -b 154 -a 2 -d "$work/extremes.dat" "$work/extremes/"
    (
      cd "$work/extremes"
      {
        echo "<zemtest>"
        for ((i = 0; i < 14; i++)); do printf '<Message formatName="EXTREMES" fileName="%02d"/>\n' "$i"; done
        echo "</zemtest>"
      } >records.xml
      "$bin/zemtest" -q -ns demo -i records.xml -m EXTREMES_toXml -o xml.xml 2>zemtest.out ||
        { cat zemtest.out >&2; fail "zemtest cannot convert the EXTREMES records"; }
    )
    # The program shows a record's numbers a line ("HI X-C5-S18=+0099...
    # X-Z-TS=999+ ..."): each as a decimal number is the value in the XML.
    python3 - "$work/extremes.shown" "$work/extremes" <<'SHOWN' || fail "the XML does not hold what the program showed"
import re, sys
from decimal import Decimal
def number(text):
    value = Decimal(text.strip("+-"))
    return value.copy_negate() if "-" in text else value
lines = open(sys.argv[1]).read().splitlines()
for row, line in enumerate(lines):
    xml = open("%s/xml_%d.dat" % (sys.argv[2], row), encoding="utf-8").read()
    for name, text in re.findall(r" (X-[A-Z0-9-]+)=(\S+)", line):
        found = re.search(r"<%s>([^<]*)</%s>" % (name, name), xml)
        if not found or Decimal(found.group(1)) != number(text):
            sys.exit("record %d: %s shown as %s, in the XML %s" % (row + 1, name, text, found and found.group(1)))
if len(lines) != 14:
    sys.exit("%d records shown" % len(lines))
SHOWN
    export PYLMQS_QMGRDIR=$work/qmgr-extremes
    start_server -n 14 -f EXTREMESXML -x
    for ((i = 0; i < 14; i++)); do
      record=$work/extremes/$(printf '%02d' "$i")
      "$build/samples/pyl_sample_client" -n 1 -f EXTREMES -r "$record" -b 154 -w 20000 >"$record.out" 2>&1 ||
        { cat "$record.out" "$work/server.out" >&2; fail "EXTREMES record $i did not come back byte for byte"; }
    done
    server_stops
    grep -qx "served 14" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 14"; }
    sed -n '/^the first request/,/^<\/EXTREMES>/p' "$work/server.out" | sed 1d >"$work/extremes/first.shown"
    diff <(shown "$work/extremes/xml_0.dat" | awk '{ print } /^<\/EXTREMES>/ { exit }') "$work/extremes/first.shown" >&2 ||
      fail "the server saw other XML for the first EXTREMES record than zemtest wrote"
    # A table at none, some and its most rows (an element of 20000
    # children), each record as GnuCOBOL writes it without its header.
    start_server -n 3 -f MANY-ROWSXML -x
    "${COBC:-cobc}" -x -I "$records" -o "$work/write_many_rows" "$records/write_many_rows.cbl"
    for rows in 0 137 20000; do
      record=$work/extremes/rows$rows
      "$work/write_many_rows" "$record.var" "$rows"
      length=$((6 + 3 * rows))
      [[ $(od -An -tx1 -N 4 "$record.var" | tr -d ' ') == $(printf '%04x0000' "$length") ]] ||
        fail "write_many_rows wrote no header of $length bytes"
      tail -c +5 "$record.var" >"$record"
      "$build/samples/pyl_sample_client" -n 1 -f MANY-ROWS -r "$record" -b "$length" -w 60000 >"$record.out" 2>&1 ||
        { cat "$record.out" "$work/server.out" >&2; fail "the record of $rows rows did not come back byte for byte"; }
    done
    server_stops
    grep -qx "served 3" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 3"; }
    ;;
  ebcdic)
    # The records as a mainframe holds them: texts and zones in IBM-037,
    # COMP big-endian, COMP-5 and the floats in this machine's order.
    python3 - "$work" <<'EBCDIC'
import struct, sys
def text(s): return s.encode("cp037")
def zoned(digits, negative):
    out = bytearray(0xF0 | int(c) for c in digits)
    out[-1] = (0xD0 if negative else 0xC0) | (out[-1] & 0xF)
    return bytes(out)
def record(name, s4, digits, negative, u9, sep, s18, odd, even, unsigned, single, double, rows):
    out = text(name) + struct.pack(">h", s4) + zoned(digits, negative) + struct.pack(">I", u9)
    out += text(sep[1:] + sep[0]) + struct.pack("<q", s18) + odd + even + unsigned
    out += struct.pack("<f", single) + struct.pack("<d", double) + struct.pack(">H", len(rows))
    for code, binary in rows: out += text(code) + struct.pack("<h", binary)
    return out
records = {
    # Binaries whose bytes read as EBCDIC blanks (0x40), CR, LF and NL.
    "most": record("M\u00fc{}\u00a0", 0x4040, "12345", True, 0x4040400D, "-999", -2**63,
                   b"\x12\x34\x5D", b"\x01\x23\x4C", b"\x99\x9F", -0.0, 1e308,
                   [("ab", 0x4040), ("\u00ff\u00e9", -1), ("  ", 0x2515)]),
    "none": record("     ", -32768, "00000", False, 2**32 - 1, "+000", 2**63 - 1,
                   b"\x00\x00\x0C", b"\x00\x00\x0C", b"\x00\x0F", 1.4e-45, -2.2250738585072014e-308, []),
    "one": record("a\u00e4\u00df\u00b5 ", 0x0D25, "99999", False, 0x15, "+123", 0x4040404040404040,
                  b"\x99\x99\x9C", b"\x09\x99\x9D", b"\x12\x3F", 3.4028234663852886e38, 5e-324,
                  [("\u00a2\u00ac", 0x40)]),
    # Texts of EBCDIC's CR, LF, NL, tab and no-break space, a blank before a CR.
    "lines": record("\r\n\x85\t\u00a0", 1, "00001", False, 1, "+001", 1, b"\x00\x00\x1C", b"\x00\x00\x1C",
                    b"\x00\x1F", 1.0, 1.0, [(" \r", 1), ("\x85\x85", 2)]),
}
for name, data in records.items():
    open("%s/%s.dat" % (sys.argv[1], name), "wb").write(data)
# Bad records made from the first.
good = records["most"]
def patch(at, byte):
    bad = bytearray(good)
    bad[at] = byte
    return bytes(bad)
bad = {"short": good[:-1], "long": good + b"\x40", "count": patch(49, 4), "packed": patch(32, 0xA3),
       "zone": patch(7, 0x42), "sep": patch(19, 0xF1), "nan": good[:36] + b"\xff" * 4 + good[40:],
       "cutcount": good[:49], "cutpacked": good[:33], "nul": patch(2, 0), "byte": b"\x40"}
for name, data in bad.items():
    open("%s/bad_%s.dat" % (sys.argv[1], name), "wb").write(data)
EBCDIC
    export PYLMQS_QMGRDIR=$work/qmgr-ebcdic
    start_server -n 4 -f EBCROADXML -x
    for record in most none one lines; do
      "$build/samples/pyl_sample_client" -n 1 -f EBCROAD -r "$work/$record.dat" \
        -b "$(stat -c %s "$work/$record.dat")" -w 20000 >"$work/$record.out" 2>&1 ||
        { cat "$work/$record.out" "$work/server.out" >&2; fail "$record did not come back byte for byte"; }
    done
    server_stops
    grep -qx "served 4" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 4"; }
    # The server shows the first record's XML: its texts as characters.
    for text in "<E-NAME>M\\xc3\\xbc{}" "<E-ZONED>-12345</E-ZONED>" "<E-BIN-U9>1077952525</E-BIN-U9>" \
      "<E-SEP-T>-999</E-SEP-T>" "<E-C5-S18>-9223372036854775808</E-C5-S18>" "<E-PACK-O>-12345</E-PACK-O>" \
      "<E-R-BIN>9493</E-R-BIN>" "<E-R-CODE>\\xc3\\xbf\\xc3\\xa9</E-R-CODE>"; do
      grep -qF -- "$text" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server saw no $text"; }
    done
    # Both pages at once: three clients, IBM-037 records of two lengths and
    # windows-1252 ones, against four server threads taking any format.
    start_server -t 4 -n 300
    head -c "$width" "$work/road.dat" >"$work/page1252.dat"
    clients=()
    for sent in "most EBCROAD" "one EBCROAD" "page1252 ROADREC"; do
      read -r record format <<<"$sent"
      "$build/samples/pyl_sample_client" -n 100 -f "$format" -r "$work/$record.dat" \
        -b "$(stat -c %s "$work/$record.dat")" -w 20000 >"$work/$record.many.out" 2>&1 &
      clients+=($!)
    done
    for ((i = 0; i < 3; i++)); do
      wait "${clients[i]}" || { cat "$work/"*.many.out >&2; fail "not every record of both pages came back"; }
    done
    server_stops
    grep -qx "served 300" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 300"; }
    # Each bad record fails the server's get once, naming the field and
    # where the record went wrong (the error's data holds 200 bytes: a long
    # message says where first and loses the end of what); the good record
    # after them is answered.
    start_server -n 1 -f EBCROADXML
    failed=0
    while IFS='|' read -r bad said; do
      "$build/samples/pyl_sample_client" -n 1 -p -f EBCROAD -r "$work/bad_$bad.dat" \
        -b "$(stat -c %s "$work/bad_$bad.dat")" -w 1500 </dev/null >"$work/bad_$bad.out" 2>&1 || true
      grep -q "sent 1, answered 0, lost 1, refused 0, failed 0" "$work/bad_$bad.out" ||
        { cat "$work/bad_$bad.out" >&2; fail "the $bad record was answered or refused at the put"; }
      failed=$((failed + 1))
      deadline=$((SECONDS + 60))
      until [[ $(grep -c "^get request failed: " "$work/server.out") -ge $failed ]]; do
        ((SECONDS < deadline)) || { cat "$work/server.out" >&2; fail "the server's get of $bad did not fail"; }
        sleep 0.1
      done
      # The error of this record: from its failed get to the next.
      awk -v n="$failed" '/^get request failed: /{seen++} seen==n' "$work/server.out" >"$work/bad_$bad.said"
      tr '\n' ' ' <"$work/bad_$bad.said" | grep -Eq -- "$said" ||
        { cat "$work/bad_$bad.said" >&2; fail "the $bad record's error does not say: $said"; }
    done <<'SAID'
short|Action Path: 'E-ROWS\[2\]\.E-R-BIN' Current raw format position: '60' .*1 bytes were read, but 2 bytes are expected\.
long|Extra data in message\. .*Current raw format position: '62'
count|Action Path: 'E-ROWS' Current raw format position: '50' Cardinality item for item 'E-ROWS' is invalid\. .*cardinality range\.
packed|contains wrong digit\. .*Action Path: 'E-PACK-E' Current raw format position: '34'
zone|contains wrong digit\. .*Action Path: 'E-ZONED' Current raw format position: '12'
sep|contains wrong sign\. .*Action Path: 'E-SEP-T' Current raw format position: '20'
nan|the bits FFFFFFFF has no XML text that reads back as them\.  Target field: E-FLOAT
cutcount|Action Path: 'E-COUNT' Current raw format position: '48' .*group item 'E-COUNT'\. Unexpected end of data\. 1 bytes were read, but 2 bytes are expected
cutpacked|Action Path: 'E-PACK-E' Current raw format position: '31' Failed to parse group item 'E-PACK-E'\. .* Only 2 bytes
nul|Invalid character 0x0 at pos 2\.
byte|Action Path: 'E-NAME' Current raw format position: '0' Failed to parse group item 'E-NAME'\. .* Only 1 bytes
SAID
    "$build/samples/pyl_sample_client" -n 1 -f EBCROAD -r "$work/most.dat" -b "$(stat -c %s "$work/most.dat")" \
      -w 20000 >"$work/good.out" 2>&1 ||
      { cat "$work/good.out" "$work/server.out" >&2; fail "the good record after them was not answered"; }
    server_stops
    grep -qx "served 1" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 1"; }
    ;;
  sender | broker_sender)
    # The conversion moves from the server's element to the client.
    sed -i -e "/^dn: cn=DEMOCLIENT,/,/^\$/s/^inlineservice: $transport\$/inlineservice: $transport zemilsc/" \
      -e "/^dn: cn=DEMOSERVER,/,/^\$/s/^inlineservice: $transport zemilsc\$/inlineservice: $transport/" "$work/etc/sample.ldif"
    [[ $(grep -c "^inlineservice: $transport zemilsc\$" "$work/etc/sample.ldif") -eq 1 ]] ||
      fail "the conversion exit is not the client's alone"
    bad_records
    export PYLMQS_QMGRDIR=$work/qmgr-sender
    start_server -n 5 -f ROADRECXML -x
    while IFS='|' read -r bad said; do
      "$build/samples/pyl_sample_client" -n 1 -f ROADREC -r "$work/$bad.dat" -b "$(stat -c %s "$work/$bad.dat")" \
        -w 1500 </dev/null >"$work/$bad.out" 2>&1 || true
      grep -q "sent 1, answered 0, lost 0, refused 1, failed 0" "$work/$bad.out" ||
        { cat "$work/$bad.out" >&2; fail "the $bad record's put was not refused"; }
      tr '\n' ' ' <"$work/$bad.out" | grep -Eq -- "^put request failed: .*$said" ||
        { cat "$work/$bad.out" >&2; fail "the client does not read for the $bad record: $said"; }
    done <<'SAID'
short|Action Path: 'R-TEXT' Current raw format position: '53' Failed to parse group item 'R-TEXT'\. Field width \(0\) is smaller than specified by the definition \(8\)\.
long|Extra data in message\. .*Current raw format position: '61'
packed|contains wrong digit\. .*Action Path: 'R-PACK-S' Current raw format position: '29'
zoned|contains wrong digit\. .*Action Path: 'R-ZONED-T' Current raw format position: '37'
sign|contains wrong sign\. .*Action Path: 'R-SEP-L' Current raw format position: '41'
nul|not-allowed characters: Invalid character 0x0 at pos 2\.
SAID
    # The good records, the XML on the queue, the answers converted back by
    # the client's own exit.
    for ((i = 0; i < 5; i++)); do
      head -c "$(((i + 1) * width))" "$work/road.dat" | tail -c "$width" >"$work/good$i.dat"
      "$build/samples/pyl_sample_client" -n 1 -f ROADREC -r "$work/good$i.dat" -b "$width" -w 20000 \
        >"$work/good$i.out" 2>&1 ||
        { cat "$work/good$i.out" "$work/server.out" >&2; fail "record $i did not come back byte for byte"; }
    done
    server_stops
    grep -qx "served 5" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 5"; }
    sed -n '/^the first request/,/^<\/ROADREC>/p' "$work/server.out" | sed 1d >"$work/first.shown"
    diff <(awk '{ print } /^<\/ROADREC>/ { exit }' "$work/expected.shown") "$work/first.shown" >&2 ||
      fail "the server saw other XML"
    # An answer whose XML is longer than the client's first room for it
    # (the record and 8 KB): its get fails with the length it needs, the
    # answer stays on its queue and the second get brings it whole.
    python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes(65 + i % 26 for i in range(600)))' \
      "$work/long.dat"
    start_server -n 1 -f LONGANSWERXML
    "$build/samples/pyl_sample_client" -n 1 -f LONGANSWER -r "$work/long.dat" -b 600 -w 20000 -x \
      >"$work/long.out" 2>&1 ||
      { cat "$work/long.out" "$work/server.out" >&2; fail "the long answer did not come back byte for byte"; }
    server_stops
    length=$(sed -n 's/^response: type [0-9]*, \([0-9]*\) bytes.*/\1/p' "$work/long.out")
    [[ $length == 600 ]] || { cat "$work/long.out" >&2; fail "the long answer holds $length bytes"; }
    ;;
  pages)
    sed -i -e "/^dn: cn=DEMOCLIENT,/,/^\$/s/^errorprofile: .*/&\ncodepage: 1252/" \
      -e "/^dn: cn=DEMOSERVER,/,/^\$/s/^errorprofile: .*/&\ncodepage: 500\nvelaversion: 320/" "$work/etc/sample.ldif"
    [[ $(grep -c "^codepage: " "$work/etc/sample.ldif") -eq 2 ]] || fail "the elements took no code pages"
    "${COBC:-cobc}" -x -fnotrunc -I "$records" -o "$work/write_bytes" "$records/write_bytes.cbl"
    "$work/write_bytes" "$work/bytes.dat" >/dev/null
    [[ $(stat -c %s "$work/bytes.dat") -eq 600 ]] || fail "write_bytes wrote no 10 records of 60 bytes"
    mkdir -p "$work/bytes"
    split -b 60 -a 1 -d "$work/bytes.dat" "$work/bytes/"
    export PYLMQS_QMGRDIR=$work/qmgr-pages
    # Each record to the server, converted and answered by the SIDE's
    # inline services.
    records_answered() {
      local side=$1
      start_server -n 10 -f BYTES-RECXML
      for ((i = 0; i < 10; i++)); do
        "$build/samples/pyl_sample_client" -n 1 -f BYTES-REC -r "$work/bytes/$i" -b 60 -w 20000 \
          >"$work/bytes/$side$i.out" 2>&1 ||
          { cat "$work/bytes/$side$i.out" "$work/server.out" >&2; fail "record $i converted by the $side did not come back byte for byte"; }
      done
      server_stops
      grep -qx "served 10" "$work/server.out" || { cat "$work/server.out" >&2; fail "the server served other than 10"; }
    }
    records_answered server
    # A plain text (a format both list, which nobody converts) in the
    # client's page: the server sees it in its own, the answer comes back
    # in the client's.
    printf 'caf\xe9 \xe0 la cr\xe8me' >"$work/text.dat"
    start_server -n 1 -f DEMOREQ -x
    "$build/samples/pyl_sample_client" -n 1 -f DEMOREQ -r "$work/text.dat" -b "$(stat -c %s "$work/text.dat")" \
      -w 20000 >"$work/text.out" 2>&1 ||
      { cat "$work/text.out" "$work/server.out" >&2; fail "the text did not come back in the client's page"; }
    server_stops
    grep -qF '\x83\x81\x86Q@D@\x93\x81@\x83\x99T\x94\x85' "$work/server.out" ||
      { cat "$work/server.out" >&2; fail "the server did not see the text in its page"; }
    # The conversion moves to the client's own inline services.
    sed -i -e "/^dn: cn=DEMOCLIENT,/,/^\$/s/^inlineservice: $transport\$/inlineservice: $transport zemilsc/" \
      -e "/^dn: cn=DEMOSERVER,/,/^\$/s/^inlineservice: $transport zemilsc\$/inlineservice: $transport/" "$work/etc/sample.ldif"
    [[ $(grep -c "^inlineservice: $transport zemilsc\$" "$work/etc/sample.ldif") -eq 1 ]] ||
      fail "the conversion exit is not the client's alone"
    records_answered client
    ;;
  answer)
    # An unsigned packed field with the minus half-byte D reads as a
    # negative value, which the field cannot take on the way back: the
    # server gets its XML, but each answer fails to convert and the request
    # goes back to its queue; after three backouts the server sends it on
    # to the exception service, and the client waits in vain.
    python3 - "$work" "$width" <<'MINUS'
import sys
work, width = sys.argv[1], int(sys.argv[2])
record = bytearray(open(work + "/road.dat", "rb").read()[:width])
record[31] = 0x9D
open(work + "/minus.dat", "wb").write(bytes(record))
MINUS
    export PYLMQS_QMGRDIR=$work/qmgr-answer
    start_server -n 4 -f ROADRECXML -x
    "$build/samples/pyl_sample_client" -n 1 -p -f ROADREC -r "$work/minus.dat" -b "$width" -w 1500 \
      >"$work/minus.out" 2>&1 || true
    grep -q "sent 1, answered 0, lost 1, refused 0, failed 0" "$work/minus.out" ||
      { cat "$work/minus.out" >&2; fail "the record was answered or refused at the put"; }
    server_stops
    grep -q "<R-PACK-U>-99999</R-PACK-U>" "$work/server.out" ||
      { cat "$work/server.out" >&2; fail "the server saw no negative R-PACK-U"; }
    [[ $(grep -c "^put response failed: " "$work/server.out") -eq 3 ]] ||
      { cat "$work/server.out" >&2; fail "not three failed answers"; }
    grep -q "Negative number can not be converted to unsigned Packed or Zoned Decimal" "$work/server.out" ||
      fail "the server does not say why the answer failed"
    grep -q "request backed out 3 times: sent on as an exception message" "$work/server.out" ||
      { cat "$work/server.out" >&2; fail "the request was not sent on after three backouts"; }
    # The three answers the error profile passed on and the request itself.
    timeout 120 "$build/bin/pylems" -a d >"$work/pylems.out" 2>&1 ||
      { cat "$work/pylems.out" >&2; fail "pylems failed"; }
    # Each holds the XML the server had (562 bytes), not the record.
    [[ $(grep -c "^ Retry Count" "$work/pylems.out") -eq 4 &&
      $(grep -c "Operation : \[pylPutResponse\]" "$work/pylems.out") -eq 3 &&
      $(grep -c "MsgLen      00000232" "$work/pylems.out") -eq 4 ]] ||
      { cat "$work/pylems.out" >&2; fail "not the four exception messages on DEMO.EXCEPTIONS"; }
    ;;
  *) fail "no case $case_name" ;;
esac
echo "PASS: $case_name"
