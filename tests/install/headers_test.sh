#!/usr/bin/env bash
# Installs the build into a fresh prefix and compiles its headers as a
# user's program would: every installed header alone as C++17 and C++20,
# and every C interface (an installed header with an extern "C" block, the
# installed headers it includes, the return-code header) alone as C99 and
# C11, each with -Wall -Wextra -pedantic -Werror; and each folder's headers
# together in one translation unit. A header that is new is checked too.
#   headers_test.sh BUILD_DIR
# VELA_JOBS caps the compilers run at once (default: every core).
set -euo pipefail
build=$1
jobs=${VELA_JOBS:-$(nproc)}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The install of the default component writes a manifest of its own name:
# the install test, which may run beside this one, reads install_manifest.txt.
prefix="$root/quvo headers"
cmake --install "$build" --prefix "$prefix" --component Unspecified >"$root/install.log" 2>&1 ||
  { cat "$root/install.log" >&2; fail "cmake --install"; }
include=$prefix/include/quvo
[[ -d $include ]] || fail "no headers were installed"

# One line per compile: the language, the standard and the header.
cases=$root/cases
: >"$cases"
cpp_count=0
while IFS= read -r header; do
  printf 'c++ c++17 %s\nc++ c++20 %s\n' "$header" "$header" >>"$cases"
  ((++cpp_count))
done < <(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort)
((cpp_count > 300)) || fail "only $cpp_count installed headers were found"

c_headers=()
while IFS= read -r header; do
  c_headers+=("$header")
  while IFS= read -r included; do
    if [[ $included == "$include"/* ]]; then c_headers+=("${included#"$include/"}"); fi
  done < <(printf '#include "%s"\n' "$header" | cc -E -x c -I"$include" - |
    sed -n 's/^# [0-9]* "\(.*\.h\)".*/\1/p' | sort -u)
done < <(cd "$include" && grep -rlZ --include='*.h' 'extern "C"' . | xargs -0 grep -l __cplusplus |
  sed 's|^\./||' | sort)
((${#c_headers[@]} > 8)) || fail "only ${#c_headers[@]} C headers were found"
c_headers+=(zemhf_return_codes.h)
while IFS= read -r header; do
  printf 'c c99 %s\nc c11 %s\n' "$header" "$header" >>"$cases"
done < <(printf '%s\n' "${c_headers[@]}" | sort -u)

# COM hands interface pointers out through void**: its users build without
# strict aliasing (pkg-config says so), and so does this check. A typedef
# after the header keeps an empty one from being an empty translation unit.
compile_alone() {
  local language=$1 standard=$2 header=$3 compiler=c++
  [[ $language == c ]] && compiler=cc
  printf '#include "%s"\ntypedef int quvo_probe;\n' "$header" |
    "$compiler" -std="$standard" -Wall -Wextra -pedantic -Werror -fno-strict-aliasing \
      -fsyntax-only -x "$language" -I"$include" - 2>&1 ||
    echo "FAIL: the installed header $header does not compile alone as $standard"
}
export -f compile_alone
export include
xargs -P "$jobs" -L 1 bash -c 'compile_alone "$@"' _ <"$cases" >"$root/alone.log" 2>&1
if grep -q '^FAIL: ' "$root/alone.log"; then
  cat "$root/alone.log" >&2
  fail "$(grep -c '^FAIL: ' "$root/alone.log") of $(wc -l <"$cases") compiles of installed headers alone failed"
fi

# A program may include any installed headers together: each folder's
# headers in one translation unit.
compile_folder() {
  local name=$1 standard=$2
  (cd "$include" && find "$name" -name '*.h' | sort | sed 's/.*/#include "&"/') |
    c++ -std="$standard" -Wall -Wextra -pedantic -Werror -fno-strict-aliasing -fsyntax-only \
      -x c++ -I"$include" - 2>&1 ||
    echo "FAIL: the installed headers of $name do not compile together as $standard"
}
export -f compile_folder
(cd "$include" && for folder in */; do printf '%s c++17\n%s c++20\n' "${folder%/}" "${folder%/}"; done) |
  xargs -P "$jobs" -L 1 bash -c 'compile_folder "$@"' _ >"$root/together.log" 2>&1
if grep -q '^FAIL: ' "$root/together.log"; then
  cat "$root/together.log" >&2
  fail "installed headers do not compile together"
fi
echo "$(wc -l <"$cases") compiles of installed headers alone and each folder together passed"
