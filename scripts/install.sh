#!/usr/bin/env bash
# install.sh BUILD_DIR PREFIX [DESTDIR]: `make install`.  Installs the built programs under
# PREFIX and records there what it wrote: every file, and the folders it had to make, so that
# uninstall.sh removes exactly those.
set -euo pipefail
build=$1 prefix=$2 destdir=${3:-}
here=$(dirname "$0")
. "$here/install_common.sh"
root="$destdir$prefix"
sudo=$(sudo_for "$root")

# What the install writes: the same install into a scratch folder first, as this user.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" > /dev/null
files=$(cd "$stage$prefix" && find . ! -type d | sed 's|^\./||' | sort)
made=$(cd "$stage$prefix" && find . -mindepth 1 -type d | sed 's|^\./||' | sort |
       while read -r d; do [ -d "$root/$d" ] || echo "$d"; done)
[ -d "$root" ] || made=$(printf '.\n%s' "$made")

$sudo env DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix" > /dev/null
{
  printf '# written by make install; read by make uninstall\n'
  printf '%s\n' "$files" | sed '/^$/d; s|^|f |'
  printf '%s\n' "$made" | sed '/^$/d; s|^|d |'
} > "$stage/manifest"
$sudo install -m 644 "$stage/manifest" "$(manifest_of "$root")"
echo "installed under $root ($(printf '%s\n' "$files" | wc -l) files)"
