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

work="$here/third_party/apt-src"
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
# The system's stanzas, as source stanzas.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types: deb$/Types: deb-src/' "$f" >"$work/sources.list.d/$(basename "$f")"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources.list.d"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
apt-get -qq "${apt_private[@]}" update
rm -rf "$work/src"
mkdir -p "$work/src"
(cd "$work/src" && apt-get -qq "${apt_private[@]}" source --download-only "sqlite3=$version" >/dev/null)
dsc="$work/src/sqlite3_${version}.dsc"
[ -f "$dsc" ] || { echo "setup-sqlite.sh: $dsc missing" >&2; exit 1; }
# The pinned .dsc; dpkg-source then checks the size and checksums of every
# file the .dsc lists.
echo "$dsc_sha256  $dsc" | sha256sum -c --quiet - || {
  echo "setup-sqlite.sh: checksum of $(basename "$dsc") differs from the pinned one" >&2; exit 1; }
(cd "$work/src" && dpkg-source -x "$(basename "$dsc")" unpacked >/dev/null 2>&1)
src="$work/src/unpacked"
(cd "$src" && ./configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
grep -q "#define SQLITE_VERSION *\"$upstream\"" "$src/sqlite3.h" || {
  echo "setup-sqlite.sh: unexpected SQLite version" >&2; exit 1; }
mkdir -p "$dest"
cp "$src/sqlite3.c" "$src/sqlite3.h" "$dest/"
echo "$version" >"$stamp"
rm -rf "$work/src"
echo "setup-sqlite.sh: SQLite $upstream amalgamation in third_party/sqlite3"
