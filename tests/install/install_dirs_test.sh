#!/usr/bin/env bash
# Configures the source without its tests for the install folders a
# packager or a user may choose (GNUInstallDirs values: a multiarch library
# folder, absolute folders inside the prefix, other names under a prefix
# with a blank, a library folder outside the prefix) and checks what the
# install writes there: every install rule lands below the prefix that
# `cmake --install --prefix` and DESTDIR give, the pkg-config files and the
# CMake package, staged and read from their folder, name the libraries and
# the headers where they are installed, an installed program's RUNPATH
# leads from its folder to the libraries alone, and the installed
# file-transfer sample finds the programs in their folder.
# The source is taken as a release tarball holds it: its files without
# the history, so that nothing of the configuration or the build reads git.
#   install_dirs_test.sh SOURCE_DIR
set -euo pipefail
source=$1 here=$1/tests/install
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [[ -e $source/.git ]]; then
  # The files git would archive, and those not yet committed.
  mkdir "$root/source"
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$root/source"
  source=$root/source
fi
[[ ! -e $source/.git ]] || fail "the source copy holds .git"

# prefix | options | programs | libraries | headers | data (the folders as installed)
cases=(
  "/usr|-DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu|/usr/bin|/usr/lib/x86_64-linux-gnu|/usr/include/quvo|/usr/share"
  "/usr|-DCMAKE_INSTALL_BINDIR=/usr/bin -DCMAKE_INSTALL_LIBDIR=/usr/lib/x86_64-linux-gnu -DCMAKE_INSTALL_INCLUDEDIR=/usr/include -DCMAKE_INSTALL_DATADIR=/usr/share|/usr/bin|/usr/lib/x86_64-linux-gnu|/usr/include/quvo|/usr/share"
  "/opt/quvo home|-DCMAKE_INSTALL_BINDIR=sbin -DCMAKE_INSTALL_INCLUDEDIR=include/x86_64-linux-gnu -DCMAKE_INSTALL_DATADIR=share/quvo|/opt/quvo home/sbin|/opt/quvo home/lib|/opt/quvo home/include/x86_64-linux-gnu/quvo|/opt/quvo home/share/quvo"
  "/opt/quvo|-DCMAKE_INSTALL_LIBDIR=/usr/lib/quvo|/opt/quvo/bin|/usr/lib/quvo|/opt/quvo/include/quvo|/opt/quvo/share"
)

# pkg-config escapes blanks; the shell reads its words back.
words=()
pkg_words() {
  local out
  out=$(pkg-config "$@") || fail "pkg-config $*"
  eval "words=($out)"
}

count=0
for entry in "${cases[@]}"; do
  IFS='|' read -r prefix options bindir libdir headers datadir <<<"$entry"
  name="${prefix} ${options}"
  tree=$root/tree$count stage=$root/stage$count
  ((++count))
  read -ra settings <<<"$options"
  cmake -S "$source" -B "$tree" -G Ninja -DVELA_TESTS=OFF -DVELA_SANITIZE=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${settings[@]}" >"$tree.log" 2>&1 ||
    { cat "$tree.log" >&2; fail "$name: the source does not configure"; }

  # A folder inside the prefix moves with it (DESTDIR, --prefix, a moved
  # tree); one outside stays where it was named.
  inside() { [[ $1 == "$prefix"/* ]]; }
  relocatable=0
  inside "$libdir" && relocatable=1
  seen() {
    if inside "$1" && ((relocatable)); then echo "$stage$1"; else echo "$1"; fi
  }
  # Every install rule names the prefix that the install is given, or an
  # absolute folder only where one lies outside the prefix.
  while IFS= read -r destination; do
    case $destination in
      '${CMAKE_INSTALL_PREFIX}'/*) ;;
      "$libdir" | "$libdir"/*) inside "$libdir" && fail "$name: a rule installs to $destination" ;;
      *) fail "$name: a rule installs to $destination, outside the prefix" ;;
    esac
  done < <(find "$tree" -name cmake_install.cmake -exec grep -ho 'DESTINATION "[^"]*"' {} + |
    sed 's/^DESTINATION "\(.*\)"$/\1/' | sort -u)

  # The installed file-transfer sample, given the prefix, runs the programs
  # of the install's program folder.
  script=$(sed -n 's|.*FILES "\(.*/move_files\.sh\)")$|\1|p' "$tree/samples/cmake_install.cmake")
  [[ -f $script ]] || fail "$name: no install rule for move_files.sh"
  lines=$(grep -E '^(programs=|\[\[ \$programs )' "$script") ||
    fail "$name: the installed move_files.sh names no program folder"
  programs=$(tree=$prefix bash -c "$lines"$'\necho "$programs"')
  [[ $(realpath -m -- "$programs") == "$(realpath -m -- "$bindir")" ]] ||
    fail "$name: the installed move_files.sh runs the programs of $programs, not of $bindir"

  mkdir -p "$stage$libdir/pkgconfig" "$stage$libdir/cmake/Quvo"
  cp "$tree"/pkgconfig/*.pc "$stage$libdir/pkgconfig/"
  cp "$tree"/cmake-package/*.cmake "$stage$libdir/cmake/Quvo/"
  export PKG_CONFIG_PATH=$stage$libdir/pkgconfig
  for pair in "libdir:$libdir" "includedir:$headers"; do
    pkg_words --variable="${pair%%:*}" pyl
    [[ $(realpath -m -- "${words[0]}") == "$(seen "${pair#*:}")" ]] ||
      fail "$name: pkg-config's ${pair%%:*} is ${words[0]}, not $(seen "${pair#*:}")"
  done
  pkg_words --cflags --libs pyl
  flags=()
  for word in "${words[@]}"; do
    [[ $word == -[IL]* ]] && word=${word:0:2}$(realpath -m -- "${word:2}")
    flags+=("$word")
  done
  [[ " ${flags[*]} " == *" -I$(seen "$headers") "* && " ${flags[*]} " == *" -L$(seen "$libdir") "* ]] ||
    fail "$name: pkg-config's flags are ${words[*]}"

  # The units written again where the staged prefix lies, by the script
  # the install puts beside their sources: it finds the prefix from its own
  # folder and the programs in the install's program folder.
  units=$stage$datadir/quvo/systemd
  mkdir -p "$units"
  cp "$tree/units/write_units.cmake" "$source/cmake/VelaUnitPaths.cmake" "$units/"
  for agent in juqapipe nyfadir; do
    cp "$source/monitoring/$agent/$agent.service" "$units/$agent.service.in"
  done
  cmake -P "$units/write_units.cmake" >"$tree.units.log" 2>&1 ||
    { cat "$tree.units.log" >&2; fail "$name: write_units.cmake failed"; }
  program=$stage$bindir/juqapipe
  [[ $program == *" "* ]] && program="\"$program\""
  grep -qxF "ExecStart=$program" "$stage$prefix/lib/systemd/system/juqapipe.service" ||
    fail "$name: the units written again start $(grep -h ^ExecStart "$stage$prefix"/lib/systemd/system/*)"

  # A user's project finds the staged package from the prefix.
  if ((relocatable)); then
    find=(-DCMAKE_PREFIX_PATH="$stage$prefix")
  else
    find=(-DQuvo_DIR="$stage$libdir/cmake/Quvo")
  fi
  cmake -S "$here/package_paths" -B "$tree-user" "${find[@]}" >"$tree-user.log" 2>&1 ||
    { cat "$tree-user.log" >&2; fail "$name: find_package(Quvo) failed"; }
  location=$(sed -n 's/^-- location=//p' "$tree-user.log")
  includes=$(sed -n 's/^-- includes=//p' "$tree-user.log")
  [[ $location =~ ^"$(seen "$libdir")"/libpyl\.so\.[0-9]+\.[0-9]+$ ]] ||
    fail "$name: Quvo::pyl is $location, not the versioned libpyl.so in $(seen "$libdir")"
  [[ $includes == "$(seen "$headers")" ]] || fail "$name: Quvo::pyl includes $includes"

  # An installed program finds the libraries through its RUNPATH, which
  # leads to the install's library folder and nowhere else (a lib beside a
  # system bin holds other libraries).
  cmake --build "$tree" --target pwhashtool >"$tree.build.log" 2>&1 ||
    { cat "$tree.build.log" >&2; fail "$name: pwhashtool does not build"; }
  DESTDIR=$stage cmake -P "$tree/ldap/pwhashtool/cmake_install.cmake" >>"$tree.build.log" 2>&1 ||
    { cat "$tree.build.log" >&2; fail "$name: pwhashtool does not install"; }
  # The code the install carries names neither the source nor the build
  # folder, also where no ccache made the compiler's paths relative: the
  # file names of messages (__FILE__) count from the checkout. One
  # object shows it, compiled without ccache.
  if ((count == 1)); then
    object=$(ninja -C "$tree" -t targets all | sed -n 's|^\(\S*/mbcs_conversion\.cpp\.o\): .*|\1|p')
    [[ -n $object ]] || fail "no object of mbcs_conversion.cpp in the build"
    CCACHE_DISABLE=1 cmake --build "$tree" --target "$object" >>"$tree.build.log" 2>&1 ||
      { cat "$tree.build.log" >&2; fail "$name: $object does not build"; }
    # Its debugging information names them, as a debugger needs.
    strip --strip-debug -o "$tree/code.o" "$tree/$object"
    strings -a "$tree/code.o" | grep -q 'repository/vobutil/mbcs_conversion\.cpp' ||
      fail "$name: $object holds no file name of its source"
    named=$(strings -a "$tree/code.o" | grep -F -e "$source" -e "$tree" | head -3 || true)
    [[ -z $named ]] || fail "$name: $object names the folders it was built in: $named"
  fi
  runpath=$(readelf -d "$stage$bindir/pwhashtool" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  IFS=: read -ra folders <<<"$runpath"
  ((${#folders[@]} > 0)) || fail "$name: the installed pwhashtool has no RUNPATH"
  for folder in "${folders[@]}"; do
    folder=${folder//'$ORIGIN'/$(seen "$bindir")}
    [[ $(realpath -m -- "$folder") == "$(seen "$libdir")" ]] ||
      fail "$name: the RUNPATH '$runpath' leads from $bindir elsewhere than to $libdir"
  done
done
echo "install folders checked: $count"
