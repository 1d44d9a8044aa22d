#!/usr/bin/env bash
# Installs, builds and runs the main job. With no arguments: makes the demo database
# zembralokut.db in the working folder when it is missing. Arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
(cd "$here" && bash scripts/build.sh)
if [ $# -eq 0 ]; then
  if [ -e zembralokut.db ]; then
    echo "zembralokut.db exists; keeping it"
    exit 0
  fi
  set -- init --demo zembralokut.db
fi
exec "$here/build/zembralokut" "$@"
