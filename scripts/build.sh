#!/usr/bin/env bash
# Builds the native tree (build/native: core, tests, kestrova-cli) and the
# Windows trees (build/win32: the 32-bit Kestrova.exe and kestrova-cli.exe;
# build/win64: the same for x86-64 with the tests, which run under Wine).
# Incremental. Set KV_ASAN=1 to also build the sanitizer tree (build/asan).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
jobs="${KV_JOBS:-$(nproc)}"

configure() {  # dir, extra cmake arguments...
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

configure build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTROVA_BENCH=ON
cmake --build build/native -j "$jobs"

# The product: 32-bit Windows programs.
configure build/win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DKESTROVA_TESTS=OFF
cmake --build build/win32 -j "$jobs"

# The same sources for x86-64 Windows, with the tests: what runs under Wine here.
configure build/win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build build/win64 -j "$jobs"

if [ "${KV_ASAN:-0}" = 1 ]; then
  configure build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKESTROVA_SANITIZE=ON -DKESTROVA_FUZZ=ON
  cmake --build build/asan -j "$jobs"
fi
echo "build.sh: build/native, build/win32 and build/win64 are up to date"
