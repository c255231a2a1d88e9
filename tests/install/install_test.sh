#!/usr/bin/env bash
# Installs the build into a fresh prefix and uses it as a user would: the
# layout, the units' paths, an installed program, and a C program built
# against libpyl and libzemhf with pkg-config alone.
#   install_test.sh BUILD_DIR SOURCE_DIR SANITIZED(ON|OFF)
set -euo pipefail
build=$1 here=$2/tests/install sanitized=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
  { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install"; }
rm -f "$prefix.log"

for f in bin/vobimp bin/zemtest bin/juqapipe bin/wubxfer bin/yix bin/pwhashtool \
         lib/libpyl.so lib/libzemhf.so lib/libpylmqs5.so lib/libzemilsc.so \
         lib/pkgconfig/pyl.pc lib/pkgconfig/zemhf.pc include/quvo/pyl/pyl.h \
         include/quvo/zemhf/zemhf.h include/quvo/zemhf_export.h share/java/pyljni.jar \
         lib/systemd/system/juqapipe.service lib/systemd/system/nyfadir.service; do
  [[ -e $prefix/$f ]] || fail "$f was not installed"
done
# Build steps, benchmarks and tests stay in the build.
for f in lalr_gen tree_gen quvo_bench zemhf_tests; do
  [[ ! -e $prefix/bin/$f ]] || fail "bin/$f was installed"
done
[[ -z $(find "$prefix" -path '*/tests/*' -print -quit) ]] || fail "a test folder was installed"

grep -qx "ExecStart=$prefix/bin/juqapipe" "$prefix/lib/systemd/system/juqapipe.service" ||
  fail "juqapipe.service does not start the installed agent"
grep -q /opt/quvo "$prefix/lib/systemd/system/nyfadir.service" &&
  fail "nyfadir.service still names /opt/quvo"

# Under the sanitizers the libraries bring their runtime: a program built
# without it may load it later than first.
if [[ $sanitized == ON ]]; then
  export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0
fi

# An installed program finds the installed libraries by itself.
out=$(env -u LD_LIBRARY_PATH "$prefix/bin/pwhashtool" secret)
[[ $out == "{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=" ]] || fail "pwhashtool printed '$out'"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
flags=$(pkg-config --cflags --libs pyl zemhf) || fail "pkg-config pyl zemhf"
cc -std=c99 -Wall -Werror -o "$prefix/user_program" "$here/user_program.c" $flags \
  -Wl,-rpath,"$(pkg-config --variable=libdir pyl)" || fail "the user's program did not build"
out=$(env -u LD_LIBRARY_PATH "$prefix/user_program") || fail "the user's program said '$out'"
echo "$out"
echo "installed and used from $prefix"
