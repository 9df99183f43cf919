#!/usr/bin/env bash
# Configures (once) and builds the project into build/: the targets named, or everything
# (program, tests, fuzz targets, benchmarks) when none is named.
# BRYM_JOBS limits the compilers running at once, in the nested builds too.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BRYM_BUILD_DIR:-$root/build}"
jobs="${BRYM_JOBS:-$(nproc)}"   # lower it when several builds share the machine
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"   # read by the nested builds' own cmake --build
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ $# -gt 0 ]; then
  cmake --build "$build" -j"$jobs" --target "$@"
else
  cmake --build "$build" -j"$jobs"
fi
