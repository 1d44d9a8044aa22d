#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for the tests: `pg-cluster.sh start DIR` initialises DIR,
# starts a server that listens only on a Unix socket in DIR and prints the connection string;
# `pg-cluster.sh stop DIR` stops it and removes DIR. When run as root the server runs as the
# unprivileged user postgres (or nobody), since PostgreSQL refuses to run as root.
set -euo pipefail
bin=/usr/lib/postgresql/15/bin
cmd=${1:?start|stop}
dir=${2:?folder}
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    local user=postgres
    id "$user" >/dev/null 2>&1 || user=nobody
    runuser -u "$user" -- "$@"
  else
    "$@"
  fi
}
case "$cmd" in
  start)
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      user=postgres; id "$user" >/dev/null 2>&1 || user=nobody
      chown "$user" "$dir"
      chmod 700 "$dir"
    fi
    as_owner "$bin/initdb" -D "$dir/data" -U zembralokut -A trust -E UTF8 --locale=C.UTF-8 \
      >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off \
          -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    chmod 755 "$dir"
    url="postgresql://zembralokut@/postgres?host=$dir"
    # Test databases are schemas of this one; citext, their text type, is shared from public.
    "$bin/psql" -X -q "$url" -c "CREATE EXTENSION IF NOT EXISTS citext" >/dev/null
    echo "$url"
    ;;
  stop)
    if [ -d "$dir/data" ]; then
      as_owner "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true
    fi
    rm -rf "$dir"
    ;;
  *) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
