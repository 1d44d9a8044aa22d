#!/usr/bin/env bash
# Installs, builds and runs every test. The browser tests need Chromium and playwright-core; when
# they cannot be installed here, those two tests are reported as skipped and the rest still run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/install-web-test.sh ||
  echo "test: Chromium or playwright-core could not be installed; the browser tests will be skipped"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
