#!/bin/bash
# kestrova-cli script: print a project list as script text, parse a text
# back into the list and write the project, report a parse error with its
# line number and a non-zero exit.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cli="${KV_CLI:-$root/build/native/kestrova-cli}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat >"$work/p.json" <<'JSON'
{"Format": "kestrova-project", "FormatVersion": 1,
 "Project": {"AppScriptType": "apstScript"},
 "Variables": [{"Name": "Total", "Type": "vtInteger"}, {"Name": "Ready", "Type": "vtBoolean"}],
 "CustomMethods": [{"Name": "Init", "Actions": []}],
 "OnStartActions": {"Actions": [{"Command": "ctAssign", "Param1": "Total", "Param2": "5"}]},
 "OnExitActions": {"Actions": [{"Command": "ctShowPage", "Param1": "Form1"}]}
}
JSON
"$cli" import "$work/p.json" "$work/p.ksv"

# print: exactly the editor's text
"$cli" script print "$work/p.ksv" start >"$work/start.txt"
printf '%s\n' '`You can add local variables here`' '' '`-----begin-----`' '{' '  Total = 5;' '  ' '}' \
  '`-----end-----`' >"$work/want.txt"
diff "$work/want.txt" "$work/start.txt"

# a list with a command that has no script form
if "$cli" script print "$work/p.ksv" exit 2>"$work/err.txt"; then echo "exit list printed"; exit 1; fi
grep -q 'Can not convert "ShowForm" action to script!' "$work/err.txt"

# parse (CR LF, CR and LF line breaks), write, print again
printf 'Int i, j;\r\nString s;\r{\n  loop (i)\n  {\n    total = Total + i;\n  }\n  if READY\n  {\n    init;\n  }\n  else\n  {\n    s = IntToStr(Total);\n  }\n  [string].length(j, s);\n}\n' >"$work/in.txt"
"$cli" script parse "$work/p.ksv" method:Init "$work/in.txt" -o "$work/q.ksv"
"$cli" script print "$work/q.ksv" method:init >"$work/init.txt"
printf '%s\n' '`-----Local Variables-----`' 'Int i;' 'Int j;' 'String s;' '' '`-----begin-----`' '{' \
  '  loop (i, ~)' '  {' '    Total = Total + i;' '  }' '  if Ready' '  {' '    Init;' '  }' '  else' '  {' \
  '    s = IntToStr(Total);' '  }' '  [String].Length(j, s);' '  ' '}' '`-----end-----`' >"$work/want2.txt"
diff "$work/want2.txt" "$work/init.txt"
# the printed text parses back to the same list
"$cli" script parse "$work/q.ksv" method:Init "$work/init.txt" -o "$work/q.ksv"
"$cli" script print "$work/q.ksv" method:Init | diff "$work/want2.txt" -

# a parse error: message with its line, non-zero exit, no output file
printf '{\n  Total = 1;\n  Total = \x27x\x27;\n}\n' >"$work/bad.txt"
if "$cli" script parse "$work/p.ksv" start "$work/bad.txt" -o "$work/r.ksv" 2>"$work/err2.txt"; then
  echo "bad script accepted"; exit 1
fi
grep -q ' Line 3' "$work/err2.txt"
[ ! -e "$work/r.ksv" ]
printf '{\n  Total.SetText(1);\n}\n' >"$work/bad2.txt"
if "$cli" script parse "$work/p.ksv" start "$work/bad2.txt" -o "$work/r.ksv" 2>"$work/err3.txt"; then exit 1; fi
grep -q 'Syntax Error for project event or method! Line 2' "$work/err3.txt"
echo "script cli: ok"

# a list of an object on a form: parsed with the form's objects in scope,
# written back into the form's block, read again
printf '{\n  Button1.SetFocus();\n}\n' >"$work/obj.txt"
"$cli" script parse "$root/examples/all-objects.ksv" form:Form1/object:Button1/dblclick "$work/obj.txt" -o "$work/ao.ksv"
"$cli" script print "$work/ao.ksv" form:Form1/object:Button1/dblclick | grep -q '^  Button1.SetFocus();$'
# an object that is not on the form is refused with the parser's message
printf '{\n  Nobody.SetFocus();\n}\n' >"$work/obj2.txt"
if "$cli" script parse "$root/examples/all-objects.ksv" form:Form1/show "$work/obj2.txt" -o "$work/ao2.ksv" 2>"$work/err3.txt"; then
  echo "unknown object accepted"; exit 1
fi
cat "$work/err3.txt"
"$cli" info "$work/ao.ksv" >/dev/null
echo "script_cli: all checks passed"
