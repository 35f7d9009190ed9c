#!/usr/bin/env bash
# Black-box run of a built application under Wine, read back through window
# messages (kvprobe), as a user would drive it:
#  - three wrong logins end it; a wrong login then the right one starts it;
#  - form 0 shows its caption and its controls at their stored bounds, with
#    their texts, items and check states;
#  - a timer's OnTimer runs once and then disables its timer;
#  - a button click sets an edit's text and a status-bar panel's;
#  - a Yes/No message runs the branch of the answer;
#  - a modal page closed with a result runs the result's actions;
#  - a main-menu item runs its actions;
#  - an action error shows one error box and ends its chain;
#  - closing the main window ends the program.
# Screenshots go to build/e2e-runtime-*.png.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cd "$root"
source scripts/wine-env.sh
own_display=0
if [ -z "${DISPLAY:-}" ]; then kv_xvfb_start; own_display=1; fi
kv_wine_start

probe="$KV_WIN_BUILD/tests/tools/kvprobe.exe"
cli="$root/build/native/kestrova-cli"
work="$(mktemp -d "${TMPDIR:-/tmp}/kv-runtime.XXXXXX")"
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
shot() { import -window root "$root/build/e2e-runtime-$1.png" 2>/dev/null || true; }

start_app() {
  timeout 120 "$KV_WINE" "$work/RuntimeCheck.exe" </dev/null >"$work/app.log" 2>&1 &
  app_pid=$!
}

expect_end() {  # what
  for _ in $(seq 100); do
    if ! kill -0 "$app_pid" 2>/dev/null; then wait "$app_pid" 2>/dev/null; app_pid=; ok "$1"; return; fi
    sleep 0.1
  done
  fail "$1: the program still runs"
  kill "$app_pid" 2>/dev/null; app_pid=
}

expect_box() {  # expected "caption|text", what, [button]
  local got
  if [ -n "${3:-}" ]; then got=$(probe next --press "$3" --timeout 20000); else got=$(probe next --timeout 20000); fi
  if [ "$got" = "$1" ]; then ok "$2: $got"; else fail "$2: message box was '$got', expected '$1'"; fi
}

controls() { probe controls "Runtime Check Main" --timeout 20000; }


expect_control() {  # class text bounds extra what
  local line
  line=$(controls | grep -F "$1|$2|" | head -1)
  if [ "$line" = "$1|$2|$3|$4" ]; then ok "$5: $line"; else fail "$5: '$line', expected '$1|$2|$3|$4'"; fi
}

edit_text() { controls | grep '^Edit|' | head -1 | cut -d'|' -f2; }
status_text() { controls | grep '^msctls_statusbar32|' | head -1 | cut -d'|' -f2; }

wait_for() {  # command expected what
  local got
  for _ in $(seq 50); do
    got=$($1)
    [ "$got" = "$2" ] && { ok "$3: $got"; return; }
    sleep 0.1
  done
  fail "$3: '$got', expected '$2'"
}

for tool in "$probe" "$KV_WIN_BUILD/Kestrova.exe" "$cli"; do
  [ -f "$tool" ] || { echo "FAIL: $tool is not built"; exit 1; }
done
if [ "$KV_WIN_BUILD" = "$root/build/win32" ]; then
  echo "runtime_player: running the 32-bit product (build/win32) under 32-bit Wine"
else
  echo "runtime_player: running the x86-64 twin (build/win64); this machine cannot run 32-bit Wine"
fi

"$cli" import tests/e2e/projects/runtime_check.json "$work/RuntimeCheck.ksv" >/dev/null &&
  "$cli" build "$work/RuntimeCheck.ksv" -o "$work/RuntimeCheck.exe" --exe "$KV_WIN_BUILD/Kestrova.exe" >/dev/null ||
  { echo "FAIL: kestrova-cli could not build the project"; exit 1; }

# 1. Three wrong logins end the program without a form.
start_app
probe window "Runtime Check" --timeout 30000 >/dev/null && sleep 0.3 && shot login
for try in 1 2 3; do
  if probe login "Runtime Check" tester wrong$try --timeout 30000 >/dev/null; then
    expect_box "Runtime Check|Wrong user name or password." "wrong login $try"
  else
    fail "login dialog $try did not appear"
  fi
done
expect_end "three wrong logins end the program"

# 2. A wrong login, then the right one: form 0.
start_app
probe login "Runtime Check" tester nope --timeout 30000 >/dev/null || fail "login dialog did not appear"
expect_box "Runtime Check|Wrong user name or password." "a wrong login first"
probe login "Runtime Check" tester opensesame --timeout 30000 >/dev/null || fail "login dialog did not come back"
window=$(probe window "Runtime Check Main" --timeout 30000)
if [ "$window" = "KestrovaWindow|Runtime Check Main" ]; then ok "form 0 shown: $window"; else fail "form 0: '$window'"; fi
sleep 0.5
shot form0

expect_control Edit start "16,36,200,22" "" "edit at its bounds with its text"
expect_control ListBox "" "16,68,120,70" "3/1" "list box with its items and selection"
expect_control Button Agreed "150,68,120,20" "1" "check box checked"
expect_control Button Fill "340,36,110,26" "0" "button at its bounds"

# 3. The timer ran once and stopped itself.
wait_for status_text tick "the timer's OnTimer ran"

# 4. A click sets an edit's and a panel's text; the stopped timer stays quiet.
probe click "Runtime Check Main" Fill >/dev/null
wait_for edit_text done "the click set the edit"
sleep 0.7
wait_for status_text filled "the click set the status panel and the timer stays stopped"
shot clicked

# 5. Yes/No message branches.
probe click "Runtime Check Main" Ask >/dev/null
expect_box "Question|Proceed?" "message box" Yes
wait_for edit_text yes "Yes ran the first branch"
probe click "Runtime Check Main" Ask >/dev/null
expect_box "Question|Proceed?" "message box again" No
wait_for edit_text no "No ran the second branch"

# 6. A modal page closed with result 1.
probe click "Runtime Check Main" Modal >/dev/null
dialog=$(probe window "Runtime Check Dialog" --timeout 20000)
if [ "$dialog" = "KestrovaWindow|Runtime Check Dialog" ]; then ok "modal page shown"; else fail "modal page: '$dialog'"; fi
shot modal
probe click "Runtime Check Dialog" OK >/dev/null
wait_for edit_text "modal ok" "the modal result's actions ran"

# 7. A menu item, chosen with its hot keys.
probe keys "Runtime Check Main" alt+f s >/dev/null || fail "could not type the menu's keys"
wait_for edit_text menu "the menu item's actions ran"

# 8. An action error: one box, the chain ends.
probe click "Runtime Check Main" Broken >/dev/null
expect_box 'Error|The value is not integer: "abc".' "action error box"
if probe quiet 500 >/dev/null; then ok "only one error box"; else fail "a second box followed the error"; fi
wait_for edit_text menu "the rest of the chain did not run"

# 9. Closing the main window ends the program.
probe close "Runtime Check Main" --timeout 10000 >/dev/null || fail "main window did not close"
expect_end "closing the main window ends the program"

echo "runtime_player: $failures failure(s)"
[ "$failures" = 0 ]
