#!/usr/bin/env bash
# Installs what the web display's browser test needs: Debian's Chromium and npm's playwright-core
# in tests/host/web/browser/node_modules. playwright-core brings no browser of its own; the test
# drives /usr/bin/chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v chromium >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq chromium fonts-dejavu-core
fi
if ! command -v npm >/dev/null 2>&1; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq nodejs npm
fi
cd tests/host/web/browser
PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --no-audit --no-fund --no-package-lock
echo "chromium: $(command -v chromium); playwright-core in $(pwd)/node_modules"
