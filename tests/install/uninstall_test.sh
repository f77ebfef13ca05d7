#!/usr/bin/env bash
# uninstall_test.sh SOURCE_DIR BUILD_DIR: `make install` and `make uninstall` of a prefix the
# user owns, after an install elsewhere has rewritten the build folder's install_manifest.txt
# (as the tests' own install does): uninstall removes exactly what install wrote there, and the
# folders it made; a file a Debian package claims is kept.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
scripts="$source_dir/scripts"

prefix="$scratch/home/.local"
mkdir -p "$prefix/bin"
echo "mine" > "$prefix/bin/someone-elses-tool"
"$scripts/install.sh" "$build" "$prefix" > "$scratch/install.log"
[ -x "$prefix/bin/lintora-cli" ] || fail "install wrote no lintora-cli"
# The build folder's manifest now names other paths, as after `make test`.
DESTDIR="$scratch/elsewhere" cmake --install "$build" --prefix /usr > /dev/null
grep -q '^/usr/' "$build/install_manifest.txt" ||
  grep -q "$scratch/elsewhere/usr" "$build/install_manifest.txt" || fail "no foreign manifest"
echo "my bank" > "$prefix/share/lintora/word/新增词库/mine.wrd"

# A path the package manager claims: a fake owner query says so for lintora-cli.
fake_owner="$scratch/owner"
printf '#!/bin/sh\n[ "$1" = "%s" ]\n' "$prefix/bin/lintora-cli" > "$fake_owner"
chmod +x "$fake_owner"
LINTORA_PACKAGE_OWNER_QUERY="$fake_owner" "$scripts/uninstall.sh" "$prefix" > "$scratch/out.log" ||
  fail "uninstall failed: $(cat "$scratch/out.log")"
grep -q "kept $prefix/bin/lintora-cli: it belongs to a Debian package" "$scratch/out.log" ||
  fail "the package's file was not named: $(cat "$scratch/out.log")"

left=$(cd "$prefix" && find . ! -type d | sort)
expected=$(printf '%s\n' ./bin/lintora-cli ./bin/someone-elses-tool \
  "./share/lintora/word/新增词库/mine.wrd" | sort)
[ "$left" = "$expected" ] || fail "left behind: $left"
[ ! -d "$prefix/share/applications" ] || fail "an emptied folder it made is still there"
[ -d "$prefix/bin" ] || fail "removed a folder it did not make"

# Nothing recorded: nothing to remove, and said so.
if "$scripts/uninstall.sh" "$prefix" > "$scratch/again.log"; then fail "a second uninstall"; fi
grep -q "nothing installed" "$scratch/again.log" || fail "no reason given"

# A fresh prefix that did not exist: gone again afterwards, down to the prefix itself.
fresh="$scratch/fresh/prefix"
"$scripts/install.sh" "$build" "$fresh" > /dev/null
LINTORA_PACKAGE_OWNER_QUERY=false "$scripts/uninstall.sh" "$fresh" > /dev/null
[ ! -e "$fresh" ] || fail "left $(cd "$fresh" && find .)"
echo "uninstall test passed"
