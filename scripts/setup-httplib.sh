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

source "$here/scripts/lib/debian-source.sh"
work="$here/third_party/apt-src"
kv_debian_source cpp-httplib "$version" "$dsc_sha256" "$work/httplib-src"
src="$work/httplib-src/unpacked"
grep -q "#define CPPHTTPLIB_VERSION \"$upstream\"" "$src/httplib.h" || {
  echo "setup-httplib.sh: unexpected cpp-httplib version" >&2; exit 1; }
mkdir -p "$dest"
cp "$src/httplib.h" "$src/LICENSE" "$dest/"
echo "$version" >"$stamp"
rm -rf "$work/httplib-src"
echo "setup-httplib.sh: cpp-httplib $upstream in third_party/httplib"
