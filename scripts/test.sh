#!/usr/bin/env bash
# Builds and runs the whole test suite twice: on SQLite, then on a throwaway PostgreSQL server
# started here (stopped again on every way out).
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/build.sh"

jobs="$(nproc)"
echo "== Teste pe SQLite"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== Teste pe PostgreSQL"
pg_bin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
work="$(mktemp -d /tmp/kavro-pg.XXXXXX)"
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root: it runs as the account Debian's package made for it.
  chown postgres: "$work"
  as_pg=(runuser -u postgres --)
fi
cleanup() {
  "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

password="$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')"
printf '%s\n' "$password" >"$work/pw"
[ "$(id -u)" -eq 0 ] && chown postgres: "$work/pw"
"${as_pg[@]}" "$pg_bin/initdb" -D "$work/data" -U postgres --pwfile="$work/pw" \
  --auth-local=scram-sha-256 --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null

started=""
for _ in $(seq 1 20); do
  port=$((20000 + RANDOM % 40000))
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && continue  # taken
  if "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$work/data" -w -t 60 -l "$work/log" \
      -o "-h 127.0.0.1 -p $port -k $work -c max_connections=200 -c fsync=off" start >/dev/null; then
    started=yes
    break
  fi
done
[ -n "$started" ] || { cat "$work/log" >&2; echo "PostgreSQL nu a pornit" >&2; exit 1; }

export KAVRO_TEST_PG="host=127.0.0.1 port=$port user=postgres password=$password"
(cd build && ctest --output-on-failure -j"$jobs")
echo "== Toate testele au trecut pe SQLite si pe PostgreSQL"
