#!/usr/bin/env bash
# Runs the 32-bit ARM tree's tests under qemu-user: run_armel_tests.sh TREE CMAKE CTEST.
# Fails when the tree is missing, does not build, has no tests or any of its tests fails.
set -euo pipefail
tree=$1 cmake=$2 ctest=$3
if [ ! -f "$tree/CMakeCache.txt" ]; then
  echo "no ARM tree at $tree: scripts/build.sh makes it (cmake/armel-linux.cmake)" >&2
  exit 1
fi
"$cmake" --build "$tree"
"$ctest" --test-dir "$tree" --no-tests=error --output-on-failure -j2
