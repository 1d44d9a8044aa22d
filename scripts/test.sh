#!/usr/bin/env bash
# Installs, builds and runs every test. The browser tests need Chromium, Node.js and
# playwright-core, installed first so the build's configuration finds Node.js; when they cannot be
# installed here, those two tests are reported as skipped and the rest still run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-web-test.sh ||
  echo "test: Chromium, Node.js or playwright-core could not be installed; the browser tests will be skipped"
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
