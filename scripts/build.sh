#!/usr/bin/env bash
# Configures and builds everything into build/; a compiler warning fails the build (pass
# -DZK_WERROR=OFF to keep going).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_WERROR=ON "$@" >/dev/null
cmake --build build -j"$(nproc)"
