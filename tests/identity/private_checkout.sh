#!/usr/bin/env bash
# Runs the tests that take another identity (CTest label "identity") as if
# the checkout lay under a folder only its owner can enter, as a home folder
# or a mktemp -d folder is: inside a mount namespace of its own, the parent
# of the checkout (and of the build, when that lies elsewhere) is replaced
# by a mode 0700 folder holding just the checkout, at the same paths.
#   private_checkout.sh SOURCE_DIR BUILD_DIR
# Exit status 77 (skipped) where that cannot be arranged: not root, no
# mount namespaces, or a checkout whose parent is / or /tmp.
set -euo pipefail
top=$(realpath "$1") build=$(realpath "$2")

skip() { echo "SKIPPED: $*"; exit 77; }
[[ $(id -u) == 0 ]] || skip "taking another identity needs root"
folders=("$top")
[[ $build == "$top"/* ]] || folders+=("$build")
for folder in "${folders[@]}"; do
  case $(dirname "$folder") in
    / | /tmp) skip "$folder lies directly in $(dirname "$folder")" ;;
  esac
done
unshare --mount true 2>/dev/null || skip "no mount namespace here"

exec unshare --mount --propagation private bash -s "$build" "${folders[@]}" <<'INSIDE'
set -euo pipefail
build=$1
shift
# The staging folders lie on the host's /dev/shm: only their mounts end
# with this namespace, so the folders themselves are removed here.
stages=()
trap 'for s in "${stages[@]}"; do umount -l "$s" && rmdir "$s" || true; done' EXIT
for folder in "$@"; do
  parent=$(dirname "$folder")
  stage=$(mktemp -d /dev/shm/private-checkout.XXXXXX)
  stages+=("$stage")
  mount --bind "$folder" "$stage"
  mount -t tmpfs -o mode=0700 tmpfs "$parent"
  mkdir "$parent/$(basename "$folder")"
  mount --bind "$stage" "$parent/$(basename "$folder")"
  echo "$parent is mode $(stat -c %a "$parent") and holds only $(basename "$folder")"
done
# The tests as CTest would run them, fixtures first; not through a second
# CTest, which would write over the running one's logs.
ctest --test-dir "$build" -L identity --show-only=json-v1 | python3 -c '
import json, os, subprocess, sys
tests = json.load(sys.stdin)["tests"]
def props(test):
    return {p["name"]: p["value"] for p in test.get("properties", [])}
tests.sort(key=lambda t: "FIXTURES_SETUP" not in props(t))
failed = 0
for test in tests:
    p = props(test)
    env = dict(os.environ)
    for item in p.get("ENVIRONMENT", []):
        key, _, value = item.partition("=")
        env[key] = value
    run = subprocess.run(test["command"], env=env, cwd=p.get("WORKING_DIRECTORY"),
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(("passed " if run.returncode == 0 else "FAILED ") + test["name"])
    if run.returncode != 0:
        failed += 1
        print(run.stdout[-4000:])
print(f"{len(tests) - failed} of {len(tests)} identity tests passed under a private folder")
sys.exit(1 if failed or not tests else 0)
'
INSIDE
