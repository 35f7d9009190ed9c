#!/usr/bin/env bash
# Disc image benchmark: an image of a 1 GB folder (10,000 small files and
# four large ones) made by `kestrova-cli iso` beside `xorriso -as mkisofs -J`
# on the same folder in the same run (target: at most 1.2 times its time),
# with the peak memory of each (it must not grow with the data: compare
# KV_ISO_MB=256 and the default 1024). Prints both times, the ratio, the
# throughput and the peaks. Needs build/native/kestrova-cli, xorriso and
# /usr/bin/time (scripts/setup.sh installs them).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="$root/build/native/kestrova-cli"
[ -x "$cli" ] || { echo "iso_bench: build/native/kestrova-cli is not built"; exit 1; }
command -v xorriso >/dev/null || { echo "iso_bench: xorriso is missing (scripts/setup.sh)"; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/kv-isobench.XXXXXX")"
trap 'rm -rf "$work"' EXIT
total_mb="${KV_ISO_MB:-1024}"
runs="${KV_BENCH_RUNS:-3}"

src="$work/src"
mkdir -p "$src"
# 10,000 small files of 1 to 8 KB in 100 folders, then four large files
# sharing the rest.
python3 - "$src" "$total_mb" <<'PY'
import os, random, sys
src, total_mb = sys.argv[1], int(sys.argv[2])
rnd = random.Random(20261214)
small = 0
for d in range(100):
    folder = os.path.join(src, "folder%03d" % d)
    os.makedirs(folder)
    for f in range(100):
        n = rnd.randint(1024, 8192)
        small += n
        with open(os.path.join(folder, "file%04d.dat" % f), "wb") as out:
            out.write(rnd.randbytes(n))
large = (total_mb * 1048576 - small) // 4
block = rnd.randbytes(1048576)
for i in range(4):
    with open(os.path.join(src, "large%d.bin" % i), "wb") as out:
        left = large
        while left > 0:
            out.write(block[: min(left, len(block))])
            left -= len(block)
PY
sync
bytes=$(du -sb "$src" | cut -f1)

# median of runs; /usr/bin/time gives the peak resident size in KB
measure() {  # name, command...
  local name="$1"; shift
  local times=() peak=0
  for _ in $(seq "$runs"); do
    rm -f "$work/out.iso"
    local start end
    start=$(date +%s.%N)
    /usr/bin/time -f %M -o "$work/mem.txt" "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    times+=("$(awk "BEGIN{print $end - $start}")")
    local m; m=$(tail -1 "$work/mem.txt")
    [ "$m" -gt "$peak" ] && peak=$m
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  echo "$name $median $peak"
}

ours=$(measure kestrova "$cli" iso "$src" -o "$work/out.iso" --label BENCH --date 2026-12-14)
theirs=$(measure xorriso xorriso -as mkisofs -J -V BENCH -o "$work/out.iso" "$src")
read -r _ t_ours m_ours <<<"$ours"
read -r _ t_theirs m_theirs <<<"$theirs"
printf 'iso_bench: folder %.0f MB (10,000 small files, four large), %s runs, medians\n' "$(awk "BEGIN{print $bytes / 1048576}")" "$runs"
printf '  kestrova-cli iso      %6.2f s  %7.1f MB/s  peak %6.1f MB\n' "$t_ours" "$(awk "BEGIN{print $bytes / 1048576 / $t_ours}")" "$(awk "BEGIN{print $m_ours / 1024}")"
printf '  xorriso -as mkisofs   %6.2f s  %7.1f MB/s  peak %6.1f MB\n' "$t_theirs" "$(awk "BEGIN{print $bytes / 1048576 / $t_theirs}")" "$(awk "BEGIN{print $m_theirs / 1024}")"
printf '  ratio %.2f (target at most 1.20)\n' "$(awk "BEGIN{print $t_ours / $t_theirs}")"
