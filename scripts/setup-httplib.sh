#!/usr/bin/env bash
# cpp-httplib, the HTTP server of the web mode, for the native and the MinGW
# builds. Debian's binary package splits the library into a declarations-only
# header and a shared library, so the full single header is taken from the
# pinned source package (.dsc checksum verified, then dpkg-source checks every
# file it lists), fetched with an apt configuration private to third_party/.
# Idempotent: an existing header of the pinned version is kept.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="0.11.4+ds-1+deb12u1"
upstream="0.11.4"
dsc_sha256="a4dde747bbde7cc9fa62cdf50d61140a0eaefb7f1383497ef2d48daf3bf5f9ec"
dest="$here/third_party/httplib"
stamp="$dest/VERSION"

if [ -f "$dest/httplib.h" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

work="$here/third_party/apt-src"
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  sed 's/^Types: deb$/Types: deb-src/' "$f" >"$work/sources.list.d/$(basename "$f")"
done
apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources.list.d"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
apt-get -qq "${apt_private[@]}" update
rm -rf "$work/httplib-src"
mkdir -p "$work/httplib-src"
(cd "$work/httplib-src" && apt-get -qq "${apt_private[@]}" source --download-only "cpp-httplib=$version" >/dev/null)
dsc="$work/httplib-src/cpp-httplib_${version}.dsc"
[ -f "$dsc" ] || { echo "setup-httplib.sh: $dsc missing" >&2; exit 1; }
echo "$dsc_sha256  $dsc" | sha256sum -c --quiet - || {
  echo "setup-httplib.sh: checksum of $(basename "$dsc") differs from the pinned one" >&2; exit 1; }
(cd "$work/httplib-src" && dpkg-source -x "$(basename "$dsc")" unpacked >/dev/null 2>&1)
src="$work/httplib-src/unpacked"
grep -q "#define CPPHTTPLIB_VERSION \"$upstream\"" "$src/httplib.h" || {
  echo "setup-httplib.sh: unexpected cpp-httplib version" >&2; exit 1; }
mkdir -p "$dest"
cp "$src/httplib.h" "$src/LICENSE" "$dest/"
echo "$version" >"$stamp"
rm -rf "$work/httplib-src"
echo "setup-httplib.sh: cpp-httplib $upstream in third_party/httplib"
