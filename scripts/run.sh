#!/usr/bin/env bash
# Set-up, build, then play the notes example (examples/notes.ksv; log in as
# demo / notes) under Wine:
# on the user's display when there is one, otherwise under Xvfb with a
# screenshot in build/screenshot.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh

source scripts/wine-env.sh
app="build/sample/Notes.exe"
exe="$KV_WIN_BUILD/Kestrova.exe"
mkdir -p build/sample
if [ -x build/native/kestrova-cli ] && [ -f examples/notes.ksv ] && \
   build/native/kestrova-cli build examples/notes.ksv -o "$app" --exe "$exe"; then
  :
else
  # No sample project yet: a copy under another name starts as the player.
  cp "$exe" "$app"
fi
if [ -n "${DISPLAY:-}" ]; then
  kv_wine_start
  "$KV_WINE" "$app"
  kv_wine_stop
else
  kv_xvfb_start
  kv_wine_start
  "$KV_WINE" "$app" &
  pid=$!
  sleep "${KV_SHOT_DELAY:-4}"
  import -window root build/screenshot.png && echo "run.sh: screenshot in build/screenshot.png"
  kill "$pid" 2>/dev/null || true
  kv_wine_stop
  kv_xvfb_stop
fi
