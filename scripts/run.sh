#!/usr/bin/env bash
# `make run`: start the program on its bundled sample banks.  Without a display, or before the
# window exists, show the command-line tool at work instead.
set -euo pipefail
build=${1:-build}
bin="$build/bin"
if [ -x "$bin/lintora" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin/lintora"
fi
if [ -x "$bin/lintora" ] && [ -x scripts/run-headless.sh ]; then
  exec scripts/run-headless.sh "$build"
fi
echo "== lintora-cli demo =="
"$bin/lintora-cli" help
fixtures=../shared/fixtures/jet
if [ -f "$fixtures/jet4-chinese-users-5col.mdb" ]; then
  echo
  echo "\$ lintora-cli dump $fixtures/jet4-chinese-users-5col.mdb"
  "$bin/lintora-cli" dump "$fixtures/jet4-chinese-users-5col.mdb" || true
  echo "\$ lintora-cli dump $fixtures/jet4-chinese-users-5col.mdb Users"
  "$bin/lintora-cli" dump "$fixtures/jet4-chinese-users-5col.mdb" Users || true
fi
