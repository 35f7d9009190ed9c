#!/usr/bin/env bash
# Installs everything the native and Windows builds and all tests need.
# Idempotent: a machine that already has it all returns in a second or two.
# Runs as root on Debian 12; leaves the system's apt sources untouched.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

need_root() {
  if [ "$(id -u)" != 0 ]; then
    echo "setup.sh: packages are missing and this is not root; run: sudo $0" >&2
    exit 1
  fi
}

# Debian packages, by the command or file that proves each is present.
packages=(
  cmake g++ make clang ninja-build ccache pkg-config dpkg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  nlohmann-json3-dev zlib1g-dev
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-tools libz-mingw-w64-dev
  wine wine64 fonts-wine xvfb xauth x11-utils xdotool imagemagick
  lua5.4 python3
  genisoimage xorriso p7zip-full time
  file
  chromium wrk
  unixodbc unixodbc-dev odbc-postgresql postgresql tcl
)
# Every command the scripts and the tests call beyond Debian's essential set
# comes from a package above (file: tests/e2e/player_start.sh; import:
# imagemagick; xwininfo: x11-utils; isoinfo, xorriso, osirrox, 7z: the disc
# image readers of tests/e2e/iso_image.sh; dpkg-source and make: the third-party
# sources of scripts/setup-sqlite.sh and setup-httplib.sh); scripts/fresh-check.sh proves it on a
# minimal Debian 12.

# The product is a 32-bit Windows program. Its tests run the same sources
# built for x86-64 under 64-bit Wine: machines whose kernel refuses 32-bit
# Linux programs cannot start wine32 at all (see docs/testing.md).
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js and npm for the browser tests: Debian's packages, unless the
# machine has its own Node.js (whose npm comes with it and conflicts with
# Debian's npm package).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

if [ "${#missing[@]}" -gt 0 ]; then
  need_root
  echo "setup.sh: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Where the kernel runs 32-bit programs, 32-bit Wine runs the product itself
# in the tests (scripts/wine-env.sh then picks build/win32). The 32-bit
# loader tells: it needs libc6:i386, and it answers --version only where
# i386 programs can start. Elsewhere nothing more is installed.
i386_package_present() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
if [ ! -e /lib/ld-linux.so.2 ] || ! i386_package_present wine32:i386; then
  if [ ! -e /lib/ld-linux.so.2 ] && [ "$(id -u)" = 0 ] && ! i386_package_present libc6:i386; then
    dpkg --add-architecture i386
    apt-get update -qq || true
    apt-get install -y -qq --no-install-recommends libc6:i386 >/dev/null 2>&1 || true
  fi
  if [ -e /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1 && ! i386_package_present wine32:i386; then
    need_root
    echo "setup.sh: this machine runs 32-bit programs: installing wine32:i386"
    apt-get install -y -qq --no-install-recommends wine32:i386 >/dev/null
  fi
fi

# The SQLite amalgamation compiled into both programs (third_party/sqlite3).
bash "$here/scripts/setup-sqlite.sh"
# cpp-httplib, the HTTP server of the web mode (third_party/httplib).
bash "$here/scripts/setup-httplib.sh"
# playwright-core for the web tests in a real browser (tests/web-e2e, pinned by
# its package-lock.json); they drive the system's Chromium, nothing is downloaded.
if [ ! -f "$here/tests/web-e2e/node_modules/playwright-core/package.json" ]; then
  (cd "$here/tests/web-e2e" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null)
fi

echo "setup.sh: all present"
