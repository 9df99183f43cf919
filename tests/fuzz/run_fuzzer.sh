#!/usr/bin/env bash
# Runs one fuzz target briefly: writes its seeds with the project's writers, replays them
# (the hostile inputs among them) and fuzzes from them for the given seconds.
#   run_fuzzer.sh <fuzz build folder> <target> [seconds]
# Fails on a crash, a memory error, a leak, an input slower than 10 s or 2.5 GB of memory;
# the input that failed is kept in <fuzz build folder>/run/<target>/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$1"
target="$2"
seconds="${3:-20}"
work="$bin/run/$target"
rm -rf "$work"
mkdir -p "$work/corpus"
export QT_QPA_PLATFORM=offscreen
# The font configuration library keeps its caches to the end of the process.
export LSAN_OPTIONS="suppressions=$here/lsan.supp"
"$bin/fuzz_seeds" "$target" "$work/seeds"
cd "$work"
# Report expressions are short: longer texts only slow the search down.
maxlen=()
[ "$target" = expr ] && maxlen=(-max_len=2048)
exec "$bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
  "${maxlen[@]}" -artifact_prefix="$work/" -print_final_stats=1 corpus seeds
