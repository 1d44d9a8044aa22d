#!/usr/bin/env bash
# Installs, builds and runs the main job: the demo database in the working folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ $# -eq 0 ]; then set -- init --demo zembralokut.db; fi
exec ./build/zembralokut "$@"
