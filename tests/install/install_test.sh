#!/usr/bin/env bash
# Installs the build, staged with DESTDIR, into a fresh prefix with a blank
# in it and uses it as a user would: the layout, the units' paths, every
# installed program's help, plug-ins loaded by name, a C program built
# against libpyl and libzemhf, a C++
# program that converts through libzemphfc, a COM client and a messaging
# program over the ActiveX server, each with pkg-config alone, and the C
# program and the COM client again from a CMake project of the user's; every
# pkg-config file alone builds a program and requires only what its headers
# include (headers_test.sh compiles the installed headers); a C program's misused
# handles, a COM client's odd VARIANTs and a connector plug-in of the
# user's, loaded and then run inside a connector started from the prefix;
# the install manifest names every installed file and the install's own list
# removes it moved; a staged install for
# /usr under a closing umask (open folders, the units' home in /var/lib);
# the installed READMEs name only READMEs installed with them, and each
# installed program, library and jar comes with its own README;
# every installed binary finds its libraries; the tree moved to
# another prefix still runs, the sample scripts (the sample repository among
# them, run through links to them as well) and a user function library of
# the user's called by a stored map with the source and build trees hidden,
# a slapd of the user's over
# the installed directory schema, a RabbitMQ broker through the broker's
# transport exit, the monitoring agent counting the sample
# road's requests through the monitoring exit, Java programs over the
# helper functions, the conversion service classes and the messaging
# natives and a CMake project over find_package(Quvo) with it too, and the
# components it finds or refuses.
#   install_test.sh BUILD_DIR SOURCE_DIR SANITIZED(ON|OFF)
set -euo pipefail
build=$1 here=$2/tests/install sanitized=$3 thread_sanitized=${4:-OFF}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A packager's staged install (DESTDIR), moved to its prefix, which holds a
# blank; made under a umask that would leave everything writable to all.
prefix="$root/quvo home"
(umask 000 && DESTDIR="$root/stage" cmake --install "$build" --prefix "$prefix") \
  >"$root/install.log" 2>&1 || { cat "$root/install.log" >&2; fail "cmake --install"; }
# The modes are the install's own: folders and programs 0755, libraries
# 0644 (CMake's default on Debian, whose policy it is) or 0755, every other
# file 0644, all of it the installer's.
while IFS= read -r line; do
  mode=${line%% *} path=${line#* }
  case $path in
    */bin/* | */share/quvo/samples/*.sh) want=755 ;;
    */lib/*.so | */lib/*.so.*) want="644|755" ;;
    *) want=644 ;;
  esac
  [[ -d $path ]] && want=755
  [[ "|$want|" == *"|$mode|"* ]] || fail "${path#"$root/stage"} has the mode $mode, not $want"
done < <(find "$root/stage" ! -type l -printf '%m %p\n')
[[ -z $(find "$root/stage" ! -user "$(id -u)" -print -quit) ]] ||
  fail "installed files belong to another user"
# The install manifest names every file the install made (without DESTDIR),
# generated ones (the units) too, so that removing what it lists uninstalls
# all of it.
manifest=$build/install_manifest.txt
diff <(sort "$manifest") <(cd "$root/stage" && find "${prefix#/}" ! -type d | sed 's|^|/|' | sort) \
  >"$root/manifest.diff" ||
  { cat "$root/manifest.diff" >&2; fail "install_manifest.txt is not what the install made"; }
mv "$root/stage$prefix" "$prefix"
rm -rf "$root/stage"
# A packager's install for the system prefix /usr, staged, under a umask
# that would close every folder it makes to all but its owner: the folders
# it makes are open to all, one that was there keeps its mode, nothing
# lands outside the prefix, and the units run the programs from /usr/bin
# with the agents' home in /var/lib/quvo (made by systemd as the state
# folder) and the settings file in /etc/quvo, since /usr is read-only and
# shared.
system=$root/system
mkdir -p "$system/usr/share"
chmod 750 "$system/usr/share"
(umask 077 && DESTDIR="$system" cmake --install "$build" --prefix /usr) >"$root/install.log" 2>&1 ||
  { cat "$root/install.log" >&2; fail "cmake --install --prefix /usr"; }
closed=$(cd "$system" && find usr -type d ! -perm 755 -printf '%m %p\n')
[[ $closed == "750 usr/share" ]] || fail "the install for /usr left these folders so: $closed"
outside=$(cd "$system" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[[ -z $outside ]] || fail "the install for /usr put these outside it: $outside"
for agent in juqapipe nyfadir; do
  unit=$system/usr/lib/systemd/system/$agent.service
  for line in "ExecStart=/usr/bin/$agent" "ExecStop=/usr/bin/$agent SHUTDOWN" \
    Environment=ORVANE_HOME=/var/lib/quvo Environment=ORVANE_QUVO_HOME=/var/lib/quvo \
    Environment=ORVANE_QUVO_SETTINGS=/etc/quvo/quvo.conf StateDirectory=quvo; do
    grep -qxF "$line" "$unit" ||
      fail "$agent.service for /usr lacks '$line': $(grep -e ^Exec -e ^Env -e ^State "$unit")"
  done
  grep -F /usr "$unit" | grep -qv '^Exec' && fail "$agent.service for /usr keeps the home in /usr: $(cat "$unit")"
done
rm -rf "$system"
# An install straight into a prefix, named relative to the folder it runs
# in, again over itself (an update in place), then moved and removed by
# the list it holds: nothing is left but folders.
plain=$root/plain
# Every file, its mode and its bytes.
snapshot() { (cd "$plain" && find . -printf '%p %m %y\n' | sort && find . -type f -exec md5sum {} + | sort); }
# The second as an upgrade from an earlier install that listed files this
# one no longer makes: it removes those it listed from the prefix, and
# keeps a file its list names above the prefix.
list=share/quvo/install_manifest.txt
# listed as | made at (from the prefix) | kept
earlier=(
  "lib/libquvogone.so|lib/libquvogone.so|no"
  "include/quvo/gone/gone.h|include/quvo/gone/gone.h|no"
  "../outside.txt|../outside.txt|yes"
  # A listed name beyond ASCII is one name, and a user's file that a part
  # of it would name stays.
  "share/quvo/naïve.txt|share/quvo/naïve.txt|no"
  "|ve.txt|yes"
)
for pass in first second; do
  (cd "$root" && cmake --install "$build" --prefix plain) >"$root/install.log" 2>&1 ||
    { cat "$root/install.log" >&2; fail "the $pass cmake --install without DESTDIR"; }
  snapshot >"$root/$pass.tree"
  [[ $pass == first ]] || break
  for entry in "${earlier[@]}"; do
    IFS='|' read -r listed made _ <<<"$entry"
    mkdir -p "$(dirname "$plain/$made")"
    echo earlier >"$plain/$made"
    echo "$listed" >>"$plain/$list"
  done
done
for entry in "${earlier[@]}"; do
  IFS='|' read -r _ made kept <<<"$entry"
  if [[ $kept == yes ]]; then
    [[ -e $plain/$made ]] || fail "the upgrade removed $made, listed above the prefix"
  else
    [[ ! -e $plain/$made ]] || fail "the upgrade left $made, which it no longer installs"
  fi
done
rm -f "$root/outside.txt" "$plain/ve.txt"
rmdir "$plain/include/quvo/gone"
snapshot >"$root/second.tree"
[[ -x $plain/bin/pwhashtool && -e $plain/lib/cmake/Quvo/QuvoConfig.cmake ]] ||
  fail "the install over an install lost files"
diff "$root/first.tree" "$root/second.tree" >&2 || fail "the install over an install changed the tree"
# systemd runs programs by absolute paths only.
grep -qxF "ExecStart=$plain/bin/juqapipe" "$plain/lib/systemd/system/juqapipe.service" ||
  fail "juqapipe.service of a relative prefix: $(grep ^ExecStart "$plain/lib/systemd/system/juqapipe.service")"
# The install's own list names the same files from the prefix, so that it
# removes the install moved and with the build gone.
plain_manifest=$(cd "$root" && pwd -P)/plain/
diff <(sed "s|^$plain_manifest||" "$manifest" | sort) <(sort "$plain/$list") >"$root/list.diff" ||
  { cat "$root/list.diff" >&2; fail "$list is not what the install made"; }
mv "$plain" "$root/plain moved"
plain="$root/plain moved"
(cd "$plain" && xargs -d '\n' rm -f -- <"$list")
left=$(find "$plain" ! -type d)
[[ -z $left ]] || fail "the listed files removed, these stay: $left"
rm -rf "$plain"
# pkg-config escapes the prefix's blank; the shell reads the words back.
words=()
pkg_words() {
  local out
  out=$(pkg-config "$@") || fail "pkg-config $*"
  eval "words=($out)"
}

for f in bin/vobimp bin/zemtest bin/juqapipe bin/wubxfer bin/yix bin/pwhashtool \
         lib/libpyl.so lib/libzemhf.so lib/libpylmqs5.so lib/libzemilsc.so \
         lib/pkgconfig/pyl.pc lib/pkgconfig/zemhf.pc lib/cmake/Quvo/QuvoConfig.cmake \
         lib/cmake/Quvo/QuvoConfigVersion.cmake include/quvo/pyl/pyl.h \
         include/quvo/zemhf/zemhf.h include/quvo/zemhf_export.h share/java/pyljni.jar \
         share/java/vobjni.jar lib/systemd/system/juqapipe.service lib/systemd/system/nyfadir.service \
         share/quvo/samples/convert_own_records.sh share/quvo/samples/filetransfer/move_files.sh \
         share/quvo/scripts/help.sh share/quvo/directory/messaging.schema share/doc/quvo/README.md; do
  [[ -e $prefix/$f ]] || fail "$f was not installed"
done
# The installed file-transfer README names only files installed beside it,
# apart from those it says are not.
ft=$prefix/share/quvo/samples/filetransfer
while IFS= read -r named; do
  [[ -e $ft/$named ]] || grep -qF "\`$named\`, which is not installed" "$ft/README.md" ||
    fail "the installed filetransfer README names $named, which is not installed"
done < <(grep -o '`[A-Za-z0-9_.-]*\.\(ldif\|txt\|sh\)`' "$ft/README.md" | tr -d '`' | sort -u)
# The installed READMEs name only READMEs installed with them, from their
# own folder or from the documentation folder's top, as in the source tree.
doc=$prefix/share/doc/quvo
readmes=0
while IFS= read -r readme; do
  readmes=$((readmes + 1))
  while IFS= read -r named; do
    [[ -f ${readme%/*}/$named || -f $doc/$named ]] ||
      fail "the installed ${readme#"$doc/"} names $named, which is not installed"
  done < <(grep -o "\`[A-Za-z0-9_./-]*\\.md\`" "$readme" | tr -d '`' | sort -u)
done < <(find "$doc" -name '*.md')
((readmes > 1)) || fail "only $readmes README in share/doc/quvo"
grep -qF 'which the install' "$doc/README.md" || fail "the installed README does not say where the source tree's files are"
# Each installed program, library and Java archive whose folder of its
# name in the source tree has a README comes with that README, which the
# guide's table names for it.
declare -A own_readmes=()
while IFS= read -r readme; do
  folder=${readme%/README.md}
  own_readmes[${folder##*/}]+="${readme#"$2/"}"$'\n'
done < <(find "$2" \( -path "$2/tests" -o -path "$build" -o -name '.*' \) -prune -o -name README.md -print)
for f in "$prefix"/bin/* "$prefix"/lib/lib*.so "$prefix"/share/java/*.jar; do
  name=${f##*/} name=${name#lib} name=${name%.so} name=${name%.jar}
  while IFS= read -r own; do
    [[ -z $own || -f $doc/$own ]] || fail "${f#"$prefix/"} is installed without $own"
  done <<<"${own_readmes[$name]:-}"
done
# Build steps, benchmarks and tests stay in the build.
for f in lalr_gen tree_gen quvo_bench zemhf_tests hoz_test_agent pylo_peer pylx_peer; do
  [[ ! -e $prefix/bin/$f ]] || fail "bin/$f was installed"
done
[[ -z $(find "$prefix" -path '*/tests/*' -print -quit) ]] || fail "a test folder was installed"
# Programs the tests start are built beside the tests, not in bin.
for f in "$prefix"/bin/*; do
  [[ -e $build/bin/${f##*/} ]] || fail "bin/${f##*/} was installed, but is no program of the build's bin"
done

# Installed binaries find their libraries beside themselves only: no RUNPATH
# names the build tree or another absolute folder, no dynamic entry names
# the build or the source tree, and each library a binary needs is found,
# the project's own in the prefix, none from the build or the system.
source_tree=$(cd "$2" && pwd -P) build_tree=$(cd "$build" && pwd -P)
for f in "$prefix"/bin/* "$prefix"/lib/*.so*; do
  [[ -L $f ]] || ! readelf -h "$f" >/dev/null 2>&1 && continue
  runpath=$(readelf -d "$f" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  [[ $runpath == '$ORIGIN' || $runpath == '$ORIGIN/../lib' ]] ||
    fail "${f#"$prefix/"} has the RUNPATH '$runpath'"
  readelf -d "$f" | grep -qF -e "$source_tree" -e "$build_tree" &&
    fail "${f#"$prefix/"} names the build or source tree: $(readelf -d "$f" | grep -F -e "$source_tree" -e "$build_tree")"
  while read -r needed found; do
    [[ $found != "not found" ]] || fail "${f#"$prefix/"} does not find $needed"
    [[ ! -e $prefix/lib/$needed || $found -ef $prefix/lib/$needed ]] ||
      fail "${f#"$prefix/"} loads $needed from $found"
  done < <(env -u LD_LIBRARY_PATH ldd "$f" |
    sed -n -e 's/^\s*\(\S*\) => \(.*\) (0x[0-9a-f]*)$/\1 \2/p' -e 's/^\s*\(\S*\) => not found$/\1 not found/p')
done
# Library names as a packager expects them: a library that binaries link is
# the file lib<name>.so.<major>.<minor> with the SONAME lib<name>.so.<major>,
# a link of that name to it and the development link lib<name>.so; a
# plug-in or a library loaded by its file name (Java natives, COM servers)
# is lib<name>.so alone. No program and no versioned library needs an
# unversioned library of the install's, which would tie it to whatever file
# comes under that generic name.
soname() { readelf -d "$1" | sed -n 's/.*(SONAME).*\[\(.*\)\]$/\1/p'; }
for f in "$prefix"/lib/lib*; do
  [[ -L $f ]] && continue
  name=${f##*/}
  if [[ $name =~ ^(lib.+\.so)\.([0-9]+)\.[0-9]+$ ]]; then
    needed_as=${BASH_REMATCH[1]}.${BASH_REMATCH[2]} link=${BASH_REMATCH[1]}
    [[ $(soname "$f") == "$needed_as" ]] || fail "$name has the SONAME '$(soname "$f")', not $needed_as"
    for other in "$needed_as" "$link"; do
      [[ -L $prefix/lib/$other && $prefix/lib/$other -ef $f ]] || fail "lib/$other is no link to $name"
    done
  elif [[ $name == lib*.so ]]; then
    [[ $(soname "$f") == "$name" ]] || fail "$name has the SONAME '$(soname "$f")'"
  else
    fail "lib/$name is named neither lib<name>.so.<major>.<minor> nor lib<name>.so"
  fi
done
for f in "$prefix"/bin/* "$prefix"/lib/lib*.so.*.*; do
  [[ -L $f ]] || ! readelf -h "$f" >/dev/null 2>&1 && continue
  while read -r needed; do
    [[ ! -e $prefix/lib/$needed || $needed =~ \.so\.[0-9]+$ ]] ||
      fail "${f#"$prefix/"} needs the unversioned $needed"
  done < <(readelf -d "$f" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
done

# Nor does any installed text file: header, pkg-config file, package file,
# unit or script.
named=$(grep -rIlF -e "$source_tree" -e "$build_tree" "$prefix" || true)
[[ -z $named ]] || fail "these installed files name the build or source tree: $named"
# Nor does the code of any installed binary: its texts (__FILE__ in
# messages) and data. Its debugging information does, as a debugger needs.
for f in "$prefix"/bin/* "$prefix"/lib/*.so*; do
  [[ -L $f ]] || ! readelf -h "$f" >/dev/null 2>&1 && continue
  named=$(readelf -p .rodata -p .data.rel.ro -p .data "$f" 2>/dev/null |
    grep -F -e "$source_tree" -e "$build_tree" | head -3 || true)
  [[ -z $named ]] || fail "${f#"$prefix/"} names the build or source tree in its code: $named"
done

# systemd splits a unit's lines at blanks: the prefix is quoted there.
#   check_units PREFIX
check_units() {
  local units=$1/lib/systemd/system agent out
  for agent in juqapipe nyfadir; do
    grep -qxF "ExecStart=\"$1/bin/$agent\"" "$units/$agent.service" ||
      fail "$agent.service does not start $1/bin/$agent: $(grep ^Exec "$units/$agent.service")"
    grep -qxF "Environment=\"ORVANE_QUVO_HOME=$1\"" "$units/$agent.service" ||
      fail "$agent.service does not set the home $1: $(grep ^Env "$units/$agent.service")"
    grep -q /opt/quvo "$units/$agent.service" && fail "$agent.service still names /opt/quvo"
  done
  [[ $(cd "$units" && find . -mindepth 1 -printf '%m %p\n' | sort) == \
    $'644 ./juqapipe.service\n644 ./nyfadir.service' ]] ||
    fail "$units holds: $(cd "$units" && find . -mindepth 1 -printf '%m %p\n')"
  if command -v systemd-analyze >/dev/null; then
    out=$(systemd-analyze verify "$units/juqapipe.service" "$units/nyfadir.service" 2>&1) ||
      fail "systemd refuses the units of $1: $out"
  fi
  return 0
}
check_units "$prefix"

# Under the sanitizers the libraries bring their runtime: a program built
# without it may load it later than first.
if [[ $sanitized == ON ]]; then
  export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0
fi

# An installed program finds the installed libraries by itself.
out=$(env -u LD_LIBRARY_PATH "$prefix/bin/pwhashtool" secret)
[[ $out == "{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=" ]] || fail "pwhashtool printed '$out'"

# Each installed program answers its help from the prefix alone, from
# another folder and with nothing of the build in its environment.
clean=(env -i PATH=/usr/bin:/bin ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS})
for f in "$prefix"/bin/*; do
  out=$(cd / && "${clean[@]}" "$f" --help </dev/null 2>&1) || fail "${f##*/} --help: $out"
  [[ $out == *sage* || $out == *"command files"* ]] || fail "${f##*/} --help printed '$out'"
  # An option it does not know fails and is named, without a sanitizer's
  # report. The agents refuse a command line they cannot take before they
  # look for a running agent (the directory-server agent takes none), and
  # the command files hand every argument to the control program they name:
  # each fails and says why.
  status=0
  out=$(cd / && "${clean[@]}" ORVANE_HOME="$root/no-agent" timeout 60 "$f" --no-such-option \
    </dev/null 2>&1) || status=$?
  ((status != 0 && status != 124)) || fail "${f##*/} --no-such-option ended with $status: $out"
  [[ $out == *no-such-option* || $out == *"no agent is running to take the command"* ||
    $out == *YIX_FIXCONNECTOR_CONTROL* || $out == *"carries out no commands"* ]] || fail "${f##*/} --no-such-option printed '$out'"
  [[ $out != *Sanitizer* && $out != *"runtime error"* ]] || fail "${f##*/} --no-such-option: $out"
done
# So does each installed sample script, by its own path and through a link
# to it from a folder of the user's (a bin on PATH), and one given no
# arguments or an option it does not know ends with 2 and its usage.
mkdir -p "$root/links"
while IFS= read -r installed; do
  ln -s "$installed" "$root/links/${installed##*/}"
  for f in "$installed" "$root/links/${installed##*/}"; do
    out=$(cd / && "${clean[@]}" "$f" --help </dev/null 2>&1) || fail "$f --help: $out"
    [[ -n $out ]] || fail "$f --help printed nothing"
    for given in "without arguments" -x; do
      given_words=()
      [[ $given == -* ]] && given_words=("$given")
      status=0
      out=$(cd / && "${clean[@]}" "$f" "${given_words[@]}" </dev/null 2>&1) || status=$?
      if ((status != 2)) || [[ $out != *"usage: ${f##*/}"* ]]; then
        fail "$f $given ended with $status: $out"
      fi
    done
  done
done < <(find "$prefix/share/quvo/samples" -name '*.sh')

# Plug-ins loaded by name come from the prefix: the check tool's full check
# loads zemmdr and zemconv, the exception-message server the directory exit
# pylldap and the transport exit pylmqs5 that the sample directory names.
work=$prefix/work
mkdir -p "$work/qmgr"
printf '%s\n' "dn: dc=test" "objectclass: domain" "dc: test" "" "dn: dc=Vela,dc=test" \
  "objectclass: domain" "dc: Vela" "" "dn: dc=Context,dc=Vela,dc=test" "objectclass: domain" \
  "dc: Context" "" "dn: cn=ctx,dc=Context,dc=Vela,dc=test" "objectclass: context" "cn: ctx" \
  "commonroot: dc=test" "namespace: ns1" "version: 320" >"$work/store.ldif"
out=$(cd "$work" && "${clean[@]}" PYLNODENAME=none "$prefix/bin/vobcheck" -ldif store.ldif \
  -ctx cn=ctx,dc=Context,dc=Vela,dc=test 2>&1) || fail "vobcheck from the prefix: $out"
[[ $out == *"vobcheck done"* ]] || fail "vobcheck from the prefix printed '$out'"
# The runtime part alone, as a packager splits off the development links:
# the check tool's full check still loads zemmdr and zemconv by name.
runtime=$root/runtime
cp -al "$prefix" "$runtime"
find "$runtime/lib" -maxdepth 1 -type l -name 'lib*.so' -delete
out=$(cd / && "${clean[@]}" PYLNODENAME=none "$runtime/bin/vobcheck" -ldif "$runtime/work/store.ldif" \
  -ctx cn=ctx,dc=Context,dc=Vela,dc=test 2>&1) || fail "vobcheck without the development links: $out"
[[ $out == *"vobcheck done"* ]] || fail "vobcheck without the development links printed '$out'"
rm -rf "$runtime"
cp "$2/samples/sample.ldif" "$work/sample.ldif"
out=$(cd "$work" && "${clean[@]}" PYLDIR="file://$work/sample.ldif/cn=context,o=demo" \
  PYLDIREXITS=pylldap PYLNODENAME=DEMONODE PYLMQS_QMGR=DEMOQM PYLMQS_QMGRDIR="$work/qmgr" \
  NLS1_LOCALEDIR=/usr/share/locale PYLFAILURETRACEDIR="$work" \
  timeout 60 "$prefix/bin/pylems" -e DEMOSERVER -v 2>&1) || fail "pylems from the prefix: $out"
[[ $out == *"EMS Server ending"* ]] || fail "pylems from the prefix printed '$out'"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
pkg_words --variable=libdir pyl
libdir=${words[0]}
# Every pkg-config file builds and runs a program alone: it calls one
# function the library exports and keeps every inline function the
# library's headers define, so a library those call that the file does not
# name fails the link.
probe=$root/probe
mkdir -p "$probe"
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  name=$(basename "$pc" .pc)
  symbol=$(nm -D --defined-only "$libdir/lib$name.so" | awk '$2 == "T" && $3 !~ /^_(init|fini)$/ && !n++ {print $3}')
  [[ -n $symbol ]] || fail "lib$name.so exports no function"
  {
    if [[ -d $prefix/include/quvo/$name ]]; then
      (cd "$prefix/include/quvo" && find "$name" -name '*.h' | sort | sed 's/.*/#include "&"/')
    fi
    echo "extern \"C\" void quvo_probe() __asm__(\"$symbol\");"
    echo 'int main(int argc, char**) { if (argc < 0) quvo_probe(); return 0; }'
  } >"$probe/$name.cpp"
  pkg_words --cflags --libs "$name"
  c++ -std=c++20 -fkeep-inline-functions -o "$probe/$name" "$probe/$name.cpp" "${words[@]}" \
    -Wl,-rpath,"$libdir" >"$probe/$name.log" 2>&1 ||
    { cat "$probe/$name.log" >&2; fail "a program did not build with pkg-config --cflags --libs $name alone"; }
  out=$(cd / && "${clean[@]}" "$probe/$name" 2>&1) || fail "the program of $name.pc said '$out'"
  # Requires names the libraries whose headers its headers include (a
  # program can call nothing else of theirs); what it links beyond that is
  # Requires.private, only for a static link (--static). Seen here for the
  # libraries whose headers have a folder of their name; the directory
  # API's folder holds the classes of its implementation pylldci too.
  [[ -d $prefix/include/quvo/$name ]] || continue
  pkg_words --cflags "$name"
  reached=" "
  while IFS= read -r header; do
    case $header in
      */include/quvo/pylldc/*) reached+="pylldc pylldci " ;;
      */include/quvo/*/*) folder=${header##*/include/quvo/} && reached+="${folder%%/*} " ;;
      *_export.h) header=${header##*/} && reached+="${header%_export.h} " ;;
    esac
  done < <(c++ -std=c++20 -fsyntax-only -H "$probe/$name.cpp" "${words[@]}" 2>&1 >/dev/null |
    sed -n 's/^\.\.* //p')
  while read -r required _; do
    if [[ -e $libdir/lib$required.so && $reached != *" $required "* ]]; then
      fail "$name.pc requires $required, which its headers do not include"
    fi
  done < <(pkg-config --print-requires "$name")
done
# The directory API's route class lives in the directory layer library.
pkg_words --cflags --libs pylldc
c++ -std=c++17 -Wall -Wextra -Werror -o "$prefix/user_route" "$here/user_route.cpp" "${words[@]}" \
  -Wl,-rpath,"$libdir" || fail "the user's directory program did not build"
out=$(cd / && "${clean[@]}" "$prefix/user_route" 2>&1) || fail "the user's directory program said '$out'"
[[ $out == "route done" ]] || fail "the user's directory program said '$out'"
pkg_words --cflags --libs pyl zemhf
flags=("${words[@]}")
cc -std=c99 -Wall -Wextra -pedantic -Werror -o "$prefix/user_program" "$here/user_program.c" "${flags[@]}" \
  -Wl,-rpath,"$libdir" || fail "the user's program did not build"
out=$(env -u LD_LIBRARY_PATH "$prefix/user_program") || fail "the user's program said '$out'"
echo "$out"
# The installed headers of the directory API and the repository stand on
# their own: each compiles with the flags of its library and nothing else.
for library in pylldc pylfldc vobcore; do
  pkg_words --cflags "$library"
  flags=("${words[@]}")
  while IFS= read -r header; do
    echo "#include \"${header#"$prefix/include/quvo/"}\"" |
      c++ -std=c++20 -fsyntax-only -x c++ "${flags[@]}" - ||
      fail "the installed header ${header#"$prefix/include/quvo/"} does not compile"
  done < <(find "$prefix/include/quvo/$library" -name '*.h' | sort)
done
# An export header goes with its library's headers only: a library that
# users never compile against (loaded through the JVM or COM, or one whose
# members another library's headers declare) installs none.
for header in "$prefix"/include/quvo/*_export.h; do
  name=$(basename "$header")
  [[ -d $prefix/include/quvo/${name%_export.h} ]] ||
    grep -rqF --include='*.h' --exclude="$name" "$name" "$prefix/include/quvo" ||
    fail "${header#"$prefix/"} was installed without headers"
done
# A C++ program that converts messages names zemphfc alone: the member it
# calls is declared in zemphf's header and defined in zemphfc.
pkg_words --cflags --libs zemphfc
flags=("${words[@]}")
c++ -std=c++17 -Wall -Werror -o "$prefix/user_convert" "$here/user_convert.cpp" "${flags[@]}" \
  -Wl,-rpath,"$libdir" || fail "the user's C++ program did not build"
out=$(cd / && "${clean[@]}" "$prefix/user_convert") || fail "the user's C++ program said '$out'"
[[ $out == "convert refused: ZEMRC_INVALID_MESSAGE" ]] || fail "the user's C++ program said '$out'"
echo "$out"
# A COM client compiles as the layer does (without strict aliasing: COM
# hands interface pointers out through void**) and reaches a server that
# the installed registration tool put into a store of its own.
pkg_words --cflags --libs com
flags=("${words[@]}")
pkg_words --cflags pylo
[[ " ${words[*]} " == *" -fno-strict-aliasing "* ]] ||
  fail "pkg-config --cflags pylo lacks -fno-strict-aliasing"
[[ " ${flags[*]} " == *" -fno-strict-aliasing "* ]] || fail "pkg-config --cflags com lacks -fno-strict-aliasing"
c++ -std=c++20 -Wall -Werror -o "$prefix/user_com_client" "$here/user_com_client.cpp" "${flags[@]}" \
  -Wl,-rpath,"$libdir" || fail "the user's COM client did not build"
# The COM servers' type library headers (the interfaces, IIDs and CLSIDs a
# client binds to early) compile with the COM layer's flags alone.
for header in zemxhf/zemxhf.h pylx/velaxlib.h; do
  [[ -e $prefix/include/quvo/$header ]] || fail "$header was not installed"
  echo "#include \"$header\"" | c++ -std=c++20 -fsyntax-only -x c++ "${flags[@]}" - ||
    fail "the installed header $header does not compile"
done
store=(ORVANE_QUVO_COM_REGISTRY="$prefix/work/com-registry")
out=$(cd / && "${clean[@]}" "${store[@]}" "$prefix/bin/comregsvr" zemxhf 2>&1) ||
  fail "comregsvr zemxhf: $out"
out=$(cd / && "${clean[@]}" "${store[@]}" "$prefix/user_com_client") ||
  fail "the user's COM client said '$out'"
[[ $out == "com client done" ]] || fail "the user's COM client said '$out'"
echo "$out"
# The same two programs from a CMake project of the user's, which finds the
# libraries through pkg-config in the prefix with its blank.
if ! { cmake -S "$here/user_cmake" -B "$root/user_cmake" -G Ninja -DUSER_SOURCES="$here" &&
  cmake --build "$root/user_cmake"; } >"$root/user_cmake.log" 2>&1; then
  cat "$root/user_cmake.log" >&2
  fail "the user's CMake project did not build"
fi
out=$(env -u LD_LIBRARY_PATH "$root/user_cmake/user_program") ||
  fail "the user's CMake-built program said '$out'"
out=$(cd / && "${clean[@]}" "${store[@]}" "$root/user_cmake/user_com_client") ||
  fail "the user's CMake-built COM client said '$out'"
[[ $out == "com client done" ]] || fail "the user's CMake-built COM client said '$out'"
out=$(cd / && "${clean[@]}" "$root/user_cmake/user_route" 2>&1) ||
  fail "the user's CMake-built directory program said '$out'"
# A messaging program over the ActiveX server, bound late and early (the
# installed type library header): it starts itself again as the business
# element and talks to it across the embedded queue manager, with the
# object-API sessions' directory.
c++ -std=c++20 -Wall -Werror -o "$prefix/user_pylx_client" "$here/user_pylx_client.cpp" "${flags[@]}" \
  -Wl,-rpath,"$libdir" || fail "the user's pylx client did not build"
out=$(cd / && "${clean[@]}" "${store[@]}" "$prefix/bin/comregsvr" pylx 2>&1) ||
  fail "comregsvr pylx: $out"
# Odd VARIANTs by IDispatch: arrays with other lower bounds, references,
# missing and empty optional arguments, named arguments, refused shapes.
c++ -std=c++17 -Wall -Wextra -Werror -o "$prefix/user_com_variants" "$here/user_com_variants.cpp" \
  "${flags[@]}" -Wl,-rpath,"$libdir" || fail "the user's COM variants client did not build"
out=$(cd / && "${clean[@]}" "${store[@]}" "$prefix/user_com_variants" 2>&1) ||
  fail "the user's COM variants client said '$out'"
[[ $out == "com variants done" ]] || fail "the user's COM variants client said '$out'"
echo "$out"
home=$prefix/work/sessions
mkdir -p "$home/etc" "$home/ffdc" "$home/qmgr"
cp "$2/tests/pylo/pylo.ldif" "$home/etc/pylo.ldif"
# An exception message goes without a format and is read as native: its
# numbered format 0 needs a description.
printf '%s\n' "" "dn: cn=pylMsg00000000,dc=MessageDescription,dc=Vela,o=demo" \
  "objectClass: MessageDescription" "cn: pylMsg00000000" "messagetype: binary" \
  >>"$home/etc/pylo.ldif"
sessions=(ORVANE_QUVO_HOME="$home" PYLDIR="file://$home/etc/pylo.ldif/cn=context,o=demo"
  PYLDIREXITS=pylldap PYLNODENAME=OMNODE PYLMQS_QMGRDIR="$home/qmgr"
  PYLFAILURETRACEDIR="$home/ffdc" NLS1_LOCALEDIR=/usr/share/locale)
out=$(cd / && "${clean[@]}" "${store[@]}" "${sessions[@]}" timeout 240 \
  "$prefix/user_pylx_client" 2>&1) || fail "the user's pylx client said '$out'"
[[ $out == *"pylx client done" ]] || fail "the user's pylx client said '$out'"
echo "pylx client done"
# The same road through the object API from C++17, with the flags of pylo
# alone, the library's checked assertions and the sanitizers of the user's
# own (the thread sanitizer where the build has it: the two runtimes do not
# mix in one process).
pkg_words --cflags --libs pylo
flags=("${words[@]}")
user_sanitizers=("-fsanitize=address,undefined" -fno-sanitize-recover=undefined)
[[ $thread_sanitized == ON ]] && user_sanitizers=(-fsanitize=thread)
c++ -std=c++17 -Wall -Werror -D_GLIBCXX_ASSERTIONS "${user_sanitizers[@]}" \
  -o "$prefix/user_pylo_client" "$here/user_pylo_client.cpp" "${flags[@]}" \
  -Wl,-rpath,"$libdir" || fail "the user's pylo client did not build"
out=$(cd / && "${clean[@]}" "${sessions[@]}" timeout 240 "$prefix/user_pylo_client" 2>&1) ||
  fail "the user's pylo client said '$out'"
[[ $out == *"pylo client done" ]] || fail "the user's pylo client said '$out'"
echo "pylo client done"
# A C program over the messaging API, C11 and pedantic: NULL arguments and
# ended or made-up connection and queue handles are refused with their
# codes, and an answer to an ended client is a suppressed message. Its queue
# manager is its own, so that no request of another program waits there.
pkg_words --cflags --libs pyl
# It starts a thread: beside thread-sanitized libraries the thread must come
# from that runtime, so the program is built with it too.
thread_runtime=()
[[ $thread_sanitized == ON ]] && thread_runtime=(-fsanitize=thread)
cc -std=c11 -Wall -Wextra -pedantic -Werror "${thread_runtime[@]}" -o "$prefix/user_handles" \
  "$here/user_handles.c" "${words[@]}" -Wl,-rpath,"$libdir" ||
  fail "the user's C handles program did not build"
mkdir -p "$home/qmgr-handles"
out=$(cd / && "${clean[@]}" "${sessions[@]}" PYLMQS_QMGRDIR="$home/qmgr-handles" timeout 120 \
  "$prefix/user_handles" 2>&1) ||
  fail "the user's C handles program said '$out'"
[[ $out == *"handles done" ]] || fail "the user's C handles program said '$out'"
echo "handles done"
# The same for the helper-function handle API: handles of a closed message,
# null and made-up ones are refused with their codes, a format missing from
# the check tool's directory with the repository family's.
pkg_words --cflags --libs zemhf
cc -std=c11 -Wall -Wextra -pedantic -Werror -o "$prefix/user_zem_handles" "$here/user_zem_handles.c" \
  "${words[@]}" -Wl,-rpath,"$libdir" || fail "the user's C helper-function program did not build"
out=$(cd / && "${clean[@]}" PYLDIR="file://$work/store.ldif/cn=ctx,dc=Context,dc=Vela,dc=test" \
  PYLNODENAME=none "$prefix/user_zem_handles" 2>&1) ||
  fail "the user's C helper-function program said '$out'"
[[ $out == "zem handles done" ]] || fail "the user's C helper-function program said '$out'"
echo "$out"
# A connector plug-in of the user's (the echo plug-in of the connector
# tests) and its message library, built against the framework's installed
# headers with pkg-config alone, export their entries only and load.
plugin=$root/plugin
mkdir -p "$plugin"
for part in echo_plugin_library:yixfw320:libuserecho echo_messages:yixerf:libuserechomsg; do
  IFS=: read -r source module library <<<"$part"
  pkg_words --cflags --libs "$module"
  c++ -std=c++17 -Wall -Wextra -Werror -fPIC -shared -fvisibility=hidden \
    -o "$plugin/$library.so" "$2/tests/connector_process/$source.cpp" "${words[@]}" \
    -Wl,-rpath,"$libdir" || fail "the user's $library.so did not build"
done
exported=$(nm -D --defined-only "$plugin/libuserecho.so" "$plugin/libuserechomsg.so" |
  awk '$2 == "T" && $3 !~ /^_(init|fini)$/ {print $3}' | sort | tr '\n' ' ')
[[ $exported == "PlugInInit yixGetPMsgCfg " ]] || fail "the user's plug-in exports $exported"
pkg_words --cflags --libs yixfw320 yixerf
c++ -std=c++17 -Wall -Wextra -Werror -o "$plugin/host" "$here/user_plugin_host.cpp" "${words[@]}" \
  -ldl -Wl,-rpath,"$libdir" || fail "the user's plug-in host did not build"
out=$(cd / && "${clean[@]}" "$plugin/host" "$plugin/libuserecho.so" "$plugin/libuserechomsg.so" 2>&1) ||
  fail "the user's plug-in said '$out'"
[[ $out == "plug-in loaded" ]] || fail "the user's plug-in said '$out'"
echo "$out"
# The same plug-in runs inside a connector started from the prefix: the
# connector's configuration names it and its message library by bare name,
# found in the folder ORVANE_QUVO_LIBPATH lists; a far client of the user's
# (C99, pkg-config pyl alone) gets its answers, and the control tools query
# and stop the connector, which ends with 0.
connector=$root/connector
mkdir -p "$connector/qmgr"
# Its run lock is machine-wide: the name is this run's own.
connector_id=UserCon$$
sed "s/@CONNECTOR@/$connector_id/g" "$here/user_connector.ldif" >"$connector/connector.ldif"
pkg_words --cflags --libs pyl
cc -std=c99 -Wall -Wextra -pedantic -Werror -o "$connector/echo_client" "$here/user_echo_client.c" \
  "${words[@]}" -Wl,-rpath,"$libdir" || fail "the user's far client did not build"
con=("${clean[@]}" ORVANE_QUVO_HOME="$connector" ORVANE_QUVO_LIBPATH="$plugin"
  PYLDIR="file://$connector/connector.ldif/cn=context,o=user" PYLDIREXITS=pylldap
  PYLNODENAME=UCNODE PYLMQS_QMGRDIR="$connector/qmgr" PYLFAILURETRACEDIR="$connector"
  NLS1_LOCALEDIR=/usr/share/locale)
(cd "$connector" && exec "${con[@]}" timeout 180 "$prefix/bin/yixstart" -n "$connector_id") \
  >"$connector/start.log" 2>&1 &
connector_pid=$!
# A failure on the way stops the connector too.
stop_connector() {
  (cd "$connector" && "${con[@]}" "$prefix/bin/yixstop" -n "$connector_id" -w 5000) &>/dev/null ||
    kill "$connector_pid" 2>/dev/null
  wait "$connector_pid" 2>/dev/null || true
}
trap 'stop_connector; rm -rf "$root"' EXIT
for ((tries = 0; ; tries++)); do
  (cd "$connector" && "${con[@]}" "$prefix/bin/yixstats" -n "$connector_id" -w 2000) \
    >"$connector/stats.log" 2>&1 && break
  kill -0 "$connector_pid" 2>/dev/null || fail "the user's connector ended: $(cat "$connector/start.log")"
  ((tries < 60)) || fail "the user's connector did not answer: $(cat "$connector/stats.log")"
  sleep 1
done
out=$(cd "$connector" && "${con[@]}" timeout 120 "$connector/echo_client" one $'two \xF0\x9F\x98\x80' 2>&1) ||
  fail "the user's far client said '$out'"
[[ $(sort <<<"$out") == $'re:one\nre:two \xF0\x9F\x98\x80' ]] || fail "the user's plug-in answered '$out'"
out=$(cd "$connector" && "${con[@]}" "$prefix/bin/yixstop" -n "$connector_id" -w 5000 2>&1) ||
  fail "yixstop of the user's connector: $out"
status=0
wait "$connector_pid" || status=$?
((status == 0)) || fail "the user's connector ended with $status: $(cat "$connector/start.log")"
trap 'rm -rf "$root"' EXIT
echo "plug-in ran in a connector"
# The installed tree moved to another prefix still runs: programs find the
# libraries and the plug-ins through their RUNPATH, pkg-config the prefix
# through its file's folder, and COM the servers by bare name.
moved="$root/moved quvo"
mv "$prefix" "$moved"
out=$(cd / && "${clean[@]}" "$moved/bin/pwhashtool" secret 2>&1)
[[ $out == "{SHA}5en6G6MezRroT3XKqkdPOmY/BfQ=" ]] || fail "pwhashtool moved printed '$out'"
# The units, which systemd takes with absolute paths only, the install's
# own script writes again for the moved prefix, under a closing umask and
# with a DESTDIR in the caller's environment that is not theirs.
out=$(cd / && umask 077 && "${clean[@]}" DESTDIR="$root/elsewhere" \
  cmake -P "$moved/share/quvo/systemd/write_units.cmake" 2>&1) || fail "write_units.cmake: $out"
[[ ! -e $root/elsewhere ]] || fail "write_units.cmake wrote below DESTDIR"
check_units "$moved"
out=$(cd "$moved/work" && "${clean[@]}" PYLNODENAME=none "$moved/bin/vobcheck" -ldif store.ldif \
  -ctx cn=ctx,dc=Context,dc=Vela,dc=test 2>&1) || fail "vobcheck moved: $out"
[[ $out == *"vobcheck done"* ]] || fail "vobcheck moved printed '$out'"
export PKG_CONFIG_PATH=$moved/lib/pkgconfig
pkg_words --variable=libdir pyl
[[ ${words[0]} -ef $moved/lib ]] || fail "pkg-config names ${words[0]} for the moved prefix"
pkg_words --cflags --libs com
c++ -std=c++20 -Wall -Werror -o "$root/moved_com_client" "$here/user_com_client.cpp" "${words[@]}" \
  -Wl,-rpath,"$moved/lib" || fail "the user's COM client did not build against the moved prefix"
out=$(cd / && "${clean[@]}" ORVANE_QUVO_COM_REGISTRY="$moved/work/com-registry" \
  "$root/moved_com_client" 2>&1) || fail "the user's COM client moved said '$out'"
[[ $out == "com client done" ]] || fail "the user's COM client moved said '$out'"
# A user's CMake project finds the moved prefix's package with
# find_package(Quvo) and builds the C program, the COM client and the
# directory program over its imported targets.
#   user_package FOLDER PREFIX_PATH
user_package() {
  if ! { cmake -S "$here/user_cmake" -B "$1" -G Ninja -DUSER_SOURCES="$here" -DUSER_FIND_PACKAGE=ON \
    -DCMAKE_PREFIX_PATH="$2" && cmake --build "$1"; } >"$1.log" 2>&1; then
    cat "$1.log" >&2
    fail "the user's project over find_package(Quvo) from $2 did not build"
  fi
}
user_package "$root/user_package" "$moved"
out=$(cd / && "${clean[@]}" "$root/user_package/user_program" 2>&1) ||
  fail "the user's program over the package said '$out'"
out=$(cd / && "${clean[@]}" ORVANE_QUVO_COM_REGISTRY="$moved/work/com-registry" \
  "$root/user_package/user_com_client" 2>&1) || fail "the user's COM client over the package said '$out'"
[[ $out == "com client done" ]] || fail "the user's COM client over the package said '$out'"
out=$(cd / && "${clean[@]}" "$root/user_package/user_route" 2>&1) ||
  fail "the user's directory program over the package said '$out'"
[[ $out == "route done" ]] || fail "the user's directory program over the package said '$out'"
# The package and the pkg-config files linked into another prefix, as a
# user does to keep that prefix's search paths: the package names the
# prefix it lies in, and pkg-config, which counts from the link's folder,
# the prefix it is given.
linked=$root/linked
mkdir -p "$linked/lib/cmake" "$linked/lib/pkgconfig"
ln -s "$moved/lib/cmake/Quvo" "$linked/lib/cmake/Quvo"
ln -s "$moved"/lib/pkgconfig/*.pc "$linked/lib/pkgconfig/"
user_package "$root/user_linked" "$linked"
out=$(cd / && "${clean[@]}" "$root/user_linked/user_program" 2>&1) ||
  fail "the user's program over the linked package said '$out'"
# The prefix given as the files write their folders, blanks escaped.
PKG_CONFIG_PATH=$linked/lib/pkgconfig pkg_words --define-variable=prefix="${moved// /\\ }" \
  --variable=libdir pyl
[[ ${words[0]} -ef $moved/lib ]] || fail "pkg-config names ${words[0]} for a linked pyl.pc"
# Components are the package's libraries: one it lacks is not found, and
# fails the package where it is required.
# Xerces-C's CMake files are needed by the components that expose it alone;
# without them such a component asked for as optional is not found, and
# the others link.
# required | optional | the user's options | what the package says
no_xerces=-DCMAKE_DISABLE_FIND_PACKAGE_XercesC=ON
components=(
  "pyl;zemhf|||Quvo_FOUND=1 pyl=TRUE zemhf=TRUE"
  "pyl;nosuch|||Quvo_FOUND=0 pyl=TRUE nosuch=FALSE"
  "pyl;nosuch|||not found: Quvo has no library nosuch."
  "pyl|nosuch;zemhf||Quvo_FOUND=1 pyl=TRUE nosuch=FALSE zemhf=TRUE"
  "pyl;pylo;pylldc||$no_xerces|Quvo_FOUND=1 pyl=TRUE pylo=TRUE pylldc=TRUE"
  "pyl;zemhf||$no_xerces|not found: Quvo could not be found because dependency XercesC could not be found."
  "pyl;pylldc|zemhf;pylo|$no_xerces|Quvo_FOUND=1 pyl=TRUE pylldc=TRUE zemhf=FALSE pylo=TRUE"
)
for entry in "${components[@]}"; do
  IFS='|' read -r required optional options said <<<"$entry"
  read -ra options <<<"$options"
  out=$(cmake -S "$here/package_components" -B "$root/components" -DCMAKE_PREFIX_PATH="$moved" \
    -DREQUIRED_COMPONENTS="$required" -DOPTIONAL_COMPONENTS="$optional" "${options[@]}" 2>&1 &&
    cmake --build "$root/components" 2>&1) || fail "the components project over the moved prefix: $out"
  [[ $out == *"-- $said"* ]] || fail "find_package(Quvo COMPONENTS $required OPTIONAL_COMPONENTS $optional) said: $out"
  rm -rf "$root/components"
done
echo "find_package(Quvo) done"
# The main job's roads from the moved prefix alone: the sample scripts the
# install carries, run as on a machine without the source and the build
# tree, which a mount namespace of the user's own hides where the kernel
# lets one be made (the build tree first: it may lie in the source tree).
samples=$moved/share/quvo/samples
alone=()
if unshare -rm true 2>/dev/null; then
  # shellcheck disable=SC2016
  alone=(unshare -rm sh -c 'mount -t tmpfs none "$1" && mount -t tmpfs none "$2" && shift 2 &&
    exec "$@"' hide "$build_tree" "$source_tree")
  # shellcheck disable=SC2016
  out=$("${alone[@]}" sh -c 'for tree; do [ -z "$(ls -A "$tree" 2>/dev/null)" ] || echo "$tree"; done' \
    seen "$source_tree" "$build_tree" 2>&1) || fail "the trees could not be hidden: $out"
  [[ -z $out ]] || fail "the trees are still seen: $out"
fi
# The user runs them from a folder of links to them (a bin on PATH): each
# finds the files beside it through its link.
user_bin="$root/user bin"
mkdir -p "$user_bin"
for script in convert_own_records.sh sample_repository.sh; do ln -s "$samples/$script" "$user_bin/$script"; done
mkdir -p "$root/records"
cp "$2/tests/tools/records/customer.cpy" "$2/tests/tools/records/customer.dat" "$root/records/"
# A conversion by stored maps: the walk-through's script takes a copybook
# and its records through the installed repository tools into XML by one
# map and back by another.
out=$(cd / && "${clean[@]}" timeout 240 "${alone[@]}" bash "$user_bin/convert_own_records.sh" --lines \
  "$moved/bin" "$root/records/customer.cpy" "$root/records/customer.dat" \
  "$root/convert" 2>&1) || fail "the conversion through the moved prefix's tools: $out"
[[ $out == *"records came back unchanged"* ]] || fail "the conversion through the moved prefix's tools: $out"
echo "conversion by stored maps done"
# The export tool writes that repository's namespace out with both maps.
out=$(cd "$root/convert" && "${clean[@]}" "$moved/bin/vobexp" -ldif repository.ldif \
  -ctx cn=context,o=records -ns demo -f export.xml -q 2>&1) || fail "vobexp from the moved prefix: $out"
for map in CUSTOMER_toXml CUSTOMER_fromXml; do
  grep -q "$map" "$root/convert/export.xml" || fail "vobexp's export.xml holds no $map: $out"
done
# A user function library of the user's, built against the installed
# interface with the flags of its library alone, imported by the installed
# tool and called by a stored map: the engine loads it by its bare name
# from the folder ORVANE_QUVO_LIBPATH lists.
functions=$root/functions
mkdir -p "$functions"
pkg_words --cflags --libs zemconv
cc -std=c99 -Wall -Wextra -pedantic -Werror -fPIC -shared -DUFL_MAIN -DUFL_ANSWER='"ns"' \
  -o "$functions/libuserfun.so" "$2/xml/zemmap/userlib/tests/fixture_library.c" "${words[@]}" \
  -Wl,-rpath,"$moved/lib" || fail "the user's function library did not build"
cp "$moved/work/store.ldif" "$here/user_functions.xml" "$functions/"
printf 'AB12Joe     ' >"$functions/rec.dat"
context=cn=ctx,dc=Context,dc=Vela,dc=test
ufl=("${clean[@]}" PYLNODENAME=none PYLDIR="file://$functions/store.ldif/$context"
  PYLFAILURETRACEDIR="$functions" ORVANE_QUVO_LIBPATH="$functions")
out=$(cd "$functions" && "${ufl[@]}" "${alone[@]}" "$moved/bin/vobimp" -q -ldif store.ldif -ctx "$context" \
  -f user_functions.xml 2>&1) || fail "vobimp of the user's map: $out"
out=$(cd "$functions" && "${ufl[@]}" "${alone[@]}" "$moved/bin/zemufimp" -ldif store.ldif -ctx "$context" \
  -ns ns1 "$functions/libuserfun.so" 2>&1) || fail "zemufimp of the user's function library: $out"
out=$(cd "$functions" && "${ufl[@]}" "${alone[@]}" "$moved/bin/zemtest" -q -i rec.dat -f REC -m shout -od 2>&1) ||
  fail "the map over the user's function library: $out"
[[ $out == "AB12!" ]] || fail "the map over the user's function library gave '$out'"
echo "user function library done"
# The sample configuration's repository from the install alone: the
# installed script stores the sample's schemas, formats and maps into a copy
# of the installed sample directory, and the check tool finds every
# definition whole, the schema the XML document names among them. The
# installed sample directory itself, which every run copies, it refuses to
# change, run by its path or through a link.
for script in "$samples/sample_repository.sh" "$user_bin/sample_repository.sh"; do
  status=0
  out=$(cd / && "${clean[@]}" bash "$script" "$moved/bin" file "$samples/sample.ldif" \
    cn=context,o=demo 2>&1) || status=$?
  ((status == 2)) || fail "$script into the installed sample.ldif ended with $status: $out"
done
cmp -s "$samples/sample.ldif" "$2/samples/sample.ldif" || fail "sample_repository.sh changed the installed sample.ldif"
mkdir -p "$root/sample"
cp "$samples/sample.ldif" "$root/sample/sample.ldif"
out=$(cd / && "${clean[@]}" timeout 120 "${alone[@]}" bash "$user_bin/sample_repository.sh" "$moved/bin" \
  file "$root/sample/sample.ldif" cn=context,o=demo 2>&1) ||
  fail "the sample repository through the moved prefix's tools: $out"
out=$(cd "$root/sample" && "${clean[@]}" PYLNODENAME=none "${alone[@]}" "$moved/bin/vobcheck" \
  -ldif sample.ldif -ctx cn=context,o=demo 2>&1) || fail "vobcheck of the sample repository: $out"
[[ $out == *'xml schema ":demo:order.xsd" : success'* && $out == *'map ":demo:orderToXml" : success'* ]] ||
  fail "vobcheck of the sample repository printed '$out'"
# The main job's road over the directory PYLDIR names, from FOLDER: the XML
# test utility, as the sample client, puts the order record DEMOORDER to
# DEMOSERVICE and, as the sample server, gets it as the document ORDERXML
# that the server's conversion exit made of it; the SETTINGs come along.
#   sample_road FOLDER PYLDIR [SETTING...]
sample_road() {
  local folder=$1 out
  local road=(PYLDIR="$2" PYLDIREXITS=pylldap PYLNODENAME=DEMONODE PYLMQS_QMGR=DEMOQM
    PYLMQS_QMGRDIR="$folder/qmgr" PYLFAILURETRACEDIR="$folder" NLS1_LOCALEDIR=/usr/share/locale "${@:3}")
  mkdir -p "$folder/qmgr"
  out=$(cd "$folder" && "${clean[@]}" "${road[@]}" timeout 120 "${alone[@]}" "$moved/bin/zemtest" \
    -g DEMOORDER -pq -c DEMOCLIENT -s DEMOSERVICE -l 1 -q 2>&1) ||
    fail "the sample client's request over $2: $out"
  out=$(cd "$folder" && "${clean[@]}" "${road[@]}" timeout 120 "${alone[@]}" "$moved/bin/zemtest" \
    -e DEMOSERVER -gq -l 1 -w 60000 -od -q 2>&1) ||
    fail "the sample server's request over $2: $out"
  [[ $out == *"<order "*"<quantity>1</quantity>"*"</order>"* ]] || fail "the sample server over $2 got '$out'"
}
sample_road "$root/sample" "file://$root/sample/sample.ldif/cn=context,o=demo"
echo "sample repository done"
# A directory server of the user's own set up from the install alone: slapd
# takes the installed schema beside the system's core ones, holds the
# installed sample configuration, the installed script stores the sample's
# repository there over LDAP, and the main job's road reads it all from the
# server.
directory=$root/slapd
mkdir -p "$directory/data"
slapd_password=$(head -c 12 /dev/urandom | base64 | tr -d '/+=')
(umask 077 && printf '%s' "$slapd_password" >"$directory/rootpw")
{
  printf 'include /etc/ldap/schema/%s.schema\n' core cosine
  # In this order: the repository's and the connectors' classes use
  # attribute types of the messaging schema.
  for schema in messaging repository connector; do
    printf 'include "%s"\n' "$moved/share/quvo/directory/$schema.schema"
  done
  printf '%s\n' "modulepath /usr/lib/ldap" "moduleload back_mdb" "pidfile $directory/slapd.pid" \
    "database mdb" "maxsize 16777216" 'suffix "o=demo"' 'rootdn "cn=admin,o=demo"' \
    "rootpw $(/usr/sbin/slappasswd -h '{SSHA}' -s "$slapd_password")" "directory $directory/data" \
    "access to * by * read"
} >"$directory/slapd.conf"
out=$(/usr/sbin/slaptest -u -f "$directory/slapd.conf" 2>&1) || fail "slapd refused the installed schema: $out"
slapd_port=
for ((tries = 0; tries < 20; tries++)); do
  port=$((20000 + RANDOM % 12000))
  /usr/sbin/slapd -h "ldap://127.0.0.1:$port" -f "$directory/slapd.conf" 2>>"$directory/slapd.log" || continue
  for ((waits = 0; waits < 100; waits++)); do
    ldapsearch -x -H "ldap://127.0.0.1:$port" -b "" -s base >/dev/null 2>&1 && { slapd_port=$port; break 2; }
    sleep 0.1
  done
  [[ -s $directory/slapd.pid ]] && kill "$(cat "$directory/slapd.pid")"
done
[[ -n $slapd_port ]] || fail "slapd did not start over the installed schema: $(cat "$directory/slapd.log")"
slapd_pid=$(cat "$directory/slapd.pid")
trap 'kill "$slapd_pid" 2>/dev/null; rm -rf "$root"' EXIT
out=$(ldapadd -x -H "ldap://127.0.0.1:$slapd_port" -D cn=admin,o=demo -y "$directory/rootpw" \
  -f "$samples/sample.ldif" 2>&1) || fail "slapd refused the installed sample configuration: $out"
out=$(cd / && "${clean[@]}" PYLAUTH="\"cn=admin,o=demo:$slapd_password\"" timeout 120 "${alone[@]}" \
  bash "$samples/sample_repository.sh" "$moved/bin" ldap "127.0.0.1:$slapd_port" cn=context,o=demo 2>&1) ||
  fail "the sample repository into slapd through the moved prefix's tools: $out"
sample_road "$directory" "ldap://127.0.0.1:$slapd_port/cn=context,o=demo"
kill "$slapd_pid"
trap 'rm -rf "$root"' EXIT
echo "directory server from the installed schema done"
# The same road over a RabbitMQ broker of the user's (the tests' shared
# throw-away one that RABBITMQ_ENV_FILE names, else one of this run's own),
# as scripts/demo --broker runs it: the sample configuration with the
# prefix's broker transport exit pylmqsc5 in place of pylmqs5, under a
# queue manager name of this run's own, the broker's address and login in
# the environment.
rabbitmq=$2/tests/rabbitmq/rabbitmq-fixture broker_env=${RABBITMQ_ENV_FILE:-}
if [[ -z $broker_env ]]; then
  "$rabbitmq" start "$root/broker" >"$root/broker.log" 2>&1 ||
    fail "the broker did not start: $(cat "$root/broker.log")"
  trap '"$rabbitmq" destroy "$root/broker" >/dev/null 2>&1; rm -rf "$root"' EXIT
  broker_env=$root/broker/rabbitmq.env
fi
broker_qmgr=INSTALL$$
broker_dir=$(sed -n 's/^RABBITMQ_DIR=//p' "$broker_env")
# The queues the road made on a broker that other tests share are removed
# with the run, whatever its end.
drop_broker_queues() {
  local queue
  while IFS= read -r queue; do
    [[ $queue == *"@$broker_qmgr" ]] && "$rabbitmq" ctl "$broker_dir" delete_queue "$queue" >/dev/null
  done < <("$rabbitmq" queues "$broker_dir" 2>/dev/null)
  return 0
}
if [[ -n ${RABBITMQ_ENV_FILE:-} ]]; then trap 'drop_broker_queues; rm -rf "$root"' EXIT; fi
mkdir -p "$root/brokered"
sed -e 's/^inlineservice: pylmqs5\b/inlineservice: pylmqsc5/' -e "s/DEMOQM/$broker_qmgr/g" \
  "$root/sample/sample.ldif" >"$root/brokered/sample.ldif"
mapfile -t broker_settings < <(grep '^PYLMQSC_' "$broker_env")
sample_road "$root/brokered" "file://$root/brokered/sample.ldif/cn=context,o=demo" \
  "${broker_settings[@]}" PYLMQSC_QMGR="$broker_qmgr"
# The request went through the broker's queue.
out=$("$rabbitmq" queues "$broker_dir" 2>&1) || fail "the broker's queues: $out"
[[ $out == *"DEMO.REQUESTS@$broker_qmgr"* ]] || fail "the broker holds no request queue: $out"
if [[ -z ${RABBITMQ_ENV_FILE:-} ]]; then
  "$rabbitmq" destroy "$root/broker" >/dev/null 2>&1
else
  drop_broker_queues
  out=$("$rabbitmq" queues "$broker_dir" 2>&1) || fail "the broker's queues: $out"
  [[ $out != *"@$broker_qmgr"* ]] || fail "the run's queues stay on the shared broker: $out"
fi
trap 'rm -rf "$root"' EXIT
echo "broker road done"
# A sign-on value enciphered for the connector configuration.
out=$(printf '%s\n' key-of-the-user value | "${clean[@]}" "$moved/bin/yixencipher" 2>&1) ||
  fail "yixencipher from the moved prefix: $out"
[[ $out =~ ^[A-Za-z0-9+/]{16,}=*$ ]] || fail "yixencipher printed '$out'"
# The monitoring agent starts from the prefix, shows its tables to the view
# program and ends on its command.
agent=("${clean[@]}" ORVANE_HOME="$root/agent" AGENTFW_PORT=0 HOZINSTANCE=install$$)
mkdir -p "$root/agent"
(cd "$root/agent" && exec "${agent[@]}" timeout 180 "$moved/bin/juqapipe" fast) \
  >"$root/agent.log" 2>&1 &
agent_pid=$!
trap 'kill "$agent_pid" 2>/dev/null; rm -rf "$root"' EXIT
for ((tries = 0; tries < 300; tries++)); do
  [[ -s $root/agent/run/juqapipe.port ]] && break
  kill -0 "$agent_pid" 2>/dev/null || fail "the agent ended: $(cat "$root/agent.log")"
  sleep 0.2
done
[[ -s $root/agent/run/juqapipe.port ]] || fail "the agent did not start: $(cat "$root/agent.log")"
out=$(cd / && "${agent[@]}" "$moved/bin/agentfw-view" JUQ.SVRSTATUS 2>&1) ||
  fail "agentfw-view of the moved prefix's agent: $out"
# The main job's road reports to it through the prefix's monitoring exit
# hozspipe, listed after the transport with the elements' performance
# reports on, as the demo runs it: the server's DEMOSERVICE row counts the
# request once the agent has read its records.
mkdir -p "$root/monitored"
sed -e 's/^inlineservice: pylmqs5\b/& hozspipe/' -e '/^inlineservice: /a perfcontrol: detail' \
  "$root/sample/sample.ldif" >"$root/monitored/sample.ldif"
sample_road "$root/monitored" "file://$root/monitored/sample.ldif/cn=context,o=demo" \
  ORVANE_HOME="$root/agent" HOZINSTANCE=install$$
for ((tries = 0; ; tries++)); do
  out=$(cd / && "${agent[@]}" "$moved/bin/agentfw-view" JUQ.TFCCNTS 2>&1) ||
    fail "agentfw-view JUQ.TFCCNTS of the moved prefix's agent: $out"
  [[ $out =~ DEMOSERVER\ +\.DEMOSERVER\ +DEMOSERVICE\ +1\  ]] && break
  ((tries < 300)) || fail "the agent counted no request of the server: $out"
  sleep 0.2
done
out=$(cd / && "${agent[@]}" "$moved/bin/juqapipe" SHUTDOWN 2>&1) || fail "juqapipe SHUTDOWN: $out"
status=0
wait "$agent_pid" || status=$?
((status == 0)) || fail "the agent ended with $status: $(cat "$root/agent.log")"
trap 'rm -rf "$root"' EXIT
echo "monitoring agent done"
# The sample's two file-transfer connectors from the moved prefix, as its
# script runs them: their configuration read by the directory exit pylldap,
# the transfer plug-in and its message library from the prefix by bare
# name, and wubxfer moves a file from the one connector's folder to the
# other's.
out=$(cd / && "${clean[@]}" timeout 240 "${alone[@]}" bash "$samples/filetransfer/move_files.sh" "$moved" \
  "$root/transfer" "$samples/orders.xml" 2>&1) || fail "the file-transfer sample from the moved prefix: $out"
[[ $out == *"moved 1 files, each identical"* ]] || fail "the file-transfer sample from the moved prefix: $out"
# A command line it cannot take is refused, and so is a folder that holds
# files of the user's or a file in the folder it clears, before it deletes
# anything: the user's files stay.
mkdir -p "$root/own" "$root/own-etc/etc"
echo mine >"$root/own/notes.txt"
echo mine >"$root/own-etc/etc/mine"
: >"$root/own-etc/etc/connectors.ldif"
echo mine >"$root/transfer/receive/notes.txt"
# arguments (| between them) | what it says
refusals=(
  "$moved|usage: move_files.sh TREE FOLDER FILE..."
  "$moved|$root/transfer|no file to move"
  "$moved|$root/own|$samples/orders.xml|$root/own exists and was not made by this script"
  "$moved|$root/own-etc|$samples/orders.xml|$root/own-etc exists and was not made by this script"
  "$moved|$root/transfer|$root/transfer/receive/notes.txt|notes.txt lies in $root/transfer"
)
for entry in "${refusals[@]}"; do
  IFS='|' read -ra arguments <<<"${entry%|*}"
  status=0
  out=$(cd / && "${clean[@]}" timeout 240 bash "$samples/filetransfer/move_files.sh" "${arguments[@]}" 2>&1) ||
    status=$?
  if ((status != 2)) || [[ $out != *"${entry##*|}"* ]]; then
    fail "move_files.sh ${entry%|*} ended with $status: $out"
  fi
done
for kept in "$root/own/notes.txt" "$root/own-etc/etc/mine" "$root/transfer/receive/notes.txt"; do
  [[ $(cat "$kept" 2>/dev/null) == mine ]] || fail "move_files.sh deleted $kept"
done
echo "file transfer between two connectors done"
# A user's Java program compiled against the moved prefix's jar finds the
# library through java.library.path there alone. Under the sanitizers the
# JVM takes their runtime first, as the suite's Java tests do.
java_env=()
if [[ $sanitized == ON ]]; then
  java_env=("LD_PRELOAD=$(c++ -print-file-name=libasan.so):$(c++ -print-file-name=libstdc++.so.6)"
    "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0:detect_stack_use_after_return=0")
fi
# The JVM does not run beside the thread sanitizer's runtime (the suite's
# Java tests are off in such a build too).
if [[ $thread_sanitized == ON ]]; then
  echo "java client not run under the thread sanitizer"
else
  mkdir -p "$root/java"
  javac -Xlint:all -Werror -cp "$moved/share/java/zemjhf.jar" -d "$root/java" "$here/UserZem.java" ||
    fail "the user's Java program did not build"
  out=$(cd / && env -i PATH=/usr/bin:/bin "${java_env[@]}" timeout 240 java -Xcheck:jni \
    -Djava.library.path="$moved/lib" -cp "$root/java:$moved/share/java/zemjhf.jar" UserZem 2>&1) ||
    fail "the user's Java program said '$out'"
  [[ $out == "java client done" ]] || fail "the user's Java program said '$out'"
  echo "$out"
  # A configuration tool over the conversion service classes names
  # zemjspi.jar alone: its manifest brings the helper functions' jar, whose
  # ZemException every error of theirs is.
  javac -Xlint:all -Werror -cp "$moved/share/java/zemjspi.jar" -d "$root/java" "$here/UserSpi.java" ||
    fail "the user's Java tool over zemjspi.jar did not build"
  out=$(cd / && env -i PATH=/usr/bin:/bin "${java_env[@]}" PYLNODENAME=none \
    PYLDIR="file://$moved/work/store.ldif/cn=ctx,dc=Context,dc=Vela,dc=test" timeout 240 \
    java -Xcheck:jni -Djava.library.path="$moved/lib" -cp "$root/java:$moved/share/java/zemjspi.jar" \
    UserSpi 2>&1) || fail "the user's Java tool over zemjspi.jar said '$out'"
  [[ $out == "java spi done" ]] || fail "the user's Java tool over zemjspi.jar said '$out'"
  echo "$out"
  # The messaging natives the same way, with the object-API sessions'
  # directory moved with the prefix.
  javac -Xlint:all -Werror -cp "$moved/share/java/pyljni.jar" -d "$root/java" "$here/UserPyl.java" ||
    fail "the user's Java messaging program did not build"
  home=$moved/work/sessions
  out=$(cd / && env -i PATH=/usr/bin:/bin "${java_env[@]}" ORVANE_QUVO_HOME="$home" \
    PYLDIR="file://$home/etc/pylo.ldif/cn=context,o=demo" PYLDIREXITS=pylldap PYLNODENAME=OMNODE \
    PYLMQS_QMGRDIR="$home/qmgr" PYLFAILURETRACEDIR="$home/ffdc" NLS1_LOCALEDIR=/usr/share/locale \
    timeout 240 java -Xcheck:jni -Djava.library.path="$moved/lib" \
    -cp "$root/java:$moved/share/java/pyljni.jar" UserPyl 2>&1) ||
    fail "the user's Java messaging program said '$out'"
  [[ $out == "java messaging done" ]] || fail "the user's Java messaging program said '$out'"
  echo "$out"
  # The repository classes in a copy of the store, the validation libraries
  # found by name in the moved prefix.
  javac -Xlint:all -Werror -cp "$moved/share/java/vobjni.jar" -d "$root/java" "$here/UserVob.java" ||
    fail "the user's Java repository program did not build"
  cp "$moved/work/store.ldif" "$root/vob.ldif"
  out=$(cd / && env -i PATH=/usr/bin:/bin "${java_env[@]}" PYLNODENAME=none timeout 240 \
    java -Xcheck:jni -Djava.library.path="$moved/lib" -cp "$root/java:$moved/share/java/vobjni.jar" \
    UserVob "$root/vob.ldif" 2>&1) || fail "the user's Java repository program said '$out'"
  [[ $out == "java repository done" ]] || fail "the user's Java repository program said '$out'"
  echo "$out"
fi
echo "installed and used from $prefix"
