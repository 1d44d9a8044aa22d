#!/usr/bin/env bash
# Names every C++ file that clang-format (settings in .clang-format) would change, and fails when
# there is one. With arguments, checks only those files. The tree is formatted
# once; the test command runs it, so a change that drifts fails CI.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed (apt-get install clang-format)" >&2
  exit 2
fi
if [ "$#" -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
fi
drift=0
for f in "${files[@]}"; do
  if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "$f"
    drift=1
  fi
done
exit "$drift"
