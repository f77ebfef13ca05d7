#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the built programs into a scratch DESTDIR and uses them as
# a new learner would.  Prints what failed and exits non-zero on the first failure.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

root="$scratch/root"
install() { DESTDIR="$root" cmake --install "$build" --prefix /usr > "$scratch/install.log"; }
install
usr="$root/usr"

# What the desktop reads.
desktop-file-validate "$usr/share/applications/lintora.desktop"
appstreamcli validate --no-net "$usr"/share/metainfo/*.metainfo.xml > "$scratch/appstream.log" ||
  { cat "$scratch/appstream.log"; fail "metainfo does not validate"; }
for icon in scalable/apps/lintora.svg 48x48/apps/lintora.png 128x128/apps/lintora.png \
            256x256/apps/lintora.png; do
  [ -s "$usr/share/icons/hicolor/$icon" ] || fail "icon $icon missing"
done
for size in 48 128 256; do
  file "$usr/share/icons/hicolor/${size}x${size}/apps/lintora.png" | grep -q "$size x $size" ||
    fail "the ${size}px icon has another size"
done
for page in lintora.1 lintora-cli.1; do
  man -l "$usr/share/man/man1/$page" > /dev/null 2>&1 || fail "man page $page does not format"
done
[ -d "$usr/share/lintora/word/新增词库" ] || fail "the empty folder for own banks is not installed"

# A new learner: an empty home folder.
export HOME="$scratch/home"
unset XDG_DATA_HOME XDG_CONFIG_HOME
mkdir -p "$HOME"
words="$HOME/.local/share/LintoraStudy/word"
bank="$words/基础词汇/日常生活.wrd"
start() {  # start PICTURE: the installed program, started and photographed
  "$usr/bin/lintora" --screenshot "$scratch/$1" --bank "基础词汇/日常生活" ||
    fail "the installed program did not start"
  file "$scratch/$1" | grep -q "PNG image" || fail "no picture of the window"
}
flag_of_3() { "$usr/bin/lintora-cli" show "$1" --from 3 --to 3 | cut -f5; }

start first.png
[ -f "$bank" ] || fail "the first start did not fill $words"
[ -d "$words/新增词库" ] || fail "no folder for own banks in $words"
"$usr/bin/lintora-cli" banks | grep -q "日常生活" || fail "lintora-cli banks does not list $words"
mkdir "$scratch/cards"
"$usr/bin/lintora-cli" cards "$bank" -o "$scratch/cards" --to 1 > /dev/null ||
  fail "the installed tool cannot make cards (its plug-in)"

# The learner marks a word; the mark is in the learner's copy only.
"$usr/bin/lintora-cli" mark "$bank" 3 1
[ "$(flag_of_3 "$bank")" = 1 ] || fail "the mark was not written"
[ "$(flag_of_3 "$usr/share/lintora/word/基础词汇/日常生活.wrd")" = 0 ] ||
  fail "the mark went into the installed bank"

start second.png
[ "$(flag_of_3 "$bank")" = 1 ] || fail "the mark was lost by a second start"

# A rebuild of the bundled banks and a reinstall over the old install.
rm "$build/share/lintora/word/基础词汇/日常生活.wrd"
cmake --build "$build" --target sample_banks > "$scratch/build.log" ||
  { cat "$scratch/build.log"; fail "rebuilding the bundled banks failed"; }
[ -f "$build/share/lintora/word/基础词汇/日常生活.wrd" ] || fail "the rebuild made no bank"
install
start third.png
[ "$(flag_of_3 "$bank")" = 1 ] || fail "the mark was lost by a rebuild and reinstall"
echo "install test passed"
