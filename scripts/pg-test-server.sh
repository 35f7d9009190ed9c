#!/usr/bin/env bash
# A PostgreSQL server for the data tests, inside build/ (never the system's
# cluster): initialised on first use, run as an unprivileged user on a
# loopback port, reached through psqlODBC.
#
#   pg-test-server.sh start [NAME [PORT]]   initialise when needed, start; prints
#                                           the ODBC connection string
#   pg-test-server.sh stop  [NAME]          stop (fast shutdown)
#   pg-test-server.sh status [NAME]         exit 0 when running
#   pg-test-server.sh odbc  [NAME [PORT]]   print the connection string
#
# NAME (default "main") selects build/pgtest/NAME; PORT defaults to the first
# free port from 55432.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cmd="${1:-start}"
name="${2:-main}"
port="${3:-}"
dir="$root/build/pgtest/$name"
# As root the server runs as "nobody" (below), who cannot reach a checkout
# under a private home such as /root: its cluster then lives in a folder
# of this checkout's own under /tmp.
if [ "$(id -u)" = 0 ] && ! runuser -u nobody -- test -x "$root" 2>/dev/null; then
  dir="/tmp/kv-pgtest-$(printf %s "$root" | sha256sum | cut -c1-12)/$name"
fi
data="$dir/data"
sock="$dir/sock"
log="$dir/server.log"

bin=""
for d in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V); do bin="$d"; done
if [ -z "$bin" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "pg-test-server.sh: PostgreSQL is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi

# The server never runs as root: as root, it runs as "nobody".
as_server() {
  if [ "$(id -u)" = 0 ]; then
    (cd / && runuser -u nobody -- "$@")
  else
    "$@"
  fi
}

odbc() {
  if [ -f "$dir/port" ]; then port="$(cat "$dir/port")"; fi
  port="${port:-55432}"
  echo "Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=$port;Database=postgres;Uid=kvtest;Pwd=;"
}

running() { [ -f "$data/postmaster.pid" ] && as_server "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1; }

case "$cmd" in
  start)
    mkdir -p "$dir"
    if [ "$(id -u)" = 0 ]; then chown nobody:nogroup "$dir"; fi
    if [ ! -f "$data/PG_VERSION" ]; then
      as_server "$bin/initdb" -D "$data" -U kvtest -A trust -E UTF8 --no-sync >"$dir/initdb.log" 2>&1 || {
        echo "pg-test-server.sh: initdb failed:" >&2; cat "$dir/initdb.log" >&2; exit 1; }
    fi
    if ! running; then
      # Without a port given: the first free one from 55432 (another
      # checkout's test server may hold the usual one).
      if [ -z "$port" ]; then
        port=55432
        while [ "$port" -lt 55500 ] && (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
      fi
      as_server mkdir -p "$sock"
      echo "$port" >"$dir/port"
      as_server "$bin/pg_ctl" -D "$data" -l "$log" -w -t 30 start \
        -o "-p $port -k $sock -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
        >/dev/null || { echo "pg-test-server.sh: the server did not start:" >&2; tail -20 "$log" >&2; exit 1; }
    fi
    odbc
    ;;
  stop)
    if running; then as_server "$bin/pg_ctl" -D "$data" -m fast -w stop >/dev/null; fi
    ;;
  status)
    running
    ;;
  odbc)
    odbc
    ;;
  *)
    echo "usage: $0 start|stop|status|odbc [NAME [PORT]]" >&2
    exit 2
    ;;
esac
