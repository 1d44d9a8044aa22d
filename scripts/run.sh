#!/usr/bin/env bash
# Installs, builds and runs the main job: `zembralokut serve` on 127.0.0.1 over zembralokut.db in
# the working folder (created with the demo data when missing). Arguments go to serve, e.g.
# --listen 127.0.0.1:9000 or --db other.db.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$here" && bash scripts/build.sh)
echo "demo logins: ADMIN (supervisor) and CLERK; their passwords are in $here/config/demo-users.ini"
exec "$here/build/zembralokut" serve "$@"
