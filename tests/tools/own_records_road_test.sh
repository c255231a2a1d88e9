#!/usr/bin/env bash
# A user's own copybook and the records a GnuCOBOL program wrote, sent
# through the messaging road as scripts/demo sends its orders: the
# copybook imported into the sample directory with the repository tools,
# the maps made, the client and the server element listing the record
# and its XML document; the sample client sends the records, the server
# insists on the XML, and every reply record comes back byte for byte.
#   own_records_road_test.sh CASE BUILD WORK      (COBC: the GnuCOBOL compiler)
# edges: binary, packed, zoned, separate-signed and floating numbers at
#   their largest, smallest, zero and -1, texts with CR, LF, 0xFF and UTF-8.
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

# The sample directory with the sample's repository, then the copybook's
# record, its schema and the maps both ways, as the README's steps make them.
PYLDIR=$(SAMPLE_TOOLS=$bin "$samples/sample_directory.sh" file "$work")
ldif=$work/etc/sample.ldif
repo=(-ldif "$ldif" -ctx cn=context,o=demo)
tool() { "$@" >>"$work/tools.out" 2>&1 || { cat "$work/tools.out" >&2; fail "$1 failed"; }; }
tool "$bin/vobfcbl" -i "$records/road.cpy" -d "$records" -o "$work/formats.xml" -ns demo
tool "$bin/vobimp" "${repo[@]}" -f "$work/formats.xml"
tool "$bin/vobschgn" "${repo[@]}" -mf :demo:ROADREC -f "$work/ROADREC.xsd"
(cd "$work" && tool "$bin/vobschim" "${repo[@]}" -xmlschema -ns demo ROADREC.xsd)
cat >"$work/maps.xml" <<MAPS
<VelaDirectory xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <Namespace name="demo">
    <MessageFormats>
      <XmlDocument name="ROADRECXML" docName="ROADREC" xmlSchema="ROADREC.xsd" preserveXmlSpaces="yes"/>
    </MessageFormats>
    <MessageMaps>
      <Map name="ROADREC_toXml" source=":demo:ROADREC" target=":demo:ROADRECXML"/>
      <Map name="ROADREC_fromXml" source=":demo:ROADRECXML" target=":demo:ROADREC"/>
    </MessageMaps>
  </Namespace>
</VelaDirectory>
MAPS
tool "$bin/vobimp" "${repo[@]}" -f "$work/maps.xml"
# The client sends the record, the server's component takes its XML.
sed -i -e '/^dn: cn=DEMOCLIENT,/,/^$/{/^messagelist: DEMOORDER$/a messagelist: ROADREC
}' -e '/^dn: cn=DEMOCOMPONENT,/,/^$/{/^messagelist: ORDERXML$/a messagelist: ROADRECXML
}' "$ldif"
grep -q '^messagelist: ROADRECXML$' "$ldif" || fail "the component lists no ROADRECXML"
export PYLDIR PYLDIREXITS=pylldap

# What zemtest makes of the records: the XML the server must see, shown
# as the server shows a request (other bytes than text as \xNN).
(
  cd "$work"
  mkdir -p in xml
  split -b "$width" -a 1 -d road.dat in/
  {
    echo "<zemtest>"
    for i in 0 1 2 3; do printf '<Message formatName="ROADREC" fileName="in/%d"/>\n' "$i"; done
    echo "</zemtest>"
  } >records.xml
  "$bin/zemtest" -q -ns demo -i records.xml -m ROADREC_toXml -o xml/xml.xml 2>zemtest.out ||
    { cat zemtest.out >&2; fail "zemtest cannot convert the records"; }
  python3 -c 'import sys
data = open(sys.argv[1], "rb").read()
sys.stdout.write("".join(chr(b) if b == 10 or 32 <= b < 127 else "\\x%02x" % b for b in data))' \
    xml/xml_0.dat >expected.shown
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

case $case_name in
  edges)
    pair edges "$work/road.dat" "$width" 8
    ((status == 0)) || { cat "$work/edges.out" >&2; fail "the pair failed ($status)"; }
    grep -q "sent 8, answered 8, lost 0, refused 0, failed 0" "$work/edges.out" ||
      { cat "$work/edges.out" >&2; fail "not every record came back byte for byte"; }
    # The first record as the server received it: the XML zemtest makes.
    sed -n '/^the first request/,/^<\/ROADREC>/p' "$work/edges.out" | sed 1d >"$work/first.shown"
    diff <(sed '$a\' "$work/expected.shown") "$work/first.shown" >&2 || fail "the server saw other XML"
    grep -q "format ROADRECXML" "$work/edges.out" || fail "the server got no ROADRECXML"
    ;;
  *) fail "no case $case_name" ;;
esac
echo "PASS: $case_name"
