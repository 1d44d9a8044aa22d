#!/usr/bin/env bash
# Installs, builds and runs every test, first on SQLite, then on PostgreSQL 15 in a throwaway
# cluster of its own (a temporary folder, a Unix socket, removed at the end). The browser tests
# need Chromium, Node.js and playwright-core, installed first so the build's configuration finds
# Node.js; when they cannot be installed here, those two tests are reported as skipped and the
# rest still run. Tests listed in tests/postgresql-pending.txt do not run on PostgreSQL yet. On
# the second run the browser tests make their demo database on the cluster (ZK_TEST_DB), so
# `init --demo` and `serve` are tried against a server database too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-web-test.sh ||
  echo "test: Chromium, Node.js or playwright-core could not be installed; the browser tests will be skipped"
bash scripts/build.sh
echo "== formatting"
bash scripts/check-format.sh || { echo "test: the files above drift from .clang-format (clang-format -i them)"; exit 1; }

echo "== tests on SQLite"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300

echo "== tests on PostgreSQL"
pgdir=$(mktemp -d /tmp/zembralokut-pg.XXXXXX)
trap 'bash scripts/pg-cluster.sh stop "$pgdir"' EXIT
url=$(bash scripts/pg-cluster.sh start "$pgdir")
pending=$(grep -v '^\s*#' tests/postgresql-pending.txt | grep -v '^\s*$' | sed 's/[.]/[.]/g' |
          paste -sd'|' - || true)
exclude=()
[ -n "$pending" ] && exclude=(-E "^(${pending})\$")
ZK_TEST_DB="$url" ZK_PSQL=/usr/lib/postgresql/15/bin/psql ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300 \
  "${exclude[@]}"
