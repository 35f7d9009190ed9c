#!/usr/bin/env bash
# Set-up, both builds, and every test:
#   0. static checks of the Windows layer's callbacks (scripts/static-checks.sh),
#   1. native unit tests (ctest),
#   2. the sanitizer run of the readers of outside bytes and of the web
#      tests (build/asan), a bounded run of every fuzz target (scripts/fuzz.sh) and the web tests
#      under ThreadSanitizer (build/tsan),
#   3. the same unit tests cross-compiled (x86-64) and run under Wine,
#   4. the Windows-layer tests under Xvfb + Wine,
#   5. the black-box tests in tests/e2e (CLI and built programs under Wine),
#   6. the web pages in headless Chromium (tests/web-e2e, kestrova-cli serve).
# Exits non-zero on any failure; the last line is "N passed, N failed".
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

bash scripts/setup.sh || exit 1
build_start=$SECONDS
KV_ASAN=1 bash scripts/build.sh || { echo "0 passed, 1 failed"; exit 1; }
echo "build: $((SECONDS - build_start)) s"

passed=0
failed=0
failures=()
count() {  # name, passed, failed
  passed=$((passed + $2)); failed=$((failed + $3))
  if [ "$3" -gt 0 ]; then failures+=("$1"); fi
}

# 0. static checks of the callbacks handed to Windows (one result each):
# no exception escapes them (clang-tidy), no cast to a function type
static_start=$SECONDS
for check in exceptions casts; do
  if out=$(bash scripts/static-checks.sh "$check" 2>&1); then count "static:$check" 1 0; else count "static:$check" 0 1; fi
  tail -40 <<<"$out"
done
echo "static checks: $((SECONDS - static_start)) s"

# The PostgreSQL server of the data tests (build/pgtest), stopped on exit.
pg_stop() { bash scripts/pg-test-server.sh stop main >/dev/null 2>&1 || true; bash scripts/pg-test-server.sh stop gone >/dev/null 2>&1 || true; }
trap pg_stop EXIT
if KV_PG_ODBC="$(bash scripts/pg-test-server.sh start main)"; then
  export KV_PG_ODBC KV_PG_REQUIRED=1
else
  count postgresql 0 1; echo "postgresql: the test server did not start"
fi

# 1. native
native_start=$SECONDS
log=build/native/ctest.log
(cd build/native && ctest --output-on-failure -j "$(nproc)" >"../../$log" 2>&1)
summary=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1)
if [ -n "$summary" ]; then
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
  count native $((total - bad)) "$bad"
else
  count native 0 1
fi
[ "${failures[*]:-}" = "" ] || grep -E '\*\*\*Failed|Exception|Timeout' "$log" | head -30
echo "native: $summary ($((SECONDS - native_start)) s)"

# 2. sanitizers, under ASan + UBSan: the robustness tests of the readers,
# and the web tests whole (outside input reaches every part of a page)
asan_start=$SECONDS
asan_log=build/asan/asan.log
: >"$asan_log"
asan_p=0; asan_f=0
for exe in build/asan/tests/kv_tests_*; do
  [ -x "$exe" ] || continue
  filter='*Robust*:*Fuzz*:*Truncat*'
  [ "$(basename "$exe")" = kv_tests_web ] && filter='*'
  if timeout 1200 "$exe" --gtest_filter="$filter" --gtest_brief=1 >>"$asan_log" 2>&1; then
    asan_p=$((asan_p + 1))
  else
    asan_f=$((asan_f + 1)); echo "asan: $exe failed"; tail -30 "$asan_log"
  fi
done
count asan "$asan_p" "$asan_f"
echo "asan: $asan_p programs passed, $asan_f failed ($((SECONDS - asan_start)) s)"

# 2b. fuzzing: every reader of outside bytes, a bounded run from the
# committed seeds with a fixed seed (scripts/fuzz.sh)
fuzz_out=$(bash scripts/fuzz.sh 2>&1)
echo "$fuzz_out"
fuzz_p=$(tail -1 <<<"$fuzz_out" | sed -nE 's/^fuzz: ([0-9]+) passed, ([0-9]+) failed$/\1/p')
fuzz_f=$(tail -1 <<<"$fuzz_out" | sed -nE 's/^fuzz: ([0-9]+) passed, ([0-9]+) failed$/\2/p')
count fuzz "${fuzz_p:-0}" "${fuzz_f:-1}"

# 2c. ThreadSanitizer: the web tests (sessions on the server's worker
# threads) in a tree of their own with only what they need (build/tsan);
# one result for the whole program
tsan_start=$SECONDS
mkdir -p build/tsan
if { [ -f build/tsan/build.ninja ] || cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
       -DKESTROVA_TSAN=ON >build/tsan/configure.log 2>&1; } &&
   cmake --build build/tsan -j "$(nproc)" --target kv_tests_web >build/tsan/build.log 2>&1; then
  if TSAN_OPTIONS="halt_on_error=1" timeout 1200 build/tsan/tests/kv_tests_web --gtest_brief=1 \
       >build/tsan/tsan.log 2>&1; then
    count tsan 1 0; echo "tsan: kv_tests_web passed ($((SECONDS - tsan_start)) s)"
  else
    count tsan 0 1; echo "tsan: kv_tests_web FAILED ($((SECONDS - tsan_start)) s)"
    grep -E 'WARNING: ThreadSanitizer|^\[  FAILED  \]' -A12 build/tsan/tsan.log | head -60
  fi
else
  count tsan 0 1; echo "tsan: the build failed"; tail -30 build/tsan/configure.log build/tsan/build.log 2>/dev/null
fi

# 3 and 4. Windows: the unit tests under Wine, the Windows layer under Xvfb
wine_start=$SECONDS
source scripts/wine-env.sh
kv_xvfb_start
kv_wine_start
for exe in build/win64/tests/kv_tests_*.exe; do
  [ -f "$exe" ] || continue
  name=$(basename "$exe" .exe)
  out="build/win64/$name.log"
  timeout 900 "$KV_WINE" "$exe" --gtest_brief=1 >"$out" 2>&1
  rc=$?
  p=$(grep -E '^\[  PASSED  \] [0-9]+ test' "$out" | sed -E 's/.* ([0-9]+) test.*/\1/' | tail -1)
  f=$(grep -E '^\[  FAILED  \] [0-9]+ test' "$out" | sed -E 's/.* ([0-9]+) test.*/\1/' | tail -1)
  p=${p:-0}; f=${f:-0}
  if [ "$rc" != 0 ] && [ "$f" = 0 ]; then f=1; fi
  count "wine:$name" "$p" "$f"
  echo "wine $name: $p passed, $f failed"
  [ "$f" = 0 ] || grep -E '^\[  FAILED  \]|Failure|rror' "$out" | head -30
done

echo "wine: $((SECONDS - wine_start)) s"

# 5. black-box
e2e_start=$SECONDS
for t in tests/e2e/*.sh; do
  [ -f "$t" ] || continue
  name=$(basename "$t" .sh)
  if timeout 900 bash "$t" >"build/e2e-$name.log" 2>&1; then
    count "e2e:$name" 1 0; echo "e2e $name: passed"
  else
    count "e2e:$name" 0 1; echo "e2e $name: FAILED"; tail -30 "build/e2e-$name.log"
  fi
done

echo "e2e: $((SECONDS - e2e_start)) s"

# 6. web pages in a real browser
timeout 300 node tests/web-e2e/web_e2e.mjs build/native >build/web-e2e.log 2>&1
web_summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed' build/web-e2e.log | tail -1)
if [ -n "$web_summary" ]; then
  wp=$(sed -E 's/^([0-9]+) passed.*/\1/' <<<"$web_summary"); wf=$(sed -E 's/.* ([0-9]+) failed.*/\1/' <<<"$web_summary")
  count web-e2e "$wp" "$wf"; echo "web-e2e: $web_summary"
  [ "$wf" = 0 ] || grep -E '^FAIL' -A6 build/web-e2e.log | head -40
else
  count web-e2e 0 1; echo "web-e2e: did not run"; tail -30 build/web-e2e.log
fi

kv_wine_stop
kv_xvfb_stop

if [ "$failed" -gt 0 ]; then echo "failed: ${failures[*]}"; fi
echo "all: $SECONDS s"
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
