# Fetches and unpacks a pinned Debian source package with an apt
# configuration private to third_party/apt-src, so the system's apt sources
# stay untouched. Sourced by the set-up scripts of the third-party code that
# is compiled in (SQLite, cpp-httplib).
#
#   kv_debian_source PACKAGE VERSION DSC_SHA256 DIR
#
# leaves the unpacked source in DIR/unpacked. The .dsc is checked against
# the pinned SHA-256; dpkg-source then checks the size and checksums of
# every file the .dsc lists.

kv_debian_source() {
  local package="$1" version="$2" dsc_sha256="$3" dir="$4"
  local here work
  here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  work="$here/third_party/apt-src"
  rm -rf "$work/sources.list.d"
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
  # The system's binary sources as source sources: deb822 stanzas and
  # one-line entries (a minimal Debian has only /etc/apt/sources.list).
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f" >"$work/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$work/sources.list.d/system-sources.list"
  done
  local apt_private=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$work/sources.list.d"
    -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
  apt-get -qq "${apt_private[@]}" update
  rm -rf "$dir"
  mkdir -p "$dir"
  (cd "$dir" && apt-get -qq "${apt_private[@]}" source --download-only "$package=$version" >/dev/null)
  local dsc="$dir/${package}_${version#*:}.dsc"
  [ -f "$dsc" ] || { echo "$package: $(basename "$dsc") was not downloaded" >&2; return 1; }
  echo "$dsc_sha256  $dsc" | sha256sum -c --quiet - || {
    echo "$package: checksum of $(basename "$dsc") differs from the pinned one" >&2; return 1; }
  (cd "$dir" && dpkg-source -x "$(basename "$dsc")" unpacked >/dev/null 2>&1) || {
    echo "$package: dpkg-source could not unpack $(basename "$dsc")" >&2; return 1; }
}
