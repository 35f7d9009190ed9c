#!/usr/bin/env bash
# Black-box start of Kestrova.exe under Wine, as a user sees it:
#  - the 32-bit product file itself: a PE32 i386 GUI program with version information;
#  - a copy under another name starts as the player and, finding no project
#    behind it, tells the reader's reason, then "Failed to load data. The
#    application terminated.", and ends once that is answered;
#  - the program named Kestrova.exe but with another OriginalFilename in its
#    version information is the player too;
#  - the program under its own name (any letter case) opens the designer's
#    main window and ends when that window is closed;
#  - an application built from the sample project opens its form 0 as the
#    main window (the sample's form 0 is captioned with the project's title)
#    and ends when it is closed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source scripts/wine-env.sh
own_display=0
if [ -z "${DISPLAY:-}" ]; then kv_xvfb_start; own_display=1; fi
kv_wine_start

probe="$KV_WIN_BUILD/tests/tools/kvprobe.exe"
work="$(mktemp -d "${TMPDIR:-/tmp}/kv-player-start.XXXXXX")"
failures=0
app_pid=

cleanup() {
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null; fi
  rm -rf "$work"
  if [ "$own_display" = 1 ]; then kv_wine_stop; kv_xvfb_stop; fi
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }
probe() { timeout 60 "$KV_WINE" "$probe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }

start_app() {  # program file
  timeout 120 "$KV_WINE" "$1" </dev/null >"$work/app.log" 2>&1 &
  app_pid=$!
}

expect_end() {  # what
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then wait "$app_pid" 2>/dev/null; app_pid=; ok "$1 ended"; return; fi
    sleep 0.1
  done
  fail "$1 still runs"
  kill "$app_pid" 2>/dev/null; app_pid=
}

# The player's two message boxes, answered in turn.
expect_failed_load() {  # what
  local first second
  first=$(probe next --timeout 30000)
  case "$first" in
    "File Format|Invalid file format.") ok "$1: reader's message: $first" ;;
    "Error|"*"(Error Code: "*").") ok "$1: reader's system error box: $first" ;;
    *) fail "$1: first message box was '$first'" ;;
  esac
  second=$(probe next --timeout 30000)
  if [ "$second" = "Error|Failed to load data. The application terminated." ]; then
    ok "$1: $second"
  else
    fail "$1: second message box was '$second'"
  fi
  expect_end "$1"
}

for tool in "$probe" "$KV_WIN_BUILD/Kestrova.exe" "$KV_WIN_BUILD/tests/tools/KestrovaOtherName.exe"; do
  [ -f "$tool" ] || { echo "FAIL: $tool is not built"; exit 1; }
done

# 1. The product file, without running it.
product="$root/build/win32/Kestrova.exe"
if [ -f "$product" ]; then
  kind=$(file -b "$product")
  case "$kind" in
    "PE32 executable (GUI) Intel 80386"*) ok "product: $kind" ;;
    *) fail "product is '$kind'" ;;
  esac
  version=$(probe version "Z:${product//\//\\}")
  if grep -qx "OriginalFilename=Kestrova.exe" <<<"$version" && grep -q "^FileVersion=[0-9]" <<<"$version"; then
    ok "product version information: $(tr '\n' ' ' <<<"$version")"
  else
    fail "product version information: '$version'"
  fi
else
  fail "$product is not built"
fi

# 2. Any other file name: the player, without a project.
cp "$KV_WIN_BUILD/Kestrova.exe" "$work/Other.exe"
start_app "$work/Other.exe"
expect_failed_load "Other.exe"

# 3. The designer's file name with another OriginalFilename: the player.
mkdir -p "$work/renamed"
cp "$KV_WIN_BUILD/tests/tools/KestrovaOtherName.exe" "$work/renamed/Kestrova.exe"
start_app "$work/renamed/Kestrova.exe"
expect_failed_load "Kestrova.exe with OriginalFilename Other.exe"

# 4. The designer's own name, in other letter case: the designer's window.
mkdir -p "$work/designer"
cp "$KV_WIN_BUILD/Kestrova.exe" "$work/designer/kestrova.EXE"
start_app "$work/designer/kestrova.EXE"
window=$(probe window "Merrowin Kestrova" --timeout 30000)
if [ "$window" = "KestrovaMainWindow|Merrowin Kestrova" ]; then ok "designer window: $window"; else fail "designer window: '$window'"; fi
if probe quiet 500 >/dev/null; then ok "designer shows no message box"; else fail "designer showed a message box"; fi
probe close "Merrowin Kestrova" --timeout 10000 >/dev/null || fail "designer window did not close"
expect_end "designer"

# 5. A built application: its main window carries the project's title.
cli="$root/build/native/kestrova-cli"
if [ -x "$cli" ] && [ -f "$root/examples/sample.ksv" ]; then
  mkdir -p "$work/built"
  if "$cli" build "$root/examples/sample.ksv" -o "$work/built/Sample.exe" --exe "$KV_WIN_BUILD/Kestrova.exe" >/dev/null; then
    title=$("$cli" info "$work/built/Sample.exe" | sed -n 's/^title: "\(.*\)"$/\1/p')
    start_app "$work/built/Sample.exe"
    window=$(probe window "$title" --timeout 30000)
    if [ -n "$title" ] && [ "$window" = "KestrovaWindow|$title" ]; then
      ok "built application window: $window"
    else
      fail "built application window: '$window' (title '$title')"
    fi
    if probe quiet 500 >/dev/null; then ok "built application shows no message box"; else fail "built application showed a message box"; fi
    probe close "$title" --timeout 10000 >/dev/null || fail "built application window did not close"
    expect_end "built application"
  else
    fail "kestrova-cli could not build the sample"
  fi
else
  echo "skipped: no kestrova-cli or no examples/sample.ksv for a built application"
fi

echo "player_start: $failures failure(s)"
[ "$failures" = 0 ]
