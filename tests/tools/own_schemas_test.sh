#!/usr/bin/env bash
# A user's own XML Schemas and DTDs, and XML documents from outside, through
# the real tools over an LDIF repository, one case a run:
#   own_schemas_test.sh CASE BIN WORK     (JUDGE: the Xerces-C judge program)
# schemas: three schema files (an include and an import by relative path,
#   sequence, choice, all, occurrences, defaults and fixed values, facets,
#   lists, unions, a recursive type, groups, mixed content, a substitution
#   group, qualified and unqualified forms) imported with vobschim; zemtest
#   -vx takes each document, edited one way or another, as Xerces-C alone
#   judges it against the files.
# dtds: a DTD file (parameter entities, attribute defaults and fixed values,
#   mixed content, a general entity) imported with vobdtdim as a
#   definition's external subset: the same judgement, and without
#   validation its defaults still count.
# values: XML Schema values through a map to a record: xs:int with white
#   space around, a 40-digit xs:decimal, xs:dateTime with time zones,
#   xs:boolean as 1, 0, true and false; values no xs:int holds are refused.
# outside: documents naming an external entity or DTD by file and URL read
#   and fetch nothing (strace); entities nested in an attribute default, in
#   a message list and in a DTD file, are refused at once; deep nesting is
#   refused; UTF-16 with a mark and ISO-8859-1 are read, bytes that are no
#   UTF-8, an encoding no converter reads (named) and a NUL character
#   reference are refused, CDATA is text; very
#   long values and many attributes are read.
set -euo pipefail
case_name=$1 bin=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/schemas
judge=${JUDGE:?the Xerces-C judge program}
context=cn=ctx,dc=Context,dc=Vela,dc=test
rm -rf -- "$work"
mkdir -p -- "$work"
cd "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }
export PYLNODENAME=none PYLDIR="file://$work/store.ldif/$context" PYLFAILURETRACEDIR=$work/ffdc

cat >store.ldif <<LDIF
dn: dc=test
objectclass: domain
dc: test

dn: dc=Vela,dc=test
objectclass: domain
dc: Vela

dn: dc=Context,dc=Vela,dc=test
objectclass: domain
dc: Context

dn: $context
objectclass: context
cn: ctx
commonroot: dc=test
namespace: own
version: 320

LDIF
cp "$fixtures"/* .

# Runs a tool quietly; its output in NAME.log, its exit status in $status.
tool() {
  local name=$1
  shift
  status=0
  "$@" >"$name.log" 2>&1 || status=$?
}

expect_in_log() {
  grep -qF -- "$2" "$1.log" || { cat "$1.log" >&2; fail "$1 does not say: $2"; }
}

import_all() {
  tool vobschim "$bin/vobschim" -ldif store.ldif -ctx "$context" -ns own order.xsd common.xsd \
    addr.xsd val.xsd
  ((status == 0)) || { cat vobschim.log >&2; fail "vobschim refused the schemas"; }
  tool vobdtdim "$bin/vobdtdim" -ldif store.ldif -ctx "$context" -ns own memo.dtd
  ((status == 0)) || { cat vobdtdim.log >&2; fail "vobdtdim refused the DTD"; }
  tool vobimp "$bin/vobimp" -ldif store.ldif -ctx "$context" -f definitions.xml
  ((status == 0)) || { cat vobimp.log >&2; fail "vobimp refused the definitions"; }
}

# zemtest -vx on DOC by FORMAT: "valid" or "invalid" in $verdict.
zemtest_verdict() {
  tool "zemtest_$(basename "$2" .xml)" "$bin/zemtest" -q -ns own -id "$2" -f "$1" -vx
  case $status in
    0) verdict=valid ;;
    2) verdict=invalid ;;
    *) cat "zemtest_$(basename "$2" .xml).log" >&2; fail "zemtest ended with $status on $2" ;;
  esac
}

# Each edit of EDITS applied to DOC: zemtest by FORMAT and the judge
# (JUDGE_ARGS after the document) agree.
same_verdicts() {
  local format=$1 doc=$2 edits=$3
  shift 3
  local count=0 name edit
  while IFS='|' read -r name edit; do
    sed "$edit" "$doc" >"$name.xml"
    ! cmp -s "$name.xml" "$doc" || fail "the edit $name changed nothing"
    local expected
    expected=$("$judge" "$name.xml" "$@" 2>"judge_$name.log")
    zemtest_verdict "$format" "$name.xml"
    [[ $verdict == "$expected" ]] ||
      { cat "zemtest_$name.log" "judge_$name.log" >&2; fail "$name: zemtest says $verdict, Xerces-C $expected"; }
    count=$((count + 1))
  done <"$edits"
  local expected
  expected=$("$judge" "$doc" "$@")
  [[ $expected == valid ]] || fail "$doc is not valid for Xerces-C"
  zemtest_verdict "$format" "$doc"
  [[ $verdict == valid ]] || { cat "zemtest_$(basename "$doc" .xml).log" >&2; fail "zemtest refused $doc"; }
  echo "$count edits of $doc judged alike"
}

# Nothing the run opened or connected to names the file or the port.
no_outside_reads() {
  local trace=$1
  ! grep -E '"/etc/passwd"|/secret\.txt|sin_port=htons\(9\)' "$trace" ||
    fail "$trace: a file or URL the document names was read"
}

case $case_name in
  schemas)
    import_all
    expect_in_log vobschim "xml schema added         own:common.xsd"
    same_verdicts ORDER order.xml order_edits.txt urn:x:orders "$work/order.xsd"
    ;;
  dtds)
    import_all
    expect_in_log vobdtdim "xml entity added         own:memo.dtd"
    same_verdicts MEMO memo.xml memo_edits.txt
    # Without validation the external subset gives its defaults.
    tool plain "$bin/zemtest" -q -ns own -id memo.xml -f MEMOTEXT -p
    ((status == 0)) || { cat plain.log >&2; fail "the DTD of MEMOTEXT was not taken"; }
    expect_in_log plain 'lang="en"'
    expect_in_log plain 'kind="internal"'
    ;;
  values)
    import_all
    # Each row: the values of i, d, t and b; then the record, or "refused"
    # and what the error names.
    rows=(
      "42|1.5|2026-12-31T23:59:59+14:00|true|42          1.5                                          2026-12-31T23:59:59.000+14:00 true "
      $'\n  42 \t| 1.5 | 2026-12-31T23:59:59Z |1|42          1.5                                          2026-12-31T23:59:59.000Z      true '
      "-2147483648|1234567890123456789012345678901234567.12|2026-01-01T00:00:00-12:00|0|-2147483648 1234567890123456789012345678901234567.12     2026-01-01T00:00:00.000-12:00 false"
      "+7|0.1234567890123456789012345678901234567891|2026-06-30T12:30:00.5-00:30|false|7           0.1234567890123456789012345678901234567891   2026-06-30T12:30:00.500-00:30 false"
      "2147483648|1|2026-01-01T00:00:00|true|refused|value '2147483648'"
      "4 2|1|2026-01-01T00:00:00|true|refused|4 2"
      "1|1|2026-01-01T00:00:00+15:00|true|refused|2026-01-01T00:00:00+15:00"
      "1|1|2026-01-01T00:00:00|yes|refused|value 'yes' is invalid boolean"
    )
    n=0
    for row in "${rows[@]}"; do
      IFS='|' read -r -d '' i d t b expected named <<<"$row" || true
      named=${named%$'\n'}
      expected=${expected%$'\n'}
      n=$((n + 1))
      printf '<VAL><i>%s</i><d>%s</d><t>%s</t><b>%s</b></VAL>' "$i" "$d" "$t" "$b" >"val$n.xml"
      tool "val$n" "$bin/zemtest" -q -ns own -id "val$n.xml" -f VALXML -m fromVal -od "val$n.dat"
      if [[ $expected == refused ]]; then
        ((status == 2)) || fail "row $n was converted"
        [[ ! -e val$n.dat ]] || fail "row $n: a refused run wrote its output"
        expect_in_log "val$n" "$named"
      else
        ((status == 0)) || { cat "val$n.log" >&2; fail "row $n was refused"; }
        [[ $(cat "val$n.dat") == "$expected" ]] || fail "row $n: [$(cat "val$n.dat")], not [$expected]"
      fi
    done
    echo "$n rows converted or refused"
    ;;
  outside)
    command -v strace >/dev/null || fail "strace is needed"
    import_all
    mkdir secret doc
    echo "NOT-FOR-THE-REPOSITORY" >secret/secret.txt
    for id in /etc/passwd file:///etc/passwd ../secret/secret.txt http://127.0.0.1:9/x.txt; do
      n=$((${n:-0} + 1))
      printf '<?xml version="1.0"?>\n<!DOCTYPE memo [<!ENTITY x SYSTEM "%s">]>\n<memo><to>&x;</to><from>a</from><body>b</body></memo>\n' "$id" >"doc/ent$n.xml"
      printf '<?xml version="1.0"?>\n<!DOCTYPE memo SYSTEM "%s">\n<memo><to>a</to><from>a</from><body>b</body></memo>\n' "$id" >"doc/dtd$n.xml"
      for doc in "doc/ent$n.xml" "doc/dtd$n.xml"; do
        for format in MEMO MEMOTEXT; do
          strace -f -qq -e trace=open,openat,connect -o "trace$n.txt" \
            "$bin/zemtest" -q -ns own -id "$doc" -f "$format" -p >"read$n.log" 2>&1 || true
          grep -qF "$doc" "trace$n.txt" || fail "the trace does not show the document read"
          no_outside_reads "trace$n.txt"
          ! grep -qF NOT-FOR-THE "read$n.log" || fail "$doc: the secret was printed"
        done
      done
      # The schema importer neither.
      printf '<!ENTITY %% p SYSTEM "%s">\n%%p;\n<!ELEMENT memo (#PCDATA)>\n' "$id" >"doc/pe$n.dtd"
      strace -f -qq -e trace=open,openat,connect -o "import$n.txt" \
        "$bin/vobschim" -ldif store.ldif -ctx "$context" -ns own "doc/pe$n.dtd" >"import$n.log" 2>&1 || true
      no_outside_reads "import$n.txt"
    done
    ! grep -qF NOT-FOR-THE store.ldif || fail "the secret went into the repository"

    # Entities nested ten deep, ten references each, named in a default.
    nest='<!ENTITY l0 "ha">'
    for level in $(seq 1 11); do
      nest+="<!ENTITY l$level \"$(printf "&l$((level - 1));%.0s" $(seq 10))\">"
    done
    printf '<!DOCTYPE zemtest [%s<!ATTLIST Message formatName CDATA "&l11;">]><zemtest><Message>x</Message></zemtest>' "$nest" >bomb.xml
    tool bomb timeout 60 "$bin/zemtest" -q -i bomb.xml -p
    ((status == 2)) || fail "the nested entities of a message list ended with $status"
    expect_in_log bomb "Entity 'l5' expands to more than 65536 characters"
    printf '%s<!ELEMENT memo (#PCDATA)><!ATTLIST memo a CDATA "&l11;">' "$nest" >bomb.dtd
    tool bombdtd timeout 60 "$bin/vobschim" -ldif store.ldif -ctx "$context" -ns own bomb.dtd
    ((status == 1)) || fail "the nested entities of a DTD file ended with $status"
    expect_in_log bombdtd "bomb.dtd': Entity 'l5' expands to more than 65536 characters"

    # Nesting far deeper than any document.
    { printf '<memo><to>a</to><from>a</from><body>'; printf '<em>%.0s' $(seq 20000); } >deep.xml
    tool deep "$bin/zemtest" -q -ns own -id deep.xml -f MEMOTEXT -p
    ((status == 2)) || fail "deep nesting ended with $status"
    expect_in_log deep "Elements are nested too deeply"

    # Encodings, references and sections: each row the file's bytes (printf
    # form), then "read" and a text the print shows, or "refused" and what
    # the error says.
    rows=(
      '\xff\xfe<\0m\0e\0m\0o\0>\0<\0t\0o\0>\0\xc4\0<\0/\0t\0o\0>\0<\0f\0r\0o\0m\0>\0a\0<\0/\0f\0r\0o\0m\0>\0<\0b\0o\0d\0y\0/\0>\0<\0/\0m\0e\0m\0o\0>\0|read|>Ä</to>'
      '<?xml version="1.0" encoding="ISO-8859-1"?><memo><to>M\xfcller</to><from>a</from><body/></memo>|read|>Müller</to>'
      '<?xml version="1.0" encoding="UTF-8"?><memo><to>M\xfcller</to><from>a</from><body/></memo>|refused|6-byte sequence'
      "<?xml version=\"1.0\" encoding=\"no-such\"?><memo><to>a</to><from>a</from><body/></memo>|refused|unable to create converter for 'NO-SUCH' encoding"
      '<memo><to>a&#0;b</to><from>a</from><body/></memo>|refused|invalid character reference'
      '<memo><to><![CDATA[a<b>&c]]></to><from>a</from><body/></memo>|read|a<b>&c'
    )
    n=0
    for row in "${rows[@]}"; do
      IFS='|' read -r bytes expected named <<<"$row"
      n=$((n + 1))
      # shellcheck disable=SC2059 # the row holds the bytes in printf form
      printf "$bytes" >"enc$n.xml"
      tool "enc$n" "$bin/zemtest" -q -ns own -id "enc$n.xml" -f MEMOTEXT -p
      if [[ $expected == refused ]]; then
        ((status == 2)) || fail "encoding row $n was read"
      else
        ((status == 0)) || { cat "enc$n.log" >&2; fail "encoding row $n was refused"; }
      fi
      expect_in_log "enc$n" "$named"
    done

    # Values of 8 MiB, and 20000 attributes.
    long=$(head -c $((8 << 20)) /dev/zero | tr '\0' x)
    printf '<memo lang="%s"><to>%s</to><from>a</from><body/></memo>' "$long" "$long" >long.xml
    tool long "$bin/zemtest" -q -ns own -id long.xml -f MEMOTEXT -od long.out
    ((status == 0)) || { head -c 2000 long.log >&2; fail "long values were refused"; }
    cmp -s long.xml long.out || fail "long values did not come back as they were"
    { printf '<memo'; for k in $(seq 20000); do printf ' a%d="v%d"' "$k" "$k"; done; printf '/>'; } >many.xml
    tool many "$bin/zemtest" -q -ns own -id many.xml -f MEMOTEXT -od many.out
    ((status == 0)) || { head -c 2000 many.log >&2; fail "many attributes were refused"; }
    cmp -s many.xml many.out || fail "many attributes did not come back as they were"
    ;;
  *) fail "no case named $case_name" ;;
esac
echo "PASS: $case_name"
