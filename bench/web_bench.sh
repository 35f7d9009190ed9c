#!/usr/bin/env bash
# Web mode benchmark, native, on loopback:
#  1. requests per second and latency percentiles of an event round trip
#     (a button click that changes a label through session variables) with
#     64 connections over 100 sessions, measured with wrk beside the
#     smallest cpp-httplib server in the same run (target: at least half of
#     its rate);
#  2. memory per idle session: the server's resident size before and after
#     10,000 sessions (target: 50 KB or less each).
# Needs build/native/kestrova-cli, wrk, python3 and g++.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cli="$root/build/native/kestrova-cli"
[ -x "$cli" ] || { echo "web_bench: build/native/kestrova-cli is not built"; exit 1; }
command -v wrk >/dev/null || { echo "web_bench: wrk is missing (scripts/setup.sh)"; exit 1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/kv-webbench.XXXXXX")"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
duration="${KV_BENCH_SECONDS:-10}"
threads=64  # one connection per wrk thread: a session's events go out in order

# The demo project without its login page, beside its database.
python3 - "$root/examples/web-demo.json" "$work/bench.json" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))
p["Project"]["UserName"] = ""
json.dump(p, open(sys.argv[2], "w"))
PY
"$cli" import "$work/bench.json" "$work/bench.ksv" >/dev/null
python3 -c "import sqlite3; c=sqlite3.connect('$work/web-demo.db'); c.execute('create table products(id integer primary key, name text, price real)'); c.commit()"

g++ -O2 -std=c++17 -pthread -I "$root/third_party/httplib" "$root/bench/web_hello.cpp" -o "$work/web_hello"

"$cli" serve "$work/bench.ksv" --port 18991 --max-sessions 20000 2>/dev/null &
pids+=($!)
"$work/web_hello" 18992 2>/dev/null &
pids+=($!)
sleep 1

# 100 sessions, their cookies.
python3 - "$work/cookies" <<'PY'
import http.client, sys
with open(sys.argv[1], "w") as out:
    for i in range(100):
        c = http.client.HTTPConnection("127.0.0.1", 18991)
        c.request("GET", "/")
        r = c.getresponse(); r.read()
        out.write(r.getheader("Set-Cookie").split(";")[0] + "\n")
        c.close()
PY

run_wrk() {  # url label
  KV_COOKIES="$work/cookies" KV_THREADS=$threads wrk -t$threads -c64 -d"${duration}s" --latency \
    -s "$root/bench/web_event.lua" "$1" | tee "$work/$2.txt"
}
echo "== event round trip: kestrova-cli serve (64 connections, 100 sessions, ${duration} s)"
run_wrk http://127.0.0.1:18991 serve
echo "== the same requests against a hello-world cpp-httplib server"
run_wrk http://127.0.0.1:18992 hello
serve_rps=$(awk '/Requests\/sec/ {print $2}' "$work/serve.txt")
hello_rps=$(awk '/Requests\/sec/ {print $2}' "$work/hello.txt")
python3 -c "s=$serve_rps; h=$hello_rps; print(f'event round trips: {s:.0f}/s, hello world: {h:.0f}/s, ratio {s/h:.2f} (target >= 0.50)')"

# Memory per idle session.
pid="${pids[0]}"
rss() { awk '/VmRSS/ {print $2}' "/proc/$pid/status"; }
before=$(rss)
python3 - <<'PY' || echo "web_bench: the sessions could not all be made"
import http.client
c = http.client.HTTPConnection("127.0.0.1", 18991)
for i in range(10000):
    c.request("GET", "/")        # no cookie: a new session each time
    r = c.getresponse(); r.read()
PY
after=$(rss)
python3 -c "b=$before; a=$after; print(f'resident size: {b} KB before, {a} KB after 10,000 more sessions: {(a-b)/10000:.1f} KB per idle session (target <= 50)')"
