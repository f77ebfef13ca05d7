#!/usr/bin/env bash
# uninstall.sh PREFIX [DESTDIR]: `make uninstall`.  Removes what the last install.sh wrote under
# PREFIX, and the folders it made once they are empty; never a file that a Debian package owns,
# never anything outside PREFIX.  The learner's own banks in the home folder are not touched.
set -euo pipefail
prefix=$1 destdir=${2:-}
here=$(dirname "$0")
. "$here/install_common.sh"
root="$destdir$prefix"
manifest=$(manifest_of "$root")
[ -f "$manifest" ] || { echo "nothing installed under $root by make install"; exit 1; }
sudo=$(sudo_for "$root")
# Which package owns a path (the real one: with DESTDIR the files are no system's).
owner_query=${LINTORA_PACKAGE_OWNER_QUERY:-dpkg -S}

dirs=$(sed -n 's/^d //p' "$manifest" | awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2-)
removed=0 kept=0
while read -r kind path; do
  [ "$kind" = f ] || continue
  case "$path" in /*|../*|*/../*) echo "skipped $path: not inside $prefix"; continue ;; esac
  if [ -z "$destdir" ] && $owner_query "$prefix/$path" > /dev/null 2>&1; then
    echo "kept $prefix/$path: it belongs to a Debian package"
    kept=$((kept + 1))
    continue
  fi
  if [ -e "$root/$path" ] || [ -L "$root/$path" ]; then
    $sudo rm -f "$root/$path"
    removed=$((removed + 1))
  fi
done < <(grep -v '^#' "$manifest")
$sudo rm -f "$manifest"
# The folders it made, deepest first, where nothing else has come to live in them.
while read -r dir; do
  [ -n "$dir" ] || continue
  case "$dir" in /*|../*|*/../*) continue ;; esac
  if [ "$dir" = . ]; then target=$root; else target="$root/$dir"; fi
  $sudo rmdir "$target" 2> /dev/null || true
done <<< "$dirs"
note=""
[ "$kept" -eq 0 ] || note="; kept $kept that belong to Debian packages"
echo "removed $removed files from $root$note"
