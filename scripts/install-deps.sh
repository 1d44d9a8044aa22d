#!/usr/bin/env bash
# Installs the Debian packages the build and tests need, only when one is missing.
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config libsqlite3-dev sqlite3 libpq-dev postgresql-15 libgtest-dev libgmock-dev
      libfmt-dev libsodium-dev libbenchmark-dev libcpp-httplib-dev nlohmann-json3-dev
      libcairo2-dev poppler-utils fonts-dejavu-core clang-format)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
