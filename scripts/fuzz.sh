#!/usr/bin/env bash
# Runs every fuzz target of the sanitizer tree (build/asan/fuzz) from its
# committed seeds (fuzz/corpus/<target>) for a bounded run with a fixed seed.
# New inputs go to build/asan/fuzz-work/<target>, never into the committed
# corpus; an input that breaks an invariant or crashes is kept as
# build/asan/fuzz-work/<target>/crash-* and the target counts as failed.
#   scripts/fuzz.sh                 # what scripts/test.sh runs (2 to 3 minutes)
#   KV_FUZZ_SECONDS=1800 KV_FUZZ_RUNS=-1 scripts/fuzz.sh [target...]   # a long run
# Prints one line per target and ends with "fuzz: N passed, N failed".
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root" || exit 1
seconds="${KV_FUZZ_SECONDS:-20}"
runs="${KV_FUZZ_RUNS:-100000}"
seed="${KV_FUZZ_SEED:-20261213}"
targets=("$@")
if [ "${#targets[@]}" = 0 ]; then
  targets=(project_stream form_block built_app pe_resources variable_list script_parser json_import iso_tree)
fi
passed=0
failed=0
for t in "${targets[@]}"; do
  exe="build/asan/fuzz/${t}_fuzz"
  work="build/asan/fuzz-work/$t"
  if [ ! -x "$exe" ]; then
    echo "fuzz $t: not built ($exe)"; failed=$((failed + 1)); continue
  fi
  mkdir -p "$work"
  log="$work/fuzz.log"
  if timeout $((seconds + 120)) "$exe" -seed="$seed" -runs="$runs" -max_total_time="$seconds" \
       -timeout=20 -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$work/" -print_final_stats=1 \
       "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
    echo "fuzz $t: passed (${execs:-?} inputs)"
    passed=$((passed + 1))
  else
    echo "fuzz $t: FAILED (see $log)"
    grep -E 'invariant broken|ERROR: |SUMMARY' "$log" | head -5
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
