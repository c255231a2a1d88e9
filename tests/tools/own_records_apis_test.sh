#!/usr/bin/env bash
# A user's own copybook and the records a GnuCOBOL program wrote, taken
# through the helper APIs as user programs take them: the copybook made
# into a repository by samples/convert_own_records.sh (which takes the
# records through the command-line tools and compares them first), then a
# C program over the handle API, a C++ program over the object API and its
# conversions, a script-style program over the COM server and a Java
# program over the JNI bindings each bring every record back byte for byte,
# and carry a record whose texts hold NUL unchanged while its conversion to
# XML is refused naming the field; records of varying length (a table
# whose count an item holds) go the same roads.
#   own_records_apis_test.sh BIN TESTS WORK
# BIN: the built tools; TESTS: the folder of the test programs
# api_road_c, api_road_cpp, api_road_com). COBC: the GnuCOBOL compiler; JAVA: the java launcher;
# JAVA_CLASSPATH: the bindings' jars and the Java program's; JAVA_PRELOAD
# and JAVA_ASAN_OPTIONS: what the launcher preloads (the sanitizer runtime)
# and the sanitizer's settings for the JVM, if anything.
set -euo pipefail
bin=$1 tests=$2 work=$3
here=$(cd "$(dirname "$0")" && pwd)
records=$here/records
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
rm -rf -- "$work"
mkdir -p -- "$work"
work=$(cd "$work" && pwd)
export PYLFAILURETRACEDIR=$work/ffdc
mkdir -p "$PYLFAILURETRACEDIR"

"${COBC:-cobc}" -x -I "$records" -o "$work/write_api_road" "$records/write_api_road.cbl"
"$work/write_api_road" "$work/api_road.dat" "$work/api_road_nul.dat"
length=99
[[ $(stat -c %s "$work/api_road.dat") -eq $((4 * length)) ]] ||
  fail "write_api_road wrote no 4 records of $length bytes"
[[ $(stat -c %s "$work/api_road_nul.dat") -eq $length ]] || fail "write_api_road wrote no record with NUL"

bash "$here/../../samples/convert_own_records.sh" "$bin" "$records/api_road.cpy" \
  "$work/api_road.dat" "$work/cli" >"$work/cli.out" 2>&1 ||
  { cat "$work/cli.out" >&2; fail "the records did not come back through the tools"; }
grep -q "all 4 records came back unchanged" "$work/cli.out" || fail "the tools compared no records"

export PYLDIR="file://$work/cli/repository.ldif/cn=context,o=records"
export ORVANE_QUVO_COM_REGISTRY=$work/com-registry
"$bin/comregsvr" zemxhf >"$work/comregsvr.out" 2>&1 ||
  { cat "$work/comregsvr.out" >&2; fail "zemxhf could not be registered"; }

refusal="text contains not-allowed characters"
road() {
  local name=$1
  shift
  "$@" >"$work/$name.out" 2>&1 || { cat "$work/$name.out" >&2; fail "$name"; }
  cat "$work/$name.out"
}
road road_c "$tests/api_road_c" API-ROAD "$length" "$work/api_road.dat" "$work/api_road_nul.dat"
road road_cpp "$tests/api_road_cpp" API-ROAD "$length" "$work/api_road.dat" "$work/api_road_nul.dat" \
  "$refusal"
road road_com "$tests/api_road_com" API-ROAD "$length" "$work/api_road.dat" "$work/api_road_nul.dat" \
  "$refusal"
road java env ${JAVA_PRELOAD:+LD_PRELOAD=$JAVA_PRELOAD} \
  ${JAVA_ASAN_OPTIONS:+ASAN_OPTIONS=$JAVA_ASAN_OPTIONS} "$JAVA" -Xcheck:jni \
  -Djava.library.path="$bin/../lib" -cp "$JAVA_CLASSPATH" ApiRoad API-ROAD "$length" \
  "$work/api_road.dat" "$work/api_road_nul.dat" "$refusal"
jni_checked() {
  if grep -q "WARNING: JNI local refs" "$work/$1.out"; then
    fail "the Java natives held more local references than they asked for"
  fi
}
jni_checked java

# Records of varying length (a table whose count an item holds, at no row,
# at its most and at one), as GnuCOBOL writes them, each after its header.
"${COBC:-cobc}" -x -I "$records" -o "$work/write_api_odo" "$records/write_api_odo.cbl"
"$work/write_api_odo" "$work/api_odo.dat"
bash "$here/../../samples/convert_own_records.sh" --varying "$bin" "$records/api_odo.cpy" \
  "$work/api_odo.dat" "$work/odo" >"$work/odo.out" 2>&1 ||
  { cat "$work/odo.out" >&2; fail "the varying records did not come back through the tools"; }
grep -q "all 3 records came back unchanged" "$work/odo.out" || fail "the tools compared no varying records"
export PYLDIR="file://$work/odo/repository.ldif/cn=context,o=records"
: >"$work/none.dat"
road odo_c "$tests/api_road_c" API-ODO 0 "$work/api_odo.dat"
road odo_cpp "$tests/api_road_cpp" API-ODO 0 "$work/api_odo.dat" "$work/none.dat" "$refusal"
road odo_com "$tests/api_road_com" API-ODO 0 "$work/api_odo.dat" "$work/none.dat" "$refusal"
road odo_java env ${JAVA_PRELOAD:+LD_PRELOAD=$JAVA_PRELOAD} \
  ${JAVA_ASAN_OPTIONS:+ASAN_OPTIONS=$JAVA_ASAN_OPTIONS} "$JAVA" -Xcheck:jni \
  -Djava.library.path="$bin/../lib" -cp "$JAVA_CLASSPATH" ApiRoad API-ODO 0 \
  "$work/api_odo.dat" "$work/none.dat" "$refusal"
jni_checked odo_java
echo "PASS: apis"
