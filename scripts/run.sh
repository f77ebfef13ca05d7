#!/usr/bin/env bash
# `make run`: start the program on its bundled sample banks.  Without a display, produce what a
# learner would make from a sample bank (word list, cards, MP3 with lyrics, a screenshot of the
# window) headless, and say where it is.
set -uo pipefail
build=${1:-build}
bin="$build/bin"
reason="no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
if [ -x "$bin/lintora" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  # Ask the program whether it can open the display before handing the terminal over to it.
  if probe=$("$bin/lintora" --check-display 2>&1 >/dev/null); then
    exec "$bin/lintora"
  fi
  why=$(printf '%s\n' "$probe" | grep -m1 -iE 'could not|cannot|failed|unable' || true)
  reason="the display ${DISPLAY:-${WAYLAND_DISPLAY:-}} cannot be opened${why:+ ($why)}"
fi

cli="$bin/lintora-cli"
out="$build/sample-output"
bank_folder="基础词汇"
bank_name="日常生活"
bank="$build/share/lintora/word/$bank_folder/$bank_name.wrd"
rm -rf "$out" && mkdir -p "$out/cards"
echo "Headless: $reason; making the sample outputs from $bank"
echo
echo "\$ lintora-cli banks"
"$cli" banks
echo
echo "\$ lintora-cli show $bank_name.wrd --from 1 --to 5"
"$cli" show "$bank" --from 1 --to 5
step() {  # step DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@" > "$out/.log" 2>&1; then echo "  ok   $what"; else echo "  FAIL $what"; cat "$out/.log"; fi
}
echo
step "word list        $out/words.txt" "$cli" words "$bank" -o "$out/words" --from 1 --to 20
step "word cards       $out/cards/ (20 large)" "$cli" cards "$bank" -o "$out/cards" --from 1 --to 20
step "MP3 and lyrics   $out/recording.mp3, .lrc (10 words)" \
  "$cli" record "$bank" -o "$out/recording" --from 1 --to 10
if [ -x "$bin/lintora" ]; then
  step "window picture   $out/window.png" env QT_QPA_PLATFORM=offscreen \
    "$bin/lintora" --screenshot "$out/window.png" --bank "$bank_folder/$bank_name"
fi
rm -f "$out/.log"
echo
echo "Sample outputs are in $out"
