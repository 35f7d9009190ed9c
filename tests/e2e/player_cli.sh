#!/bin/bash
# kestrova-cli run: plays the notes example headless. A wrong then a right
# login, start actions, clicks that change texts, a Yes/No message (default
# Yes), a modal dialog answered OK, a page change, and the dump of what the
# windows show at the end; a timer ticks on the virtual clock. Three wrong
# logins end the run without a window; a click on nothing, or on a hidden
# object, exits non-zero.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cli="${KV_CLI:-$root/build/native/kestrova-cli}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
project="$root/examples/notes.ksv"

"$cli" run "$project" --login demo:wrong --login demo:notes \
  --click Main/Save --click Main/Clear --click Main/AboutButton --click About/OK \
  --click Main/SettingsButton --click Settings/Apply --dump >"$work/out.txt" 2>"$work/err.txt"
cat >"$work/want.txt" <<'TXT'
Settings	Form	Settings
Settings/Theme	GroupBox	Theme
Settings/Theme/Light	RadioButton	Light	unchecked
Settings/Theme/Dark	RadioButton	Dark	checked
Settings/Back	Button	< &Back
Settings/Apply	Button	&Apply
Settings/Applied	Label	Dark theme chosen
TXT
# Object paths in the dump are " - " joined; compare with that spelling.
sed 's#Settings/Theme/#Settings/Theme - #' "$work/want.txt" >"$work/want2.txt"
diff "$work/want2.txt" "$work/out.txt"
printf '%s\n' '[Kestrova Notes] login as "demo"' '[Kestrova Notes] Invalid user name or password.' \
  '[Kestrova Notes] login as "demo"' '[Notes] Welcome to Kestrova Notes' '[Confirm] Clear the details?' \
  '[Notes] Good bye' >"$work/want-err.txt"
diff "$work/want-err.txt" "$work/err.txt"

# The same clicks without leaving the main page: texts, check state, list
# selection and the status bar as the actions left them.
"$cli" run "$project" --login demo:notes --click Main/Save --click Main/AboutButton --click About/Cancel \
  --dump >"$work/main.txt" 2>/dev/null
grep -Fqx $'Main/NoteEdit\tEdit\t' "$work/main.txt"
grep -Fqx $'Main/Important\tCheckBox\tImportant\tchecked' "$work/main.txt"
grep -Fqx $'Main/Topic\tListBox\tWork\\nHome\\nIdeas\titem 2' "$work/main.txt"
grep -Fqx $'Main/LastNote\tLabel\tAbout cancelled' "$work/main.txt"
# The clock's first tick (1000 ms) wrote the panel and stopped the clock.
grep -Fqx $'Main/StatusBar - Panel[0]\tStatusPanel\tTick' "$work/main.txt"
grep -Fqx $'Main/StatusBar - Panel[1]\tStatusPanel\t1 note' "$work/main.txt"

# Before the clock's first tick the show actions' text is still there.
"$cli" run "$project" --login demo:notes --time 900 --dump 2>/dev/null | \
  grep -Fqx $'Main/StatusBar - Panel[0]\tStatusPanel\tWelcome'

# Three wrong logins: no window, no start actions, a clean end.
"$cli" run "$project" --login a:b --login c:d --login e:f --dump >"$work/out3.txt" 2>"$work/err3.txt"
[ ! -s "$work/out3.txt" ]
[ "$(grep -c 'Invalid user name or password.' "$work/err3.txt")" = 3 ]
! grep -q 'Welcome' "$work/err3.txt"

# A click that names nothing, or an object that is hidden or disabled, is
# the author's mistake: exit code 2.
set +e
"$cli" run "$project" --login demo:notes --click Main/Nothing >/dev/null 2>&1
[ $? = 2 ] || { echo "missing object not reported"; exit 1; }
"$cli" run "$project" --login demo:notes --click Main/Clock >/dev/null 2>&1
[ $? = 2 ] || { echo "click on a timer (hidden in the player) not reported"; exit 1; }
set -e
# While the About page is up, the main window takes no clicks.
set +e
"$cli" run "$project" --login demo:notes --click Main/AboutButton --click Main/Save >/dev/null 2>"$work/modal.txt"
[ $? = 2 ] || { echo "click behind a modal page not refused"; exit 1; }
set -e
grep -q 'takes no input' "$work/modal.txt"

# The tour: a full-screen backdrop and a splash that closes itself after
# 1500 ms are opened by the start actions; the slides change pages in the
# main window and their buttons stop at the ends.
tour="$root/examples/tour.ksv"
"$cli" run "$tour" --time 1000 --dump >"$work/tour1.txt"
grep -Fqx $'Splash\tForm\tWelcome' "$work/tour1.txt"
grep -Fqx $'Backdrop\tForm\tBackdrop' "$work/tour1.txt"
"$cli" run "$tour" --click Slide1/Prev --click Slide1/Next --click Slide2/Last --click Slide3/First \
  --click Slide1/Next --dump >"$work/tour2.txt"
! grep -q '^Splash' "$work/tour2.txt"
grep -Fqx $'Slide2\tForm\tSlide2' "$work/tour2.txt"
grep -Fqx $'Slide2/Text\tLabel\tNext and Previous stop at the ends.' "$work/tour2.txt"
set +e
"$cli" run "$tour" --click Backdrop/Nothing >/dev/null 2>&1
[ $? = 2 ] || { echo "click on the disabled backdrop not refused"; exit 1; }
set -e
echo "player_cli: ok"
