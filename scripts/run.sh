#!/usr/bin/env bash
# Installs, builds and runs the main job: `zembralokut serve` on 127.0.0.1 over zembralokut.db in
# the working folder (created here with the demo data when missing: serve itself refuses a
# database that does not exist). Arguments go to serve, e.g. --listen 127.0.0.1:9000 or
# --db other.db.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$here" && bash scripts/build.sh)
echo "demo logins: ADMIN (supervisor) and CLERK; their passwords are in $here/config/demo-users.ini"
db=zembralokut.db
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
    case "${args[i]}" in
        --db) db="${args[i + 1]:-}" ;;
        --db=*) db="${args[i]#--db=}" ;;
    esac
done
# Only a file path is made here; a connection string names a server's database.
if [[ -n "$db" && "$db" != *"://"* && "$db" != *"="* && ! -e "$db" ]]; then
    "$here/build/zembralokut" init --demo "$db" >/dev/null
    echo "created $db with the demo data"
fi
exec "$here/build/zembralokut" serve "$@"
