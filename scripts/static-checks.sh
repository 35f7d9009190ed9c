#!/usr/bin/env bash
# Static checks of the files that hand callbacks to Windows or run threads
# (window, dialog and enumeration procedures, stream callbacks, COM objects, thread
# bodies, the entry point), on the compile commands of the Windows builds:
#   exceptions  clang-tidy's bugprone-exception-escape on build/win64: no
#               exception can leave a noexcept callback (or wWinMain)
#   casts       -Wcast-function-type is on in build/win32 and build/win64
#               (a planted cast must warn) and none of the files warns
# Usage: scripts/static-checks.sh exceptions|casts. Prints one line; exits 1
# on a finding (printed above it).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
what="${1:-}"

mapfile -t files < <(grep -lE '\bCALLBACK\b|\bWINAPI\b|\bSTDMETHODCALLTYPE\b|::QueryInterface\b|GetProcAddress|\bWNDPROC\b|std::thread\(|set_logger' \
  src/app/*.cpp src/win32/*.cpp src/win32/*/*.cpp src/web/WebServer.cpp | sort)
[ "${#files[@]}" -gt 0 ] || { echo "$what: no files"; exit 1; }

# The compile command of a source file in a tree, one argument per line,
# without what writes files (-o, -c, dependency files).
command_of() {  # tree, file
  python3 - "$1/compile_commands.json" "$root/$2" <<'EOF'
import json, shlex, sys
db, path = sys.argv[1], sys.argv[2]
for e in json.load(open(db)):
    if e["file"] == path:
        args = e.get("arguments") or shlex.split(e["command"])
        if args and args[0].endswith("ccache"):
            args = args[1:]
        out, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("-o", "-MF", "-MT", "-MQ"):
                skip = True
                continue
            if a in ("-c", "-MD", "-MMD", path):
                continue
            out.append(a)
        print("\n".join(out))
        break
EOF
}

case "$what" in
exceptions)
  # Every procedure handed to Windows is declared noexcept (then clang-tidy
  # sees whether anything escapes it); wWinMain cannot be, it is checked by name.
  undeclared=$(python3 - "${files[@]}" <<'PY'
import re, sys
for path in sys.argv[1:]:
    text = open(path).read()
    for m in re.finditer(r'\b(?:CALLBACK|WINAPI|STDMETHODCALLTYPE)\s+([\w:]+)\s*\(', text):
        if m.group(1) in ('wWinMain', 'WinMain'):
            continue
        depth, i = 0, m.end() - 1
        while i < len(text):
            depth += {'(': 1, ')': -1}.get(text[i], 0)
            i += 1
            if depth == 0:
                break
        head = re.match(r'[^{;]*', text[i:i + 200]).group(0)
        if re.search(r'=\s*0\s*$', head):
            continue  # a method of an interface we call, not one handed out
        if 'noexcept' not in head:
            line = text.count('\n', 0, m.start()) + 1
            print(f"{path}:{line}: {m.group(1)} is handed to Windows but not noexcept")
PY
)
  if [ -n "$undeclared" ]; then
    echo "$undeclared"
    echo "exceptions: a callback is not noexcept"
    exit 1
  fi
  tree=build/win64
  [ -f "$tree/compile_commands.json" ] || { echo "exceptions: no $tree/compile_commands.json"; exit 1; }
  cxx=$(command_of "$tree" "${files[0]}" | sed -n 1p)
  # clang reads the MinGW headers; the C++ library is the one of the MinGW g++.
  extra=(--extra-arg-before=--target=x86_64-w64-mingw32 --extra-arg=-nostdinc++ --extra-arg=-Wno-unknown-warning-option)
  while read -r dir; do
    case "$dir" in */include/c++*) extra+=(--extra-arg=-isystem --extra-arg="$dir") ;; esac
  done < <(echo | "$cxx" -E -x c++ - -v 2>&1 | sed -n '/search starts here/,/End of search/p' | sed 's/^ //')
  out=$(printf '%s\n' "${files[@]}" | xargs -P 2 -n 3 clang-tidy-14 --quiet -p "$tree" \
    --checks='-*,bugprone-exception-escape' \
    --config="{CheckOptions: [{key: bugprone-exception-escape.FunctionsThatShouldNotThrow, value: 'wWinMain,WinMain'}]}" \
    --header-filter="^$root/src/" "${extra[@]}" 2>&1)
  if grep -qE 'warning: .*\[bugprone-exception-escape\]|error:' <<<"$out"; then
    grep -E -A3 'warning: |error:' <<<"$out" | head -60
    echo "exceptions: an exception may leave a callback (${#files[@]} files)"
    exit 1
  fi
  echo "exceptions: no exception leaves a callback (${#files[@]} files)"
  ;;
casts)
  probe=$(mktemp --suffix=.cpp)
  trap 'rm -f "$probe"' EXIT
  cat >"$probe" <<'EOF'
#include <windows.h>
static int NotAWindowProcedure(int value) { return value; }
WNDPROC planted = reinterpret_cast<WNDPROC>(&NotAWindowProcedure);
EOF
  bad=0; trees=()
  for tree in build/win32 build/win64; do
    [ -f "$tree/compile_commands.json" ] || continue
    trees+=("$tree")
    mapfile -t base < <(command_of "$tree" "${files[0]}")
    if ! "${base[@]}" -fsyntax-only "$probe" 2>&1 | grep -q 'Wcast-function-type'; then
      echo "casts: -Wcast-function-type is not on in $tree"; bad=1
    fi
  done
  [ "${#trees[@]}" -gt 0 ] || { echo "casts: no Windows compile commands"; exit 1; }
  # The files themselves in the first tree: the 32-bit product where it is
  # configured (calling conventions differ only there).
  if printf '%s\n' "${files[@]}" | xargs -P 2 -n 1 bash "$0" casts-file "${trees[0]}" | grep .; then
    echo "casts: a file warns in ${trees[0]}"; bad=1
  fi
  [ "$bad" = 0 ] || exit 1
  echo "casts: -Wcast-function-type on in ${trees[*]}, no warning in ${trees[0]} (${#files[@]} files)"
  ;;
casts-file)  # tree file: the file's warnings of that kind, if any
  mapfile -t cmd < <(command_of "$2" "$3")
  [ "${#cmd[@]}" -gt 0 ] || exit 0
  "${cmd[@]}" -fsyntax-only "$root/$3" 2>&1 | grep -B2 -A3 'Wcast-function-type'
  exit 0
  ;;
*)
  echo "usage: $0 exceptions|casts"; exit 2 ;;
esac
