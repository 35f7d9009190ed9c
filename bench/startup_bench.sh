#!/usr/bin/env bash
# Start-up benchmark under Wine: from process start to the first form shown
# (visible, all its controls made) for a built application whose form 0
# holds 200 objects, beside the smallest Win32 program that shows one
# window, measured the same way in the same run (alternating, median of
# the runs). Prints both, their ratio (target 1.3 or less) and the load
# time of the form alone (form_load_bench.exe, in-process).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/wine-env.sh
runs="${KV_BENCH_RUNS:-7}"
own_display=0
if [ -z "${DISPLAY:-}" ]; then kv_xvfb_start; own_display=1; fi
kv_wine_start
work="$(mktemp -d "${TMPDIR:-/tmp}/kv-startup.XXXXXX")"
cleanup() {
  rm -rf "$work"
  if [ "$own_display" = 1 ]; then kv_wine_stop; kv_xvfb_stop; fi
}
trap cleanup EXIT

probe="$KV_WIN_BUILD/tests/tools/kvprobe.exe"
minimal="$KV_WIN_BUILD/bench/win32/minimal_window.exe"
loadbench="$KV_WIN_BUILD/bench/win32/form_load_bench.exe"
cli="$root/build/native/kestrova-cli"
for f in "$probe" "$minimal" "$loadbench" "$cli" "$KV_WIN_BUILD/Kestrova.exe"; do
  [ -f "$f" ] || { echo "startup_bench: $f is not built"; exit 1; }
done
echo "startup_bench: $( [ "$KV_WIN_BUILD" = "$root/build/win32" ] && echo "32-bit product" || echo "x86-64 twin (build/win64)") under $("$KV_WINE" --version 2>/dev/null)"

# A project whose form 0 holds 200 objects: buttons, edits, labels, check
# boxes, list boxes and panels in turn.
{
  echo '{"Format": "kestrova-project", "FormatVersion": 1,'
  echo ' "Project": {"AppTitle": "Startup Bench", "AppScriptType": "apstScript", "ApplicationType": "atNormal"},'
  echo ' "Forms": [{"FormName": "Main", "Form": {"Caption": "Startup Bench Form", "FormFade": false,'
  echo '  "FormPosition": "fpCenter", "Width": 900, "Height": 700,'
  echo '  "PagePanel": {"Name": "", "Type": "otPanel", "Align": "alClient", "Enable": true, "Visible": true,'
  echo '   "Properties": {"Background": {"Caption": ""}}, "Objects": ['
  types=(otStandardButton otEdit otSimpleText otCheckBox otListBox otPanel)
  for i in $(seq 0 199); do
    t=${types[$((i % 6))]}
    props='{}'
    case $t in
      otStandardButton) props="{\"Caption\": \"Button $i\"}" ;;
      otEdit) props="{\"Text\": \"Edit $i\"}" ;;
      otSimpleText | otCheckBox) props="{\"Caption\": \"Item $i\"}" ;;
      otListBox) props='{"Items": ["one", "two", "three"]}' ;;
    esac
    [ "$i" -gt 0 ] && echo ','
    printf '{"Name": "O%d", "Type": "%s", "Enable": true, "Visible": true, "Align": "alNone", "Left": %d, "Top": %d, "Width": 100, "Height": 22, "Properties": %s}' \
      "$i" "$t" $((8 + (i % 8) * 110)) $((8 + (i / 8) * 26)) "$props"
  done
  echo ']}}}]}'
} >"$work/bench.json"
"$cli" import "$work/bench.json" "$work/bench.ksv" >/dev/null &&
  "$cli" build "$work/bench.ksv" -o "$work/StartupBench.exe" --exe "$KV_WIN_BUILD/Kestrova.exe" >/dev/null ||
  { echo "startup_bench: could not build the project"; exit 1; }

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Milliseconds from starting program (with its argument) to its window
# captioned caption being visible.
measure() {  # caption program [argument]
  local caption="$1"; shift
  local t0 t1 pid
  t0=$(now_ms)
  timeout 60 "$KV_WINE" "$@" </dev/null >/dev/null 2>&1 &
  pid=$!
  timeout 60 "$KV_WINE" "$probe" window "$caption" --timeout 30000 --poll 2 </dev/null >/dev/null 2>&1
  t1=$(now_ms)
  timeout 30 "$KV_WINE" "$probe" close "$caption" --timeout 10000 </dev/null >/dev/null 2>&1
  wait "$pid" 2>/dev/null
  echo $((t1 - t0))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR + 1) / 2)]}'; }

measure "Minimal Window" "$minimal" >/dev/null  # warm the file cache
measure "Startup Bench Form" "$work/StartupBench.exe" >/dev/null
: >"$work/minimal.txt"
: >"$work/app.txt"
for _ in $(seq "$runs"); do
  measure "Minimal Window" "$minimal" >>"$work/minimal.txt"
  measure "Startup Bench Form" "$work/StartupBench.exe" >>"$work/app.txt"
done
m=$(median <"$work/minimal.txt")
a=$(median <"$work/app.txt")
echo "minimal Win32 window shown: median $m ms ($(tr '\n' ' ' <"$work/minimal.txt"))"
echo "built application, form of 200 objects shown: median $a ms ($(tr '\n' ' ' <"$work/app.txt"))"
awk -v a="$a" -v m="$m" 'BEGIN { r = a / m; printf "ratio %.2f (target 1.3 or less): %s\n", r, (r <= 1.3 ? "met" : "not met") }'
timeout 120 "$KV_WINE" "$loadbench" </dev/null 2>/dev/null | tr -d '\r'
