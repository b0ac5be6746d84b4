#!/usr/bin/env bash
# Configures (once) and builds into build/: the targets named, or everything.
set -euo pipefail
cd "$(dirname "$0")/.."
"./scripts/deps.sh"
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
