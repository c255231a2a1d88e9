#!/usr/bin/env bash
# Converting your own records (README.md, "Converting your own records"):
# a COBOL copybook and a file of its records, to XML and back, with the
# repository tools over an empty LDIF repository of the run's own.
#   convert_own_records.sh BIN COPYBOOK RECORDS FOLDER [NAMESPACE]
# BIN: the folder of the built tools (build-demo/bin after scripts/demo,
# build/bin after scripts/test). COPYBOOK: one 01 record of DISPLAY items
# (texts and zoned numbers), in fixed format. RECORDS: its records, one a
# line. FOLDER: made anew; it keeps the repository, the definitions, the
# three message lists and what each tool said (*.out). NAMESPACE: where the
# definitions go (default demo).
# Exit status 0 when every record came back from XML byte for byte.
set -euo pipefail
# shellcheck source=scripts/help.sh
source "$(dirname "$0")/../scripts/help.sh"
answer_help "$0" "$@"
[[ $# -eq 4 || $# -eq 5 ]] ||
  { echo "usage: convert_own_records.sh BIN COPYBOOK RECORDS FOLDER [NAMESPACE]" >&2; exit 2; }
bin=$1 copybook=$2 records=$3 folder=$4 ns=${5:-demo}
[[ -f $copybook && -f $records ]] || { echo "convert_own_records.sh: no $copybook or $records" >&2; exit 2; }
[[ -x $bin/vobfcbl && -x $bin/zemtest ]] || { echo "convert_own_records.sh: $bin holds no built tools" >&2; exit 2; }
bin=$(cd "$bin" && pwd)
copybook=$(cd "$(dirname "$copybook")" && pwd)/$(basename "$copybook")
records=$(cd "$(dirname "$records")" && pwd)/$(basename "$records")
rm -rf -- "$folder"
mkdir -p -- "$folder"
cd "$folder"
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
tool vobfcbl "$bin/vobfcbl" -i "$copybook" -o formats.xml -ns "$ns"
format=$(sed -n 's/^ *<Group name="\([^"]*\)".*/\1/p' formats.xml | head -n 1)
[[ -n $format ]] || fail "formats.xml holds no record (Group) format"
echo "  the record format: :$ns:$format"

step "vobimp: the formats into the repository"
tool vobimp "$bin/vobimp" "${repo[@]}" -f formats.xml

step "vobschgn, then vobschim: the record's XML Schema, generated and stored"
tool vobschgn "$bin/vobschgn" "${repo[@]}" -mf ":$ns:$format" -f "$format.xsd"
tool vobschim "$bin/vobschim" "${repo[@]}" -xmlschema -ns "$ns" "$format.xsd"

step "vobimp: the XML document format over the schema, and the two maps"
# A map without actions copies field by field, by name; actions in the
# map language (xml/zemmap/README.md) go in <actions><action>...</action>.
cat >maps.xml <<EOF
<VelaDirectory xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <Namespace name="$ns">
    <MessageFormats>
      <XmlDocument name="${format}XML" docName="$format" xmlSchema="$format.xsd"/>
    </MessageFormats>
    <MessageMaps>
      <Map name="${format}_toXml" source=":$ns:$format" target=":$ns:${format}XML"/>
      <Map name="${format}_fromXml" source=":$ns:${format}XML" target=":$ns:$format"/>
    </MessageMaps>
  </Namespace>
</VelaDirectory>
EOF
tool vobimp_maps "$bin/vobimp" "${repo[@]}" -f maps.xml

step "the records as one message list: records.xml"
# CDATA keeps a record's trailing blanks: the list reader trims text.
count=0
{
  echo "<zemtest>"
  while IFS= read -r record || [[ -n $record ]]; do
    [[ $record != *']]>'* ]] || fail "record $((count + 1)) holds ']]>'"
    printf '<Message formatName="%s"><![CDATA[%s]]></Message>\n' "$format" "$record"
    count=$((count + 1))
  done <"$records"
  echo "</zemtest>"
} >records.xml
echo "  $count records of format $format"

# zemtest finds the repository through PYLDIR: the store and its context.
export PYLDIR="file://$PWD/repository.ldif/$context" PYLFAILURETRACEDIR=$PWD
step "zemtest: to XML (xml.xml), and back (back.dat)"
"$bin/zemtest" -q -ns "$ns" -i records.xml -m "${format}_toXml" -o >xml.part 2>zemtest_toxml.out ||
  { cat zemtest_toxml.out >&2; fail "the conversion to XML failed (see $folder/zemtest_toxml.out)"; }
mv xml.part xml.xml
echo "  $(grep -c "<Message formatName=\"${format}XML\">" xml.xml) XML documents in xml.xml"
"$bin/zemtest" -q -ns "$ns" -i xml.xml -m "${format}_fromXml" -od back.dat 2>zemtest_back.out ||
  { cat zemtest_back.out >&2; fail "the conversion back failed (see $folder/zemtest_back.out)"; }

step "compare"
# back.dat holds one record a line, the last without a line end.
if cmp -s <(cat back.dat; echo) "$records"; then
  echo "  all $count records came back unchanged"
else
  diff <(cat back.dat; echo) "$records" | head -n 20 >&2
  fail "the records that came back differ from $records"
fi
