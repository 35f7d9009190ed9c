#!/usr/bin/env bash
# The SQLite amalgamation compiled into both programs: made from Debian's
# source package (pinned version, .dsc checksums verified by dpkg-source)
# with an apt configuration private to third_party/, so the system's apt
# sources stay untouched. Idempotent: an existing, checked sqlite3.c is kept.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="3.40.1-2+deb12u2"
dsc_sha256="ee3459ae9d00939741c7708fc1b8ce1bde12d8c3fb1dfa005bbbc8651d884e23"
upstream="3.40.1"
dest="$here/third_party/sqlite3"
stamp="$dest/VERSION"

if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

source "$here/scripts/lib/debian-source.sh"
work="$here/third_party/apt-src"
kv_debian_source sqlite3 "$version" "$dsc_sha256" "$work/src"
src="$work/src/unpacked"
(cd "$src" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
grep -q "#define SQLITE_VERSION *\"$upstream\"" "$src/sqlite3.h" || {
  echo "setup-sqlite.sh: unexpected SQLite version" >&2; exit 1; }
mkdir -p "$dest"
cp "$src/sqlite3.c" "$src/sqlite3.h" "$dest/"
echo "$version" >"$stamp"
rm -rf "$work/src"
echo "setup-sqlite.sh: SQLite $upstream amalgamation in third_party/sqlite3"
