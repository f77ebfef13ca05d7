# Shared by install.sh and uninstall.sh (sourced): where a prefix keeps the list of what
# `make install` wrote into it, and whether changing the prefix needs sudo.

# manifest_of ROOT: the list of files and folders the last install wrote under ROOT (the prefix,
# behind DESTDIR when one is given).  It lives in the prefix, so each prefix has its own, and no
# `cmake --install` elsewhere (the tests run some) can overwrite it.
manifest_of() { echo "$1/share/lintora/installed-files.txt"; }

# sudo_for ROOT: "sudo" when this user cannot write ROOT (or, where ROOT does not exist yet,
# the nearest folder above it that does), nothing otherwise.
sudo_for() {
  local at=$1
  while [ ! -e "$at" ] && [ "$at" != / ]; do at=$(dirname "$at"); done
  if [ -w "$at" ] || [ "$(id -u)" -eq 0 ]; then echo ""; else echo sudo; fi
}
